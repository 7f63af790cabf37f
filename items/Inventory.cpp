#include "items/Inventory.hpp"

#include "platform/engine/Registry.hpp"
REGISTER_COMPONENT(Inventory) { t.Field("items", &Inventory::items); }
