// The camera keeps its pose from one projection to the next: its projections still answer, bit for
// bit, what a projection worked out from transform.position() and rotation() answers, after any
// change a projection reads; and its view number moves with exactly those changes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "platform/engine/Input.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/World.hpp"

namespace {

// Holds Camera's projection and view number against a projection worked out afresh from the
// object's transform. A case builds a new rig, projects once so that a pose can be kept, changes
// one thing and projects again. Results are compared through their bytes, so even 0 and -0 count
// as different. The view number has to stay while nothing changes and differ after a change, and
// two cameras must not show the same one.
template <class T>
bool SameBits(T a, T b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The projection as worked out from nothing kept.
bool FreshProjection(const Camera& cam, Vector3 world, Vector2& screen, float& depth) {
    const Transform& t = cam.gameObject()->transform;
    const Quaternion r = t.rotation();
    // Negating x, y and z gives the inverse for a rotation of length 1, which saves a division.
    const Quaternion inv{-r.x, -r.y, -r.z, r.w};
    const Vector3 local = inv * (world - t.position());
    depth = local.z;
    // A point at or before the near clip leaves screen untouched but has its depth set already, so
    // callers may compare depth in both outcomes.
    if (local.z <= cam.nearClip) return false;
    const Vector2 size = Camera::ScreenSize();
    const float aspect = size.x / size.y;
    // The field of view is the full vertical angle in degrees, so pi / 360 halves it and turns it
    // into radians: 60 degrees gives a tangent of about 0.577.
    const float tanHalf = std::tan(cam.fieldOfView * 3.14159265f / 360.0f);
    const float nx = local.x / (local.z * tanHalf * aspect);
    const float ny = local.y / (local.z * tanHalf);
    // Moves -1..1 onto 0..size: nx = 0 on a screen 1920 wide lands at 960.
    screen = {(nx + 1.0f) * 0.5f * size.x, (ny + 1.0f) * 0.5f * size.y};
    return true;
}

// Members are initialised in the order they are declared, so a parent has to stand above its
// child, and the camera below the object that carries it.
struct Rig {
    World w;
    GameObject* root = w.CreateObject("Rig");
    GameObject* arm = w.CreateObject("Arm", root);
    GameObject* eye = w.CreateObject("Eye", arm);
    GameObject* other = w.CreateObject("Other");
    Camera* cam = eye->AddComponent<Camera>();
    Rig() {
        root->transform.localPosition = {0.5f, 1.0f, -6.0f};
        root->transform.localRotation = Quaternion::Euler(0, 10, 0);
        arm->transform.localPosition = {0.0f, 2.0f, 0.5f};
        arm->transform.localScale = {1.2f, 1.2f, 1.2f};
        eye->transform.localRotation = Quaternion::Euler(15, 0, 0);
        other->transform.localPosition = {3, 0, -2};
    }
    // The screen size is shared by all cameras, so the case with the taller screen would otherwise
    // leak into later tests.
    ~Rig() { Camera::SetScreenSize({Input::kScreenWidth, Input::kScreenHeight}); }
};

void ExpectTheFreshProjections(const Camera& cam) {
    // The last point lies behind the rig as first built, which covers the false return.
    const Vector3 points[] = {{0, 0, 0}, {1.5f, 0.8f, 3.5f}, {-2.0f, 2.2f, 6.0f}, {0.3f, 1.0f, -20.0f}};
    for (Vector3 p : points) {
        Vector2 kept{}, fresh{};
        float keptDepth = 0, freshDepth = 0;
        const bool keptInFront = cam.WorldToScreenPoint(p, kept, &keptDepth);
        const bool freshInFront = FreshProjection(cam, p, fresh, freshDepth);
        EXPECT_EQ(keptInFront, freshInFront);
        EXPECT_TRUE(SameBits(keptDepth, freshDepth)) << keptDepth << " against " << freshDepth;
        if (keptInFront && freshInFront) {
            EXPECT_TRUE(SameBits(kept, fresh)) << kept.x << "," << kept.y << " against " << fresh.x << "," << fresh.y;
        }
    }
}

TEST(CameraView, ProjectsAsAFreshProjectionAfterEveryChangeItReads) {
    struct Case {
        std::string change;
        std::function<void(Rig&)> apply;
    };
    const Case cases[] = {
        {"nothing", [](Rig&) {}},
        {"the camera moves", [](Rig& r) { r.eye->transform.localPosition += Vector3{0.25f, 0, 0}; }},
        {"the camera turns", [](Rig& r) { r.eye->transform.LookAt({1, 0, 4}); }},
        {"the camera turns by a sliver of a bit",
         [](Rig& r) {
             // The smallest step a float can take: a kept pose compared with a tolerance would
             // miss it.
             r.eye->transform.localRotation.SetPart(&Quaternion::w, std::nextafter(r.eye->transform.localRotation.w, 2.0f));
         }},
        {"the arm above it moves", [](Rig& r) { r.arm->transform.localPosition.SetPart(&Vector3::y, 3.0f); }},
        {"the arm is scaled", [](Rig& r) { r.arm->transform.localScale = {0.5f, 0.5f, 0.5f}; }},
        {"the camera itself is scaled", [](Rig& r) { r.eye->transform.localScale = {2, 2, 2}; }},
        {"the rig turns", [](Rig& r) { r.root->transform.localRotation = Quaternion::Euler(0, 40, 0); }},
        {"a new parent", [](Rig& r) { r.eye->SetParent(r.other, false); }},
        {"the parent taken away", [](Rig& r) { r.eye->SetParent(nullptr, false); }},
        {"a new root above the rig", [](Rig& r) { r.root->SetParent(r.other, false); }},
        {"a wider field of view", [](Rig& r) { r.cam->fieldOfView = 75; }},
        {"a farther near clip", [](Rig& r) { r.cam->nearClip = 8.5f; }},
        {"a taller screen", [](Rig&) { Camera::SetScreenSize({1920, 1200}); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.change);
        Rig r;
        // This first look matters: without it no pose would be kept before the change, and a stale
        // one could not show up.
        ExpectTheFreshProjections(*r.cam);
        const uint64_t before = r.cam->viewVersion();
        EXPECT_EQ(r.cam->viewVersion(), before) << "nothing changed between two looks";
        k.apply(r);
        ExpectTheFreshProjections(*r.cam);
        if (k.change == "nothing")
            EXPECT_EQ(r.cam->viewVersion(), before);
        else
            EXPECT_NE(r.cam->viewVersion(), before);
        // Looked at again with nothing changed, it still agrees and keeps its number.
        const uint64_t after = r.cam->viewVersion();
        ExpectTheFreshProjections(*r.cam);
        EXPECT_EQ(r.cam->viewVersion(), after);
    }
}

TEST(CameraView, TwoCamerasNeverShareAViewNumber) {
    Rig r;
    Camera* second = r.other->AddComponent<Camera>();
    const uint64_t first = r.cam->viewVersion(), other = second->viewVersion();
    EXPECT_NE(first, other);
    // The first camera moved and back where it was: a new number all the same, none the second had.
    r.eye->transform.localPosition += Vector3{0, 0, 1};
    const uint64_t moved = r.cam->viewVersion();
    // The pose is the old one again, yet its number must not be the one read in between.
    r.eye->transform.localPosition -= Vector3{0, 0, 1};
    EXPECT_NE(r.cam->viewVersion(), moved);
    EXPECT_NE(r.cam->viewVersion(), other);
    ExpectTheFreshProjections(*r.cam);
    ExpectTheFreshProjections(*second);
}

}  // namespace
