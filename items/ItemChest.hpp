#pragma once
// A chest of the explore mode: it draws its item once when created and gives it once, when the
// explorer touches it, behind a message box that holds the game still. Every way the box goes
// (its button, the box removed with its scene or by anyone else) gives back the time scale
// that was in force when it opened.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Collision.hpp"
#include "platform/engine/GameObject.hpp"

class Inventory;
class Shop;

// On a message box that holds the game still: sets the time scale to 0 when it is made and
// gives back the earlier one when it goes, however it goes.
class TimeScaleHold : public Component {
public:
    float before = 1.0f;
    bool holding = false;

    // Stops the world's time on this box's behalf, keeping the scale in force now.
    void Hold();
    void Release();
    void OnDestroy() override;
};

class ItemChest : public Component, public TriggerReceiver {
public:
    bool unlocked = false;
    std::string lockColor;
    bool animating = false;
    int32_t itemID = 0;
    bool hasBeenLooted = false;
    Ref<Shop> shop;
    Ref<Inventory> inventory;
    Ref<GameObject> confBox;
    // What the chest may hold, one draw ticket per entry; empty: any item of the registry.
    std::vector<int32_t> itemPool;

    void Awake() override;
    void Update() override;
    // The chest's message goes with the chest (its scene left, the dungeon rebuilt).
    void OnDestroy() override;

    // Another body entered the chest's trigger volume (the explorer).
    void OnTriggerEnter(GameObject* other) override;
    void GiveItem();
    void KillMessage();

    // The chest's draw: a ticket of the pool, or any Item ID from 1 to the registry's last.
    static int32_t Draw(World& world, const std::vector<int32_t>& pool);

private:
    void ShowMessage(const std::string& message);
};
