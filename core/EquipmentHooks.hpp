#pragma once
// What the hero statistics (battle) and the menus ask of a hero's equipment that only the items
// know: the totals of what it wears and the items' on-equip effects. Each is a member of
// CharacterEquipment defined in core as a call of its slot here, which the items fill in at
// start-up (items/CharacterEquipment.cpp). With a slot empty (no items linked) the call does
// nothing and the totals stay as they are.
#include <functional>

class CharacterEquipment;

struct EquipmentHooks {
    std::function<void(CharacterEquipment&)> getEquipmentStats;
    std::function<void(CharacterEquipment&, bool postStatsCalculation)> startEquipmentEffects;

    static EquipmentHooks& Get();  // one per process
};
