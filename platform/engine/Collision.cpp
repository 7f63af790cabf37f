/*
 * Keeps a Bullet collision world in step with the enabled colliders of a game world and answers
 * rays, sweeps and trigger contacts from it. Enabling a collider gives it an entry and a slot,
 * disabling it frees both, and the sync methods copy changed shapes and transforms from the game
 * objects into Bullet before a query. Bullet only detects here; nothing is pushed by it.
 * CharacterController::Move does its own movement out of sweeps, and StepContacts compares this
 * frame's touching pairs with the last frame's to call the trigger hooks.
 */
#include "platform/engine/Collision.hpp"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "platform/engine/CollisionWorld.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(BoxCollider) {
    t.Field("center", &BoxCollider::center)
        .Doc("Middle of the box, relative to the object's position, in units of distance.")
        .Field("size", &BoxCollider::size)
        .Doc("Extent of the box along the object's axes, in units of distance.")
        .Field("isTrigger", &BoxCollider::isTrigger)
        .Doc("Whether the box only notices bodies entering it instead of stopping them.")
        .Field("layer", &BoxCollider::layer, FieldRange{0, 31})
        .Doc("Collision layer, 0 to 31; ray casts can ask for some layers only (0 is the default layer).")
        .Field("kinematic", &BoxCollider::kinematic)
        .Doc("Whether the box belongs to a moving body, which sets off the triggers it touches.");
}
REGISTER_COMPONENT(SphereCollider) {
    t.Field("center", &SphereCollider::center)
        .Doc("Middle of the sphere, relative to the object's position, in units of distance.")
        .Field("radius", &SphereCollider::radius, FieldRange{0, 1000})
        .Doc("Radius of the sphere, in units of distance.")
        .Field("isTrigger", &SphereCollider::isTrigger)
        .Doc("Whether the sphere only notices bodies entering it instead of stopping them.")
        .Field("layer", &SphereCollider::layer, FieldRange{0, 31})
        .Doc("Collision layer, 0 to 31; ray casts can ask for some layers only (0 is the default layer).")
        .Field("kinematic", &SphereCollider::kinematic)
        .Doc("Whether the sphere belongs to a moving body, which sets off the triggers it touches.");
}
// The smallest height, 0.02, is twice the smallest radius, 0.01, which leaves a capsule with no
// straight part: a sphere.
REGISTER_COMPONENT(CharacterController) {
    t.Field("center", &CharacterController::center)
        .Doc("Middle of the capsule, relative to the object's position, in units of distance.")
        .Field("radius", &CharacterController::radius, FieldRange{0.01, 100})
        .Doc("Radius of the capsule, in units of distance.")
        .Field("height", &CharacterController::height, FieldRange{0.02, 100})
        .Doc("Height of the capsule from end to end, in units of distance.")
        .Field("stepOffset", &CharacterController::stepOffset, FieldRange{0, 10})
        .Doc("Highest ledge the character steps up onto, in units of distance.")
        .Field("layer", &CharacterController::layer, FieldRange{0, 31})
        .Doc("Collision layer, 0 to 31.");
}

