#pragma once
// The close button of a pop-up: removes the pop-up, and when it is the material list of an item
// upgrade, lets the upgrade button build that list anew at its next press.
#include "platform/engine/GameObject.hpp"

class Button;

class DestroyMenuButton : public Component {
public:
    Ref<GameObject> destroyThis;
    Ref<Button> button;
    void Start() override;
    void OnButtonClick();
};
