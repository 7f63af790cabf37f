// The spell bar: hero frames by class, the speed factor of the cooldowns, fallen and revived
// heroes, the ten-hero battle's second bar, the description panel, the ultimate button and
// the global-cooldown overlay.
#include <gtest/gtest.h>

#include "battle/SpellTable.hpp"
#include "core/BattleLock.hpp"
#include "core/PartyManager.hpp"
#include "core/SceneIndex.hpp"
#include "battle/ClassSpells.hpp"
#include "tests/battle/SpellBarFixture.hpp"
#include "tests/battle/StageRun.hpp"
#include "tests/support/GameWorld.hpp"

using namespace spellbar_test;

// One row per hero class, with the two spell ids its buttons must carry and the frame they hang
// in. Paladin shares the tank frame with the Knight and FrostMage the mage frame with the Mage, so
// the eight classes spread over six frames.
TEST(SpellBarFrames, EachClassGetsItsButtonSetWithItsTwoSpells) {
    struct Case {
        Cls cls;
        int32_t spell1, spell2;
        const char* frame;
    };
    const Case cases[] = {
        {Cls::Knight, 0, 1, "TankButtons(Clone)"},      {Cls::Paladin, 26, 27, "TankButtons(Clone)"},
        {Cls::Priest, 2, 3, "HealerButtons(Clone)"},    {Cls::Berserker, 4, 5, "BerserkerButtons(Clone)"},
        {Cls::Mage, 6, 7, "MageButtons(Clone)"},        {Cls::FrostMage, 24, 25, "MageButtons(Clone)"},
        {Cls::Archer, 8, 9, "ArcherButtons(Clone)"},    {Cls::Monk, 10, 11, "SupportButtons(Clone)"},
    };
    BarBattle s;
    std::vector<GameObject*> heroes;
    for (int i = 0; i < 5; ++i) heroes.push_back(s.Hero(cases[i].cls, cases[i].spell1, cases[i].spell2));
    s.Spawn();
    // Bar one holds slots 1 to 5; the other classes come on a second battle.
    BarBattle t;
    std::vector<GameObject*> more;
    for (int i = 5; i < 8; ++i) more.push_back(t.Hero(cases[i].cls, cases[i].spell1, cases[i].spell2));
    t.Spawn();
    for (int i = 0; i < 8; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.frame);
        BarBattle& battle = i < 5 ? s : t;
        // Row 5 is the first hero of the second battle, so its frame is entry 0 there. Frame and
        // Button take a slot counted from zero, while the fields frame1, frame2 and so on count
        // from one.
        int entry = i < 5 ? i : i - 5;
        GameObject* hero = i < 5 ? heroes[static_cast<size_t>(i)] : more[static_cast<size_t>(i - 5)];
        GameObject* frame = battle.bar->Frame(entry).get();
        // Fatal on null, because the checks below read through the frame.
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->name, c.frame);
        EXPECT_EQ(frame->parent(), battle.bar->gameObject());
        SpellButtonGeneric* first = battle.Button(entry, 0);
        SpellButtonGeneric* second = battle.Button(entry, 1);
        EXPECT_EQ(first->spellID, c.spell1);
        EXPECT_EQ(second->spellID, c.spell2);
        EXPECT_EQ(first->character.get(), hero);
        EXPECT_EQ(second->character.get(), hero);
        // The cooldown arrives from the table unscaled here. What a hero's speed does to it is
        // checked in the SpellBarSpeed tests.
        EXPECT_EQ(first->spellCoolDown, spelltable::Find(c.spell1)->coolDown);
        EXPECT_TRUE(first->Ready());
        // The icon of the spell, its colour on the icon child.
        EXPECT_EQ(first->GetComponent<Image>()->sprite, battle.bar->icons.empty() ? "" : battle.bar->icons[c.spell1]);
    }
}

