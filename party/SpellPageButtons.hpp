#pragma once
// The spell page's controls: a spell icon (its tap shows the spell), the upgrade button (a gold
// price per level; fully transparent when no upgrade is offered) and the two combat-spell
// buttons that make the shown spell the hero's first or second spell in battle.
#include <cstdint>

#include "platform/engine/GameObject.hpp"

class Button;
class SpellPointsManager;
class Text;

class SpellIcon : public Component {
public:
    int32_t spellID = 30;
    Ref<Button> button;
    void Start() override;
    void ButtonClicked();
};

class SpendSpellPointsButton : public Component {
public:
    int32_t spellID = 30;
    int32_t upgradeCost = 0;
    Ref<Button> button;
    Ref<Text> buttonText;

    void Start() override;
    // Step 4 of showing a spell: the offer for this spell, or none.
    void Offer(int32_t spell, bool offered, int32_t cost);
    bool Offered() const;
    void ButtonClicked();
};

class SetCombatSpellButton : public Component {
public:
    int32_t buttonNumber = 1;  // scene data: the combat slot the button fills
    int32_t spellID = 30;
    Ref<Button> button;
    void Start() override;
    void SetAsSpell1();
};
