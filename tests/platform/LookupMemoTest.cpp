// Remembered lookups by tag (the first or all) and by type answer what the world's own lookup answers after every
// kind of change that can alter it, and keep answering the same while nothing changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/LookupMemo.hpp"
#include "platform/engine/World.hpp"

namespace {

// The tests call Step to let pending destroys take effect, and to show that a frame without
// changes leaves answers and stamps alone.
constexpr float kFrame = 1.0f / 60.0f;

// A component type of its own, so a search by type finds just the markers that the tests add.
class Marker : public Component {};

// Two tagged objects with markers, one below holder and one without a parent, so switching holder
// off affects first and leaves second alone. Holder is created before both, which makes it the
// earlier object when a case gives it the tag or a marker. The world has to stay the first member,
// because the initialisers after it create their objects in it.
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

// Asks the world directly on every call, which gives the reference that the remembered type lookup
// is measured against.
std::vector<Marker*> Fresh(const World& w) { return w.FindObjectsOfType<Marker>(); }

// A change, and whether what a test watches moves with it.
struct MoveCase {
    const char* change;
    std::function<void()> apply;
    // True if the watched number must differ after the change, false if it must stay the same. By
    // how much it moves is not checked.
    bool moves;
};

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
             // Destroy only marks the object and Step completes the removal. The case before this
             // one stops after the mark, so both stages are compared.
             s.w.Destroy(s.first);
             s.w.Step(kFrame);
         }},
        {"the first is destroyed at once", [](Scene& s) { s.w.DestroyImmediate(s.first); }},
        {"its parent is deactivated", [](Scene& s) { s.holder->SetActive(false); }},
        {"it moves under an inactive object",
         [](Scene& s) {
             // The shelf is already inactive when first moves below it, so the move itself is what
             // alters the active state of first.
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
             // Only the component goes. The object keeps its tag, so the type lookup has to change
             // its answer while the tag lookups keep theirs.
             s.w.Destroy(s.first->GetComponent<Marker>());
             s.w.Step(kFrame);
         }},
        {"all gone and back",
         [](Scene& s) {
             // No lookup is asked between these steps, so the remembered answers meet several
             // changes at once. At the end holder is on again and second is off.
             s.holder->SetActive(false);
             s.second->SetActive(false);
             s.holder->SetActive(true);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.change);
        // Each case gets its own scene and its own lookups, since the changes destroy or move
        // objects that other cases rely on.
        Scene s;
        TagLookup byTag("Camera");
        TagListLookup allByTag("Camera");
        TypeLookup<Marker> byType;
        // Asking before the change fills the lookups. Without this, the questions after the change
        // would be the first ones, and an outdated answer could never show.
        ASSERT_EQ(byTag.Of(s.w), s.w.FindWithTag("Camera"));
        ASSERT_EQ(allByTag.Of(s.w), s.w.FindGameObjectsWithTag("Camera"));
        ASSERT_EQ(byType.Of(s.w), Fresh(s.w));
        k.apply(s);
        // The expected value comes from the world at this moment and not from a list, so a new
        // case needs only its change.
        EXPECT_EQ(byTag.Of(s.w), s.w.FindWithTag("Camera"));
        EXPECT_EQ(allByTag.Of(s.w), s.w.FindGameObjectsWithTag("Camera"));
        EXPECT_EQ(byType.Of(s.w), Fresh(s.w));
        // Asked again with nothing changed, it still agrees.
        EXPECT_EQ(byTag.Of(s.w), s.w.FindWithTag("Camera"));
        EXPECT_EQ(allByTag.Of(s.w), s.w.FindGameObjectsWithTag("Camera"));
        EXPECT_EQ(byType.Of(s.w), Fresh(s.w));
    }
}

// What is kept of a tree (the canvases below an object) relies on the epoch to see the tree's
// shape change, even where no activation changes with it.
TEST(LookupMemo, TheEpochMovesWhenAnObjectTakesAnotherParentOrPlaceAmongItsSiblings) {
    Scene s;
    GameObject* sibling = s.w.CreateObject("Sibling", s.holder);
    // The cases share one scene and run in order. Sibling starts behind First, so making it the
    // first sibling is a real move, and it is still below holder when it is given the parent it
    // already has.
    const MoveCase cases[] = {
        {"to another place among its siblings", [&] { sibling->SetAsFirstSibling(); }, true},
        {"to another active parent", [&] { s.first->SetParent(s.second); }, true},
        {"to no parent", [&] { s.first->SetParent(nullptr); }, true},
        {"to the parent it has", [&] { sibling->SetParent(s.holder); }, false},
        {"a frame with nothing changed", [&] { s.w.Step(kFrame); }, false},
    };
    for (const MoveCase& k : cases) {
        SCOPED_TRACE(k.change);
        const uint64_t before = s.w.lookupEpoch();
        k.apply();
        EXPECT_EQ(s.w.lookupEpoch() != before, k.moves);
    }
}

