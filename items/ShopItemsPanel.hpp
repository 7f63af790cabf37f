#pragma once
#include "platform/engine/WorldLocal.hpp"
// The shop's stock panel. Class-wide: whether the shop expansion of the current shipment is
// bought; the player record saves it. The panel itself comes with the shop.
#include "platform/engine/GameObject.hpp"

class ShopItemsPanel : public Component {
public:
    static WorldLocal<bool> expanded;
};
