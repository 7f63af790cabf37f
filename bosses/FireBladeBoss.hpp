#pragma once
// The blade kit Falker and the Skull Samurai share: each has a blast on the whole party, a
// darkened cleave on the whole party, the Shadow Bolt volley at the heroes behind the front and
// a self buff at low health, each on a timer of its own (spellTimer for the buff, spell2Timer
// for the blast). A spell whose template is missing never comes.
#include <cstdint>

#include "enemies/EnemyAbilities.hpp"

class FireBladeBoss : public EnemyCaster {
public:
    // Battle seconds between the low-health buff, the blast, the cleave and the bolts.
    float enrageCooldown = 0;
    float fireBlastCooldown = 0;
    float fireCleaveCooldown = 0;
    float shadowBoltCooldown = 0;
    Prefab fireCleave;
    Prefab fireBlast;
    Prefab shadowBolt;
    Prefab fireHit;

    float fireCleaveTimer = 0;
    float shadowBoltTimer = 0;

    virtual Routine FireBlast() = 0;
    virtual Routine FireCleave() = 0;
    virtual Routine ShadowBolt() = 0;
    void FindBoltTargets() { EnemyCaster::FindBoltTargets(enemy_abilities::kBoltsBehindFront); }

protected:
    // The low-health buff (Falker's Defend, the Samurai's Enrage) and whether its template is set.
    virtual Routine LowHealthBuff() = 0;
    virtual bool HasLowHealthBuff() const = 0;

    // The timers start at random points of their periods (the bolts' at 0); in the given story
    // scene the cleave is due at once.
    void StartBladeTimers(int32_t cleaveFirstInStory);
    void AdvanceAbilityTimers(float step) override;
    // Each spell that is due and has its template starts, with a target and while the lock is free.
    void TryAbilities() override;

    // The fire hit's effect 0.8 in front of the caster (toward the heroes), with its own rotation.
    void SpawnFireHit();
    // The cleave: lock, banner, main light off, attached ring, 0.5 s; with a target and the
    // cleave template: the trigger, windUp, the cleave effect, 0.5 s, the player's camera, 0.5 s,
    // hit on every standing hero, 2 s. Then the light back on, the lock released (also while the
    // ultimate runs) and, in combat, the player's camera.
    Routine CleaveCast(const char* name, const char* trigger, double windUp, int32_t hit);
    // Shadow Bolt: the volley with the blades' bolt row (1.1 up, 0.6 ahead).
    Routine BladeBolts(const char* castTrigger, const char* castFlag);
};

// The template fields of the blade kit, for Falker's and the Samurai's registration tables.
template <class T>
void DescribeFireBlade(ComponentTable<T>& t) {
    DescribeEnemyTurn(t);
    t.Field("enrageCooldown", &T::enrageCooldown)
        .Doc("Battle seconds between casts of the low-health self buff.")
        .Field("fireBlastCooldown", &T::fireBlastCooldown)
        .Doc("Battle seconds between casts of the blast on the whole party.")
        .Field("fireCleaveCooldown", &T::fireCleaveCooldown)
        .Doc("Battle seconds between casts of the darkened cleave on the whole party.")
        .Field("shadowBoltCooldown", &T::shadowBoltCooldown)
        .Doc("Battle seconds between Shadow Bolt volleys.")
        .Field("fireCleave", &T::fireCleave)
        .Doc("Effect of the cleave; without it the cleave never comes.")
        .Field("fireBlast", &T::fireBlast)
        .Doc("Effect of the blast on the whole party; without it the blast never comes.")
        .Field("shadowBolt", &T::shadowBolt)
        .Doc("Homing bolt thrown by Shadow Bolt; without it Shadow Bolt never comes.")
        .Field("fireHit", &T::fireHit)
        .Doc("Spark shown in front of the caster as a blow lands.");
}
