#pragma once
// One ruby offer: an item of the registry, an amount of gold, or the unlock of the Frost Mage or
// the Paladin class, which comes with one free unit of that class. A class unlock grants its unit
// together with the purchase and saves the record once, so a stop right after the purchase loses
// nothing.
#include <cstdint>
#include <string>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class BuyPremiumItem : public Component {
public:
    int32_t rubyCost = 0;
    bool isAnItem = false;
    int32_t itemID = 0;
    int32_t goldAwarded = 0;
    bool frostMages = false;
    bool paladins = false;
    // Scene data: the confirm box; the game controller's when not set.
    Prefab confirmBoxPrefab;
    // Scene data: where the boxes open (a page, the shop canvas); the canvas above the offer
    // when not set.
    Ref<GameObject> boxParent;
    // The goods' name in prompts and messages, set when the offer is created.
    std::string itemName;
    // The confirm box shown now, or none.
    Ref<GameObject> box;
    // The last message the offer showed (also shown through the game controller's message box).
    std::string lastMessage;

    void Awake() override;
    void Start() override;
    // The tap: the confirm box with the price.
    void BuyButton();
    // The confirmation's action. True when the rubies were spent.
    bool Buy();
    // The text of the confirm box.
    std::string ConfirmText() const;

private:
    void Show(const std::string& message);
    // The free unit of an unlocked class (1200 gold instead when the roster is full), then the
    // unlock's box, whose OK asks whether the unit joins the combat party.
    void GiveFreeUnit();
    void AskToAddTheUnit();
    // Where the boxes open: boxParent, else the canvas above the offer.
    GameObject* BoxParent();
};
