// The component memo answers what GetComponent answers after every change of the object's
// list of components: one added after it or before it in type, the one found on its way out or
// gone, another component gone from in front of it, and another object asked.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/ComponentMemo.hpp"
#include "platform/engine/World.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Part : public Component {};
class Wanted : public Component {};
class WantedToo : public Wanted {};

struct Unit {
    World w;
    GameObject* g = w.CreateObject("Unit");
    Part* front = g->AddComponent<Part>();
    Wanted* first = g->AddComponent<Wanted>();
    Part* back = g->AddComponent<Part>();
};

TEST(ComponentMemo, FollowsEveryChangeOfTheListOfComponents) {
    struct Case {
        std::string change;
        std::function<void(Unit&)> apply;
    };
    const Case cases[] = {
        {"nothing", [](Unit&) {}},
        {"another of the type added after it", [](Unit& u) { u.g->AddComponent<WantedToo>(); }},
        {"the one found on its way out", [](Unit& u) {
             u.g->AddComponent<WantedToo>();
             u.w.Destroy(u.first);
         }},
        {"the one found gone", [](Unit& u) {
             u.g->AddComponent<WantedToo>();
             u.w.Destroy(u.first);
             u.w.Step(kFrame);
         }},
        {"a part in front of it gone", [](Unit& u) {
             u.w.Destroy(u.front);
             u.w.Step(kFrame);
         }},
        {"a part behind it gone and another added", [](Unit& u) {
             u.w.Destroy(u.back);
             u.w.Step(kFrame);
             u.g->AddComponent<Part>();
         }},
        {"the one found gone and the list as long again", [](Unit& u) {
             u.w.Destroy(u.first);
             u.w.Step(kFrame);
             u.g->AddComponent<WantedToo>();
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.change);
        Unit u;
        ComponentMemo<Wanted> memo;
        ASSERT_EQ(memo.Of(u.g), u.first);
        k.apply(u);
        EXPECT_EQ(memo.Of(u.g), u.g->GetComponent<Wanted>());
        EXPECT_EQ(memo.Of(u.g), u.g->GetComponent<Wanted>());
    }
}

TEST(ComponentMemo, AnotherObjectOrNoneIsAskedAfresh) {
    Unit u;
    ComponentMemo<Wanted> memo;
    memo.Of(u.g);
    GameObject* other = u.w.CreateObject("Other");
    EXPECT_EQ(memo.Of(other), nullptr);
    Wanted* late = other->AddComponent<Wanted>();
    EXPECT_EQ(memo.Of(other), late) << "a miss is not remembered";
    EXPECT_EQ(memo.Of(nullptr), nullptr);
    EXPECT_EQ(memo.Of(u.g), u.first);
}

}  // namespace
