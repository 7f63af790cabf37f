// A transform keeps its world position and rotation between changes. What it answers must be,
// bit for bit, what the walk up its parents gives after every kind of change: a write to the
// object or to any parent (whole values, world-space sets, turns, scales), a new parent, a parent
// taken away, and objects asked in any order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "platform/engine/World.hpp"

namespace {

// Compares the bytes with no tolerance, so a last-bit rounding difference fails, and so does 0
// against -0. It suits only plain value types without padding, whose bytes are all part of the
// value.
template <class T>
bool SameBits(T a, T b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The walk up the parents, worked out afresh (TransformPoint keeps nothing).
Vector3 FreshPosition(const GameObject& g) {
    // A root has no parent to go through, so its local position is already its world position.
    const GameObject* p = g.parent();
    return p ? p->transform.TransformPoint(g.transform.localPosition) : g.transform.localPosition.value();
}
// Recurses to the root and multiplies on the way back, parent on the left: Below gives ((Root *
// Mid) * Leaf) * Below. Float products depend on their grouping, so another grouping could differ
// in the last bits and fail SameBits.
Quaternion FreshRotation(const GameObject& g) {
    const GameObject* p = g.parent();
    return p ? FreshRotation(*p) * g.transform.localRotation : g.transform.localRotation.value();
}

// A chain of four, Root, Mid, Leaf, Below, and a second tree of two to move things into. Members
// are initialised in the order they are declared, so the world comes first and each parent stands
// before its children.
struct Tree {
    World w;
    GameObject* root = w.CreateObject("Root");
    GameObject* mid = w.CreateObject("Mid", root);
    GameObject* leaf = w.CreateObject("Leaf", mid);
    GameObject* below = w.CreateObject("Below", leaf);
    GameObject* other = w.CreateObject("Other");
    GameObject* otherChild = w.CreateObject("OtherChild", other);
    // Uneven turns and a scale of 0.7 make the products round, so that a pose worked out another
    // way is likely to show in the bits.
    Tree() {
        root->transform.localPosition = {1.5f, 0.25f, -3.0f};
        root->transform.localRotation = Quaternion::Euler(0, 30, 0);
        mid->transform.localPosition = {0.1f, 2.0f, 0.3f};
        mid->transform.localScale = {0.7f, 0.7f, 0.7f};
        mid->transform.localRotation = Quaternion::Euler(5, -20, 0);
        leaf->transform.localPosition = {0.0f, 0.35f, 0.01f};
        below->transform.localPosition = {0.2f, -0.1f, 0.4f};
        other->transform.localPosition = {5, 5, 5};
        other->transform.localRotation = Quaternion::Euler(0, 0, 45);
        otherChild->transform.localPosition = {1, 0, 0};
    }
    // Parents stand before their children, so ExpectFresh asks from the top down. The list follows
    // these fixed pointers and not the present parents, so it also covers objects that a change
    // has moved.
    std::vector<GameObject*> all() const { return {root, mid, leaf, below, other, otherChild}; }
};

// Besides checking, this asks every object for its pose, so all of them have one kept afterwards.
// The tests call it again after each change, and an answer left over from before then shows up as
// a difference.
void ExpectFresh(const Tree& t) {
    for (const GameObject* g : t.all()) {
        SCOPED_TRACE(g->name);
        EXPECT_TRUE(SameBits(g->transform.position(), FreshPosition(*g)));
        EXPECT_TRUE(SameBits(g->transform.rotation(), FreshRotation(*g)));
        EXPECT_TRUE(SameBits(g->transform.forward(), FreshRotation(*g) * Vector3::forward()));
    }
}

struct Change {
    std::string what;
    std::function<void(Tree&)> apply;
};

// The list is built once and shared by the tests, so a change must work only on the tree it is
// given and keep nothing between calls.
const std::vector<Change>& Changes() {
    static const std::vector<Change> changes = {
        {"nothing", [](Tree&) {}},
        {"the leaf moves", [](Tree& t) { t.leaf->transform.localPosition = {0.0f, 0.37f, 0.01f}; }},
        {"the leaf moves by a step", [](Tree& t) { t.leaf->transform.localPosition += Vector3{0.02f, 0, 0}; }},
        {"the leaf moves back by a step", [](Tree& t) { t.leaf->transform.localPosition -= Vector3{0, 0, 0.5f}; }},
        {"the leaf turns", [](Tree& t) { t.leaf->transform.localRotation = Quaternion::Euler(0, 90, 0); }},
        {"its parent turns", [](Tree& t) { t.mid->transform.localRotation = Quaternion::Euler(0, 180, 0); }},
        {"its parent moves", [](Tree& t) { t.mid->transform.localPosition = {-1, 0, 0}; }},
        {"its parent is scaled on x alone", [](Tree& t) { t.mid->transform.localScale = {1.3f, 0.7f, 0.7f}; }},
        {"the root moves in world space", [](Tree& t) { t.root->transform.SetPosition({-2, 0, 4}); }},
        {"the root turns", [](Tree& t) { t.root->transform.localRotation = Quaternion::Euler(10, 0, 0); }},
        {"the root turns in world space", [](Tree& t) { t.root->transform.SetRotation(Quaternion::Euler(0, 0, 7)); }},
        {"the root looks elsewhere", [](Tree& t) { t.root->transform.LookAt({3, 1, 9}); }},
        {"the root is scaled", [](Tree& t) { t.root->transform.localScale = {2, 2, 2}; }},
        {"the parent moves in world space", [](Tree& t) { t.mid->transform.SetPosition({0, 1, 0}); }},
        {"the parent turns in world space", [](Tree& t) { t.mid->transform.SetEulerAngles({0, 45, 0}); }},
        {"a new parent, the world pose kept", [](Tree& t) { t.leaf->SetParent(t.other); }},
        {"a new parent, the local pose kept", [](Tree& t) { t.leaf->SetParent(t.other, false); }},
        {"the parent is taken away", [](Tree& t) { t.leaf->SetParent(nullptr, false); }},
        {"a new root above the tree", [](Tree& t) { t.root->SetParent(t.otherChild, false); }},
        {"the new root above the tree moves",
         [](Tree& t) {
             t.root->SetParent(t.otherChild, false);
             // Asked between the two writes on purpose: Root now keeps a pose worked out under the
             // other tree, and moving Other must reach it through OtherChild.
             t.root->transform.position();
             t.other->transform.localPosition = {0, -5, 0};
         }},
        {"moved under another parent that then turns",
         [](Tree& t) {
             t.mid->SetParent(t.other, false);
             // Leaf keeps a pose reached through Mid's new parent before that parent turns, so the
             // turn has to pass two levels down.
             t.leaf->transform.position();
             t.other->transform.localRotation = Quaternion::Euler(0, 60, 0);
         }},
        {"the old parent moves after the leaf left it",
         [](Tree& t) {
             t.leaf->SetParent(t.other, false);
             // Below keeps a pose by way of Other; the write to Mid that follows must no longer
             // matter to Leaf or Below.
             t.below->transform.position();
             t.mid->transform.localPosition = {9, 9, 9};
         }},
        {"a turn by a sliver of a bit",
         [](Tree& t) {
             Quaternion q = t.mid->transform.localRotation;
             // The next float towards 2 is the smallest step w can take, so a write compared with
             // any tolerance would be taken for no change.
             q.w = std::nextafter(q.w, 2.0f);
             t.mid->transform.localRotation = q;
         }},
        {"the root's position written with the bits it has",
         [](Tree& t) { t.root->transform.localPosition = t.root->transform.localPosition.value(); }},
        {"the other tree moves", [](Tree& t) { t.other->transform.localPosition = {0, 0, 0}; }},
    };
    return changes;
}

TEST(TransformPose, AnswersAsTheWalkUpTheParentsAfterEveryChange) {
    // Asked in three orders before the change: every object, the deepest alone, the middle one
    // before the deepest (so a parent keeps its pose while a child asks through it).
    const std::vector<std::function<void(Tree&)>> asks = {
        [](Tree& t) { ExpectFresh(t); },
        [](Tree& t) { t.below->transform.position(); },
        [](Tree& t) {
            // Rotation is asked of Mid first and then of Below, while position is asked only of
            // Leaf, so the objects enter the change with different parts of their pose asked for.
            t.mid->transform.rotation();
            t.below->transform.rotation();
            t.leaf->transform.position();
        },
    };
    for (size_t order = 0; order < asks.size(); ++order)
        for (const Change& c : Changes()) {
            SCOPED_TRACE(c.what + ", asked in order " + std::to_string(order));
            // A new tree for each pair of order and change, so that neither poses nor parents
            // carry over from the case before.
            Tree t;
            asks[order](t);
            c.apply(t);
            ExpectFresh(t);
            // A second change after the answers were kept again.
            t.leaf->transform.localRotation = Quaternion::Euler(1, 2, 3);
            ExpectFresh(t);
            // Root is written last because it is furthest from Below. Where the change took Leaf
            // out of this tree, Leaf and Below must instead stay as they are.
            t.root->transform.localPosition = {7, 0, 7};
            ExpectFresh(t);
        }
}

TEST(TransformPose, SettingAWorldPositionAnswersAsTheInverseWalkAfterEveryChange) {
    const Vector3 wanted{0.3f, 1.7f, -2.2f};
    for (const Change& c : Changes()) {
        SCOPED_TRACE(c.what);
        Tree t;
        // Works out a local position through the parents as they stand before the change, so that
        // anything kept for this from then would be out of date below.
        t.below->transform.SetPosition(wanted);
        c.apply(t);
        // The same world position asked for again: the local one is worked out through the
        // parents as they are now.
        t.below->transform.localPosition = {0, 0, 0};
        t.below->transform.SetPosition(wanted);
        const GameObject* p = t.below->parent();
        // Below stays under Leaf in every listed change; the other branch would serve only a
        // change that makes it a root.
        const Vector3 fresh = p ? p->transform.InverseTransformPoint(wanted) : wanted;
        // The local value is compared, not the world position with the wanted one, because going
        // through the inverse and back may round.
        EXPECT_TRUE(SameBits(t.below->transform.localPosition.value(), fresh));
        ExpectFresh(t);
    }
}

TEST(TransformPose, AWriteOfTheSameBitsLeavesWhatTheChildrenKeep) {
    Tree t;
    const Vector3 before = t.below->transform.position();
    t.leaf->transform.localPosition = t.leaf->transform.localPosition.value();
    t.leaf->transform.SetPosition(t.leaf->transform.position());  // may move the leaf by a rounding
    EXPECT_TRUE(SameBits(t.below->transform.position(), FreshPosition(*t.below)));
    // This is the value the constructor gave Leaf, so with the parents untouched Below must return
    // to exactly the position noted at the start.
    t.leaf->transform.localPosition = {0.0f, 0.35f, 0.01f};
    EXPECT_TRUE(SameBits(t.below->transform.position(), before));
}

TEST(TransformPose, AnObjectMadeUnderAParentAndDestroyedWithItAnswersFresh) {
    Tree t;
    ExpectFresh(t);
    // Made after its parents' poses were kept, so its first answer is built on theirs, and the
    // write to Mid must then reach it as well.
    GameObject* late = t.w.CreateObject("Late", t.leaf);
    late->transform.localPosition = {1, 1, 1};
    EXPECT_TRUE(SameBits(late->transform.position(), FreshPosition(*late)));
    t.mid->transform.localPosition = {3, 3, 3};
    EXPECT_TRUE(SameBits(late->transform.position(), FreshPosition(*late)));
    t.w.Destroy(t.leaf);
    t.w.Step(0.02f);
    // Only objects outside the destroyed branch are asked; Leaf, Below and Late went with it, and
    // their pointers must not be used after the step.
    for (GameObject* g : {t.root, t.mid, t.other, t.otherChild}) {
        EXPECT_TRUE(SameBits(g->transform.position(), FreshPosition(*g)));
        EXPECT_TRUE(SameBits(g->transform.rotation(), FreshRotation(*g)));
    }
}

}  // namespace
