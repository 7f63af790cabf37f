#pragma once
// Colliders, layers, ray casts, trigger contacts and the character controller. Game code sees
// only these; the shapes live in the world's collision world (Bullet's, with a dynamic-tree
// broadphase), which no header outside the engine names.
//
// A collider joins the collision world when it turns live (enabled on an active object) with the
// place its object has then, so the next query sees it; it leaves when it turns off. Colliders
// follow their objects: every query and the contact step first bring the shapes to where their
// objects stand, once a frame (SyncTransforms does it at once, after moving things mid-frame).
// A ray that starts inside a collider does not hit that collider.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/GameObject.hpp"

class World;

namespace layers {
inline constexpr int kDefault = 0;
inline constexpr uint32_t kAll = 0xffffffffu;
inline constexpr uint32_t Mask(int layer) { return 1u << static_cast<uint32_t>(layer & 31); }
}  // namespace layers

class Collider3D;

struct RaycastHit {
    GameObject* object = nullptr;
    Collider3D* collider = nullptr;
    Vector3 point{};
    Vector3 normal{};
    float distance = 0;
};

// A component that hears of the bodies entering, staying in and leaving a trigger: its own
// object's trigger or a trigger its object's body touches. A contact needs a trigger on one side
// and a moving body (a kinematic collider or a character controller) on either.
class TriggerReceiver {
public:
    virtual ~TriggerReceiver() = default;
    virtual void OnTriggerEnter(GameObject* /*other*/) {}
    virtual void OnTriggerStay(GameObject* /*other*/) {}
    virtual void OnTriggerExit(GameObject* /*other*/) {}
};

// The shape a collider gives the collision world, in its object's space.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule } kind = Kind::Box;
    Vector3 center{};
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};
    float radius = 0.5f;
    float height = 2.0f;  // capsule: end to end, along the object's up axis
};

class Collider3D : public Component {
public:
    bool isTrigger = false;
    int layer = layers::kDefault;
    // The collider belongs to a moving body: triggers notice it.
    bool kinematic = false;

    void OnEnable() override;
    void OnDisable() override;
    virtual ColliderShape Shape() const = 0;
    virtual bool isCharacter() const { return false; }
    // Whether a point in world space lies inside the shape.
    bool Contains(Vector3 worldPoint) const;
    // Call after changing the shape's sizes while it is live.
    void Reshape();

    // The collision world's handle; 0 while the collider is not in it.
    uint32_t slot() const { return slot_; }

private:
    friend class CollisionWorld;
    uint32_t slot_ = 0;
};

class BoxCollider : public Collider3D {
public:
    Vector3 center{};
    Vector3 size{1, 1, 1};
    ColliderShape Shape() const override;
};

class SphereCollider : public Collider3D {
public:
    Vector3 center{};
    float radius = 0.5f;
    ColliderShape Shape() const override;
};

// Which sides a character controller's move touched something on.
struct CollisionFlags {
    bool below = false;
    bool sides = false;
    bool above = false;
};

// An upright capsule moved by Move: it slides along what it meets, steps over ledges up to
// stepOffset and stands on what is below it. It is a moving body for the triggers.
class CharacterController : public Collider3D {
public:
    Vector3 center{0, 1, 0};
    float radius = 0.4f;
    float height = 2.0f;
    float stepOffset = 0.3f;
    float skinWidth = 0.02f;

    ColliderShape Shape() const override;
    bool isCharacter() const override { return true; }
    // Moves the object by motion, stopping at solid colliders (triggers let it through).
    CollisionFlags Move(Vector3 motion);
    bool isGrounded() const { return grounded_; }

private:
    bool grounded_ = false;
};

namespace physics {
// The first collider along a ray within maxDistance, on the layers of the mask.
std::optional<RaycastHit> Raycast(World& world, Vector3 origin, Vector3 direction, float maxDistance,
                                  uint32_t layerMask = layers::kAll, bool hitTriggers = true);
// Every collider along the ray within maxDistance, nearest first.
std::vector<RaycastHit> RaycastAll(World& world, Vector3 origin, Vector3 direction, float maxDistance,
                                   uint32_t layerMask = layers::kAll, bool hitTriggers = true);
// Brings every live collider to where its object stands now.
void SyncTransforms(World& world);
// How many colliders the world holds (tests and benchmarks).
size_t ColliderCount(World& world);
}  // namespace physics