// A frame keeps the slot number of its hero, and gaps are not closed up. The party here is Knight,
// empty slot, Pet, Mage, so slots 1 and 4 get a frame while 2 and 3 stay null. An object without a
// hero class counts like an empty slot.
TEST(SpellBarFrames, EmptySlotsAndMembersOfNoHeroClassGetNoFrame) {
    BarBattle s;
    s.Hero(Cls::Knight, 0, 1);
    s.b.bm->party.emplace_back();  // an empty slot
    GameObject* pet = s.w.CreateObject("Pet");
    s.b.bm->party.emplace_back(pet);
    s.Hero(Cls::Mage, 6, 7);
    s.Spawn();
    EXPECT_NE(s.bar->frame1.get(), nullptr);
    EXPECT_EQ(s.bar->frame2.get(), nullptr);
    EXPECT_EQ(s.bar->frame3.get(), nullptr);
    EXPECT_NE(s.bar->frame4.get(), nullptr);
    // Building again adds nothing to a slot that has its frame.
    GameObject* first = s.bar->frame1.get();
    World::Scope scope(s.w);
    // Building must be repeatable: slot 1 keeps the same object and the bar still has two
    // children, so a second call cannot stack frames or reset running buttons.
    s.bar->SpawnButtons();
    EXPECT_EQ(s.bar->frame1.get(), first);
    EXPECT_EQ(s.bar->gameObject()->childCount(), 2u);
}

// The freeze keeps the granted cast waiting: the tap has already started the global cooldown, but
// the spell has not gone off. When its hero falls, that start must be undone, or the other heroes
// would wait out a cooldown for a cast that does not come.
TEST(SpellBarFrames, AFallenHeroLosesItsFrameAndAWaitingCastGivesTheGlobalCooldownBack) {
    BarBattle s;
    GameObject* knight = s.Hero(Cls::Knight, 0, 1);
    s.Hero(Cls::Mage, 6, 7);
    s.Spawn();
    World::Scope scope(s.w);
    BattleLock::Freeze();
    s.Tap(s.Button(0, 0));
    ASSERT_TRUE(s.Button(0, 0)->activated);
    ASSERT_FALSE(s.GcdComplete());
    GameObject* frame = s.bar->frame1.get();
    // Disabling the hero's component is what marks the fall, so it comes before CharacterDeath,
    // which then removes the frame.
    BarBattle::Unit(knight)->SetEnabled(false);
    s.bar->CharacterDeath();
    EXPECT_TRUE(s.GcdComplete());
    EXPECT_EQ(s.bar->frame1.get(), nullptr);
    // The bar lets go of the frame at once, and the object itself is checked one frame later. The
    // reference turns null when its object is destroyed, which the raw pointer could not show.
    Ref<GameObject> gone(frame);
    s.Frames(1);
    EXPECT_EQ(gone.get(), nullptr);
    EXPECT_NE(s.bar->frame2.get(), nullptr);
    // With the lock open, a cast left over from the removed button would go off in this frame.
    BattleLock::Unfreeze();
    s.Frames(1);
    EXPECT_TRUE(s.casts.empty());
}

// The counterpart of the refund: the Mage's tap started the global cooldown, and the Knight who
// falls had nothing waiting. A refund on any death would let the party cast again too early.
TEST(SpellBarFrames, TheFallOfAHeroWithoutAGrantedCastLeavesTheGlobalCooldownRunning) {
    BarBattle s;
    GameObject* knight = s.Hero(Cls::Knight, 0, 1);
    s.Hero(Cls::Mage, 6, 7);
    s.Spawn();
    World::Scope scope(s.w);
    s.Tap(s.Button(1, 0));
    s.Frames(1);
    ASSERT_FALSE(s.GcdComplete());
    BarBattle::Unit(knight)->SetEnabled(false);
    s.bar->CharacterDeath();
    EXPECT_FALSE(s.GcdComplete());
}

