#pragma once
// A hire button of the shop's hire tab: one per hero class. It names its price, hires through
// the roster manager and refuses with the shop's messages; four classes start locked.
#include <cstdint>
#include <string>

#include "platform/engine/GameObject.hpp"

class PartyManager;

class HireButton : public Component {
public:
    // The roster class this button hires ("Knight" .. "Paladin").
    std::string className = "Knight";
    // Scene data at first; the class may be hired.
    bool unlocked = true;
    // The last message the button showed (also shown through the game controller's box).
    std::string lastMessage;

    // Whether the class starts locked (Archer, Monk, Frost Mage, Paladin).
    bool Lockable() const;
    // The lock follows the roster manager's unlock flag of the class.
    void RefreshLock();
    void Unlock();
    // The price of the class, read at the moment of use.
    int32_t Price() const;
    // "Spend 500 coins on the Mage?"
    std::string ConfirmText() const;
    // The tap in the shop's hire tab: the shop's confirm box, whose confirmation hires.
    void OnButtonClick();
    // The confirmation: hires, or refuses with a message. True when a unit was hired.
    bool Hire();
    // The line asking whether to add the recruit to the combat party.
    std::string AddToPartyLine() const;

private:
    void Show(const std::string& message);
};
