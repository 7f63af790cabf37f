#include "items/ShopItemsPanel.hpp"

#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"

WorldLocal<bool> ShopItemsPanel::expanded = false;
PB_STATIC_RESET([] { ShopItemsPanel::expanded = false; });

REGISTER_COMPONENT(ShopItemsPanel) {}