// The Knight's Bash is cooling when he falls. His old frame goes and a new one is built, so the
// new buttons start ready and the old cooldown is not carried over.
TEST(SpellBarFrames, ARevivedHeroGetsANewFrameWithBothSpellsReady) {
    BarBattle s;
    GameObject* knight = s.Hero(Cls::Knight, 0, 1);
    s.Spawn();
    World::Scope scope(s.w);
    s.Tap(s.Button(0, 0));
    s.Frames(1);
    ASSERT_FALSE(s.Button(0, 0)->Ready());
    BarBattle::Unit(knight)->SetEnabled(false);
    s.bar->CharacterDeath();
    s.Frames(1);
    // The hero is enabled before the bar is built, mirroring the fall, where he is disabled before
    // the bar is told.
    BarBattle::Unit(knight)->SetEnabled(true);
    s.bar->SpawnButtonsBarOne();
    s.bar->SpawnButtonsBarTwo();
    s.Frames(1);
    ASSERT_NE(s.bar->frame1.get(), nullptr);
    EXPECT_TRUE(s.Button(0, 0)->Ready());
    EXPECT_TRUE(s.Button(0, 1)->Ready());
    EXPECT_EQ(s.Button(0, 0)->character.get(), knight);
}

// Seven heroes fill slots 1 to 7, so bar two builds frames 6 and 7 and leaves 8 null. The frame
// objects are children of bar two, but bar one holds the same pointers in its own frame6 and
// frame7, so a fall in either row can be handled by one manager.
TEST(SpellBarFrames, BarTwoBuildsSlotsSixToTenInTheTenHeroBattleAndHandsThemToBarOne) {
    BarBattle s;
    for (int i = 0; i < 7; ++i) s.Hero(i % 2 ? Cls::Mage : Cls::Knight, i % 2 ? 6 : 0, i % 2 ? 7 : 1);
    GameObject* twoObject = s.w.CreateObject("SpellBarTwo", s.b.bm->gameObject());
    auto* two = twoObject->AddComponent<SpellBarManager>();
    s.Templates(*two);
    two->barTwo = true;
    // Set before SpawnButtons, which passes the new frames on to this bar.
    two->barOne = s.bar;
    World::Scope scope(s.w);
    // Outside the ten-hero battle bar two builds nothing.
    s.Spawn();
    two->SpawnButtons();
    EXPECT_EQ(two->frame6.get(), nullptr);
    EXPECT_EQ(s.bar->frame6.get(), nullptr);
    // The flag is read when the bar is built: the same call that did nothing above now makes the
    // second row.
    s.b.bm->tenManBoss = true;
    two->SpawnButtons();
    ASSERT_NE(two->frame6.get(), nullptr);
    EXPECT_EQ(two->frame6->parent(), twoObject);
    EXPECT_EQ(s.bar->frame6.get(), two->frame6.get());
    EXPECT_EQ(s.bar->frame7.get(), two->frame7.get());
    EXPECT_EQ(two->frame8.get(), nullptr);
    EXPECT_EQ(two->frame1.get(), nullptr);
    // The second row stands above the first.
    EXPECT_GT(ComputeRect(s.bar->frame6.get()).y, ComputeRect(s.bar->frame1.get()).y);
    // A fall in slot 6 is seen by bar one, which holds the global cooldown.
    s.Frames(1);
    // Index 5 is slot 6, the first hero of the second row.
    BarBattle::Unit(s.b.bm->party[5].get())->SetEnabled(false);
    s.bar->CharacterDeath();
    EXPECT_EQ(s.bar->frame6.get(), nullptr);
}

