/*
 * Steers agents in a straight line over flat, axis-aligned rectangles of walkable ground; no route
 * is planned round gaps between them. A new destination is first moved onto the nearest region,
 * then each Update turns the velocity toward it and passes the resulting position through the same
 * nearest-point search. Distances to the goal ignore height.
 */
#include "platform/engine/Navigation.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(NavMeshSurface) {
    t.Field("center", &NavMeshSurface::center)
        .Doc("Middle of the walkable rectangle on the ground (x-z) plane, relative to the object's position, in units of distance.")
        .Field("size", &NavMeshSurface::size)
        .Doc("Width (x) and depth (z) of the walkable rectangle, in units of distance; y is not used.");
}

REGISTER_COMPONENT(NavMeshAgent) {
    t.Field("speed", &NavMeshAgent::speed)
        .Doc("The agent's top speed, in units of distance per second.")
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Doc("How fast the agent speeds up and slows down, in units of distance per second per second.")
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Doc("How close to its destination the agent comes to a stop, in units of distance.")
        .Field("isStopped", &NavMeshAgent::isStopped)
        .Doc("Whether the agent stands still while keeping its destination.");
}

// ---------------------------------------------------------------- the walkable region

bool NavMeshSurface::Contains(Vector3 point) const {
    // The object's rotation and scale play no part, and the edges count as inside: a size.x of 10
    // about x = 2 covers -3 to 7.
    const Vector3 c = gameObject()->transform.position() + center;
    return point.x >= c.x - size.x * 0.5f && point.x <= c.x + size.x * 0.5f && point.z >= c.z - size.z * 0.5f &&
           point.z <= c.z + size.z * 0.5f;
}

Vector3 NavMeshSurface::ClosestPoint(Vector3 point) const {
    const Vector3 c = gameObject()->transform.position() + center;
    // The height passes through unchanged. Sizes must not be negative, since std::clamp needs its
    // low bound no greater than its high one.
    return {std::clamp(point.x, c.x - size.x * 0.5f, c.x + size.x * 0.5f), point.y,
            std::clamp(point.z, c.z - size.z * 0.5f, c.z + size.z * 0.5f)};
}

Vector3 NavMeshSurface::NearestWalkable(const World& world, Vector3 point) {
    const std::vector<NavMeshSurface*> regions = world.FindObjectsOfType<NavMeshSurface>();
    if (regions.empty()) return point;
    Vector3 best = point;
    float bestDistance = std::numeric_limits<float>::max();
    for (const NavMeshSurface* r : regions) {
        if (!r->isActiveAndEnabled()) continue;
        if (r->Contains(point)) return point;
        const Vector3 p = r->ClosestPoint(point);
        const float d = Vector3::Distance(p, point);
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    // Still the point itself when every region is inactive, so movement is then unbounded, as it
    // is in a world with no regions.
    return best;
}

// ---------------------------------------------------------------- the agent

void NavMeshAgent::SetDestination(Vector3 point) {
    // Snapped once, here: regions that move or switch off later do not shift the stored goal.
    destination_ = NavMeshSurface::NearestWalkable(world(), point);
    hasPath_ = true;
}

float NavMeshAgent::remainingDistance() const {
    // Zero also means arrived, so the result alone cannot tell the two apart.
    if (!hasPath_) return 0;
    Vector3 to = destination_ - gameObject()->transform.position();
    to.y = 0;
    return to.magnitude();
}

void NavMeshAgent::Update() {
    const float dt = world().deltaTime();
    if (dt <= 0) return;
    Transform& tr = gameObject()->transform;
    const Vector3 here = tr.position();
    Vector3 to = hasPath_ ? destination_ - here : Vector3::zero();
    to.y = 0;
    const float distance = to.magnitude();

    // The velocity the agent wants: full speed toward the goal, nothing once it is close
    // enough or told to stand.
    Vector3 wanted = Vector3::zero();
    if (!isStopped && hasPath_ && distance > stoppingDistance && distance > 0) {
        // Slow down over the distance it takes to brake, so it arrives rather than overshoots.
        float cap = speed;
        // From v squared = 2ad: with acceleration 8 and 1 unit left, the cap is 4 units per
        // second. The test above keeps the root's argument positive.
        if (acceleration > 0) cap = std::min(cap, std::sqrt(2.0f * acceleration * (distance - stoppingDistance)));
        wanted = to * (1.0f / distance) * cap;
    }
    // Without a positive acceleration the velocity jumps straight to the wanted one.
    const float change = acceleration > 0 ? acceleration * dt : std::numeric_limits<float>::max();
    velocity = Vector3::MoveTowards(velocity, wanted, change);

    Vector3 step = velocity * dt;
    // Never past the stopping point along the line.
    if (hasPath_ && !isStopped) {
        const float room = std::max(0.0f, distance - stoppingDistance);
        // With 0.1 units of room, a step of 0.25 is cut to 0.1 along the line to the goal. A
        // stopped agent skips this limit and coasts while it brakes.
        if (step.magnitude() > room) step = room > 0 && distance > 0 ? to * (1.0f / distance) * room : Vector3::zero();
    }
    if (step.magnitude() > 0) tr.SetPosition(NavMeshSurface::NearestWalkable(world(), here + step));
}
