/*
 * Sets the Druid's turn rules and connects its attack and spell receivers to the shared mage
 * routines.
 */
#include "heroes/Druid.hpp"

#include "battle/SpellRolls.hpp"
#include "core/GameController.hpp"
#include "battle/Character1Stats.hpp"
#include "battle/HeroFields.hpp"
#include "platform/engine/World.hpp"

// Shock and Fireball have their receivers in the base class; the Cyclone one is defined below.
REGISTER_COMPONENT(Druid) {
    using D = Druid;
    DescribeHeroFields(t);
    DescribeMageFields(t);
    t.Rpc("AutoAttackRPC", &D::AutoAttack)
        .Rpc("ShockRPC", &D::ShockRPC)
        .Rpc("FireballRPC", &D::FireballRPC)
        .Rpc("CycloneRPC", &D::CycloneRPC);
}

void Druid::Start() { FirstFrame(); }

void Druid::Update() {
    TurnRules rules;
    // The steps are combined as bits, so adding one means another Step() in this expression.
    rules.combatOnlySteps = Step(1) | Step(2) | Step(7);
    rules.endsWhenStunned = true;
    rules.endsWhenFrozen = true;
    rules.locksWhenFull = true;
    rules.endsWhenTargetUnknown = true;
    rules.onlineWhenRoomConnected = true;
    Turn(rules);
}

// The Druid's bolt sets off no on-hit effects.
Routine Druid::AutoAttack(int32_t magnitude) { return MagicAutoAttack(magnitude, fireSpell, 0.0f, false); }

void Druid::BeginAutoAttack(bool, int32_t magnitude) { StartRoutine(AutoAttack(magnitude)); }

Routine Druid::Cyclone(std::vector<float>) { return Cyclonezzz(); }

void Druid::CycloneRPC(std::vector<float> multipliers) {
    // Checked before a routine starts, so refused multipliers cast nothing on this peer.
    if (!spellrolls::AcceptRemote(multipliers)) return;
    StartRoutine(Cyclone(std::move(multipliers)));
}
