#pragma once
// The back control of the game-over screen. A lost battle records no stage clear; the heroes are
// copied back into the roster (every benched hero first gets its placeholder, so none is lost)
// and the scene the battle returns to (scenes::ReturnAfterBattle: the main menu from the arenas
// and the online battles, the world map from the campaign) is loaded at normal speed. When the
// screen comes up it puts away the battle's own labels and controls (the fight clock, the
// target's health label, the spell bar), as the end of a won battle does, so that nothing of
// the fight is written over the result.
#include "platform/engine/GameObject.hpp"

class GameOverPanel : public Component {
public:
    void Start() override;
    void Back();
};
