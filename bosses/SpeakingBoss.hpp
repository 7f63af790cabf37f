#pragma once
// What the two story bosses who talk through their fight and flee at its end share (the Blind
// Swordsman and the evil girl): a first line once the fight clock passes 20 s, a second line
// that opens the first cast of the big spell under the large ring, and the smoke-bomb escape
// the story player runs when the scene's last line has been read.
#include <string>

#include "enemies/EnemyAbilities.hpp"

class SpeakingBoss : public EnemyCaster {
public:
    Prefab superCastingRing;
    Prefab smokeBomb;

    bool dialogue1HasPlayed = false;
    bool dialogue2HasPlayed = false;

    static constexpr float kFirstLineAfter = 20.0f;

    // The escape; the story player runs it as its own.
    Routine RunAway();

protected:
    // The first line, said once while the lock is free and the fight clock is past
    // kFirstLineAfter (never without a dialogue box), then the common frame step.
    void UpdateWithFirstLine(const std::string& line);
    // The big spell's opening: the lock taken, the camera on the caster. The first time (with a
    // dialogue box) the second line, the large ring at the caster's feet, 0.5 s and 1.5 s (real
    // seconds when lineInRealTime: the line reads the same at every speed), then the banner;
    // every other time the ring, the banner and 1.5 s.
    Routine BigCastOpening(BattleLock& lock, std::string line, std::string spell, bool lineInRealTime);
};

// The template fields of the speaking bosses, for their registration tables.
template <class T>
void DescribeSpeakingBoss(ComponentTable<T>& t) {
    DescribeEnemyTurn(t);
    t.Field("superCastingRing", &T::superCastingRing)
        .Doc("Large ring placed at the boss's feet as the big spell begins.")
        .Field("smokeBomb", &T::smokeBomb)
        .Doc("Smoke cloud the boss vanishes in when it runs away at the end of the story scene.");
}
