// The generic spell button: its states and taps, the queue, the auto-cast choice and the
// dispatch of a cast through the spell table.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/SpellRolls.hpp"
#include "battle/SpellTable.hpp"
#include "core/BattleLock.hpp"
#include "tests/battle/SpellBarFixture.hpp"

using namespace spellbar_test;

namespace {

// One Knight (Bash, Defend) on the bar, every button through its first frame.
struct OneKnight : BarBattle {
    // Runs as a field initialiser, ahead of the constructor's body, so the Knight is already in
    // the party when Spawn builds the frames.
    GameObject* knight = Hero(Cls::Knight, 0, 1);
    SpellButtonGeneric* bash = nullptr;
    OneKnight() {
        Spawn();
        bash = Button(0, 0);
    }
};

}  // namespace

// The spell's own cooldown starts with the grant and not with the cast: the frozen row has no
// cast, yet its spell is cooling. When a grant is given back, the refund covers the global
// cooldown alone, and the spell goes on cooling. If the enemies vanish after the grant, nothing is
// refunded and the button stays activated.
TEST(SpellButtonStates, ATapUnderEachConditionGrantsQueuesOrDrops) {
    enum class After { Nothing, Stun, Fall, ClearEnemies };
    // The rows name the fields they change and take the rest from these defaults, so changing a
    // default changes the rows that do not mention it. Named initialisers must follow the order of
    // declaration, which also limits where a new field can go.
    struct Case {
        const char* name;
        bool cooling = false;     // the spell's own cooldown runs
        bool gcdRunning = false;  // the global cooldown runs
        bool frozen = false;
        bool stunned = false;
        bool noEnemies = false;
        bool queueing = true;
        After after = After::Nothing;  // what happens between the tap and the next frame
        // after the tap and one frame
        bool activated = false;
        bool queued = false;
        size_t casts = 0;
        bool gcdComplete = false;
        bool spellCooling = true;
    };
    const Case cases[] = {
        {.name = "ready: granted and cast in the next frame", .casts = 1},
        {.name = "frozen: granted, waits", .frozen = true, .activated = true},
        {.name = "global cooldown running: queued", .gcdRunning = true, .queued = true, .spellCooling = false},
        {.name = "global cooldown running, no queueing: dropped", .gcdRunning = true, .queueing = false, .spellCooling = false},
        {.name = "own cooldown running: queued", .cooling = true, .queued = true, .gcdComplete = true},
        {.name = "own cooldown running, no queueing: dropped", .cooling = true, .queueing = false, .gcdComplete = true},
        {.name = "no enemies: queued", .noEnemies = true, .queued = true, .gcdComplete = true, .spellCooling = false},
        {.name = "stunned: the grant is given back at once", .stunned = true, .gcdComplete = true},
        {.name = "stunned while it waits: global cooldown given back", .frozen = true, .after = After::Stun, .gcdComplete = true},
        {.name = "fallen while it waits: global cooldown given back", .frozen = true, .after = After::Fall, .gcdComplete = true},
        {.name = "enemies gone while it waits: no cast, no refund", .after = After::ClearEnemies, .activated = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneKnight k;
        World::Scope scope(k.w);
        k.b.gc->enableSpellQueueing = c.queueing;
        // Both timers count up to their length, so 1.0 of the Bash's 4 s and 0.5 of the 1 s global
        // cooldown stand in the middle of a run.
        if (c.cooling) k.bash->coolDownTimer = 1.0f;
        if (c.gcdRunning) k.bar->globalCDTimer = 0.5f;
        // Set either way, so that a row does not depend on the state in which the lock starts.
        c.frozen ? BattleLock::Freeze() : BattleLock::Unfreeze();
        BarBattle::Unit(k.knight)->stunned = c.stunned;
        // Cleared before the tap, the missing enemies send the tap to the queue. In the
        // ClearEnemies step below the grant already stands, so the same loss leads to a different
        // result.
        if (c.noEnemies) k.b.bm->targets.clear();
        k.Tap(k.bash);
        switch (c.after) {
            case After::Nothing: break;
            case After::Stun: BarBattle::Unit(k.knight)->stunned = true; break;
            // CharacterDeath is not called by the test here: disabling the hero and running one
            // frame must be enough to give the global cooldown back.
            case After::Fall: BarBattle::Unit(k.knight)->SetEnabled(false); break;
            case After::ClearEnemies:
                k.b.bm->targets.clear();
                k.b.bm->target = nullptr;
                break;
        }
        k.Frames(1);
        EXPECT_EQ(k.bash->activated, c.activated);
        EXPECT_EQ(k.bash->queued, c.queued);
        EXPECT_EQ(k.casts.size(), c.casts);
        EXPECT_EQ(k.GcdComplete(), c.gcdComplete);
        // A timer below its length means the spell is cooling. A tap that was queued or dropped
        // must not have started it, as the rows with spellCooling false show.
        EXPECT_EQ(k.bash->coolDownTimer < k.bash->spellCoolDown, c.spellCooling);
    }
}

// The queued tap is lost as soon as a frame sees the stun, while the indicator follows the stun in
// both directions, one frame after each change.
TEST(SpellButtonStates, AStunClearsTheQueueAndShowsTheIndicator) {
    OneKnight k;
    World::Scope scope(k.w);
    k.bar->globalCDTimer = 0.2f;
    k.Tap(k.bash);
    k.Frames(1);
    ASSERT_TRUE(k.bash->queued);
    BarBattle::Unit(k.knight)->stunned = true;
    k.Frames(1);
    EXPECT_FALSE(k.bash->queued);
    EXPECT_TRUE(k.bash->stunnedIndicator->activeSelf());
    BarBattle::Unit(k.knight)->stunned = false;
    k.Frames(1);
    EXPECT_FALSE(k.bash->stunnedIndicator->activeSelf());
}

// The freeze holds the granted cast back, so the waiting look can be watched for as long as the
// test needs.
TEST(SpellButtonStates, AWaitingButtonStandsRaisedAndBlinksThenComesBackDown) {
    OneKnight k;
    World::Scope scope(k.w);
    BattleLock::Freeze();
    auto* rect = k.bash->GetComponent<RectTransform>();
    // The anchored position at rest comes from the layout, so the lift is measured from it, while
    // the local position counts from 0.
    float rest = rect->anchoredPosition.y;
    k.Tap(k.bash);
    k.Frames(1);
    EXPECT_EQ(k.bash->gameObject()->transform.localPosition.y, 30.0f);
    EXPECT_EQ(rect->anchoredPosition.y, rest + 30.0f);
    auto* image = k.bash->GetComponent<Image>();
    // Started at the opposite ends, so the first sample replaces both. Within 24 frames red must
    // fall below 0.6 and rise above 0.9, which a steady tint could not do.
    float dimmest = 1.0f, brightest = 0.0f;
    for (int i = 0; i < 24; ++i) {
        k.Frames(1);
        dimmest = std::min(dimmest, image->color.r);
        brightest = std::max(brightest, image->color.r);
    }
    EXPECT_LT(dimmest, 0.6f);
    EXPECT_GT(brightest, 0.9f);
    BattleLock::Unfreeze();
    k.Frames(1);
    EXPECT_EQ(k.casts.size(), 1u);
    // Compared exactly: a lift added anew in each of the 25 raised frames would not lead back to
    // the resting height.
    EXPECT_EQ(rect->anchoredPosition.y, rest);
    EXPECT_EQ(k.bash->gameObject()->transform.localPosition.y, 0.0f);
    // Cooling: grey.
    EXPECT_EQ(image->color.r, 0.5f);
}

// One place in the queue serves the whole bar, the ultimate included, and the newest tap takes it
// from the holder. Here it passes from the Knight's spell to the Mage's, on to the ultimate and
// back to the Knight's.
TEST(SpellButtonQueue, OnlyTheLastTapWaitsAndTheUltimateTakesTheQueue) {
    BarBattle s;
    s.Hero(Cls::Knight, 0, 1);
    s.Hero(Cls::Mage, 6, 7);
    GameObject* ult = s.w.Instantiate("SpellBar", s.b.bm->gameObject())->Find("UltimateButton");
    s.bar->ultimateButton = ult;
    s.SpawnAndSettle();
    World::Scope scope(s.w);
    ult->SetActive(true);
    s.Frames(1);
    auto* ultimate = ult->GetComponent<UltimateAttackButton>();
    SpellButtonGeneric* a = s.Button(0, 0);
    SpellButtonGeneric* b = s.Button(1, 0);
    // No frame runs between the taps, so the timer stays at 0 and each tap meets a running global
    // cooldown. Without that the first tap would be granted at once.
    s.bar->globalCDTimer = 0.0f;
    s.Tap(a);
    EXPECT_TRUE(a->queued);
    s.Tap(b);
    EXPECT_FALSE(a->queued);
    EXPECT_TRUE(b->queued);
    ultimate->Activate();
    EXPECT_TRUE(ultimate->queued);
    EXPECT_FALSE(b->queued);
    // A spell tapped after the ultimate takes the queue back.
    s.Tap(a);
    EXPECT_TRUE(a->queued);
    EXPECT_FALSE(ultimate->queued);
}

TEST(SpellButtonQueue, TheQueuedTapIsGrantedWhenTheGlobalCooldownCompletes) {
    BarBattle s;
    s.Hero(Cls::Knight, 0, 1);
    s.Hero(Cls::Mage, 6, 7);
    s.SpawnAndSettle();
    World::Scope scope(s.w);
    s.b.gc->globalCooldownLengthSeconds = 1.0f;
    s.Tap(s.Button(0, 0));
    s.Frames(1);
    ASSERT_EQ(s.casts.size(), 1u);
    s.Tap(s.Button(1, 1));
    // 1 s of global cooldown at battle speed 0.5: 2 s; a frozen stretch does not count.
    BattleLock::Freeze();
    // If frozen time counted, these 3 s would exceed the 2 s needed, and the queued spell would be
    // cast long before the 1.9 s below are over.
    s.Seconds(3.0f);
    BattleLock::Unfreeze();
    // These 1.9 s and the one frame before the second tap stay under 2 s, so the spell must still
    // be waiting. Up to 12 more frames carry the cooldown over its end.
    s.Seconds(1.9f);
    EXPECT_EQ(s.casts.size(), 1u);
    EXPECT_TRUE(s.Button(1, 1)->queued);
    ASSERT_TRUE(s.FramesUntil([&] { return s.casts.size() == 2; }, 12));
    EXPECT_EQ(s.casts[1].spellID, 7);
}

// The first tap is granted and waits for the lock. The second finds the spell already cooling and
// goes to the queue, so a button can be activated and queued at the same time, and the queued tap
// survives the first cast.
TEST(SpellButtonQueue, ATapOnAnActivatedButtonCastsTheSpellTwice) {
    OneKnight k;
    World::Scope scope(k.w);
    BattleLock::Freeze();
    k.Tap(k.bash);
    k.Tap(k.bash);
    EXPECT_TRUE(k.bash->activated);
    EXPECT_TRUE(k.bash->queued);
    BattleLock::Unfreeze();
    k.Frames(1);
    ASSERT_EQ(k.casts.size(), 1u);
    // Bash: 4 s of cooldown at battle speed 0.5.
    k.Seconds(7.9f);
    EXPECT_EQ(k.casts.size(), 1u);
    ASSERT_TRUE(k.FramesUntil([&] { return k.casts.size() == 2; }, 12));
    EXPECT_FALSE(k.bash->queued);
}

// Each row builds a fresh battle and looks at the first spell that is cast automatically. A lower
// priority number wins, a spell whose condition fails does not take part, and equal numbers go to
// the button that comes first on the bar.
TEST(SpellButtonAutoCast, TheChoiceFollowsPriorityConditionsAndListOrder) {
    struct Member {
        Cls cls;
        int32_t spell1, spell2;
        int healthPercent = 100;
        bool stunned = false;
        bool fallen = false;
    };
    struct Case {
        const char* name;
        std::vector<Member> party;
        int32_t expected;  // the first spell cast, -1 none
    };
    // Bash and Defend have equal priority: a front Knight with {0, 1} casts Bash in the first row,
    // and with {1, 0} he casts Defend in the fourth. The limits are strict: 80 % calls no heal and
    // 79 % does, 66 % allows Berserk and 65 % does not. The stunned row expects -1 because one
    // button is chosen for the whole bar, with no fallback to the next best while the chosen one
    // cannot cast.
    const Case cases[] = {
        {"heals wait while everyone is at 80 % or more",
         {{Cls::Knight, 0, 1}, {Cls::Priest, 2, 3, 80}}, 0},
        {"a hero below 80 % calls the single heal",
         {{Cls::Knight, 0, 1}, {Cls::Priest, 2, 3, 79}}, 2},
        {"a fallen hero counts as dying",
         {{Cls::Knight, 0, 1}, {Cls::Priest, 2, 3}, {Cls::Mage, 6, 7, 0, false, true}}, 2},
        {"Defend for the front hero",
         {{Cls::Knight, 1, 0}}, 1},
        {"no Defend behind the front line",
         {{Cls::Priest, 2, 3}, {Cls::Knight, 1, 0}}, 0},
        {"a stunned hero's ready Bash still wins the others' choice: nobody casts",
         {{Cls::Knight, 1, 0, 100, true}, {Cls::Mage, 6, 7}}, -1},
        {"Berserk above 65 % health",
         {{Cls::Berserker, 4, 5, 66}}, 4},
        {"no Berserk at exactly 65 %",
         {{Cls::Berserker, 4, 5, 65}}, 5},
        {"ties go to the earlier button",
         {{Cls::Mage, 6, 7}, {Cls::Archer, 8, 9}}, 6},
        {"a lower priority wins wherever it stands",
         {{Cls::Mage, 6, 7}, {Cls::Knight, 0, 12}}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarBattle s;
        std::vector<GameObject*> heroes;
        for (const Member& m : c.party) heroes.push_back(s.Hero(m.cls, m.spell1, m.spell2));
        s.SpawnAndSettle();
        World::Scope scope(s.w);
        for (size_t i = 0; i < heroes.size(); ++i) {
            BarBattle::HealthPercent(heroes[i], c.party[i].healthPercent);
            BarBattle::Unit(heroes[i])->stunned = c.party[i].stunned;
            // A fall takes both steps, the disabled component and the call to the bar, which
            // removes the frame. The health of 0 alone is not what the test relies on.
            if (c.party[i].fallen) {
                BarBattle::Unit(heroes[i])->SetEnabled(false);
                s.bar->CharacterDeath();
            }
        }
        ASSERT_TRUE(s.casts.empty());
        // Switched on after health, stuns and falls are in place. Earlier, the settling frames
        // could already have cast a spell chosen for a healthy party.
        s.b.gc->autoSpells = true;
        s.Seconds(1.0f);
        if (c.expected < 0) {
            EXPECT_TRUE(s.casts.empty());
        } else {
            ASSERT_FALSE(s.casts.empty());
            // The first cast is the choice under test, so casts that might follow it do not
            // matter.
            EXPECT_EQ(s.casts[0].spellID, c.expected);
        }
    }
}

TEST(SpellButtonAutoCast, NothingIsChosenWhileFrozenOrWithAutoSpellsOff) {
    BarBattle s;
    s.Hero(Cls::Mage, 6, 7);
    s.SpawnAndSettle();
    World::Scope scope(s.w);
    s.Seconds(1.0f);
    EXPECT_TRUE(s.casts.empty());
    s.b.gc->autoSpells = true;
    BattleLock::Freeze();
    s.Seconds(1.0f);
    // A tap by hand is granted in a frozen battle and waits, but the automatic choice does not
    // even activate a button.
    EXPECT_FALSE(s.Button(0, 0)->activated);
    BattleLock::Unfreeze();
    // Two frames leave room for the choice and then the cast. The global cooldown that starts with
    // it keeps the Mage's other spell from following, so the count is exactly one.
    s.Frames(2);
    EXPECT_EQ(s.casts.size(), 1u);
}

// Casts the spell of each table row through a real tap and compares what arrives. Ids without a
// row are tapped too: they cast nothing, but the tap still counts as granted and brings its
// points.
TEST(SpellButtonDispatch, OfflineEveryRowStartsItsClassSpellWithTheArraysItTakes) {
    using spelltable::HeroClass;
    // Translates the table's hero classes into the fixture's. A class missing here would leave its
    // spells on the Knight chosen as the default below.
    const std::pair<HeroClass, Cls> classes[] = {
        {HeroClass::Knight, Cls::Knight}, {HeroClass::Priest, Cls::Priest}, {HeroClass::Berserker, Cls::Berserker},
        {HeroClass::Mage, Cls::Mage},     {HeroClass::Archer, Cls::Archer}, {HeroClass::Monk, Cls::Monk},
        {HeroClass::FrostMage, Cls::FrostMage}, {HeroClass::Paladin, Cls::Paladin},
    };
    // Ids 0 to 30, each in its own battle, so the points start from zero and no cooldown is left
    // over from the id before.
    for (int32_t id = 0; id < 31; ++id) {
        const spelltable::SpellRow* row = spelltable::Find(id);
        SCOPED_TRACE(id);
        Cls cls = Cls::Knight;
        if (row)
            for (auto [h, c] : classes)
                if (h == row->routine->heroClass) cls = c;
        BarBattle s;
        // Both buttons carry the same id, and just the first is tapped.
        s.Hero(cls, id, id);
        s.Spawn();
        World::Scope scope(s.w);
        SpellButtonGeneric* button = s.Button(0, 0);
        s.Tap(button);
        s.Frames(1);
        EXPECT_EQ(s.bar->ultimatePoints, 3);  // also for an ID without a row
        if (!row) {
            EXPECT_TRUE(s.casts.empty());
            continue;
        }
        ASSERT_EQ(s.casts.size(), 1u);
        EXPECT_EQ(s.casts[0].spellID, id);
        // The Bash alone takes rolled arrays, one entry per possible roll in each. Another spell
        // that receives them, or a Bash without them, fails here.
        size_t expected = id == 0 ? spellrolls::kCount : 0;
        EXPECT_EQ(s.casts[0].crits.size(), expected);
        EXPECT_EQ(s.casts[0].multipliers.size(), expected);
    }
}

// Spell 2 takes its 3 s and priority 1 from the table. Spell 17 ends with 4 s and priority 3, the
// values the button had from the template, so a failed lookup must leave the fields untouched and
// not clear them.
TEST(SpellButtonDispatch, TheTableGivesCooldownAndPriorityAndOtherIdsKeepTheTemplateValues) {
    BarBattle s;
    s.Hero(Cls::Priest, 2, 17);
    s.Spawn();
    EXPECT_EQ(s.Button(0, 0)->spellCoolDown, 3.0f);
    EXPECT_EQ(s.Button(0, 0)->autoPriority, 1);
    // The passive keeps the template's cooldown and priority.
    EXPECT_EQ(s.Button(0, 1)->spellCoolDown, 4.0f);
    EXPECT_EQ(s.Button(0, 1)->autoPriority, 3);
    EXPECT_TRUE(s.Button(0, 0)->Ready());
}

TEST(SpellButtonDispatch, TheBashRollsCritsFromTheHeroAndMultipliersFromTheSwitch) {
    BarBattle s;
    GameObject* knight = s.Hero(Cls::Knight, 0, 1);
    // With the points for a full 100 percent chance each roll is a critical hit, so the expected
    // array does not depend on the random numbers.
    knight->GetComponent<Character1Stats>()->critChance = s.b.math->oneHundredPercentCritChancePoints;
    s.Spawn();
    World::Scope scope(s.w);
    s.Tap(s.Button(0, 0));
    s.Frames(1);
    ASSERT_EQ(s.casts.size(), 1u);
    // 20 rolls are made for one cast, and the array arrives whole.
    EXPECT_EQ(s.casts[0].crits, std::vector<bool>(20, true));
    // Randomized damage is off in this battle.
    EXPECT_EQ(s.casts[0].multipliers, std::vector<float>(20, 1.0f));
}

TEST(SpellButtonDisplay, TheNameLabelShowsTheHeroNameAndHealth) {
    BarBattle s;
    GameObject* knight = s.Hero(Cls::Knight, 0, 1, "Sir Ann");
    s.Spawn();
    World::Scope scope(s.w);
    BarBattle::Health(knight)->currentHealth = 321;
    s.Frames(1);
    Text* label = s.Button(0, 0)->uniqueNameText.get();
    // The line height of 0 lets the health share one line with the name, the name on the left and
    // the health on the right. The space at the end belongs to the text, since the comparison is
    // exact.
    EXPECT_EQ(label->text, "<line-height=0><align=left>Sir Ann\n<line-height=1em><align=right>321/500 ");
    // The label follows each change of the name or the health, and is put back when something
    // else writes over it.
    BarBattle::Health(knight)->currentHealth = 320;
    s.Frames(1);
    EXPECT_EQ(label->text, "<line-height=0><align=left>Sir Ann\n<line-height=1em><align=right>320/500 ");
    BarBattle::Health(knight)->startingHealth = 600;
    s.Frames(1);
    EXPECT_EQ(label->text, "<line-height=0><align=left>Sir Ann\n<line-height=1em><align=right>320/600 ");
    knight->GetComponent<Character1Stats>()->uniqueName = "Sir Bo";
    s.Frames(1);
    EXPECT_EQ(label->text, "<line-height=0><align=left>Sir Bo\n<line-height=1em><align=right>320/600 ");
    // Neither name nor health changes here. A button that rewrites the label just when those
    // values change would leave the scribble standing, so it also has to look at what the label
    // holds.
    label->text = "scribbled";
    s.Frames(1);
    EXPECT_EQ(label->text, "<line-height=0><align=left>Sir Bo\n<line-height=1em><align=right>320/600 ");
}

// Two conditions must hold together. The swing has to be late, with the limit above 2.7 and at
// most 2.8, and the spell has to be ready: at 3.5 the swing is late enough, but the running
// cooldown keeps the highlight off.
TEST(SpellButtonDisplay, TheComboHighlightShowsLateInTheSwingWhileTheSpellIsReady) {
    struct Case {
        float swing;
        bool cooling;
        bool shown;
    };
    const Case cases[] = {{2.8f, false, true}, {2.7f, false, false}, {3.5f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swing);
        OneKnight k;
        World::Scope scope(k.w);
        BarBattle::Unit(k.knight)->swingTimer = c.swing;
        if (c.cooling) k.bash->coolDownTimer = 0.0f;
        // Keeps the cooldown timer where the case has put it while the checked frame runs.
        BattleLock::Freeze();
        k.Frames(1);
        EXPECT_EQ(k.bash->Highlight->enabled(), c.shown);
    }
}

// The swing is read from the component whose class characterName names, and not from the first
// hero component found. The Knight's swing stays at 2.8 through the first steps, so the highlight
// goes off because of the name alone.
TEST(SpellButtonDisplay, TheComboHighlightReadsTheComponentTheClassNameNames) {
    OneKnight k;
    World::Scope scope(k.w);
    BarBattle::Unit(k.knight)->swingTimer = 2.8f;
    BattleLock::Freeze();
    k.Frames(1);
    ASSERT_TRUE(k.bash->Highlight->enabled());
    auto* stats = k.knight->GetComponent<Character1Stats>();
    stats->characterName = "Wolf";
    k.Frames(1);
    EXPECT_FALSE(k.bash->Highlight->enabled()) << "a name of no hero class";
    stats->characterName = "Priest";
    k.Frames(1);
    EXPECT_FALSE(k.bash->Highlight->enabled()) << "a class whose component the hero lacks";
    stats->characterName = "Knight";
    k.Frames(1);
    EXPECT_TRUE(k.bash->Highlight->enabled());
    // A hero component of another class in front: the one the name names, behind it, is read.
    stats->characterName = "Priest";
    auto* priest = k.knight->AddComponent<Healer>();
    // The component is disabled and is read all the same, since the class decides and not the
    // enabled state.
    priest->SetEnabled(false);
    // The Knight's swing still stands at 2.8, so the highlight can go off here just because the 0
    // of the Healer is read.
    priest->swingTimer = 0.0f;
    k.Frames(1);
    EXPECT_FALSE(k.bash->Highlight->enabled());
    priest->swingTimer = 2.8f;
    k.Frames(1);
    EXPECT_TRUE(k.bash->Highlight->enabled());
    // The knight's component gone, a fresh one of its class behind it is read instead.
    stats->characterName = "Knight";
    BaseCharacterClass* old = BarBattle::Unit(k.knight);
    // Added while the old component is still there, so the hero has two of the class until the old
    // one is destroyed.
    auto* fresh = k.knight->AddComponent<Character1>();
    fresh->SetEnabled(false);
    // The old component and the Healer both stand at 2.8. The highlight goes off in the next check
    // just if the button has moved on to this new component and its 0.
    fresh->swingTimer = 0.0f;
    k.w.Destroy(old);
    k.Frames(1);
    EXPECT_FALSE(k.bash->Highlight->enabled()) << "the new component's swing is at its start";
    fresh->swingTimer = 2.8f;
    k.Frames(1);
    EXPECT_TRUE(k.bash->Highlight->enabled());
}

TEST(SpellButtonDisplay, TheRingsShowTheShareOfEachCooldownStillToRun) {
    OneKnight k;
    World::Scope scope(k.w);
    // A ready spell shows an empty ring: the fill is the share still to wait, not the share
    // already done.
    EXPECT_EQ(k.bash->cooldownIndicator->fillAmount, 0.0f);
    k.Tap(k.bash);
    k.Frames(1);
    // 2 s of battle time: half of the Bash's 4 s, all of the 1 s global cooldown.
    k.Seconds(4.0f);
    // The tolerance covers the frame that ran before the 4 s. The global cooldown ring can be
    // compared exactly, because its cooldown is over and the fill ends at 0.
    EXPECT_NEAR(k.bash->cooldownIndicator->fillAmount, 0.5f, 0.01f);
    EXPECT_EQ(k.bash->gcdIndicator->fillAmount, 0.0f);
    // 0.25 of 1 s has run, which leaves 0.75. The freeze stops the timer from moving on during the
    // checked frame.
    k.bar->globalCDTimer = 0.25f;
    BattleLock::Freeze();
    k.Frames(1);
    EXPECT_FLOAT_EQ(k.bash->gcdIndicator->fillAmount, 0.75f);
}

// A button keeps what it resolved of its fields, its own object and its hero between frames.
// After each change that can alter what a fresh look finds, its next frame must write to what a
// fresh look finds: a field pointed elsewhere (with no object made or gone, so nothing else
// tells), a part destroyed, a hero component replaced behind the same hero.
TEST(SpellButtonParts, EachFrameWritesToWhatAFreshLookFindsAfterEveryChange) {
    // Builds the label text the button is expected to write, for instance "Knight" with 500/500.
    // The checks that need it capture this helper by value.
    auto line = [](const std::string& name, int current, int starting) {
        return "<line-height=0><align=left>" + name + "\n<line-height=1em><align=right>" + std::to_string(current) +
               "/" + std::to_string(starting) + " ";
    };
    // Targets that stand ready before the button settles, so that pointing a field at one of them
    // makes and removes no object. The pointer itself is then the single sign of the change.
    struct Spares {
        GameObject* object = nullptr;
        Image* image = nullptr;
        Text* text = nullptr;
        Slider* slider = nullptr;
        GameObject* indicator = nullptr;
        GameObject* other = nullptr;  // a second hero
    };
    struct Case {
        const char* name;
        // Between the settled frame and the checked one.
        std::function<void(OneKnight&, Spares&)> change;
        // Runs after exactly one frame, so a button that notices the change a frame late fails.
        std::function<void(OneKnight&, Spares&)> check;
    };
    const Case cases[] = {
        {"the highlight pointed at another image",
         [](OneKnight& k, Spares& s) { k.bash->Highlight = s.image; },
         [](OneKnight&, Spares& s) { EXPECT_TRUE(s.image->enabled()); }},
        {"the stunned indicator pointed at another object",
         [](OneKnight& k, Spares& s) { k.bash->stunnedIndicator = s.indicator; },
         [](OneKnight&, Spares& s) { EXPECT_FALSE(s.indicator->activeSelf()) << "the hero is not stunned"; }},
        {"the cooldown ring pointed at another image",
         [](OneKnight& k, Spares& s) {
             k.bash->cooldownIndicator = s.image;
             // A cooldown that has just begun leaves nearly the whole share, above 0.9. The spare
             // image starts at 0.5, so a ring that is not written cannot pass.
             k.bash->coolDownTimer = 0.0f;
         },
         [](OneKnight&, Spares& s) { EXPECT_GT(s.image->fillAmount, 0.9f); }},
        {"the global cooldown ring pointed at another image",
         [](OneKnight& k, Spares& s) {
             k.bash->gcdIndicator = s.image;
             // Leaves a share of 0.75, which differs from the 0.5 the spare image starts with.
             k.bar->globalCDTimer = 0.25f;
         },
         [](OneKnight&, Spares& s) { EXPECT_FLOAT_EQ(s.image->fillAmount, 0.75f); }},
        {"the name label pointed at another text",
         [](OneKnight& k, Spares& s) { k.bash->uniqueNameText = s.text; },
         [line](OneKnight&, Spares& s) { EXPECT_EQ(s.text->text, line("Knight", 500, 500)); }},
        {"a slider given to the button",
         [](OneKnight& k, Spares& s) {
             k.bash->coolDownSlider = s.slider;
             // The slider shows the seconds still to wait, so a timer at 0 puts it near the full
             // cooldown of 4.
             k.bash->coolDownTimer = 0.0f;
         },
         [](OneKnight& k, Spares& s) { EXPECT_GT(s.slider->value, k.bash->spellCoolDown - 0.1f); }},
        {"the bar taken away",
         [](OneKnight& k, Spares&) {
             k.bash->spellMngr = nullptr;
             // Read through the old bar, this value would fill the ring to 0.75. Without a bar the
             // ring must show 0.
             k.bar->globalCDTimer = 0.25f;
         },
         [](OneKnight& k, Spares&) { EXPECT_EQ(k.bash->gcdIndicator->fillAmount, 0.0f); }},
        {"the button given to another hero",
         [](OneKnight& k, Spares& s) {
             k.bash->character = s.other;
             // The first hero is not stunned, so the stun and the name together tell which hero
             // the button reads.
             BarBattle::Unit(s.other)->stunned = true;
         },
         [line](OneKnight& k, Spares&) {
             EXPECT_EQ(k.bash->uniqueNameText->text, line("Second", 500, 500));
             EXPECT_TRUE(k.bash->HeroStunned());
             EXPECT_TRUE(k.bash->stunnedIndicator->activeSelf());
         }},
        {"the hero's class component replaced",
         [](OneKnight& k, Spares&) {
             BaseCharacterClass* old = BarBattle::Unit(k.knight);
             k.w.Destroy(old);
             // In this frame the hero has no class component. The button must cope with finding
             // none and must not keep that answer once the new component is there.
             k.Frames(1);
             k.Add<Character1>(k.knight)->stunned = true;
         },
         [](OneKnight& k, Spares&) {
             EXPECT_TRUE(k.bash->HeroStunned());
             EXPECT_TRUE(k.bash->stunnedIndicator->activeSelf());
         }},
        {"the hero's statistics replaced",
         [](OneKnight& k, Spares&) {
             k.w.Destroy(k.knight->GetComponent<Character1Stats>());
             // One frame without statistics, so the button has to find the new component after
             // having found none.
             k.Frames(1);
             auto* stats = k.knight->AddComponent<Character1Stats>();
             stats->uniqueName = "Sir Cy";
         },
         [line](OneKnight& k, Spares&) {
             // The fresh statistics' first frame has set the health's maximum anew: the line
             // follows the components a fresh look finds.
             PlayerCharHealth* health = BarBattle::Health(k.knight);
             EXPECT_EQ(k.bash->uniqueNameText->text, line("Sir Cy", health->currentHealth, health->startingHealth));
         }},
        {"the hero's health replaced",
         [](OneKnight& k, Spares&) {
             k.w.Destroy(BarBattle::Health(k.knight));
             k.Frames(1);
             auto* health = k.knight->AddComponent<PlayerCharHealth>();
             health->startingHealth = 90;
             health->currentHealth = 80;
         },
         [line](OneKnight& k, Spares&) {
             PlayerCharHealth* health = BarBattle::Health(k.knight);
             // Guards the check below: with a maximum of 500 again, a label left over from the old
             // component could pass for a fresh one.
             EXPECT_NE(health->startingHealth, 500);
             EXPECT_EQ(k.bash->uniqueNameText->text, line("Knight", health->currentHealth, health->startingHealth));
         }},
        {"the button's own image replaced",
         [](OneKnight& k, Spares&) {
             k.w.Destroy(k.bash->GetComponent<Image>());
             k.Frames(1);
             // A colour the button does not use, so the red of 0.5 can come just from the grey it
             // writes for a cooling spell.
             k.bash->gameObject()->AddComponent<Image>()->color = Color{0.1f, 0.2f, 0.3f, 1.0f};
             k.bash->coolDownTimer = 0.0f;
         },
         [](OneKnight& k, Spares&) { EXPECT_EQ(k.bash->GetComponent<Image>()->color.r, 0.5f); }},
        {"the highlight's object destroyed",
         [](OneKnight& k, Spares&) { k.w.DestroyImmediate(k.bash->Highlight.get()->gameObject()); },
         [](OneKnight& k, Spares&) { EXPECT_EQ(k.bash->Highlight.get(), nullptr); }},
        {"the hero destroyed",
         [](OneKnight& k, Spares&) {
             k.w.DestroyImmediate(k.knight);
             // Clears the fixture's pointer, which would otherwise refer to a destroyed object.
             // The button has to notice the loss by itself and answer that no hero is stunned.
             k.knight = nullptr;
         },
         [](OneKnight& k, Spares&) { EXPECT_FALSE(k.bash->HeroStunned()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneKnight k;
        World::Scope scope(k.w);
        Spares s;
        s.object = k.w.CreateObject("Spare");
        s.image = s.object->AddComponent<Image>();
        // Starts switched off, so finding it enabled later proves that the button wrote to it.
        s.image->SetEnabled(false);
        s.image->fillAmount = 0.5f;
        s.text = s.object->AddComponent<Text>();
        s.slider = s.object->AddComponent<Slider>();
        // Wide enough for the 4 s the button writes, so the slider's own limit does not cut the
        // value.
        s.slider->maxValue = 100.0f;
        s.indicator = k.w.CreateObject("Spare indicator");
        s.other = k.Hero(Cls::Knight, 0, 1, "Second");
        // Ready and late in the swing: the highlight is on.
        BarBattle::Unit(k.knight)->swingTimer = 2.8f;
        // Holds the timers still, so the values a case sets are the ones the checked frame shows.
        BattleLock::Freeze();
        // Gives the button time to resolve its fields and hero before the change. Without these
        // frames there would be nothing kept that could go stale.
        k.Frames(2);
        // The starting state the cases build on: the highlight is on and the indicator off, so the
        // opposite state afterwards is a real change.
        ASSERT_TRUE(k.bash->Highlight->enabled());
        ASSERT_FALSE(k.bash->stunnedIndicator->activeSelf());
        c.change(k, s);
        k.Frames(1);
        c.check(k, s);
    }
}

// The battle lock and speed a button reads are the stepped world's, while worlds are stepped in
// turn and after other worlds have gone (their values leave the same lists).
TEST(SpellButtonParts, TheLockReadIsTheSteppedWorldsWhileWorldsComeAndGo) {
    // Held by pointers so that both can be destroyed in the middle of the test, while the third
    // lives on to the end.
    auto first = std::make_unique<OneKnight>();
    auto second = std::make_unique<OneKnight>();
    OneKnight third;
    // Sets the lock of one world and puts its timer back to 0 as a marker: after some frames it
    // still reads 0 if the button saw a frozen battle and more if it did not. The scope directs
    // the lock calls to that world and ends with the helper.
    auto lock = [](OneKnight& k, bool frozen) {
        World::Scope scope(k.w);
        frozen ? BattleLock::Freeze() : BattleLock::Unfreeze();
        k.bash->coolDownTimer = 0.0f;
    };
    lock(*first, true);
    lock(*second, false);
    lock(third, false);
    // The third world stepped last: what the buttons found is the third's as the others go.
    for (int i = 0; i < 3; ++i) {
        // The worlds take turns, so the world stepped before has a different lock state from the
        // first one. A button using a lock found in another world would move the first timer or
        // hold the second one back.
        first->Frames(1);
        second->Frames(1);
        third.Frames(1);
    }
    EXPECT_EQ(first->bash->coolDownTimer, 0.0f);
    EXPECT_GT(second->bash->coolDownTimer, 0.0f);
    EXPECT_GT(third.bash->coolDownTimer, 0.0f);
    // The two worlds go while the third keeps what its button has found. Their values leave the
    // shared lists, so a position remembered from before may now belong to something else.
    first.reset();
    second.reset();
    // The lock is changed after the removals, first on and then off. A button still reading an old
    // place would miss one of the two changes, and its timer would move when it should stand or
    // stand when it should move.
    lock(third, true);
    third.Frames(2);
    EXPECT_EQ(third.bash->coolDownTimer, 0.0f);
    lock(third, false);
    third.Frames(1);
    EXPECT_GT(third.bash->coolDownTimer, 0.0f);
}
