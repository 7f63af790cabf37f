#pragma once
// The training dummy of the damage simulator: a passive target that takes the party's
// average level as its own, scales like a weak enemy and never acts. A stun on it lasts
// stunDuration of its own clock.
#include "enemies/EnemyTurn.hpp"

class PracticeDummy : public EnemyTurn {
public:
    Prefab stunnedText;
    // How long the dummy keeps a stun by its own clock, in battle seconds.
    float stunDuration = 0;
    float stunTimer = 0;

    void Start() override;
    void Update() override;
    // The dummy's own scaling; a level of 0 (no heroes) leaves the template's values.
    void GainLevels();
    void Stunned(float duration) override;
    Routine StunnedText();

    // The average level of every hero on the field (integer division; 0 without heroes).
    static int32_t PartyAverageLevel(const World& world);

protected:
};
