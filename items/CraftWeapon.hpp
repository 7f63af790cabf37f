#pragma once
// Crafting: the crafting tooltip of a weapon fragment, and its button, which turns the
// required number of like fragments from the bag into the weapon they belong to. The fragments
// go and the weapon comes in one step, saved at once.
#include <cstdint>
#include <string>

#include "platform/engine/GameObject.hpp"

class Button;
class Inventory;
class Shop;
class Text;

class CraftingTooltip : public Component {
public:
    Ref<Text> nameText;
    Ref<Text> infoText;
};

class CraftWeapon : public Component {
public:
    int32_t craftedItemID = 0;
    int32_t requiredPieces = 0;
    Ref<GameObject> selectedObj;  // the fragment whose tooltip this is
    Ref<Button> button;
    Ref<Shop> shop;
    Ref<Inventory> inventory;

    void Awake() override;
    void CraftWeaponOnClick();

    // The fragments in the bag named like this one, itself included, in bag-slot order.
    static std::vector<GameObject*> LikeFragments(const Inventory& bag, const GameObject& fragment);
    // "Combine to craft a weapon." with the required and owned counts.
    static std::string InfoText(int32_t required, int32_t owned);

private:
    void CloseTooltip();
};
