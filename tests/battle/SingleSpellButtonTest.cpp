// The single-spell buttons: each starts one fixed spell of its hero class under the global
// cooldown, decides its own auto-cast and keeps no queue.
#include <gtest/gtest.h>

#include <functional>

#include "battle/SpellRolls.hpp"
#include "core/BattleLock.hpp"
#include "tests/battle/SpellBarFixture.hpp"

using namespace spellbar_test;

namespace {

using Make = std::function<SingleSpellButton*(GameObject*)>;

// Turns a concrete button type into a plain factory, so that buttons of different classes fit in
// one table. The returned pointer converts to SingleSpellButton*, hence T has to derive from it or
// the code does not compile.
template <class T>
Make Maker() {
    return [](GameObject* o) -> SingleSpellButton* { return o->AddComponent<T>(); };
}

// One row per button type under test. The spellID is the value the tests expect in the hero's
// StartSpell call; it is never handed to the button.
struct Member {
    const char* name;
    Make make;
    Cls cls;
    int32_t spellID;
};

const std::vector<Member>& Members() {
    // Built on the first call and kept for the rest of the run, so the references handed out by
    // Named stay valid.
    static const std::vector<Member> members = {
        {"AimedShotButton", Maker<AimedShotButton>(), Cls::Archer, 8},
        {"BerserkButton", Maker<BerserkButton>(), Cls::Berserker, 4},
        {"CleaveButton", Maker<CleaveButton>(), Cls::Berserker, 5},
        {"DefendButton", Maker<DefendButton>(), Cls::Knight, 1},
        {"FireballButton", Maker<FireballButton>(), Cls::Mage, 7},
        {"GroupHealButton", Maker<GroupHealButton>(), Cls::Priest, 3},
        {"GuardianButton", Maker<GuardianButton>(), Cls::Monk, 10},
        {"ScatterShotButton", Maker<ScatterShotButton>(), Cls::Archer, 9},
        {"ShockButton", Maker<ShockButton>(), Cls::Mage, 6},
        {"SingleHealButton", Maker<SingleHealButton>(), Cls::Priest, 2},
        {"StunAttackButton", Maker<StunAttackButton>(), Cls::Knight, 0},
        {"SupportBuffButton", Maker<SupportBuffButton>(), Cls::Monk, 11},
    };
    return members;
}

// Looks a row up by its text. An unknown name throws, so a misspelt case fails loudly instead of
// testing some other button.
const Member& Named(const std::string& name) {
    for (const Member& m : Members())
        if (name == m.name) return m;
    throw std::out_of_range(name);
}

// A battle with the heroes started and one single-spell button of a hero, cooldown 3 s.
struct Single : BarBattle {
    SingleSpellButton* button = nullptr;
    // Builds the button by hand instead of through the bar's templates. The hero has to exist
    // already, because StartHeroes runs the frame that fills in its statistics. The character and
    // the cooldown are set before the last frame, since the button's first frame works with them:
    // a base of 3 s may already read 2.4 s when this returns.
    SingleSpellButton* Make(const Member& m, GameObject* hero, bool withSlider = true) {
        World::Scope scope(w);
        StartHeroes();
        GameObject* o = w.CreateObject(m.name, bar->gameObject());
        o->AddComponent<RectTransform>();
        o->AddComponent<Image>();
        o->AddComponent<::Button>();
        // Left out only for the test of a button that has no slider.
        if (withSlider) o->AddComponent<Slider>();
        button = m.make(o);
        button->character = hero;
        button->spellCoolDown = 3.0f;
        Frames(1);
        return button;
    }
};

}  // namespace