namespace {

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 Us(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Multiplies the sizes of the local scales from the object up to its root, dropping signs so that
// a mirrored object keeps positive extents. A local x scale of 2 under a parent's -3 gives 6.
// Rotations between the levels are not taken into account.
Vector3 LossyScale(const GameObject* g) {
    Vector3 s{1, 1, 1};
    for (; g; g = g->parent()) {
        const Vector3 l = g->transform.localScale;
        s = {s.x * std::fabs(l.x), s.y * std::fabs(l.y), s.z * std::fabs(l.z)};
    }
    return s;
}

// Broadphase groups: solid static shapes pair with nothing (rays and sweeps find them through
// the tree), triggers pair with moving bodies, moving bodies with triggers and each other.
constexpr int kGroupSolid = 1;
// The groups are single bits, since Add combines them into masks.
constexpr int kGroupTrigger = 2;
constexpr int kGroupBody = 4;

// Bodies of this kind set off triggers and go into the body group; a character counts whatever its
// kinematic switch says.
bool Moving(const Collider3D& c) { return c.kinematic || c.isCharacter(); }

}  // namespace

// ---------------------------------------------------------------- the collision world

struct CollisionWorld::Impl {
    explicit Impl(World& w)
        : world(w), dispatcher(&config), bt(&dispatcher, &broadphase, &config) {
        // The contact step then refreshes only the boxes of active objects, so Sync has to update
        // the box of whatever it moves.
        bt.setForceUpdateAllAabbs(false);
    }
    // What Bullet knows of one collider. The shape is declared before the body that points to it,
    // so the body is destroyed first.
    struct Entry {
        Collider3D* collider = nullptr;  // null: a free slot
        Ref<GameObject> object;
        uint64_t id = 0;  // grows with each entry, so contact order follows creation
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> body;
        // What the shape and the broadphase group were made from, to see a changed collider.
        ColliderShape made;
        bool trigger = false, moving = false;
        // The transform last handed to Bullet; Sync compares against it to skip colliders that
        // have not moved.
        Vector3 position{}, scale{1, 1, 1};
        Quaternion rotation{};
    };
    World& world;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    // Declared after the configuration, dispatcher and broadphase because it is built from
    // pointers to them and must be destroyed before them.
    btCollisionWorld bt;
    std::vector<Entry> entries;  // slot i + 1 is entries[i]
    // Slot numbers, counted from 1, whose entries can be used again.
    std::vector<uint32_t> freeSlots;
    uint64_t nextId = 1;
    // Starts at a value no frame count reaches in practice, so the first query always syncs.
    uint64_t syncedFrame = ~uint64_t{0};
    size_t live = 0;
    // Last frame's trigger contacts, by the two entries' ids (smaller first).
    std::set<std::pair<uint64_t, uint64_t>> contacts;

    // Finds the entry through the slot number Add stored in the Bullet object; null for an index
    // out of range or a freed slot.
    Entry* Of(const btCollisionObject* o) {
        const int slot = o->getUserIndex();
        if (slot <= 0 || static_cast<size_t>(slot) > entries.size()) return nullptr;
        Entry& e = entries[static_cast<size_t>(slot - 1)];
        return e.collider ? &e : nullptr;
    }
    // Ids are never given out twice, so a pair that names a removed collider finds nothing, even
    // when its slot has a new owner.
    Entry* ById(uint64_t id) {
        for (Entry& e : entries)
            if (e.collider && e.id == id) return &e;
        return nullptr;
    }

    static std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s, Vector3 scale) {
        switch (s.kind) {
            case ColliderShape::Kind::Sphere:
                // A sphere cannot be stretched, so the largest of the three scales sizes it.
                return std::make_unique<btSphereShape>(s.radius * std::max({scale.x, scale.y, scale.z}));
            case ColliderShape::Kind::Capsule: {
                const float r = s.radius * std::max(scale.x, scale.z);
                // Bullet counts a capsule's height without its round ends. Radius 0.5 and height 2
                // give a straight part of 1; a height of 0.6 would give -0.4 and becomes 0, a
                // plain sphere.
                const float h = std::max(0.0f, s.height * scale.y - 2 * r);
                return std::make_unique<btCapsuleShape>(r, h);
            }
            case ColliderShape::Kind::Box:
            default: {
                const Vector3 h{s.halfExtents.x * scale.x, s.halfExtents.y * scale.y, s.halfExtents.z * scale.z};
                // Flat boxes get a minimal thickness: a size of 0 along an axis becomes a half
                // extent of 0.0001.
                return std::make_unique<btBoxShape>(btVector3(std::max(h.x, 1e-4f), std::max(h.y, 1e-4f),
                                                              std::max(h.z, 1e-4f)));
            }
        }
    }

    static btTransform Place(const Collider3D& c, Vector3 pos, Quaternion rot, Vector3 scale) {
        const ColliderShape s = c.Shape();
        // The centre is scaled first and rotated second, so it turns with the object. A centre of
        // (1, 0, 0) at scale 2 on an object turned half round about the up axis lands 2 units to
        // the other side.
        const Vector3 off{s.center.x * scale.x, s.center.y * scale.y, s.center.z * scale.z};
        const Vector3 at = pos + rot * off;
        return btTransform(btQuaternion(rot.x, rot.y, rot.z, rot.w), Bt(at));
    }