// The speed factor is floored at 0.1: without the floor a hero of speed 350 or more would get a
// cooldown of 0 or below, a spell that never waits.
TEST(SpellBarSpeed, TheHeroSpeedScalesEveryCooldownAndAFloorKeepsItPositiveDeparture) {
    struct Case {
        int32_t speed;
        float coolDown;  // of Bash, 4 s at the base speed
    };
    // The expected values follow the factor 1 - (speed - 100) / 250. Speed 150 gives 0.8 and 4 s *
    // 0.8 = 3.2 s; speed 50 gives 1.2 and 4.8 s; speed 325 reaches 0.1 by itself, so 0.4 s. At 350
    // the formula would give 0 and at 1000 it would give -2.6, so both take the floor and stay at
    // 0.4 s.
    const Case cases[] = {{150, 3.2f}, {50, 4.8f}, {100, 4.0f}, {300, 0.8f}, {325, 0.4f}, {350, 0.4f}, {1000, 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        BarBattle s;
        GameObject* knight = s.Hero(Cls::Knight, 0, 1);
        s.StartHeroes();
        // Written after the heroes have started and before Spawn, since the button takes its
        // scaled cooldown when the bar is built.
        knight->GetComponent<Character1Stats>()->speed = c.speed;
        s.Spawn();
        EXPECT_FLOAT_EQ(s.Button(0, 0)->spellCoolDown, c.coolDown);
        EXPECT_GT(s.Button(0, 0)->spellCoolDown, 0.0f);
    }
    // The speed at which the plain formula gives exactly 0. The floor is returned as the constant
    // itself, so an exact comparison holds.
    EXPECT_EQ(spelltable::SpeedFactor(100 + 250, 100), spelltable::kMinSpeedFactor);
}

// Speed 1000 takes the floored factor of 0.1 (see above).
TEST(SpellBarSpeed, AFastHerosSpellComesBackAfterItsFlooredCooldownOfBattleTimeDeparture) {
    BarBattle s;
    GameObject* knight = s.Hero(Cls::Knight, 0, 1);
    s.StartHeroes();
    knight->GetComponent<Character1Stats>()->speed = 1000;
    s.Spawn();
    World::Scope scope(s.w);
    SpellButtonGeneric* bash = s.Button(0, 0);
    s.Tap(bash);
    s.Frames(1);
    EXPECT_FALSE(bash->Ready());
    // 0.4 s of cooldown at battle speed 0.5: 0.8 s.
    s.Seconds(0.7f);
    EXPECT_FALSE(bash->Ready());
    // Now 0.85 s have passed since the check after the tap. Together with the check at 0.7 s this
    // brackets the expected 0.8 s.
    s.Seconds(0.15f);
    EXPECT_TRUE(bash->Ready());
}

// The panel needs three things at once: descriptions switched on, no tutorial and no ten-hero
// battle. Three of the rows break one condition each, so a failing row points to the condition
// that is not respected.
TEST(SpellBarDescription, ATapShowsTheSpellsNameAndDescriptionUnlessSwitchedOff) {
    struct Case {
        const char* name;
        bool descriptions;
        bool tutorialMode;
        bool tenHero;
        bool shown;
    };
    const Case cases[] = {
        {"shown", true, false, false, true},
        {"descriptions off", false, false, false, false},
        {"in the tutorial", true, true, false, false},
        {"in the ten-hero battle", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarBattle s;
        GameObject* real = s.w.Instantiate("SpellBar", s.b.bm->gameObject());
        // The bar is handed the text alone, and the test watches the Description object above it,
        // which is what gets switched on and off.
        s.bar->spellDesText = real->Find("Description/Text")->GetComponent<Text>();
        GameObject* panel = real->Find("Description");
        s.Hero(Cls::Priest, 2, 3);
        s.Spawn();
        World::Scope scope(s.w);
        s.b.gc->enableDescriptions = c.descriptions;
        s.b.tutorial->tutorialMode = c.tutorialMode;
        s.b.bm->tenManBoss = c.tenHero;
        s.Tap(s.Button(0, 1));
        EXPECT_EQ(panel->activeSelf(), c.shown);
        if (c.shown) {
            EXPECT_EQ(s.bar->spellDesText->text, SpellName(3) + "\n" + spelltable::Description(3));
            // The panel stays for 2 s, and the battle speed of 0.5 that doubles the wait for
            // cooldowns does not stretch it, so 2.1 s are enough to see it go.
            s.Seconds(2.1f);
            EXPECT_FALSE(panel->activeSelf());
        }
    }
}

TEST(SpellBarDescription, EveryBarSpellHasADescription) {
    // Ids without a row are skipped, so the table may have gaps. The loop ends at 29: a spell
    // added with a higher id is covered here once the bound is raised.
    for (int32_t id = 0; id < 30; ++id)
        if (spelltable::Find(id)) {
            EXPECT_FALSE(spelltable::Description(id).empty()) << id;
        }
}

namespace {

// The real bar template's ultimate parts wired to the fixture's bar, with ultimates on.
struct UltBattle : BarBattle {
    // These initialisers run in the order of declaration, after the BarBattle base is built: real
    // needs w and b, ult needs real, and button needs ult. Reordering the fields would read a
    // pointer that is not yet set.
    GameObject* real = w.Instantiate("SpellBar", b.bm->gameObject());
    GameObject* ult = real->Find("UltimateButton");
    UltimateAttackButton* button = ult->GetComponent<UltimateAttackButton>();
    GameObject* camera = nullptr;
    UltBattle() {
        bar->ultimateButton = ult;
        bar->maxUltPoints = 10;
        b.tutorial->tutorialStage = 30;
        camera = b.camera->gameObject();
        camera->AddComponent<Camera>();
        Hero(Cls::Knight, 0, 1);
        Spawn();
        bar->ultsEnabled = true;
    }
    // Bursts are found by name among the children of the camera. The comparison adds 1 for a match
    // and 0 otherwise.
    size_t Bursts() const {
        size_t n = 0;
        for (GameObject* c : camera->children()) n += c->name == "UltimateBurst(Clone)";
        return n;
    }
};

}  // namespace

TEST(SpellBarUltimate, ACastThatFillsThePointsRevealsTheButtonWithItsBurst) {
    UltBattle u;
    World::Scope scope(u.w);
    // A cast brings 3 points, and 8 + 3 = 11 must be held at the maximum of 10. Reaching the
    // maximum reveals the button and starts a single burst.
    u.bar->ultimatePoints = 8;
    u.Tap(u.Button(0, 0));
    u.Frames(1);
    EXPECT_EQ(u.bar->ultimatePoints, 10);
    EXPECT_TRUE(u.ult->activeSelf());
    EXPECT_EQ(u.Bursts(), 1u);
}

// In a frozen battle the tap is accepted and starts the global cooldown, but the points and the
// button stay as they are. The points are spent when the ultimate fires, not when it is tapped.
TEST(SpellBarUltimate, ATapFiresTheUltimateOnceNothingHoldsTheBattle) {
    UltBattle u;
    World::Scope scope(u.w);
    u.bar->ultimatePoints = 10;
    u.ult->SetActive(true);
    u.Frames(1);
    BattleLock::Freeze();
    u.button->Activate();
    EXPECT_TRUE(u.button->activated);
    EXPECT_FALSE(u.GcdComplete());
    u.Frames(3);
    EXPECT_TRUE(u.ult->activeSelf());
    EXPECT_EQ(u.bar->ultimatePoints, 10);
    // The template carries a manager of its own, while the points checked here are those of the
    // fixture's bar.
    EXPECT_FALSE(u.real->GetComponent<SpellBarManager>() == nullptr);
    BattleLock::Unfreeze();
    u.Frames(1);
    EXPECT_FALSE(u.button->activated);
    EXPECT_EQ(u.bar->ultimatePoints, 0);
    EXPECT_FALSE(u.ult->activeSelf());
}

// Being out of combat outranks the queue: that row has queueing on and still ends with neither
// flag set. In combat a running global cooldown turns the tap into a queued one, or into nothing
// when queueing is off.
TEST(SpellBarUltimate, TapsOutsideCombatOrDuringTheGlobalCooldownWithoutQueueingAreDropped) {
    struct Case {
        const char* name;
        bool inCombat;
        bool gcdRunning;
        bool queueing;
        bool activated;
        bool queued;
    };
    const Case cases[] = {
        {"granted", true, false, true, true, false},
        {"not in combat", false, false, true, false, false},
        {"global cooldown running: queued", true, true, true, false, true},
        {"global cooldown running, no queueing", true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UltBattle u;
        World::Scope scope(u.w);
        u.ult->SetActive(true);
        u.Frames(1);
        u.b.gc->inCombat = c.inCombat;
        u.b.gc->enableSpellQueueing = c.queueing;
        // The timer counts up to the length of the cooldown, so a small value means it has just
        // begun.
        if (c.gcdRunning) u.bar->globalCDTimer = 0.1f;
        u.button->Activate();
        EXPECT_EQ(u.button->activated, c.activated);
        EXPECT_EQ(u.button->queued, c.queued);
    }
}

TEST(SpellBarUltimate, AQueuedUltimateFiresWhenTheGlobalCooldownCompletes) {
    UltBattle u;
    World::Scope scope(u.w);
    u.bar->ultimatePoints = 10;
    u.ult->SetActive(true);
    u.Frames(1);
    // The whole cooldown lies ahead: 1 s at battle speed 0.5 takes 2 s, so the tap must wait in
    // the queue.
    u.bar->globalCDTimer = 0.0f;
    u.button->Activate();
    u.Frames(1);
    EXPECT_TRUE(u.button->queued);
    EXPECT_EQ(u.ult->transform.localPosition.y, 30.0f);
    // The button hiding itself is the sign that the ultimate fired. The limit of 200 frames makes
    // a lost queue fail instead of looping on.
    ASSERT_TRUE(u.FramesUntil([&] { return !u.ult->activeSelf(); }, 200));
    EXPECT_EQ(u.bar->ultimatePoints, 0);
}

TEST(SpellBarUltimate, TheOverlayShowsWhileTheGlobalCooldownRuns) {
    UltBattle u;
    World::Scope scope(u.w);
    u.ult->SetActive(true);
    u.Frames(1);
    auto* overlay = u.ult->Find("GlobalCooldownLock")->GetComponent<Image>();
    EXPECT_FALSE(overlay->enabled());
    // Starts the global cooldown without a cast. It takes 2 s at battle speed 0.5, so the overlay
    // is gone after another 2.1 s.
    u.bar->ResetGCD();
    u.Frames(1);
    EXPECT_TRUE(overlay->enabled());
    u.Seconds(2.1f);
    EXPECT_FALSE(overlay->enabled());
}

TEST(SpellBarUltimate, TheSliderFollowsThePointsAtEightPerSecond) {
    UltBattle u;
    World::Scope scope(u.w);
    auto* slider = u.w.CreateObject("Points")->AddComponent<Slider>();
    slider->maxValue = 10.0f;
    u.bar->ultimateSlider = slider;
    slider->value = 0.0f;
    u.bar->ultimatePoints = 6;
    // 8 points per second for 0.5 s give 4. The next half second would lead to 8, but the slider
    // stops at the 6 points the bar holds, which is why the second check can be exact.
    u.Seconds(0.5f);
    EXPECT_NEAR(slider->value, 4.0f, 1e-3f);
    u.Seconds(0.5f);
    EXPECT_EQ(slider->value, 6.0f);
}

// The template's own manager builds the frames here instead of the fixture's bar, because the
// positions under test come from the template. Heights count upwards from the bottom edge of a
// 1920 by 1080 screen.
TEST(SpellBarLayout, TheBarSitsAtTheBottomOfTheScreenAsItsLayoutNoteSays) {
    BarBattle s;
    for (int i = 0; i < 5; ++i) s.Hero(Cls::Knight, 0, 1);
    World::Scope scope(s.w);
    GameObject* real = s.w.Instantiate("SpellBar", s.b.bm->gameObject());
    auto* bar = real->GetComponent<SpellBarManager>();
    s.StartHeroes();
    bar->SpawnButtons();
    struct Box {
        const char* path;
        Rect rect;
    };
    std::vector<Box> boxes = {
        {"GlobalCooldownSpiral", {40, 50, 110, 110}},
        {"UltBar", {1780, 20, 40, 170}},
        {"UltimateButton", {1760, 200, 140, 140}},
        {"Description", {560, 200, 800, 150}},
    };
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        GameObject* frame = bar->Frame(k).get();
        ASSERT_NE(frame, nullptr);
        // A frame is 300 wide with a gap of 20, hence the step of 320. For k = 4 it starts at 170
        // + 1280 = 1450 and ends at 1750, 10 short of the ultimate button at 1760.
        float x = 170.0f + 320.0f * static_cast<float>(k);
        Rect r = ComputeRect(frame);
        EXPECT_EQ(r.x, x);
        EXPECT_EQ(r.y, 20.0f);
        EXPECT_EQ(r.width, 300.0f);
        EXPECT_EQ(r.height, 170.0f);
        Rect first = ComputeRect(frame->Find("Spell1"));
        Rect second = ComputeRect(frame->Find("Spell2"));
        EXPECT_EQ(first.x, x + 10.0f);
        // The first button covers x + 10 to x + 140 and the second x + 160 to x + 290, which
        // leaves a margin of 10 on both sides of the 300 wide frame.
        EXPECT_EQ(second.x, x + 160.0f);
        EXPECT_EQ(first.y, 30.0f);
        EXPECT_EQ(first.width, 130.0f);
        EXPECT_EQ(first.height, 130.0f);
    }
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.path);
        Rect r = ComputeRect(real->Find(box.path));
        EXPECT_EQ(r.x, box.rect.x);
        EXPECT_EQ(r.y, box.rect.y);
        EXPECT_EQ(r.width, box.rect.width);
        EXPECT_EQ(r.height, box.rect.height);
        EXPECT_GE(r.x, 0.0f);
        EXPECT_LE(r.x + r.width, 1920.0f);
        EXPECT_LE(r.y + r.height, 1080.0f);
    }
}

