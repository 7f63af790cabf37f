#include "heroes/Mage.hpp"

#include "heroes/HeroFields.hpp"

REGISTER_COMPONENT(Mage) {
    using M = Mage;
    DescribeHeroFields(t);
    t.Field("shockMultiplier", &M::shockMultiplier)
        .Field("fireballMultiplier", &M::fireballMultiplier)
        .Field("cycloneMultiplier", &M::cycloneMultiplier)
        .Field("castingRing", &M::castingRing)
        .Field("fireBall", &M::fireBall)
        .Field("shock", &M::shock)
        .Field("explosionPrefab", &M::explosionPrefab)
        .Field("cyclone", &M::cyclone)
        .Field("ignitePrefab", &M::ignitePrefab)
        .Field("comboText", &M::comboText)
        .Field("fireSpell", &M::fireSpell)
        .Rpc("AutoAttackRPC", &M::AutoAttackRPC);
}

void Mage::Start() { FirstFrame(); }

void Mage::Update() {
    TurnRules rules;
    rules.combatOnlySteps = kAllSteps;
    rules.endsWhenStunned = true;
    rules.endsWhenFrozen = true;
    rules.locksWhenFull = true;
    rules.endsWhenTargetUnknown = true;
    Turn(rules);
}

Routine Mage::AutoAttack(int32_t magnitude) { return MagicAutoAttack(magnitude, fireSpell, 0.5f); }

void Mage::AutoAttackRPC(int32_t magnitude) { StartRoutine(AutoAttack(magnitude)); }

void Mage::BeginAutoAttack(bool, int32_t magnitude) { StartRoutine(AutoAttack(magnitude)); }
