#include "heroes/Berserker.hpp"

#include "heroes/HeroFields.hpp"

REGISTER_COMPONENT(Berserker) {
    using B = Berserker;
    DescribeHeroFields(t);
    t.Field("berserkMultiplier", &B::berserkMultiplier)
        .Field("cleaveMultiplier", &B::cleaveMultiplier)
        .Field("rageMultiplier", &B::rageMultiplier)
        .Field("physicalHit", &B::physicalHit)
        .Field("powerUpSpell", &B::powerUpSpell)
        .Field("sliceHit", &B::sliceHit)
        .Field("castingRing", &B::castingRing)
        .Field("comboText", &B::comboText)
        .Rpc("AutoAttackRPC", &B::AutoAttackRPC);
}

void Berserker::Start() { FirstFrame(); }

void Berserker::Update() { Turn(TurnRules{}); }

Routine Berserker::AutoAttack(int32_t magnitude) { return MeleeAutoAttack(false, magnitude); }

void Berserker::AutoAttackRPC(int32_t magnitude) { StartRoutine(AutoAttack(magnitude)); }

void Berserker::BeginAutoAttack(bool, int32_t magnitude) { StartRoutine(AutoAttack(magnitude)); }
