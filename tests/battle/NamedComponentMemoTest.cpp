// The remembered hero component by class name answers what a fresh look by the class table
// answers after every kind of change that can alter it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/NamedComponentMemo.hpp"
#include "tests/battle/SpellBarFixture.hpp"

using namespace spellbar_test;

namespace {

// Checks a memo against an uncached lookup: the class row is found by name and its finder run on
// the hero, giving null for an unknown name or a row without a finder. The test primes a memo with
// the knight, applies one change to the field, and asks both ways with the same hero and name. A
// change may alter the world or the question itself, through the field's name and asked members.
BaseCharacterClass* Fresh(const GameObject& hero, const std::string& name) {
    const heroclass::Row* row = heroclass::ByName(name);
    return row && row->find ? row->find(hero) : nullptr;
}

struct Field : BarBattle {
    GameObject* knight = Hero(Cls::Knight, 0, 1);
    GameObject* priest = Hero(Cls::Priest, 2, 3);
    std::string name = "Knight";
    // Must stay declared after knight, since members are initialised in declaration order.
    GameObject* asked = knight;
};

}  // namespace

TEST(NamedComponentMemo, AnswersAsAFreshLookAfterEveryChange) {
    struct Case {
        const char* change;
        std::function<void(Field&)> apply;
    };
    const Case cases[] = {
        {"nothing", [](Field&) {}},
        {"a frame goes by", [](Field& f) { f.Frames(1); }},
        {"another class's name", [](Field& f) { f.name = "Priest"; }},
        {"a name of no class", [](Field& f) { f.name = "Wolf"; }},
        {"another hero asked", [](Field& f) { f.asked = f.priest; }},
        {"the named component marked for destroy",
         [](Field& f) { f.w.Destroy(BarBattle::Unit(f.knight)); }},
        {"the named component destroyed at the end of the frame",
         [](Field& f) {
             f.w.Destroy(BarBattle::Unit(f.knight));
             f.Frames(1);
         }},
        {"the named component replaced by a fresh one",
         [](Field& f) {
             f.w.Destroy(BarBattle::Unit(f.knight));
             // The frame completes the destroy, so the old component is gone before its
             // replacement is added.
             f.Frames(1);
             f.Add<Character1>(f.knight);
         }},
        {"a component of the other class added behind it",
         [](Field& f) {
             f.name = "Priest";
             f.Add<Healer>(f.knight);
         }},
        {"a component of the named class added behind another's",
         [](Field& f) {
             // Removing the original first puts the Healer ahead of the new Character1, so the
             // named class is no longer the first one added.
             f.w.Destroy(BarBattle::Unit(f.knight));
             f.Frames(1);
             f.Add<Healer>(f.knight);
             f.Add<Character1>(f.knight);
         }},
        {"the named component disabled", [](Field& f) { BarBattle::Unit(f.knight)->SetEnabled(false); }},
        {"the hero deactivated", [](Field& f) { f.knight->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Field f;
        World::Scope scope(f.w);
        f.Frames(1);
        heroclass::NamedComponentMemo memo;
        // This first ask gives the memo something to remember; without it the later checks could
        // not catch a stale answer.
        ASSERT_EQ(memo.Of(*f.knight, f.name), BarBattle::Unit(f.knight));
        c.apply(f);
        // The expected value is computed rather than written down, so a disabled component or
        // inactive hero only has to be treated alike by both lookups.
        BaseCharacterClass* fresh = Fresh(*f.asked, f.name);
        EXPECT_EQ(memo.Of(*f.asked, f.name), fresh);
        // Asked again with nothing changed, and after a frame.
        EXPECT_EQ(memo.Of(*f.asked, f.name), fresh);
        f.Frames(1);
        // Looked up anew instead of reusing fresh, because the frame may have completed a pending
        // destroy and changed the answer.
        EXPECT_EQ(memo.Of(*f.asked, f.name), Fresh(*f.asked, f.name));
    }
}
