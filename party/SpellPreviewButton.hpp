#pragma once
// A spell icon of a class on the hire page: a tap shows the spell's name and short description
// in a tooltip for four seconds. A locked class shows no spell and ignores taps. There is at most
// one tooltip, shared by every preview button.
#include <cstdint>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class Button;
class HireButton;
class Image;

class SpellPreviewButton : public Component {
public:
    int32_t spellID = 0;  // scene data
    Prefab toolTip;       // scene data: a name under its first child's first child, a text second
    Ref<Image> icon;
    Ref<Button> btn;
    Ref<HireButton> hireButton;
    Ref<GameObject> info;  // the tooltip shown now
    bool countingDown = false;
    float timer = 0.0f;

    static constexpr float kShownSeconds = 4.0f;

    void Start() override;
    void Update() override;
    void OnClickShowDescription();
    void OnClickUp();
    // The spell's icon while the class is unlocked, a faint blank while it is locked.
    void ShowIcon();
};
