/*
 * Prepares a hero's slot, upgrade and stack lists on waking, and passes stat totals and on-equip
 * effects to functions stored in EquipmentHooks, so that core needs no item code.
 */
#include "core/CharacterEquipment.hpp"

#include "core/EquipmentHooks.hpp"
#include "platform/engine/Registry.hpp"

REGISTER_COMPONENT(CharacterEquipment) {
    using C = CharacterEquipment;
    t.Field("Equipment", &C::Equipment)
        .Doc("The four equipped items in slot order (weapon, head, chest, accessory); an entry may be empty.")
        .Field("upgrades", &C::upgrades, {0, 10})
        .Doc("The upgrade level (0 to 10) of each equipped item, in slot order.")
        .Field("stacks", &C::stacks, {0, 10000})
        .Doc("The 18 bonus stack counters: for weapon, head and chest in turn, damage, health, armour, resistance, speed and crit.")
        .Field("weaponClass", &C::weaponClass)
        .Doc("The weapon class this hero may wield; 0 for any.")
        .Field("armorClass", &C::armorClass)
        .Doc("The armour class this hero may wear: 1 light, 2 heavy, 0 any.")
        .Method("GetEquipmentStats", &C::GetEquipmentStats);
}

void CharacterEquipment::Awake() {
    stacks.insert(stacks.end(), kStacksPerGroup * kStackGroups, 0);
    // Every hero has its four slots, empty and at +0 unless the template says otherwise.
    if (Equipment.size() < kSlots) Equipment.resize(kSlots);
    // Resizing only ever lengthens the list and keeps what the template gave: {3, 5} becomes {3,
    // 5, 0, 0}.
    if (upgrades.size() < kSlots) upgrades.resize(kSlots, 0);
}

int32_t CharacterEquipment::UpgradedValue(int32_t maxValue, int32_t upgradeLevel) {
    const float v = static_cast<float>(maxValue);
    // A maximum of 50 at +4 gives 15 + 3.5 x 4 = 29. The level is not clamped here, so keeping it
    // within 0 to 10 is up to the caller.
    return RoundToInt(v * 0.3f + (v * 0.07f) * static_cast<float>(upgradeLevel));
}

EquipmentHooks& EquipmentHooks::Get() {
    // Built on the first call, so start-up code in another source file can fill the slots whatever
    // the order of static initialisation.
    static EquipmentHooks hooks;
    return hooks;
}

void CharacterEquipment::GetEquipmentStats() {
    if (auto& f = EquipmentHooks::Get().getEquipmentStats) f(*this);
}

void CharacterEquipment::StartEquipmentEffects(bool postStatsCalculation) {
    if (auto& f = EquipmentHooks::Get().startEquipmentEffects) f(*this, postStatsCalculation);
}
