/*
 * Runs the buttons that are tied to one fixed spell each, with shared code for tap, cooldown,
 * display and casting and a separate auto-cast condition where a spell needs one. Activate grants
 * a cast and restarts both cooldowns, and Update sends it through Spell once the battle is not
 * frozen. There is no queue here: a tap that cannot be granted is dropped. Start must have found a
 * slider, or the button stays idle for good.
 */
#include "battle/SpellButtonSingle.hpp"

#include <algorithm>

#include "battle/PlayerCharHealth.hpp"
#include "battle/SpellBarManager.hpp"
#include "battle/SpellRolls.hpp"
#include "core/GameController.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "battle/Character1Stats.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Listeners.hpp"
#include "platform/ui/Ui.hpp"

namespace {

// One field list for the twelve buttons registered below; a field added here appears on all of
// them.
template <class T>
void SingleFields(ComponentTable<T>& t) {
    t.Field("character", &T::character)
            .Doc("The hero that owns the button; the spell bar sets it when it builds the hero's frame.")
        .Field("spellCoolDown", &T::spellCoolDown).Doc("The spell's cooldown in seconds, after the speed factor.")
        .Field("button", &T::button).Doc("The button that casts; the object's own Button is taken in the first frame.")
        .Field("coolDownSlider", &T::coolDownSlider)
            .Doc("Slider that fills as the cooldown runs; the first on the object or its parents, required.")
        .Field("Highlight", &T::Highlight).Doc("Image shown while a combo is ready.")
        .Field("stunnedIndicator", &T::stunnedIndicator).Doc("Object shown while the hero is stunned.")
        .Method("Activate", &T::Activate);
}

constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

}  // namespace

REGISTER_COMPONENT(AimedShotButton) { SingleFields(t); }
REGISTER_COMPONENT(BerserkButton) { SingleFields(t); }
REGISTER_COMPONENT(CleaveButton) { SingleFields(t); }
REGISTER_COMPONENT(DefendButton) { SingleFields(t); }
REGISTER_COMPONENT(FireballButton) { SingleFields(t); }
REGISTER_COMPONENT(GroupHealButton) { SingleFields(t); }
REGISTER_COMPONENT(GuardianButton) { SingleFields(t); }
REGISTER_COMPONENT(ScatterShotButton) { SingleFields(t); }
REGISTER_COMPONENT(ShockButton) { SingleFields(t); }
REGISTER_COMPONENT(SingleHealButton) { SingleFields(t); }
REGISTER_COMPONENT(StunAttackButton) { SingleFields(t); }
REGISTER_COMPONENT(SupportBuffButton) { SingleFields(t); }

// Looked up anew on each call and null without a matching component, so callers test the result.
BaseCharacterClass* SingleSpellButton::HeroUnit() const { return spelltable::HeroComponent(character.get(), heroClass_); }

// The threshold is a fraction of starting health and the test is strict: at 0.5 with 200 starting
// health, 99 counts and 100 does not. Empty party slots are skipped.
bool SingleSpellButton::IsAnyoneDying(float threshold) const {
    GameController* gc = GameController::gameController.get();
    if (!gc) return false;
    for (int n = 1; n <= 5; ++n) {
        GameObject* hero = gc->partySlot(n).get();
        if (!hero) continue;
        auto* health = hero->GetComponent<PlayerCharHealth>();
        if (health &&
            static_cast<float>(health->startingHealth) * threshold > static_cast<float>(health->currentHealth))
            return true;
    }
    return false;
}

