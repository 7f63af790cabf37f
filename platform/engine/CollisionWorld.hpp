#pragma once
// The world's collision world: the colliders' shapes in Bullet's btCollisionWorld with a
// btDbvtBroadphase, the contact pairs of the last frame, and the sweeps of the character
// controller. Only the engine layer includes this; Bullet's types stay in Collision.cpp.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Collision.hpp"

class CollisionWorld {
public:
    explicit CollisionWorld(World& world);
    ~CollisionWorld();
    CollisionWorld(const CollisionWorld&) = delete;
    CollisionWorld& operator=(const CollisionWorld&) = delete;

    void Add(Collider3D& c);
    void Remove(Collider3D& c);
    void Reshape(Collider3D& c);
    void SyncAll();
    // Once a frame, before the first query of that frame.
    void SyncIfStale();
    void SyncOne(Collider3D& c);
    std::vector<RaycastHit> Ray(Vector3 origin, Vector3 direction, float maxDistance, uint32_t mask, bool triggers,
                                bool all);
    // The first solid collider the character's capsule meets moving from one place to another:
    // the fraction of the way it gets and the surface's normal.
    struct SweepHit {
        float fraction = 1;
        Vector3 normal{};
    };
    std::optional<SweepHit> Sweep(Collider3D& character, Vector3 from, Vector3 to);
    // The frame's trigger contacts: enter, stay and exit, to the receivers on both sides.
    void StepContacts();
    size_t count() const;

    struct Impl;  // named by the ray and sweep filters in Collision.cpp

private:
    std::unique_ptr<Impl> impl_;
};
