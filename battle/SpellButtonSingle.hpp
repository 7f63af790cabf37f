#pragma once
// Single-spell buttons: each starts one fixed spell of one hero class. Simpler than the generic
// button: the cooldown comes from the template, there is no queue, no description and no
// online dispatch, and each decides its own auto-cast. A granted cast waits while the battle
// is frozen and then plays; a stun or a fall does not give the global cooldown back.
//
// cooling -> ready -> activated (tap or auto-cast granted; both cooldowns restarted) ->
// cooling (the spell starts in the first unfrozen frame).
#include <cstdint>
#include <vector>

#include "battle/SpellButton.hpp"
#include "battle/SpellTable.hpp"

class BaseCharacterClass;
class Healer;

class SingleSpellButton : public SpellButton {
public:
    // Template value; multiplied by the hero's speed factor in the first frame.
    float spellCoolDown = 4.0f;
    Ref<Button> button;
    // The first slider on the button's object or its parents; without one the button stays idle.
    Ref<Slider> coolDownSlider;
    Ref<Image> Highlight;
    Ref<GameObject> stunnedIndicator;
    // Seconds of cooldown elapsed, 0 to spellCoolDown; ready at spellCoolDown.
    float coolDownTimer = 0.0f;
    bool activated = false;

    void Start() override;
    void Update() override;
    void Activate();
    void Spell();

    bool Ready() const { return coolDownTimer >= spellCoolDown; }

protected:
    SingleSpellButton(spelltable::HeroClass heroClass, int32_t spellID) : heroClass_(heroClass), spellID_(spellID) {}
    // The member's own auto-cast condition, besides ready and not stunned.
    virtual bool AutoCastCondition() const { return true; }
    // The hero's class component that hosts the spell.
    BaseCharacterClass* HeroUnit() const;
    // Someone of the live heroes of roster entries 1 to 5 is below threshold of their health.
    bool IsAnyoneDying(float threshold) const;

private:
    spelltable::HeroClass heroClass_;
    int32_t spellID_;
    bool started_ = false;
};

#define PB_SINGLE_SPELL_BUTTON(Name, HeroClassValue, SpellId)                  \
    class Name : public SingleSpellButton {                                    \
    public:                                                                    \
        Name() : SingleSpellButton(spelltable::HeroClass::HeroClassValue, SpellId) {}

PB_SINGLE_SPELL_BUTTON(AimedShotButton, Archer, 8)
};
PB_SINGLE_SPELL_BUTTON(BerserkButton, Berserker, 4)
protected:
    // Above 65 % health only.
    bool AutoCastCondition() const override;
};
PB_SINGLE_SPELL_BUTTON(CleaveButton, Berserker, 5)
};
PB_SINGLE_SPELL_BUTTON(DefendButton, Knight, 1)
protected:
    // Only while the Knight is the live hero of roster entry 1.
    bool AutoCastCondition() const override;
};
PB_SINGLE_SPELL_BUTTON(FireballButton, Mage, 7)
};
PB_SINGLE_SPELL_BUTTON(GroupHealButton, Priest, 3)
    std::vector<Ref<Healer>> healers;
    bool IsAnyoneDying() const { return SingleSpellButton::IsAnyoneDying(0.8f); }

protected:
    bool AutoCastCondition() const override { return IsAnyoneDying(); }
};
PB_SINGLE_SPELL_BUTTON(GuardianButton, Monk, 10)
    bool IsAnyoneDying() const { return SingleSpellButton::IsAnyoneDying(0.2f); }

protected:
    bool AutoCastCondition() const override { return IsAnyoneDying(); }
};
PB_SINGLE_SPELL_BUTTON(ScatterShotButton, Archer, 9)
};
PB_SINGLE_SPELL_BUTTON(ShockButton, Mage, 6)
};
PB_SINGLE_SPELL_BUTTON(SingleHealButton, Priest, 2)
    std::vector<Ref<Healer>> healers;
    bool IsAnyoneDying() const { return SingleSpellButton::IsAnyoneDying(0.8f); }

protected:
    bool AutoCastCondition() const override { return IsAnyoneDying(); }
};
// The Knight's Bash, with 20 crit flags and 20 multipliers rolled as the generic button rolls them.
PB_SINGLE_SPELL_BUTTON(StunAttackButton, Knight, 0)
};
PB_SINGLE_SPELL_BUTTON(SupportBuffButton, Monk, 11)
    std::vector<Ref<Healer>> healers;
};

#undef PB_SINGLE_SPELL_BUTTON
