#pragma once
// The Paladin's magic barrier: a pool that magic hits on its side's heroes drain first. The
// heroes' health component finds it by the tag "MagicZone" and hands it each magic hit after
// resistance; the zone ends when its time is up or a hit drives the pool below 0 (a pool of
// exactly 0 stays until the next hit).
#include <cstdint>
#include <vector>

#include "platform/engine/GameObject.hpp"

class MagicZone : public Component {
public:
    int32_t maxDuration = 0;  // battle seconds
    int32_t maxHealth = 0;
    int32_t currentHealth = 0;
    Ref<GameObject> caster;
    float timer = 0;
    std::vector<Ref<GameObject>> team;

    void Start() override;
    void Update() override;

    void TakeDamage(int32_t amount);
    // Clears the shield flag of every member and removes the zone.
    void RemoveShield();

    // The zone of the first object tagged "MagicZone", or nullptr.
    static MagicZone* Find(World& world);
};