    static bool Same(const ColliderShape& a, const ColliderShape& b) {
        return a.kind == b.kind && a.center == b.center && a.halfExtents == b.halfExtents && a.radius == b.radius &&
               a.height == b.height;
    }
    // A collider whose trigger or body switch changed is made again; new sizes give a new shape.
    bool NeedsRemake(const Entry& e) const {
        return e.trigger != e.collider->isTrigger || e.moving != Moving(*e.collider);
    }
    // Brings one entry up to date. The shape is checked before the transform, because a changed
    // centre moves the body even when the object has stayed put.
    void Sync(Entry& e, bool force) {
        if (const ColliderShape now = e.collider->Shape(); !Same(now, e.made)) {
            e.made = now;
            e.shape = MakeShape(now, e.scale);
            // Assigning e.shape freed the old shape, so the body must be given the new one before
            // Bullet uses it again.
            e.body->setCollisionShape(e.shape.get());
            force = true;
        }
        const Transform& t = e.collider->gameObject()->transform;
        const Vector3 p = t.position();
        const Quaternion q = t.rotation();
        const Vector3 s = LossyScale(e.collider->gameObject());
        if (!force && p == e.position && q == e.rotation && s == e.scale) return;
        // Scale is built into the shape's measurements, so a new scale needs a new shape and not
        // just a new transform.
        if (!(s == e.scale)) {
            e.shape = MakeShape(e.collider->Shape(), s);
            e.body->setCollisionShape(e.shape.get());
        }
        e.position = p;
        e.rotation = q;
        e.scale = s;
        e.body->setWorldTransform(Place(*e.collider, p, q, s));
        // Sleeping bodies get no box update from the contact step; without this, rays and sweeps
        // would search at the old place.
        bt.updateSingleAabb(e.body.get());
    }
};

CollisionWorld::CollisionWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}

// Bullet holds plain pointers to the bodies, and entries is destroyed before bt, so every body is
// taken out first.
CollisionWorld::~CollisionWorld() {
    // The world is going away as a whole: its colliders are not told.
    for (auto& e : impl_->entries)
        if (e.body) impl_->bt.removeCollisionObject(e.body.get());
}

size_t CollisionWorld::count() const { return impl_->live; }

