#pragma once
// The Frost Mage: the Mage's magic hit at range; its spells are Icicles (24, announced as "Ice
// Lance": a homing icicle volley), Frostball (25, the routine Fireball: a stunning projectile)
// and Ice Rain (29: a strike on every enemy with a chance to stun). It keeps its last target and
// its swing running while the fight is not live. The whirlwind (CycloneZZZ) is an older spell no
// button casts.
#include <cstdint>
#include <vector>

#include "battle/BaseCharacterClass.hpp"
#include "platform/engine/Content.hpp"

class FrostMage : public BaseCharacterClass {
public:
    // Spell multipliers, 1 + 0.1 per point of the first, second and third spell.
    float icicleMultiplier = 1.0f;
    float fireballMultiplier = 1.0f;
    float cycloneMultiplier = 1.0f;
    Prefab castingRing;
    // The icicle volley (an IcicleParticleController on a particle system).
    Prefab icicles;
    // The frostball projectile (an Explosion).
    Prefab fireBall;
    // The falling ice shown above each enemy.
    Prefab iceRainPrefab;
    Prefab cyclone;
    Prefab comboText;
    // The hit effect of the auto attack, shown on the target.
    Prefab fireSpell;

    void Start() override;
    void Update() override;

    // Also the receiver of "AutoAttackRPC", started on the hero.
    Routine AutoAttack(int32_t magnitude);

    // ---- spell numbers, in single precision
    int32_t IcicleDamage() const;     // nearest(icicleMultiplier x AP / 10)
    float IcicleRate() const;         // icicles per second of the volley
    int32_t FrostballDamage() const;  // nearest(AP x 1.5 x fireballMultiplier)
    int32_t IceRainDamage() const;    // nearest(cycloneMultiplier x AP)

    // ---- spells (Icicles takes no random multiplier)
    Routine Icicles(std::vector<float> multipliers);
    Routine Fireball(std::vector<float> multipliers);
    Routine IceRain(std::vector<float> multipliers);
    Routine CycloneZZZ();

    // The spell bar's button set.
    SpellBarButtons BarButtons() const override { return SpellBarButtons::Mage; }

protected:
    void BeginAutoAttack(bool crit, int32_t magnitude) override;

private:
    int32_t AP() const;
    GameObject* Frostball(GameObject* at, int32_t damage, int32_t stun, bool ownRotation);
};
