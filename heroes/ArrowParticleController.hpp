#pragma once
// Steers the particles of an arrow effect to their targets and applies the hit when a particle
// arrives. The shooter creates the effect and, in the same frame, sets the target, the damage,
// a stun and itself. A single-target effect homes every particle on one unit and deals its
// damage once; a multi-target effect spreads its particles over the other side (particle i to
// unit i modulo their number) and every arriving particle deals the damage. Young particles keep
// the system's launch motion; below 4 s of remaining lifetime they are drawn to their target.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Looks.hpp"

class BaseCharacterClass;
class BattleManager;

class ArrowParticleController : public Component {
public:
    // Arriving particles deal damage; cleared after the first arrival of a single-target effect.
    bool doesDamage = true;
    bool singleTarget = true;
    // Seconds of stun every arriving particle puts on its target; 0 = none.
    int32_t stunDuration = 0;
    int32_t damage = 0;
    int32_t level = 0;
    // Homing speed, units per second.
    float speed = 10.0f;
    // The multi-target list, taken in the first frame.
    std::vector<Ref<GameObject>> targets;
    // The single target; when empty the battle's current target is taken each frame.
    Ref<GameObject> target;
    Ref<BaseCharacterClass> baseChar;
    // Clips played at every damaging arrival and when the first particle starts homing.
    std::string sound;
    std::string launchingSound;
    Ref<ParticleSystem> system;
    Ref<BattleManager> bm;
    bool hasLaunched = false;

    // A frame handles at most this many particles of one effect.
    static constexpr size_t kMaxParticles = 1000;

    void Start() override;
    void Update() override;

private:
    void PlayLaunchSound();
    void Arrive(GameObject& unit);
    static std::vector<Particle>& Buffer();
};