TEST(SpellBarLayout, TheSecondBarsTemplatePutsSlotsSixToTenOneRowHigher) {
    BarBattle s;
    for (int i = 0; i < 7; ++i) s.Hero(Cls::Mage, 6, 7);
    World::Scope scope(s.w);
    s.b.bm->tenManBoss = true;
    GameObject* one = s.w.Instantiate("SpellBar", s.b.bm->gameObject());
    GameObject* two = s.w.Instantiate("SpellBarTwo", s.b.bm->gameObject());
    auto* barOne = one->GetComponent<SpellBarManager>();
    auto* barTwo = two->GetComponent<SpellBarManager>();
    ASSERT_TRUE(barTwo->barTwo);
    // The template sets barTwo itself, but the link to bar one is made here and has to stand
    // before bar two is built.
    barTwo->barOne = barOne;
    s.StartHeroes();
    barOne->SpawnButtons();
    barTwo->SpawnButtons();
    for (int k = 5; k < 7; ++k) {
        SCOPED_TRACE(k);
        GameObject* frame = barOne->Frame(k).get();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->parent(), two);
        Rect r = ComputeRect(frame);
        EXPECT_EQ(r.x, 170.0f + 320.0f * static_cast<float>(k - 5));
        // The first row covers heights 20 to 190, so 210 leaves a gap of 20. The second row
        // reaches 380 and crosses the description panel at 200 to 350, which a tap does not show
        // in the ten-hero battle.
        EXPECT_EQ(r.y, 210.0f);
        EXPECT_LE(r.y + r.height, 1080.0f);
    }
    // Seven heroes end at index 6, so index 7 must stay empty. The first row still belongs to bar
    // one.
    EXPECT_EQ(barOne->Frame(7).get(), nullptr);
    EXPECT_EQ(barOne->frame1->parent(), one);
}

