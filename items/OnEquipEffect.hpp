#pragma once
// A special effect an item gives the hero who wears it. The component only switches flags on
// the hero (its hit code and its experience code do the work) and never clears them: a hero
// keeps an effect for the life of its object, even when the item comes off.
#include <cstdint>

#include "platform/engine/GameObject.hpp"

class OnEquipEffect : public Component {
public:
    bool healthEffect = false;    // has no effect
    bool dotEffect = false;       // the wearer's hits put damage over time on the target
    bool lightningEffect = false; // the wearer's hits call down lightning on the target
    bool soothEffect = false;     // the wearer's hits heal the wearer over time
    bool stackAtkEffect = false;  // each hit raises the wearer's attack by 1
    bool xpTrinket = false;       // the wearer gains double experience
    int32_t procDamage = 0;       // damage of the damage-over-time and lightning effects

    // Applies this item's effects to the hero: the experience trinket before the statistics are
    // computed (postStatsCalculation false), the on-hit flags after (true).
    void StartEquipmentEffects(GameObject* character, bool postStatsCalculation);
    void XPTrinket(GameObject* character);
};
