#pragma once
// The main menu's party line-up. Opening and closing the character menu is the menu
// navigation's (frontend/MenuNavigation).
#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class Button;

// The main menu's lineup: in its first frame the party stands on this object's children (one
// marker per roster entry, entry 1 first), after the free Knight for a player without heroes.
class MenuLineup : public Component {
public:
    Prefab statsReadout;  // scene data: the readout each lineup hero shows
    void Start() override;
};
