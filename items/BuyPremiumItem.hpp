#pragma once
// One ruby offer of the shop: an amount of gold, or the unlock of the Frost Mage or the Paladin
// class, which comes with one free unit of that class. A class unlock grants its unit together
// with the purchase and saves the record once, so a stop right after the purchase loses nothing.
#include <cstdint>
#include <string>

#include "platform/engine/GameObject.hpp"

class BuyPremiumItem : public Component {
public:
    int32_t rubyCost = 0;
    int32_t goldAwarded = 0;
    bool frostMages = false;
    bool paladins = false;
    // The goods' name in prompts and messages, set when the offer is created.
    std::string itemName;
    // The last message the offer showed (also shown through the game controller's message box).
    std::string lastMessage;

    void Awake() override;
    // The confirmation's action. True when the rubies were spent.
    bool Buy();
    // The text of the confirm box.
    std::string ConfirmText() const;

private:
    void Show(const std::string& message);
    // The free unit of an unlocked class: 1200 gold instead when the roster is full.
    void GiveFreeUnit();
};
