#pragma once
// The fire elemental of the waves: it stays where it was placed, throws a homing fireball on
// its swing, enrages itself ("Enrage"), scorches the whole party ("FireBlast") and, while its
// health is low, unleashes "Devastation" (a darkened scene and two blasts on every hero).
// Timers: spellTimer (period golemShieldCooldown) casts Enrage, or FireBlast on a template
// without an enrage effect; spell2Timer (fireBlastCooldown) casts FireBlast beside an Enrage;
// each runs while the template carries an ability it fires; devastationTimer runs only while
// health is low.
#include "enemies/EnemyAbilities.hpp"

class FireElemental : public EnemyCaster {
public:
    float golemShieldCooldown = 0;
    float fireBlastCooldown = 0;
    float devastationCooldown = 0;
    float spellTimer = 0;
    float spell2Timer = 0;
    float devastationTimer = 0;
    Prefab defendSpell;
    Prefab devastation;
    Prefab fireBall;
    Prefab fireBlast;
    // The health frame whose parent the first frame lifts.
    Ref<GameObject> frameToAdjust;
    // Its own rest point and move target: moves that write the common position fields of an
    // enemy leave the elemental where it is.
    Vector3 startPosition{};
    Vector3 targetPos{};

    void Start() override;
    void Update() override;

    Routine AutoAttack();
    Routine Defend();
    Routine Buff();
    Routine FireBlast();
    Routine Devastation();
    Routine FixHealthBarHeight();

    // The height the elemental always walks at.
    static constexpr float kFloat = -0.2f;
    // The height its health frame's keeper holds (AdjustHealthFrameHeight::startY).
    static constexpr float kFrameHeight = 1.612f;

protected:
    void TryAbilities() override;
};
