#include "heroes/FrostMage.hpp"

#include "heroes/HeroFields.hpp"

REGISTER_COMPONENT(FrostMage) {
    using F = FrostMage;
    DescribeHeroFields(t);
    t.Field("icicleMultiplier", &F::icicleMultiplier)
        .Field("fireballMultiplier", &F::fireballMultiplier)
        .Field("cycloneMultiplier", &F::cycloneMultiplier)
        .Field("castingRing", &F::castingRing)
        .Field("icicles", &F::icicles)
        .Field("fireBall", &F::fireBall)
        .Field("iceRainPrefab", &F::iceRainPrefab)
        .Field("cyclone", &F::cyclone)
        .Field("comboText", &F::comboText)
        .Field("fireSpell", &F::fireSpell)
        .Rpc("AutoAttackRPC", &F::AutoAttackRPC);
}

void FrostMage::Start() { FirstFrame(); }

void FrostMage::Update() {
    TurnRules rules;
    // The walk, the target and the bar wait for the fight; the timer and the attack do not.
    rules.combatOnlySteps = Step(1) | Step(2) | Step(7);
    rules.endsWhenStunned = true;
    rules.endsWhenTargetUnknown = true;
    Turn(rules);
}

Routine FrostMage::AutoAttack(int32_t magnitude) { return MagicAutoAttack(magnitude, fireSpell, 0.0f); }

void FrostMage::AutoAttackRPC(int32_t magnitude) { StartRoutine(AutoAttack(magnitude)); }

void FrostMage::BeginAutoAttack(bool, int32_t magnitude) { StartRoutine(AutoAttack(magnitude)); }