TEST(SingleSpellButton, EachMemberStartsItsSpellWithTheArraysItTakes) {
    for (const Member& m : Members()) {
        SCOPED_TRACE(m.name);
        // A new battle for each row, so the cast log, the global cooldown and the points do not
        // carry over.
        Single s;
        GameObject* hero = s.Hero(m.cls, 30, 30);
        SingleSpellButton* button = s.Make(m, hero);
        World::Scope scope(s.w);
        EXPECT_TRUE(button->Ready());
        EXPECT_TRUE(button->button->Press());
        // The press is granted at once: activated is set and the global cooldown begins before
        // another frame has run.
        EXPECT_TRUE(button->activated);
        EXPECT_FALSE(s.GcdComplete());
        EXPECT_FALSE(button->Ready());
        // The hero is asked for the spell in the button's update, so the log is read after a
        // frame.
        s.Frames(1);
        ASSERT_EQ(s.casts.size(), 1u);
        EXPECT_EQ(s.casts[0].spellID, m.spellID);
        // Spell 0 alone carries rolls, one crit flag and one multiplier for each of kCount; the
        // other eleven rows expect both arrays empty.
        size_t rolls = m.spellID == 0 ? spellrolls::kCount : 0;
        EXPECT_EQ(s.casts[0].crits.size(), rolls);
        EXPECT_EQ(s.casts[0].multipliers.size(), rolls);
        EXPECT_EQ(s.bar->ultimatePoints, 3);
    }
}