void CollisionWorld::Add(Collider3D& c) {
    // A slot of 0 means not registered; any other value makes a second Add do nothing.
    if (c.slot_) return;
    Impl& m = *impl_;
    uint32_t slot;
    if (!m.freeSlots.empty()) {
        slot = m.freeSlots.back();
        m.freeSlots.pop_back();
    } else {
        m.entries.emplace_back();
        // Taken after the entry was added, so the first collider gets slot 1 and lives in
        // entries[0].
        slot = static_cast<uint32_t>(m.entries.size());
    }
    Impl::Entry& e = m.entries[slot - 1];
    e.collider = &c;
    e.object = Ref<GameObject>(c.gameObject());
    e.id = m.nextId++;
    e.scale = LossyScale(c.gameObject());
    e.made = c.Shape();
    e.trigger = c.isTrigger;
    e.moving = Moving(c);
    e.shape = Impl::MakeShape(e.made, e.scale);
    e.body = std::make_unique<btCollisionObject>();
    e.body->setCollisionShape(e.shape.get());
    e.body->setUserIndex(static_cast<int>(slot));
    const bool moving = Moving(c);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Replaces the static flag instead of adding to it: a body is either static or kinematic.
    if (moving) flags = btCollisionObject::CF_KINEMATIC_OBJECT | (c.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
    e.body->setCollisionFlags(flags);
    // Still shapes sleep, so the contact step neither moves their boxes nor pairs two of them.
    e.body->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    const Transform& t = c.gameObject()->transform;
    e.position = t.position();
    e.rotation = t.rotation();
    e.body->setWorldTransform(Impl::Place(c, e.position, e.rotation, e.scale));
    // Bullet pairs two bodies only when each one's group is in the other's mask. A trigger (group
    // 2, mask 4) and a body (group 4, mask 6) accept each other; two triggers do not, since 2 and
    // 4 share no bit.
    const int group = moving ? kGroupBody : (c.isTrigger ? kGroupTrigger : kGroupSolid);
    const int mask = moving ? (kGroupTrigger | kGroupBody) : (c.isTrigger ? kGroupBody : 0);
    m.bt.addCollisionObject(e.body.get(), group, mask);
    c.slot_ = slot;
    ++m.live;
}

void CollisionWorld::Remove(Collider3D& c) {
    if (!c.slot_) return;
    Impl& m = *impl_;
    Impl::Entry& e = m.entries[c.slot_ - 1];
    // Bullet must let go of the body before it is freed, and the body goes before the shape it
    // points to.
    m.bt.removeCollisionObject(e.body.get());
    e.body.reset();
    e.shape.reset();
    e.collider = nullptr;
    e.object = {};
    // The entry itself stays in the vector, so the slots of all other colliders keep their
    // meaning.
    m.freeSlots.push_back(c.slot_);
    c.slot_ = 0;
    --m.live;
}

// Makes the entry anew, since group, mask and flags are set only in Add. The slot just freed is
// the next one taken, but the id is new.
void CollisionWorld::Reshape(Collider3D& c) {
    if (!c.slot_) return;
    Remove(c);
    Add(c);
}

void CollisionWorld::SyncAll() {
    Impl& m = *impl_;
    m.syncedFrame = m.world.frameCount();
    // Remakes wait until the loop is done, so no entry is removed and added while the list is
    // being walked.
    std::vector<Collider3D*> remake;
    for (auto& e : m.entries)
        if (e.collider) {
            if (m.NeedsRemake(e))
                remake.push_back(e.collider);
            else
                m.Sync(e, false);
        }
    for (Collider3D* c : remake) Reshape(*c);
}

// Does the full sync at most once per frame count. Objects moved later in the same frame are seen
// only after SyncOne or SyncAll.
void CollisionWorld::SyncIfStale() {
    if (impl_->syncedFrame != impl_->world.frameCount()) SyncAll();
}

void CollisionWorld::SyncOne(Collider3D& c) {
    if (!c.slot_) return;
    if (impl_->NeedsRemake(impl_->entries[c.slot_ - 1]))
        Reshape(c);
    else
        impl_->Sync(impl_->entries[c.slot_ - 1], false);
}

namespace {

// Collects what a ray meets: the nearest hit, or every hit when all is set.
struct RayFilter : btCollisionWorld::RayResultCallback {
    CollisionWorld::Impl* m = nullptr;
    uint32_t mask = layers::kAll;
    bool triggers = true;
    bool all = false;
    Vector3 origin{};
    float length = 0;
    std::vector<RaycastHit> hits;

    // Replaces Bullet's own group test, which is why rays find solid shapes although their mask is
    // 0. Only layer, trigger switch and starting point decide here.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const CollisionWorld::Impl::Entry* e = m->Of(o);
        if (!e) return false;
        const Collider3D& c = *e->collider;
        if (!(layers::Mask(c.layer) & mask)) return false;
        if (c.isTrigger && !triggers) return false;
        // A ray that starts inside a collider passes out of it without a hit, so a caller does not
        // strike the shape it stands in.
        return !c.Contains(origin);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const CollisionWorld::Impl::Entry* e = m->Of(r.m_collisionObject);
        if (!e) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit h;
        h.collider = e->collider;
        h.object = e->collider->gameObject();
        // Bullet reports a fraction of the ray: 0.25 of a ray 8 long is a distance of 2.
        h.distance = static_cast<float>(r.m_hitFraction) * length;
        h.normal = Us(n);
        // The unchanged fraction tells Bullet not to shorten the ray, so farther hits are still
        // reported. Without all, the ray is cut at each hit and a later one can only be nearer.
        if (all) {
            hits.push_back(h);
            return m_closestHitFraction;
        }
        hits.assign(1, h);
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

// Keeps the nearest obstacle in the way of a moving collider.
struct SweepFilter : btCollisionWorld::ClosestConvexResultCallback {
    SweepFilter(CollisionWorld::Impl* impl, const Collider3D* self, Vector3 from, Vector3 to)
        : ClosestConvexResultCallback(Bt(from), Bt(to)), m(impl), me(self), dir(to - from) {}
    CollisionWorld::Impl* m;
    const Collider3D* me;
    Vector3 dir;
    // Bullet's group test is replaced here too. Triggers never block, and neither do other
    // colliders on the mover's own object.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const CollisionWorld::Impl::Entry* e = m->Of(o);
        return e && e->collider != me && !e->collider->isTrigger && e->collider->gameObject() != me->gameObject();
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // The normal is needed in world space to compare it with the move. Going along (1, 0, 0),
        // a floor normal (0, 1, 0) gives 0 and is passed over, while a wall normal (-1, 0, 0)
        // gives -1 and stops the move.
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface the move leaves or runs along does not stop it.
        if (n.dot(Bt(dir)) > -1e-5f * Bt(dir).length()) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

}  // namespace

std::vector<RaycastHit> CollisionWorld::Ray(Vector3 origin, Vector3 direction, float maxDistance, uint32_t mask,
                                            bool triggers, bool all) {
    SyncIfStale();
    const Vector3 d = direction.normalized();
    // No length or no direction means no hit.
    if (maxDistance <= 0 || d == Vector3{}) return {};
    RayFilter f;
    f.m = impl_.get();
    f.mask = mask;
    f.triggers = triggers;
    f.all = all;
    f.origin = origin;
    // Has to equal the length of the segment tested below, since hit distances are worked out from
    // it.
    f.length = maxDistance;
    const Vector3 to = origin + d * maxDistance;
    impl_->bt.rayTest(Bt(origin), Bt(to), f);
    for (RaycastHit& h : f.hits) h.point = origin + d * h.distance;
    // Hits arrive in the order of Bullet's tree, not by distance; those at equal distance keep
    // that order.
    std::stable_sort(f.hits.begin(), f.hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return std::move(f.hits);
}

std::optional<CollisionWorld::SweepHit> CollisionWorld::Sweep(Collider3D& character, Vector3 from, Vector3 to) {
    // An unregistered collider has no shape to sweep, and a move this short is treated as free.
    if (!character.slot_ || (to - from).magnitude() < 1e-6f) return std::nullopt;
    Impl::Entry& e = impl_->entries[character.slot_ - 1];
    auto* shape = dynamic_cast<btConvexShape*>(e.shape.get());
    if (!shape) return std::nullopt;
    const ColliderShape s = character.Shape();
    // from and to are positions of the object, while Bullet moves the middle of the shape, so the
    // same turned offset is added to both ends. Scale and rotation come from the entry, which must
    // be synced beforehand.
    const Vector3 off{s.center.x * e.scale.x, s.center.y * e.scale.y, s.center.z * e.scale.z};
    const btQuaternion q(e.rotation.x, e.rotation.y, e.rotation.z, e.rotation.w);
    const btTransform a(q, Bt(from + e.rotation * off));
    const btTransform b(q, Bt(to + e.rotation * off));
    SweepFilter f(impl_.get(), &character, from, to);
    impl_->bt.convexSweepTest(shape, a, b, f, 0.0f);
    if (!f.hasHit()) return std::nullopt;
    return SweepHit{static_cast<float>(f.m_closestHitFraction), Us(f.m_hitNormalWorld)};
}

void CollisionWorld::StepContacts() {
    Impl& m = *impl_;
    // With no colliders left the step still runs once more if contacts are remembered, so that
    // they are cleared.
    if (!m.live && m.contacts.empty()) return;
    SyncIfStale();
    m.bt.performDiscreteCollisionDetection();
    std::set<std::pair<uint64_t, uint64_t>> now;
    const int n = m.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* pm = m.dispatcher.getManifoldByIndexInternal(i);
        bool touching = false;
        // Bullet also keeps points of shapes that are merely close, with a positive distance; only
        // touching or overlapping ones count.
        for (int k = 0; k < pm->getNumContacts() && !touching; ++k) touching = pm->getContactPoint(k).getDistance() <= 0;
        if (!touching) continue;
        Impl::Entry* a = m.Of(pm->getBody0());
        Impl::Entry* b = m.Of(pm->getBody1());
        // Two moving bodies can be paired as well, but a contact is of interest only when one side
        // is a trigger.
        if (!a || !b || (!a->collider->isTrigger && !b->collider->isTrigger)) continue;
        if (a->collider->gameObject() == b->collider->gameObject()) continue;
        // With the smaller id first a pair looks the same in every frame, whichever way round
        // Bullet lists it.
        now.emplace(std::min(a->id, b->id), std::max(a->id, b->id));
    }
    // The new contacts are stored before any hook runs, so hooks see no half-updated state.
    const auto previous = std::move(m.contacts);
    m.contacts = now;
    // Receivers may add, move or remove colliders: every side is looked up again before it is told.
    auto tell = [&](uint64_t ida, uint64_t idb, void (TriggerReceiver::*hook)(GameObject*)) {
        for (int side = 0; side < 2; ++side) {
            // The first round tells the first collider's object about the second, the next round
            // the other way about.
            Impl::Entry* self = m.ById(side ? idb : ida);
            Impl::Entry* other = m.ById(side ? ida : idb);
            if (!self || !other) return;
            GameObject* g = self->object.get();
            GameObject* o = other->object.get();
            if (!g || !o || g->destroyPending() || o->destroyPending()) return;
            // Collected as references beforehand, because a hook may change the component list or
            // destroy a receiver that is still to be called.
            std::vector<Ref<Component>> receivers;
            for (auto& c : g->components())
                if (dynamic_cast<TriggerReceiver*>(c.get())) receivers.emplace_back(c.get());
            for (auto& r : receivers)
                if (Component* c = r.get(); c && !c->destroyPending() && !o->destroyPending())
                    (dynamic_cast<TriggerReceiver*>(c)->*hook)(o);
        }
    };
    // A pair already present last frame is a stay, a new one an enter; exits follow after all of
    // these.
    for (const auto& p : now) tell(p.first, p.second, previous.contains(p) ? &TriggerReceiver::OnTriggerStay : &TriggerReceiver::OnTriggerEnter);
    for (const auto& p : previous)
        if (!now.contains(p)) tell(p.first, p.second, &TriggerReceiver::OnTriggerExit);
}

// ---------------------------------------------------------------- colliders

void Collider3D::OnEnable() { world().collisions().Add(*this); }
void Collider3D::OnDisable() {
    if (CollisionWorld* cw = world().collisionsOrNull()) cw->Remove(*this);
}
void Collider3D::Reshape() {
    if (CollisionWorld* cw = world().collisionsOrNull()) cw->Reshape(*this);
}

// Reads the object's present transform instead of the synced entry. A point exactly on the surface
// counts as outside.
bool Collider3D::Contains(Vector3 p) const {
    const Transform& t = gameObject()->transform;
    const Vector3 scale = LossyScale(gameObject());
    const ColliderShape s = Shape();
    const Quaternion q = t.rotation();
    // For a unit quaternion the conjugate is the inverse, which turns the point into the object's
    // axes. Scale is not undone, so the sizes below are scaled instead.
    const Quaternion inv{-q.x, -q.y, -q.z, q.w};
    Vector3 local = inv * (p - t.position());
    local = {local.x - s.center.x * scale.x, local.y - s.center.y * scale.y, local.z - s.center.z * scale.z};
    switch (s.kind) {
        case ColliderShape::Kind::Sphere: {
            const float r = s.radius * std::max({scale.x, scale.y, scale.z});
            return local.magnitude() < r;
        }
        case ColliderShape::Kind::Capsule: {
            const float r = s.radius * std::max(scale.x, scale.z);
            const float half = std::max(0.0f, s.height * scale.y / 2 - r);
            // Measures to the nearest point of the capsule's inner line. With radius 0.5 and
            // height 2 the line reaches 0.5 up; a point at height 0.9 is 0.4 from its end and so
            // inside.
            const float y = std::clamp(local.y, -half, half);
            return Vector3(local.x, local.y - y, local.z).magnitude() < r;
        }
        case ColliderShape::Kind::Box:
        default:
            return std::fabs(local.x) < s.halfExtents.x * scale.x && std::fabs(local.y) < s.halfExtents.y * scale.y &&
                   std::fabs(local.z) < s.halfExtents.z * scale.z;
    }
}

// Shapes are given unscaled; MakeShape, Place and Contains apply the object's scale.
ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.halfExtents = size * 0.5f;
    return s;
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

ColliderShape CharacterController::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    return s;
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    CollisionFlags flags;
    CollisionWorld* cw = world().collisionsOrNull();
    Transform& t = gameObject()->transform;
    // Without a registered shape there is nothing to sweep, so the move is made in full and the
    // character counts as not grounded.
    if (!cw || !slot()) {
        t.SetPosition(t.position() + motion);
        grounded_ = false;
        return flags;
    }
    cw->SyncIfStale();
    // The character may have moved since this frame's sync, and Sweep takes its scale and rotation
    // from the entry.
    cw->SyncOne(*this);
    Vector3 pos = t.position();
    // Up by the step height (and the move's own rise), across with slides along what is met, then
    // down by as much again and the move's fall: ledges up to stepOffset are climbed and seams
    // between floor pieces never catch the capsule.
    float lift = stepOffset + std::max(0.0f, motion.y);
    if (lift > 0) {
        const Vector3 to = pos + Vector3::up() * lift;
        if (auto hit = cw->Sweep(*this, pos, to)) {
            // Stops a skin's width below what was hit, so the next sweep does not start in
            // contact. Only a move that rises itself reports a hit above; the step lift alone does
            // not.
            lift = std::max(0.0f, hit->fraction * lift - skinWidth);
            if (motion.y > 0) flags.above = true;
        }
        pos.y += lift;
    }
    Vector3 across{motion.x, 0, motion.z};
    // Three tries are enough to slide along one wall, then a second, and still go on; whatever is
    // left after that is dropped.
    for (int i = 0; i < 3 && across.magnitude() > 1e-6f; ++i) {
        const float len = across.magnitude();
        auto hit = cw->Sweep(*this, pos, pos + across);
        if (!hit) {
            pos += across;
            break;
        }
        flags.sides = true;
        // Takes the skin off as a share of the move: a hit at half of a move 2 long, with a skin
        // of 0.01, gives 0.495, or 0.99 travelled.
        const float f = std::max(0.0f, hit->fraction - skinWidth / len);
        pos += across * f;
        Vector3 rest = across * (1.0f - f);
        // Flattened so that a slope turns the move sideways but never up or down.
        Vector3 n{hit->normal.x, 0, hit->normal.z};
        n = n.normalized();
        // Removes the part heading into the wall: a rest of (1, 0, 1) against the normal (-1, 0,
        // 0) leaves (0, 0, 1).
        rest -= n * Vector3::Dot(rest, n);
        across = rest;
    }
    // Takes back the step lift and adds the fall, but keeps the wanted rise. With a stepOffset of
    // 0.3, a fall of 0.1 gives 0.4 down, and a rise of 0.5 lifts 0.8 and gives 0.3 down. If a
    // ceiling cut that lift to 0.2, the result is -0.3 and nothing is lowered.
    const float down = lift - std::min(0.0f, motion.y) - std::max(0.0f, motion.y);
    if (down > 0) {
        // Looked a little further than the move goes, so a character resting a skin above the
        // floor still stands on it.
        const float probe = down + 2 * skinWidth;
        if (auto hit = cw->Sweep(*this, pos, pos - Vector3::up() * probe)) {
            const float gap = std::max(0.0f, hit->fraction * probe - skinWidth);
            // The extra reach of the probe only finds the floor; the character never drops farther
            // than down.
            pos.y -= std::min(down, gap);
            // A normal above 0.5 upwards means a slope of less than 60 degrees; steeper ground
            // stops the fall without counting as standing.
            if (hit->normal.y > 0.5f && gap <= down + 1e-4f) flags.below = true;
        } else {
            pos.y -= down;
        }
    }
    t.SetPosition(pos);
    // Syncs at once, so rays and other characters' sweeps later in this frame meet the new
    // position.
    cw->SyncOne(*this);
    grounded_ = flags.below;
    return flags;
}

// ---------------------------------------------------------------- queries

namespace physics {

// Gives the nearest hit only; a world without collision data has none.
std::optional<RaycastHit> Raycast(World& world, Vector3 origin, Vector3 direction, float maxDistance,
                                  uint32_t layerMask, bool hitTriggers) {
    CollisionWorld* cw = world.collisionsOrNull();
    if (!cw) return std::nullopt;
    auto hits = cw->Ray(origin, direction, maxDistance, layerMask, hitTriggers, false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

// Gives every hit along the ray, nearest first.
std::vector<RaycastHit> RaycastAll(World& world, Vector3 origin, Vector3 direction, float maxDistance,
                                   uint32_t layerMask, bool hitTriggers) {
    CollisionWorld* cw = world.collisionsOrNull();
    if (!cw) return {};
    return cw->Ray(origin, direction, maxDistance, layerMask, hitTriggers, true);
}

// For callers that moved objects after this frame's first query, which would otherwise still be
// answered from the old places.
void SyncTransforms(World& world) {
    if (CollisionWorld* cw = world.collisionsOrNull()) cw->SyncAll();
}

// Counts registered colliders only; disabled ones have left the collision world.
size_t ColliderCount(World& world) {
    CollisionWorld* cw = world.collisionsOrNull();
    return cw ? cw->count() : 0;
}

}  // namespace physics
