/*
 * Holds the crit tuning as scene settings, publishes its instance through mm once Awake has run,
 * and answers whether a given roll crits.
 */
#include "core/MathManager.hpp"

#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"

WorldLocal<Ref<MathManager>> MathManager::mm;
PB_STATIC_RESET([] { MathManager::mm.reset(); });

REGISTER_COMPONENT(MathManager) {
    t.Field("oneHundredPercentCritChancePoints", &MathManager::oneHundredPercentCritChancePoints)
        .Doc("The crit points that make a critical hit certain; a hero's crit chance is its points divided by this.")
        .Field("critDamageKnight", &MathManager::critDamageKnight)
        .Doc("The factor on the knight's damage when it lands a critical hit.");
}

void MathManager::Awake() { mm = this; }

bool MathManager::IsCrit(float critChance, float roll) const {
    // Written as a negated test so that a NaN setting is turned away along with zero and negative
    // ones, before the division.
    if (!(oneHundredPercentCritChancePoints > 0.0f)) return false;
    return roll <= critChance / oneHundredPercentCritChancePoints;
}
