#pragma once
// A caster's ring: the copy of a ring template every side shows at a caster's feet while it
// casts, just above the ground so that the ground does not hide it.
#include "platform/engine/Content.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/World.hpp"

// A copy of ring 0.05 above feet, turned as the template is (or as turn says), built under parent
// when one is given; nullptr when there is no ring.
inline GameObject* PlaceCastingRing(World& world, const Prefab& ring, Vector3 feet, GameObject* parent = nullptr) {
    if (!ring) return nullptr;
    return world.Instantiate(ring, feet + Vector3::up() * 0.05f, parent);
}
inline GameObject* PlaceCastingRing(World& world, const Prefab& ring, Vector3 feet, Quaternion turn) {
    if (!ring) return nullptr;
    return world.Instantiate(ring, feet + Vector3::up() * 0.05f, turn);
}
