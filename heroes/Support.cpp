#include "heroes/Support.hpp"

#include "heroes/HeroFields.hpp"

REGISTER_COMPONENT(Support) {
    using S = Support;
    DescribeHeroFields(t);
    t.Field("singleHealMultiplier", &S::singleHealMultiplier)
        .Field("groupHealMultiplier", &S::groupHealMultiplier)
        .Field("ironFistMultiplier", &S::ironFistMultiplier)
        .Field("lightSpell", &S::lightSpell)
        .Field("areaLightSpell", &S::areaLightSpell)
        .Field("ironHit", &S::ironHit)
        .Field("comboText", &S::comboText)
        .Field("castingRing", &S::castingRing)
        .Field("buffSpell", &S::buffSpell)
        .Rpc("AutoAttackRPC", &S::AutoAttackRPC);
}

void Support::Start() { FirstFrame(); }

void Support::Update() { Turn(TurnRules{}); }

Routine Support::AutoAttack(int32_t magnitude) { return MeleeAutoAttack(false, magnitude); }

void Support::AutoAttackRPC(int32_t magnitude) { StartRoutine(AutoAttack(magnitude)); }

void Support::BeginAutoAttack(bool, int32_t magnitude) { StartRoutine(AutoAttack(magnitude)); }