// A tree's stamp moves with every change of the tree's shape (what a kept layout reads) and with
// nothing done elsewhere in the world: a projectile or a text spawned beside it leaves it.
TEST(LookupMemo, ATreeStampMovesWithEveryChangeInTheTreeAndNoneElsewhere) {
    Scene s;
    GameObject* leaf = s.w.CreateObject("Leaf", s.first);
    GameObject* sibling = s.w.CreateObject("Sibling", s.holder);
    // The order matters, because each case starts from what the one before left behind. Both cases
    // named "and goes" complete the destroy marked just before them. Leaf is switched on while
    // first is still off, so it stays inactive in effect, and the stamp must move all the same.
    // Once sibling has moved under second it no longer belongs to the watched tree.
    const MoveCase cases[] = {
        {"an object comes in the tree", [&] { s.w.CreateObject("New", leaf); }, true},
        {"a component comes in the tree", [&] { leaf->AddComponent<Marker>(); }, true},
        {"a component of the tree is marked for destroy", [&] { s.w.Destroy(leaf->GetComponent<Marker>()); }, true},
        {"and goes", [&] { s.w.Step(kFrame); }, true},
        {"an object of the tree is switched off", [&] { leaf->SetActive(false); }, true},
        {"its branch is switched off", [&] { s.first->SetActive(false); }, true},
        {"it is switched on while its branch is off", [&] { leaf->SetActive(true); }, true},
        {"an object moves in under the branch", [&] { s.w.CreateObject("Under", s.second)->SetParent(s.first); }, true},
        {"the branch is switched on", [&] { s.first->SetActive(true); }, true},
        {"two change places", [&] { sibling->SetAsFirstSibling(); }, true},
        {"an object leaves the tree", [&] { sibling->SetParent(s.second); }, true},
        {"an object of the tree is marked for destroy", [&] { s.w.Destroy(leaf); }, true},
        {"and goes", [&] { s.w.Step(kFrame); }, true},
        {"an object comes elsewhere", [&] { s.w.CreateObject("Arrow"); }, false},
        {"a component comes elsewhere", [&] { s.second->AddComponent<Marker>(); }, false},
        {"an object elsewhere is switched off, moved and destroyed",
         [&] {
             // The arrow was created two cases earlier and is looked up by name, so that case has
             // to stay ahead of this one. Its new parent, second, lies outside the watched tree
             // too.
             GameObject* arrow = s.w.Find("Arrow");
             arrow->SetActive(false);
             arrow->SetParent(s.second);
             s.w.Destroy(arrow);
             s.w.Step(kFrame);
         },
         false},
        {"a tag in the tree changes", [&] { s.first->tag = "Untagged"; }, false},
        {"a frame with nothing changed", [&] { s.w.Step(kFrame); }, false},
    };
    for (const MoveCase& k : cases) {
        SCOPED_TRACE(k.change);
        // The stamp is read at holder, the top of the tree, while many changes happen one or two
        // levels below it, so a change at leaf has to reach all the way up.
        const uint64_t before = s.holder->treeStamp();
        k.apply();
        EXPECT_EQ(s.holder->treeStamp() != before, k.moves);
    }
    // A tree made later never carries a stamp a kept tree was seen with.
    EXPECT_GT(s.w.CreateObject("Later")->treeStamp(), s.holder->treeStamp());
}

TEST(LookupMemo, AskedAboutAnotherWorldAnswersForThatWorld) {
    // Both worlds are built by the same steps and differ only in their objects, so comparing
    // pointers reveals an answer that came from the wrong world.
    Scene a, b;
    TagLookup byTag("Camera");
    TagListLookup allByTag("Camera");
    TypeLookup<Marker> byType;
    EXPECT_EQ(allByTag.Of(a.w), a.w.FindGameObjectsWithTag("Camera"));
    EXPECT_EQ(allByTag.Of(b.w), b.w.FindGameObjectsWithTag("Camera"));
    EXPECT_EQ(byTag.Of(a.w), a.first);
    EXPECT_EQ(byTag.Of(b.w), b.first);
    EXPECT_EQ(byType.Of(b.w), Fresh(b.w));
    EXPECT_EQ(byType.Of(a.w), Fresh(a.w));
    // Back to the first world after the second was asked: the answer remembered for b must not be
    // given for a.
    EXPECT_EQ(byTag.Of(a.w), a.first);
}

}  // namespace
