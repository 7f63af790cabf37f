#include "heroes/Paladin.hpp"

#include "heroes/HeroFields.hpp"

REGISTER_COMPONENT(Paladin) {
    using P = Paladin;
    DescribeHeroFields(t);
    t.Field("holySwordMultiplier", &P::holySwordMultiplier)
        .Field("protectMultiplier", &P::protectMultiplier)
        .Field("magicBarrierMultiplier", &P::magicBarrierMultiplier)
        .Field("castingRing", &P::castingRing)
        .Field("magicZone", &P::magicZone)
        .Field("defendParticle", &P::defendParticle)
        .Field("defendSpell", &P::defendSpell)
        .Field("buffImage", &P::buffImage)
        .Field("comboText", &P::comboText)
        .Field("startArmor", &P::startArmor)
        .Field("stunDuration", &P::stunDuration)
        .Rpc("AutoAttackRPC", &P::AutoAttackRPC);
}

void Paladin::Start() { FirstFrame(); }

void Paladin::Update() { Turn(TurnRules{}); }

Routine Paladin::AutoAttack(int32_t magnitude) { return MeleeAutoAttack(false, magnitude); }

void Paladin::AutoAttackRPC(int32_t magnitude) { StartRoutine(AutoAttack(magnitude)); }

void Paladin::BeginAutoAttack(bool, int32_t magnitude) { StartRoutine(AutoAttack(magnitude)); }