// With noGCD the Mage casts one frame after the Knight. The third tap shows that the switch leaves
// a spell's own cooldown in force, and that such a tap is queued and not lost.
TEST(SpellBarCooldown, WithoutTheGlobalCooldownEachSpellWaitsOnlyForItsOwn) {
    BarBattle s;
    s.Hero(Cls::Knight, 0, 1);
    s.Hero(Cls::Mage, 6, 7);
    s.bar->noGCD = true;
    s.Spawn();
    World::Scope scope(s.w);
    s.Tap(s.Button(0, 0));
    s.Frames(1);
    s.Tap(s.Button(1, 0));
    s.Frames(1);
    ASSERT_EQ(s.casts.size(), 2u);
    // Its own cooldown still holds the Bash.
    s.Tap(s.Button(0, 0));
    s.Frames(1);
    EXPECT_EQ(s.casts.size(), 2u);
    EXPECT_TRUE(s.Button(0, 0)->queued);
}

// The first request alone would end at 2 s. The second comes at 1.5 s and runs to 3.5 s, so the
// panel still stands at 3 s and is gone at 3.6 s.
TEST(SpellBarDescription, ANewRequestReplacesTheTextAndRestartsTheTwoSeconds) {
    BarBattle s;
    GameObject* real = s.w.Instantiate("SpellBar", s.b.bm->gameObject());
    s.bar->spellDesText = real->Find("Description/Text")->GetComponent<Text>();
    GameObject* panel = real->Find("Description");
    World::Scope scope(s.w);
    s.Frames(1);
    s.bar->ShowSpellDescription(0);
    s.Seconds(1.5f);
    s.bar->ShowSpellDescription(7);
    EXPECT_EQ(s.bar->spellDesText->text, SpellName(7) + "\n" + spelltable::Description(7));
    s.Seconds(1.5f);
    EXPECT_TRUE(panel->activeSelf());
    s.Seconds(0.6f);
    EXPECT_FALSE(panel->activeSelf());
}