void SingleSpellButton::Start() {
    coolDownSlider = gameObject()->GetComponentInParent<Slider>();
    button = GetComponent<Button>();
    SpellButton::spellMngr = TaggedBar();
    // The template must give the button a slider; without one it never takes part.
    if (!coolDownSlider.get()) return;
    if (Button* b = button.get()) {
        b->AddListener(WhileAlive(this, &SingleSpellButton::Activate));
    }
    if (GameObject* hero = character.get())
        if (auto* stats = hero->GetComponent<Character1Stats>())
            spellCoolDown = spellCoolDown * spelltable::SpeedFactor(stats->speed, stats->baseSpeed);
    coolDownSlider->maxValue = spellCoolDown;
    coolDownSlider->value = spellCoolDown;
    coolDownTimer = spellCoolDown;
    // Set last, when cooldown and slider are ready for Update to use.
    started_ = true;
}

void SingleSpellButton::Update() {
    if (!started_) return;
    // Comes before the cooldown step and the auto-cast, so a cast granted by the auto-cast below
    // is sent in the next frame at the earliest.
    if (activated && !GameController::frozen) Spell();
    BaseCharacterClass* unit = HeroUnit();
    GameObject* hero = character.get();
    if (Image* highlight = Highlight.get()) {
        auto* stats = hero ? hero->GetComponent<Character1Stats>() : nullptr;
        highlight->SetEnabled(unit && stats && unit->swingTimer >= 0.7f * stats->swingTime && Ready());
    }
    bool stunned = unit && unit->stunned;
    if (GameObject* indicator = stunnedIndicator.get()) indicator->SetActive(stunned);
    if (auto* image = GetComponent<Image>()) image->color = coolDownTimer != spellCoolDown ? kGrey : Color::white();
    if (!GameController::frozen) coolDownTimer += world().deltaTime() * GameController::battleSpeed;
    // The clamp lets the timer end exactly on spellCoolDown, which the colour test above compares
    // for equality.
    coolDownTimer = std::min(coolDownTimer, spellCoolDown);
    if (Slider* slider = coolDownSlider.get()) slider->value = spellCoolDown - coolDownTimer;
    GameController* gc = GameController::gameController.get();
    // Buttons do not compare priorities here: each asks for itself, and the first one granted
    // restarts the global cooldown that Activate checks for the others.
    if (gc && gc->autoSpells && Ready() && !stunned && AutoCastCondition()) Activate();
}

void SingleSpellButton::Activate() {
    SpellBarManager* bar = SpellButton::spellMngr.get();
    if (!started_ || activated || !bar || bar->globalCDTimer != bar->globalCooldown || !Ready()) return;
    activated = true;
    bar->ResetGCD();
    // Elapsed time starts over at the grant, so the cooldown is already under way when a freeze
    // ends and the cast goes out.
    coolDownTimer = 0.0f;
}

// Clears the grant first, so one grant leads to one cast, even when the hero's component is gone
// and no routine starts.
void SingleSpellButton::Spell() {
    activated = false;
    if (BaseCharacterClass* unit = HeroUnit()) {
        // The routines read multipliers only online; the Knight's Bash gets its own rolls.
        const spelltable::SpellRow* row = spelltable::Find(spellID_);
        if (row && row->routine->offlineArgs == spelltable::CastArgs::CritsAndMultipliers)
            unit->StartSpell(spellID_, spellrolls::RollCrits(character.get()), spellrolls::RollMultipliers());
        else
            unit->StartSpell(spellID_, {}, {});
    }
    if (SpellBarManager* bar = SpellButton::spellMngr.get()) bar->GainUltimatePoints(3);
}

// Wants the hero above 65% of starting health: with 200, 140 passes and 120 does not. No hero or
// no health component means no auto-cast.
bool BerserkButton::AutoCastCondition() const {
    GameObject* hero = character.get();
    auto* health = hero ? hero->GetComponent<PlayerCharHealth>() : nullptr;
    return health && static_cast<float>(health->currentHealth) > 0.65f * static_cast<float>(health->startingHealth);
}

// Holds only for the hero standing in the first party slot.
bool DefendButton::AutoCastCondition() const {
    GameController* gc = GameController::gameController.get();
    GameObject* hero = character.get();
    return gc && hero && gc->party1.get() == hero;
}
