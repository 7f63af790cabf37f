#pragma once
// The floating battle text: an amount (red for damage, green for healing) or a word ("Absorb",
// "Level Up!", "Item!", the status words) that rises from a unit for 2 s and disappears.
// Creators instantiate the text template at the unit and set hitAmount and the flags in the
// same frame; the text is written in the first frame.
#include <cstdint>
#include <string>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class Text;

class ScrollingBattleText : public Component {
public:
    int32_t hitAmount = 0;
    // The text in the object's first child, taken in the first frame.
    Ref<Text> tmPro;
    // The creator writes the text itself; the amount is not written.
    bool comboText = false;
    // The text stays where it was created.
    bool itemText = false;
    bool absorb = false;
    bool levelUp = false;
    bool crit = false;

    void Start() override;
    void Update() override;

    // Creates a text from the template at the unit's position and rotation (nullptr when the
    // template is not set). The caller sets the amount and the flags on the result.
    static ScrollingBattleText* Spawn(const Prefab& battleText, const GameObject& at);
    // The same, carrying a word in a colour (comboText set).
    static ScrollingBattleText* SpawnWord(const Prefab& battleText, const GameObject& at, const std::string& word,
                                          Color color, bool stayInPlace = false);

    static constexpr float kRiseSpeed = 1.5f;
    static constexpr float kLifetime = 2.0f;
};
