#pragma once
// Placeholder until the bag lands.
#include <vector>

#include "platform/engine/GameObject.hpp"
class Inventory : public Component {
public:
    std::vector<Ref<GameObject>> items;
    bool InventoryIsFull() const { return items.size() == 18; }
};
