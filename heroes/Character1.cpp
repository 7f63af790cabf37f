#include "heroes/Character1.hpp"

#include "battle/BuffManager.hpp"
#include "heroes/HeroFields.hpp"

REGISTER_COMPONENT(Character1) {
    using K = Character1;
    DescribeHeroFields(t);
    t.Field("stunMultiplier", &K::stunMultiplier)
        .Field("defendMultiplier", &K::defendMultiplier)
        .Field("blessingMultiplier", &K::blessingMultiplier)
        .Field("castingRing", &K::castingRing)
        .Field("defendSpell", &K::defendSpell)
        .Field("defendParticle", &K::defendParticle)
        .Field("comboText", &K::comboText)
        .Field("stunDuration", &K::stunDuration)
        .Rpc("AutoAttackRPC", &K::AutoAttackRPC);
}

void Character1::Start() {
    FirstFrame();
    // Every defend buff the Knight receives adds this much armour until Defend raises it.
    if (gameObject()->childCount() > 0)
        if (auto* buffs = BuffManager::Of(*gameObject()))
            buffs->bonusArmor = RoundToInt(defendMultiplier * defendMultiplier * 10.0f);
}

void Character1::Update() {
    TurnRules rules;
    rules.rollsCrit = true;
    Turn(rules);
}

Routine Character1::AutoAttack(bool crit, int32_t magnitude) { return MeleeAutoAttack(crit, magnitude); }

void Character1::AutoAttackRPC(bool crit, int32_t magnitude) { StartRoutine(AutoAttack(crit, magnitude)); }

void Character1::BeginAutoAttack(bool crit, int32_t magnitude) { StartRoutine(AutoAttack(crit, magnitude)); }
