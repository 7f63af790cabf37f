#pragma once
// Walking over the battlefield: a walkable region (NavMeshSurface, a rectangle on the ground
// plane; several of them join up) and an agent (NavMeshAgent) that steers its object in a
// straight line toward its destination with its own speed, acceleration and stopping distance.
// There are no obstacles on our fields, so the straight line is the path; destinations and
// positions outside every walkable region are moved to the nearest walkable point.
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Math.hpp"

class World;

class NavMeshSurface : public Component {
public:
    // The walkable rectangle, in world units on the x-z plane around the object's position.
    Vector3 center{};
    Vector3 size{20.0f, 0.0f, 20.0f};

    bool Contains(Vector3 point) const;
    // The point of this region nearest to point (the height is kept).
    Vector3 ClosestPoint(Vector3 point) const;

    // The walkable point nearest to point over every active region of the world; the point
    // itself when the world has no region (the whole ground is walkable then).
    static Vector3 NearestWalkable(const World& world, Vector3 point);
};

class NavMeshAgent : public Component {
public:
    // ---- template values
    float speed = 3.5f;          // units per second, at most
    float acceleration = 8.0f;   // units per second per second
    float stoppingDistance = 0;  // the agent slows to a stop this close to its destination

    // ---- run time
    // A stopped agent stands (its velocity drops to 0) but keeps its destination.
    bool isStopped = false;
    Vector3 velocity{};

    void SetDestination(Vector3 point);
    Vector3 destination() const { return destination_; }
    // Straight-line distance left to the destination (0 without one).
    float remainingDistance() const;

    void Update() override;

private:
    Vector3 destination_{};
    bool hasPath_ = false;
};
