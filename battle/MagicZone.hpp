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
    // The standing zone of a unit's side: the first zone, in tag-search order, whose caster is
    // owned by the same peer as the unit (offline, the first zone). A versus battle may hold one
    // barrier per side, and each side's heroes and Paladins deal only with their own. Zones
    // already removed this frame are skipped.
    static MagicZone* ForSide(World& world, const GameObject& unit);
    // Whether this zone covers the side of the unit.
    bool Covers(const GameObject& unit) const;

private:
    bool removed_ = false;
};
