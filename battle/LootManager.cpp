#include "battle/LootManager.hpp"

#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(LootManager) { t.Field("loot", &LootManager::loot); }

LootManager* LootManager::Find(World& world) {
    GameObject* o = world.FindWithTag("LootDisplay");
    return o ? o->GetComponent<LootManager>() : nullptr;
}
