#pragma once
// An icicle volley: a particle system whose particles each home in on one unit of the other
// side and, on arrival, deal one magic hit. The caster spawns its own volley template, sets the
// damage (and its level) in the same frame and may set the root particle system's emission rate.
// The template's `friendly` flag picks the side: a friendly volley (cast by a hero) hits the
// enemies, a hostile one (cast by an enemy) hits the heroes.
//
// Particle i flies at targets[i mod the number of targets]; the list is taken once, in the first
// frame. An icicle hits at most once: after its hit its start size is zero (spent, invisible)
// and it only follows its unit until it expires. The volley ignores the battle's lock.
#include <cstdint>
#include <vector>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Looks.hpp"

class BaseCharacterClass;

class IcicleParticleController : public Component {
public:
    // Damage of one icicle before any bonus.
    int32_t damage = 0;
    // The caster's level (kept for the caster's records; the hits do not read it).
    int32_t level = 0;
    // Homing speed, units per second.
    float speed = 8.0f;
    // The units the icicles fly at, fixed in the first frame.
    std::vector<Ref<GameObject>> targets;
    // Live particles in the last frame.
    int32_t particleCount = 0;
    // Hit effect spawned at a unit an icicle reaches.
    Prefab hitPrefab;
    // True: the volley hits enemies; false: it hits heroes.
    bool friendly = true;
    Ref<ParticleSystem> system;
    // The hero that cast a friendly volley, when it has one: in a versus battle its volley
    // flies at the other side's standing heroes instead of the enemies.
    Ref<BaseCharacterClass> caster;

    // A frame handles at most this many particles of one volley.
    static constexpr int kMaxParticles = 1000;

    void Start() override;
    void Update() override;

    // The first controller of a spawned volley or its children (how casters reach it).
    static IcicleParticleController* Of(GameObject& volley);
    // Icicles per second of the Frost Mage's Ice Lance at a spell multiplier.
    static float IceLanceRate(float icicleMultiplier);

private:
    void Hit(GameObject& unit);
    static Particle* Buffer();
};