TEST(SpellBarStage, AFirstStageWithAutoSpellsBuildsTheFramesAndCastsTheHeroesSpells) {
    GameWorld w;
    auto step = [&w] { w.Frames(1); };
    // Goes first, because the game controller is dereferenced just below. The roster and
    // autoSpells are set before the stage loads, so the battle starts with both in place.
    stage_run::EnterTitle(*w, step);
    stage_run::SetRoster({{"Knight", 5}, {"Priest", 5}});
    GameController::gameController->autoSpells = true;
    w->LoadSceneNow(scenes::Stage(1));
    BattleManager* bm = BattleManager::bm.get();
    ASSERT_NE(bm, nullptr);
    step();
    auto* bar = w->FindWithTag("SpellBarManager")->GetComponent<SpellBarManager>();
    ASSERT_GE(bm->party.size(), 2u);
    int granted = 0;
    // At most 3600 frames, and fewer when the battle completes earlier.
    for (int i = 0; i < 60 * 60 && !bm->complete; ++i) {
        step();
        for (int entry = 0; entry < 2; ++entry) {
            GameObject* frame = bar->Frame(entry).get();
            // A fallen hero has no frame, so a missing one is skipped and not counted as a
            // failure.
            if (!frame) continue;
            for (SpellButtonGeneric* b : frame->GetComponentsInChildren<SpellButtonGeneric>()) {
                EXPECT_EQ(b->character.get(), bm->party[static_cast<size_t>(entry)].get());
                // Counts the frames in which a button was seen activated, not the casts: a cast
                // that waits for several frames adds several. The check below therefore asks just
                // for more than zero.
                if (b->activated) ++granted;
            }
        }
    }
    EXPECT_GT(granted, 0);
    GameObject* knightFrame = bar->frame1.get();
    ASSERT_NE(knightFrame, nullptr);
    auto buttons = knightFrame->GetComponentsInChildren<SpellButtonGeneric>();
    ASSERT_EQ(buttons.size(), 2u);
    auto* knight = bm->party[0]->GetComponent<BaseCharacterClass>();
    EXPECT_EQ(buttons[0]->spellID, knight->Spell1ID);
    EXPECT_EQ(buttons[1]->spellID, knight->Spell2ID);
}
