#pragma once
// A friendly character standing in the hub. It stands in its menu pose; a tap on it opens the
// shop when it is the vendor, and otherwise it greets the player.
#include "platform/engine/GameObject.hpp"

class FriendlyNPCController : public Component {
public:
    // Scene data: the character is the vendor and opens the shop.
    bool vendor = false;

    void Start() override;
    void Update() override;
    // The player's tap on the character.
    void OnTapped();
};
