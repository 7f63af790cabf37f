// The collision world: bounded ray casts (first hit and all hits) by layer, colliders that follow
// their objects and are seen as soon as they are made, trigger contacts (enter, stay, exit) and
// the character controller's move with its grounded report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Collision.hpp"
#include "platform/engine/World.hpp"

namespace {

struct Collisions : ::testing::Test {
    World w;
    BoxCollider* Box(const std::string& name, Vector3 at, Vector3 size, int layer = 0) {
        GameObject* g = w.CreateObject(name);
        g->transform.localPosition = at;
        auto* b = g->AddComponent<BoxCollider>();
        b->size = size;
        b->layer = layer;
        // A collider joins when it turns live; a new component on an active object is live at once.
        return b;
    }
};

TEST_F(Collisions, ARayFindsTheNearestColliderWithinItsLengthAndAllHitsNearestFirst) {
    Box("Near", {0, 0, 3}, {1, 1, 1});
    Box("Middle", {0, 0, 6}, {1, 1, 1});
    Box("Far", {0, 0, 9}, {1, 1, 1});
    auto first = physics::Raycast(w, {0, 0, 0}, {0, 0, 1}, 7);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->object->name, "Near");
    EXPECT_NEAR(first->distance, 2.5f, 0.02f);
    EXPECT_NEAR(first->normal.z, -1.0f, 0.01f);
    std::vector<std::string> names;
    for (const RaycastHit& h : physics::RaycastAll(w, {0, 0, 0}, {0, 0, 1}, 7)) names.push_back(h.object->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Near", "Middle"}));
    EXPECT_FALSE(physics::Raycast(w, {0, 0, 0}, {0, 0, 1}, 2.4f));
    EXPECT_FALSE(physics::Raycast(w, {0, 0, 0}, {0, 0, -1}, 100));
}

TEST_F(Collisions, ARayAsksOnlyTheLayersOfItsMaskAndMayLeaveTriggersOut) {
    Box("Wall", {0, 0, 3}, {1, 1, 1}, 1);
    BoxCollider* zone = Box("Zone", {0, 0, 2}, {1, 1, 0.5f});
    zone->isTrigger = true;
    Box("Floor", {0, 0, 5}, {1, 1, 1}, 0);
    EXPECT_EQ(physics::Raycast(w, {}, {0, 0, 1}, 10)->object->name, "Zone");
    EXPECT_EQ(physics::Raycast(w, {}, {0, 0, 1}, 10, layers::kAll, false)->object->name, "Wall");
    EXPECT_EQ(physics::Raycast(w, {}, {0, 0, 1}, 10, layers::Mask(0), false)->object->name, "Floor");
    EXPECT_EQ(physics::Raycast(w, {}, {0, 0, 1}, 10, layers::Mask(1))->object->name, "Wall");
}

TEST_F(Collisions, AColliderIsSeenAtOnceFollowsItsObjectAndLeavesWhenOff) {
    BoxCollider* b = Box("Crate", {0, -1, 0}, {1, 1, 1});
    // Made this frame, seen by the very next query.
    EXPECT_TRUE(physics::Raycast(w, {0, 5, 0}, {0, -1, 0}, 10));
    // Moved: the next frame's queries see it where it stands; SyncTransforms at once.
    b->gameObject()->transform.localPosition = {10, -1, 0};
    w.Step();
    EXPECT_FALSE(physics::Raycast(w, {0, 5, 0}, {0, -1, 0}, 10));
    EXPECT_TRUE(physics::Raycast(w, {10, 5, 0}, {0, -1, 0}, 10));
    b->gameObject()->transform.localPosition = {20, -1, 0};
    physics::SyncTransforms(w);
    EXPECT_TRUE(physics::Raycast(w, {20, 5, 0}, {0, -1, 0}, 10));
    // A child follows its parent's move and scale.
    GameObject* parent = w.CreateObject("Parent");
    BoxCollider* child = Box("Child", {0, 0, 0}, {1, 1, 1});
    child->gameObject()->SetParent(parent, false);
    parent->transform.localPosition = {0, 0, 30};
    parent->transform.localScale = {4, 1, 1};
    physics::SyncTransforms(w);
    auto hit = physics::Raycast(w, {-5, 0, 30}, {1, 0, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3.0f, 0.05f);
    // Inactive, disabled or destroyed: gone from the queries.
    b->gameObject()->SetActive(false);
    EXPECT_FALSE(physics::Raycast(w, {20, 5, 0}, {0, -1, 0}, 10));
    b->gameObject()->SetActive(true);
    EXPECT_TRUE(physics::Raycast(w, {20, 5, 0}, {0, -1, 0}, 10));
    b->SetEnabled(false);
    EXPECT_FALSE(physics::Raycast(w, {20, 5, 0}, {0, -1, 0}, 10));
    w.DestroyImmediate(parent);
    EXPECT_FALSE(physics::Raycast(w, {-5, 0, 30}, {1, 0, 0}, 10));
    EXPECT_EQ(physics::ColliderCount(w), 0u);
}

TEST_F(Collisions, ARayThatStartsInsideAColliderPassesThroughIt) {
    Box("Door", {0, 1, 0}, {2, 2, 2});
    Box("Floor", {0, -0.5f, 0}, {4, 1, 4});
    auto hit = physics::Raycast(w, {0, 0.5f, 0}, {0, -1, 0}, 1);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name, "Floor");
}

struct Listener : Component, TriggerReceiver {
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(GameObject* o) override { log->push_back(gameObject()->name + " enter " + o->name); }
    void OnTriggerStay(GameObject* o) override { log->push_back(gameObject()->name + " stay " + o->name); }
    void OnTriggerExit(GameObject* o) override { log->push_back(gameObject()->name + " exit " + o->name); }
};

TEST_F(Collisions, ATriggerHearsAMovingBodyEnterStayAndLeaveButNotAStillShape) {
    std::vector<std::string> log;
    BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->isTrigger = true;
    zone->gameObject()->AddComponent<Listener>()->log = &log;
    // Switched to a trigger after it joined: the next frame makes it again as one.
    Box("Rock", {0.5f, 0, 0}, {1, 1, 1});  // still, overlapping: no contact
    BoxCollider* body = Box("Body", {5, 0, 0}, {1, 1, 1});
    body->kinematic = true;
    body->gameObject()->AddComponent<Listener>()->log = &log;
    w.Step();
    EXPECT_TRUE(log.empty());
    body->gameObject()->transform.localPosition = {1, 0, 0};
    w.Step();
    w.Step();
    body->gameObject()->transform.localPosition = {5, 0, 0};
    w.Step();
    w.Step();
    // Both sides hear each contact, the collider that joined the collision world first first.
    EXPECT_EQ(log, (std::vector<std::string>{"Zone enter Body", "Body enter Zone", "Zone stay Body", "Body stay Zone",
                                             "Zone exit Body", "Body exit Zone"}));
}

struct Walker : ::testing::Test {
    World w;
    CharacterController* cc = nullptr;
    void SetUp() override {
        // Two floor slabs side by side, a wall beyond them.
        for (float x : {0.0f, 4.0f}) {
            GameObject* f = w.CreateObject("Floor");
            f->transform.localPosition = {x, -0.25f, 0};
            f->AddComponent<BoxCollider>()->size = {4, 0.5f, 4};
        }
        GameObject* wall = w.CreateObject("Wall");
        wall->transform.localPosition = {6.5f, 1.25f, 0};
        wall->AddComponent<BoxCollider>()->size = {1, 2.5f, 4};
        GameObject* a = w.CreateObject("Avatar");
        a->transform.localPosition = {0, 1, 0};
        cc = a->AddComponent<CharacterController>();
        cc->center = {0, 0.8f, 0};
        cc->radius = 0.4f;
        cc->height = 1.6f;
    }
    Vector3 at() const { return cc->gameObject()->transform.position(); }
};

TEST_F(Walker, TheControllerFallsOntoTheFloorAndSaysItIsGrounded) {
    CollisionFlags f = cc->Move({0, -0.5f, 0});
    EXPECT_FALSE(f.below);
    EXPECT_FALSE(cc->isGrounded());
    f = cc->Move({0, -1.0f, 0});
    EXPECT_TRUE(f.below);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(at().y, 0.0f, 0.05f);
}

TEST_F(Walker, TheControllerCrossesTheSeamAndStopsAtTheWall) {
    cc->Move({0, -2, 0});
    for (int i = 0; i < 60; ++i) {
        CollisionFlags f = cc->Move({0.2f, -0.05f, 0});
        EXPECT_TRUE(f.below) << "step " << i;
    }
    // The wall's face is at x = 6; the capsule's radius keeps it 0.4 away.
    EXPECT_NEAR(at().x, 5.6f, 0.06f);
    EXPECT_NEAR(at().y, 0.0f, 0.05f);
    // Sliding: a move into the wall at an angle keeps its part along the wall.
    const float z = at().z;
    CollisionFlags f = cc->Move({0.5f, -0.05f, 0.5f});
    EXPECT_TRUE(f.sides);
    EXPECT_GT(at().z, z + 0.3f);
}

}  // namespace
