#pragma once
// The battle's loot record, on the object tagged "LootDisplay": the item templates the enemies
// dropped in this battle, in the order they fell. The enemy death sequences append while it
// holds at most 3, so a battle gathers at most 4 items. Showing the loot and handing it to the
// bag come with the results display.
#include <vector>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class LootManager : public Component {
public:
    static constexpr size_t kMaxLoot = 4;

    std::vector<Prefab> loot;

    bool HasRoom() const { return loot.size() < kMaxLoot; }
    // The loot record of the object tagged "LootDisplay", or nullptr.
    static LootManager* Find(World& world);
};