TEST(SingleSpellButton, AutoCastFollowsEachMembersOwnCondition) {
    // The defaults describe two healthy heroes, the button's own in entry 1, nobody stunned and no
    // cast. A row names just what differs from that.
    struct Case {
        const char* name;
        const char* member;
        int ownHealth = 100;     // the button's hero
        int otherHealth = 100;   // a second hero
        int otherEntry = 2;      // the roster entry of the second hero
        bool ownIsEntry1 = true;
        bool stunned = false;
        bool casts = false;
    };
    // The health rows sit close to the limits, which are strict for heals and Berserk. With 500
    // health, 79 % is 395 and heals while 80 % is 400 and does not; 66 % is 330 and goes berserk
    // while 65 % is 325 and does not.
    const Case cases[] = {
        {.name = "Shock: no condition", .member = "ShockButton", .casts = true},
        {.name = "no auto-cast while stunned", .member = "ShockButton", .stunned = true},
        {.name = "Defend for roster entry 1", .member = "DefendButton", .casts = true},
        {.name = "no Defend for another entry", .member = "DefendButton", .ownIsEntry1 = false},
        {.name = "a heal for a hero below 80 %", .member = "SingleHealButton", .otherHealth = 79, .casts = true},
        {.name = "no heal at 80 %", .member = "SingleHealButton", .otherHealth = 80},
        {.name = "a fallen hero counts", .member = "GroupHealButton", .otherHealth = 0, .casts = true},
        {.name = "entry 6 is not looked at", .member = "GroupHealButton", .otherHealth = 10, .otherEntry = 6},
        {.name = "Guardian below 20 %", .member = "GuardianButton", .otherHealth = 19, .casts = true},
        {.name = "no Guardian at 25 %", .member = "GuardianButton", .otherHealth = 25},
        {.name = "Berserk above 65 %", .member = "BerserkButton", .ownHealth = 66, .casts = true},
        {.name = "no Berserk at exactly 65 %", .member = "BerserkButton", .ownHealth = 65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Single s;
        const Member& m = Named(c.member);
        GameObject* hero = s.Hero(m.cls, 30, 30);
        GameObject* other = s.Hero(Cls::Mage, 30, 30);
        World::Scope scope(s.w);
        // The roster entries, whatever the formation order.
        s.b.gc->party1 = nullptr;
        s.b.gc->party2 = nullptr;
        // Hero() has already filled the slots in order of creation, which is why they were emptied
        // first. Otherwise a hero could stand in two entries at once.
        s.b.gc->partySlot(c.ownIsEntry1 ? 1 : 3) = hero;
        s.b.gc->partySlot(c.otherEntry) = other;
        SingleSpellButton* button = s.Make(m, hero);
        // Has to follow Make: the percentage is taken from the maximum health that the hero's
        // first frame settles.
        BarBattle::HealthPercent(hero, c.ownHealth);
        BarBattle::HealthPercent(other, c.otherHealth);
        BarBattle::Unit(hero)->stunned = c.stunned;
        BattleLock::Freeze();  // no fall is played out
        // Switched on after health and stun are in place, so the one frame that follows decides on
        // this row's values.
        s.b.gc->autoSpells = true;
        s.Frames(1);
        // The frozen battle holds a granted cast back, so the decision shows in activated and not
        // in the cast log.
        EXPECT_EQ(button->activated, c.casts);
    }
}

TEST(SingleSpellButton, ATapDuringTheGlobalCooldownIsDroppedAndNeverQueued) {
    Single s;
    SingleSpellButton* button = s.Make(Named("ShockButton"), s.Hero(Cls::Mage, 30, 30));
    World::Scope scope(s.w);
    // The timer counts up towards globalCooldown, so this value puts the bar in the middle of a
    // cooldown.
    s.bar->globalCDTimer = 0.5f;
    button->Activate();
    EXPECT_FALSE(button->activated);
    // Two seconds at battle speed 0.5 give 1 s of battle time, enough to complete the cooldown. A
    // remembered tap would have started by then.
    s.Seconds(2.0f);
    EXPECT_TRUE(s.GcdComplete());
    EXPECT_TRUE(s.casts.empty());
}

TEST(SingleSpellButton, AGrantedCastWaitsForTheBattleAndPlaysEvenAfterAStun) {
    Single s;
    GameObject* mage = s.Hero(Cls::Mage, 30, 30);
    SingleSpellButton* button = s.Make(Named("FireballButton"), mage);
    World::Scope scope(s.w);
    BattleLock::Freeze();
    button->Activate();
    BarBattle::Unit(mage)->stunned = true;
    s.Seconds(1.0f);
    EXPECT_TRUE(button->activated);
    // The timer stands still while the battle is frozen, so it could be complete here only if the
    // stun had given the cooldown back.
    EXPECT_FALSE(s.GcdComplete());  // no refund
    // The indicator is optional; where the button has one, it has to be visible during the stun.
    EXPECT_TRUE(button->stunnedIndicator.get() == nullptr || button->stunnedIndicator->activeSelf());
    BattleLock::Unfreeze();
    s.Frames(1);
    EXPECT_EQ(s.casts.size(), 1u);
}

TEST(SingleSpellButton, TheCooldownRunsOnBattleTimeWithTheSpeedFactor) {
    Single s;
    GameObject* archer = s.Hero(Cls::Archer, 30, 30);
    // Run here ahead of Make, because the hero's first frame writes the speed and would replace a
    // 150 set earlier.
    s.StartHeroes();
    archer->GetComponent<Character1Stats>()->speed = 150;
    SingleSpellButton* button = s.Make(Named("AimedShotButton"), archer);
    World::Scope scope(s.w);
    // 3 s x 0.8.
    EXPECT_FLOAT_EQ(button->spellCoolDown, 2.4f);
    EXPECT_FLOAT_EQ(button->coolDownSlider->maxValue, 2.4f);
    button->Activate();
    s.Frames(1);
    // 2.4 s at battle speed 0.5: 4.8 s.
    s.Seconds(4.7f);
    // 4.7 s and the one frame before it make about 4.72 s, just short of 4.8 s; the next 0.15 s
    // bring it to about 4.87 s.
    EXPECT_FALSE(button->Ready());
    s.Seconds(0.15f);
    EXPECT_TRUE(button->Ready());
    EXPECT_EQ(button->coolDownSlider->value, 0.0f);
}

TEST(SingleSpellButton, WithoutASliderTheButtonNeverStarts) {
    Single s;
    SingleSpellButton* button = s.Make(Named("ShockButton"), s.Hero(Cls::Mage, 30, 30), false);
    World::Scope scope(s.w);
    // The press is made in either case. It may be refused or have no effect, but it must not leave
    // the button activated.
    EXPECT_FALSE(button->button->Press() && button->activated);
    // Shock has no auto-cast condition of its own, so a missing cast here is due to the missing
    // slider.
    s.b.gc->autoSpells = true;
    s.Seconds(1.0f);
    EXPECT_TRUE(s.casts.empty());
}
