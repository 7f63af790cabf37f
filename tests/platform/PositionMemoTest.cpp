// The position memo answers what transform.position() and rotation() answer, bit for bit, after
// any change on the object's chain of parents: a move, turn or scale of the object or of any
// object above it, a new parent, or a parent taken away.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "platform/engine/PositionMemo.hpp"
#include "platform/engine/World.hpp"

namespace {

// Compares a PositionMemo with the transform it shadows, before and after one change somewhere on
// a chain of three parented objects. SameBits compares raw bytes, so a difference in the last bit,
// or between 0 and -0, counts as a mismatch where == with a tolerance would pass. Chain sets up
// the objects, and a test asks the memo, applies a change, then asks the memo and the transform
// again.
template <class T>
bool SameBits(T a, T b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct Chain {
    World w;
    // Members are initialised in the order they are declared, so the world must come first and
    // each parent before its child.
    GameObject* root = w.CreateObject("Root");
    GameObject* mid = w.CreateObject("Mid", root);
    GameObject* leaf = w.CreateObject("Leaf", mid);
    GameObject* other = w.CreateObject("Other");
    Chain() {
        root->transform.localPosition = {1.5f, 0.25f, -3.0f};
        root->transform.localRotation = Quaternion::Euler(0, 30, 0);
        mid->transform.localPosition = {0.1f, 2.0f, 0.3f};
        mid->transform.localScale = {0.7f, 0.7f, 0.7f};
        leaf->transform.localPosition = {0.0f, 0.35f, 0.01f};
        other->transform.localPosition = {5, 5, 5};
    }
};

TEST(PositionMemo, FollowsEveryChangeOnTheChainOfParents) {
    struct Case {
        std::string change;
        std::function<void(Chain&)> apply;
    };
    const Case cases[] = {
        {"nothing", [](Chain&) {}},
        {"the object moves", [](Chain& c) { c.leaf->transform.localPosition += Vector3{0, 0.02f, 0}; }},
        {"its parent turns", [](Chain& c) { c.mid->transform.localRotation = Quaternion::Euler(0, 180, 0); }},
        {"its parent is scaled on x alone", [](Chain& c) { c.mid->transform.localScale = {1.3f, 0.7f, 0.7f}; }},
        {"the root moves in world space", [](Chain& c) { c.root->transform.SetPosition({-2, 0, 4}); }},
        {"the root turns", [](Chain& c) { c.root->transform.localRotation = Quaternion::Euler(10, 0, 0); }},
        {"a new parent", [](Chain& c) { c.leaf->SetParent(c.other, false); }},
        {"the parent is taken away", [](Chain& c) { c.leaf->SetParent(nullptr, false); }},
        {"a new root above the chain", [](Chain& c) { c.root->SetParent(c.other, false); }},
        {"a turn by a sliver of a bit",
         [](Chain& c) {
             Quaternion q = c.mid->transform.localRotation;
             // Moves w to the very next float, the smallest change there is. A memo that compared
             // its inputs with a tolerance would miss it and answer with the old rotation.
             q.w = std::nextafter(q.w, 2.0f);
             c.mid->transform.localRotation = q;
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.change);
        // Each case gets a new chain and an empty memo, so no change carries over into the next
        // one.
        Chain c;
        PositionMemo memo;
        ASSERT_TRUE(SameBits(memo.Of(*c.leaf), c.leaf->transform.position()));
        ASSERT_TRUE(SameBits(memo.RotationOf(*c.leaf), c.leaf->transform.rotation()));
        // The flag speaks of the latest look, here RotationOf, which came after Of had already
        // looked at the same unchanged leaf.
        EXPECT_FALSE(memo.LastLookFoundAChange()) << "nothing changed between the two first looks";
        k.apply(c);
        EXPECT_TRUE(SameBits(memo.Of(*c.leaf), c.leaf->transform.position()));
        // Read before RotationOf is called, since that is another look and would replace the flag.
        EXPECT_EQ(memo.LastLookFoundAChange(), k.change != "nothing");
        EXPECT_TRUE(SameBits(memo.RotationOf(*c.leaf), c.leaf->transform.rotation()));
        // Asked again with nothing changed, it still agrees.
        EXPECT_TRUE(SameBits(memo.Of(*c.leaf), c.leaf->transform.position()));
        EXPECT_FALSE(memo.LastLookFoundAChange());
        EXPECT_TRUE(SameBits(memo.RotationOf(*c.leaf), c.leaf->transform.rotation()));
    }
}

TEST(PositionMemo, OneMemoAskedAboutAnotherObjectAnswersForThatObject) {
    Chain c;
    PositionMemo memo;
    // Fills the memo with the leaf, so the next line must notice that a different object is being
    // asked about.
    memo.Of(*c.leaf);
    EXPECT_TRUE(SameBits(memo.Of(*c.mid), c.mid->transform.position()));
    EXPECT_TRUE(SameBits(memo.Of(*c.other), c.other->transform.position()));
    EXPECT_TRUE(SameBits(memo.Of(*c.leaf), c.leaf->transform.position()));
    // The rotation asked first after a switch is the new object's too.
    memo.Of(*c.other);
    // Of was last asked about another object, so RotationOf has to see the switch itself and
    // cannot lean on an earlier Of for mid.
    EXPECT_TRUE(SameBits(memo.RotationOf(*c.mid), c.mid->transform.rotation()));
}

}  // namespace
