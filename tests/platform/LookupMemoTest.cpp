// Remembered lookups by tag and by type answer what the world's own lookup answers after every
// kind of change that can alter it, and keep answering the same while nothing changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/LookupMemo.hpp"
#include "platform/engine/World.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Marker : public Component {};

struct Scene {
    World w;
    GameObject* holder = w.CreateObject("Holder");
    GameObject* first = w.CreateObject("First", holder);
    GameObject* second = w.CreateObject("Second");
    Scene() {
        first->tag = "Camera";
        second->tag = "Camera";
        first->AddComponent<Marker>();
        second->AddComponent<Marker>();
    }
};

std::vector<Marker*> Fresh(const World& w) { return w.FindObjectsOfType<Marker>(); }

TEST(LookupMemo, FollowsEveryChangeThatAltersTheAnswer) {
    struct Case {
        std::string change;
        std::function<void(Scene&)> apply;
    };
    const Case cases[] = {
        {"nothing", [](Scene&) {}},
        {"a frame goes by", [](Scene& s) { s.w.Step(kFrame); }},
        {"the first is marked for destroy", [](Scene& s) { s.w.Destroy(s.first); }},
        {"the first is destroyed at the end of the frame",
         [](Scene& s) {
             s.w.Destroy(s.first);
             s.w.Step(kFrame);
         }},
        {"the first is destroyed at once", [](Scene& s) { s.w.DestroyImmediate(s.first); }},
        {"its parent is deactivated", [](Scene& s) { s.holder->SetActive(false); }},
        {"it moves under an inactive object",
         [](Scene& s) {
             GameObject* shelf = s.w.CreateObject("Shelf");
             shelf->SetActive(false);
             s.first->SetParent(shelf);
         }},
        {"its tag changes", [](Scene& s) { s.first->tag = "Untagged"; }},
        {"an earlier object takes the tag", [](Scene& s) { s.holder->tag = "Camera"; }},
        {"a new object with the tag and a marker",
         [](Scene& s) {
             GameObject* g = s.w.CreateObject("Third");
             g->tag = "Camera";
             g->AddComponent<Marker>();
         }},
        {"a marker on an earlier object", [](Scene& s) { s.holder->AddComponent<Marker>(); }},
        {"a marker is destroyed",
         [](Scene& s) {
             s.w.Destroy(s.first->GetComponent<Marker>());
             s.w.Step(kFrame);
         }},
        {"all gone and back",
         [](Scene& s) {
             s.holder->SetActive(false);
             s.second->SetActive(false);
             s.holder->SetActive(true);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.change);
        Scene s;
        TagLookup byTag("Camera");
        TypeLookup<Marker> byType;
        ASSERT_EQ(byTag.Of(s.w), s.w.FindWithTag("Camera"));
        ASSERT_EQ(byType.Of(s.w), Fresh(s.w));
        k.apply(s);
        EXPECT_EQ(byTag.Of(s.w), s.w.FindWithTag("Camera"));
        EXPECT_EQ(byType.Of(s.w), Fresh(s.w));
        // Asked again with nothing changed, it still agrees.
        EXPECT_EQ(byTag.Of(s.w), s.w.FindWithTag("Camera"));
        EXPECT_EQ(byType.Of(s.w), Fresh(s.w));
    }
}

TEST(LookupMemo, AskedAboutAnotherWorldAnswersForThatWorld) {
    Scene a, b;
    TagLookup byTag("Camera");
    TypeLookup<Marker> byType;
    EXPECT_EQ(byTag.Of(a.w), a.first);
    EXPECT_EQ(byTag.Of(b.w), b.first);
    EXPECT_EQ(byType.Of(b.w), Fresh(b.w));
    EXPECT_EQ(byType.Of(a.w), Fresh(a.w));
    EXPECT_EQ(byTag.Of(a.w), a.first);
}

}  // namespace
