// The damage simulator: the meter's clock and readout, the ten-hero switch, the health
// multiplier field, and the simulator scene with its training dummy.
#include <gtest/gtest.h>

#include "battle/BattleManager.hpp"
#include "battle/Simulator.hpp"
#include "battle/SpellBarManager.hpp"
#include "battle/SpellButton.hpp"
#include "battle/SpellButtonSingle.hpp"
#include "core/BattleLock.hpp"
#include "core/GameController.hpp"
#include "core/SceneIndex.hpp"
#include "battle/EnemyHealth.hpp"
#include "enemies/TrainingDummy.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/battle/StageRun.hpp"
#include "tests/battle/UnitFixture.hpp"
#include "tests/support/GameWorld.hpp"

using units_test::UnitWorld;

namespace {
// Builds a bare meter under the "Simulator" tag and turns simulatorMode on. A test that needs the
// mode off has to clear it after this call.
SimulatorManager* Meter(UnitWorld& u) {
    GameObject* o = u.w.CreateObject("Meter");
    o->tag = "Simulator";
    auto* m = o->AddComponent<SimulatorManager>();
    m->timeText = o->AddComponent<Text>();
    u.bm->simulatorMode = true;
    return m;
}
}  // namespace

TEST(SimulatorMeter, TheReadoutShowsTimeTotalAndRates) {
    struct Case {
        float damage;
        float skill;
        float timer;
        const char* readout;
    };
    // Rates are totals divided by the timer: 300 / 60 = 5 and 120 / 60 = 2. A timer of 0 gives
    // rates of 0 instead of a division by zero. In the row with 10.5 damage, 2.5 s is shown as 2,
    // yet the rate uses the full value: 10.5 / 2.5 = 4.2, shown as 4.
    const Case cases[] = {
        {0, 0, 0, "Battle Time: 0\nTotalDmg:0\nDps:0\nSkills Dps:0"},
        {300, 0, 0, "Battle Time: 0\nTotalDmg:300\nDps:0\nSkills Dps:0"},
        {300, 120, 60, "Battle Time: 60\nTotalDmg:300\nDps:5\nSkills Dps:2"},
        {25, 5, 2, "Battle Time: 2\nTotalDmg:25\nDps:12\nSkills Dps:2"},  // 12.5 and 2.5 to even
        {10.5f, 0, 2.5f, "Battle Time: 2\nTotalDmg:10.5\nDps:4\nSkills Dps:0"},
        // Large totals as whole numbers, never in exponent form.
        {1000000, 0, 100, "Battle Time: 100\nTotalDmg:1000000\nDps:10000\nSkills Dps:0"},
        {1234567, 0, 0, "Battle Time: 0\nTotalDmg:1234567\nDps:0\nSkills Dps:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.readout);
        UnitWorld u;
        SimulatorManager* m = Meter(u);
        m->damageDone = c.damage;
        m->skillDamageDone = c.skill;
        m->dpsTimer = c.timer;
        EXPECT_EQ(m->Readout(), c.readout);
        // After the direct call, one frame must put the same string in the text field. trackTime
        // is still off, so this frame does not move the timer.
        u.Frames(1);
        EXPECT_EQ(m->timeText->text, c.readout);
    }
}

// Three stretches of 2 s each: untracked adds nothing, tracked adds 2 x 0.5 = 1 battle second, and
// frozen adds nothing although tracking stays on.
TEST(SimulatorMeter, TheClockCountsBattleSecondsOnlyWhileTrackedAndUnfrozen) {
    UnitWorld u;
    SimulatorManager* m = Meter(u);
    u.Seconds(2);
    EXPECT_EQ(m->dpsTimer, 0.0f);
    m->trackTime = true;
    u.Seconds(2);
    // Compared with a tolerance because the clock is a sum of many small float steps.
    EXPECT_NEAR(m->dpsTimer, 1.0f, 1e-3f);  // battle speed 0.5
    BattleLock::Freeze();
    u.Seconds(2);
    EXPECT_NEAR(m->dpsTimer, 1.0f, 1e-3f);
    // Lets go of the hold taken above so that it does not outlast the test.
    BattleLock::Unfreeze();
}

TEST(SimulatorMeter, EveryEnemyHitCountsOnlyInADamageTest) {
    for (bool simulator : {true, false}) {
        SCOPED_TRACE(simulator);
        UnitWorld u;
        SimulatorManager* m = Meter(u);
        // Replaces the value Meter() set, so that the second pass sends the same hits with the
        // mode off.
        u.bm->simulatorMode = simulator;
        GameObject* dummy = u.Enemy("TrainingDummy");
        u.Frames(1);
        UnitWorld::EnemyHealthOf(dummy).TakeDamage(40, DamageType::Physical);
        UnitWorld::EnemyHealthOf(dummy).TakeDamage(10, DamageType::Magic);
        // The dummy without heroes has no armour: 40 + 10.
        EXPECT_EQ(m->damageDone, simulator ? 50.0f : 0.0f);
    }
}

// Covers units that fight on the enemy side but carry hero health. The tag decides what counts:
// both units are built alike and take the same hit, and only the one tagged "Enemy" adds to the
// meter.
TEST(SimulatorMeter, HitsOnEnemySideUnitsWithHeroHealthCountToo) {
    for (bool simulator : {true, false}) {
        SCOPED_TRACE(simulator);
        UnitWorld u;
        SimulatorManager* m = Meter(u);
        u.bm->simulatorMode = simulator;
        GameObject* opponent = u.Hero(0, 1000);
        opponent->tag = "Enemy";  // an arena opponent: a hero fighting for the other side
        GameObject* ally = u.Hero(1, 1000);
        u.Frames(1);
        UnitWorld::HealthOf(opponent).TakeDamage(40, DamageType::Physical);
        UnitWorld::HealthOf(ally).TakeDamage(40, DamageType::Physical);
        // The expected total comes from the health really lost, so the test holds whatever part of
        // the 40 is taken off on the way.
        const int32_t lost = 1000 - UnitWorld::HealthOf(opponent).currentHealth;
        EXPECT_GT(lost, 0);
        EXPECT_EQ(m->damageDone, simulator ? static_cast<float>(lost) : 0.0f) << "the ally's hit is not the party's";
    }
}

TEST(SimulatorSettings, TheTenHeroSwitchSetsTheNextBattlesFormation) {
    UnitWorld u;
    auto* s = u.w.CreateObject("Settings")->AddComponent<SimulatorSettings>();
    // Cleared first, so the true checked below can only come from TenManMode().
    u.gc->tenManBossFight = false;
    s->TenManMode();
    EXPECT_TRUE(u.gc->tenManBossFight);
}

TEST(SimulatorHealthInput, ANumberSetsTheMultiplierAndAnythingElseChangesNothing) {
    struct Case {
        const char* text;
        float after;
    };
    // Spaces around a number are accepted, but the whole text must be a number: "1.5x" is refused
    // rather than read as 1.5. Refused input leaves the multiplier at its starting 1.
    const Case cases[] = {{"1.5", 1.5f}, {"2", 2.0f}, {" 0.75 ", 0.75f}, {"abc", 1.0f}, {"1.5x", 1.0f}, {"", 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        UnitWorld u;
        u.gc->multiplyPlayerHealthBy = 1.0f;
        GameObject* o = u.w.CreateObject("Field");
        auto* field = o->AddComponent<InputField>();
        auto* input = o->AddComponent<MultiplyHPInput>();
        // Gives the input component its first frame before the edit starts, so that it is ready
        // when the edit ends.
        u.Frames(1);
        field->ActivateInputField();
        field->SetText(c.text);
        field->DeactivateInputField();  // the end of the edit
        EXPECT_EQ(u.gc->multiplyPlayerHealthBy, c.after);
        (void)input;
    }
}

// Plays the real scene from the title onwards: the roster is set before the scene loads, the
// opening freeze is shown to add no time, and after about half a minute of fighting the meter is
// compared with the dummy's health.
TEST(SimulatorScene, TheHeroesFightTheDummyAndOnlyFightingTimeIsMeasured) {
    GameWorld game(3);
    World& w = *game.world;
    auto step = [&] { w.Step(units_test::kFrame); };
    stage_run::EnterTitle(w, step);
    // The levels differ so that the average can be told from either one: (6 + 8) / 2 = 7.
    stage_run::SetRoster({{"Knight", 6}, {"Knight", 8}});
    w.LoadSceneNow(scenes::kSimulator);
    BattleManager* bm = BattleManager::bm.get();
    ASSERT_NE(bm, nullptr);
    EXPECT_TRUE(bm->simulatorMode);
    GameObject* panel = w.FindWithTag("Simulator");
    ASSERT_NE(panel, nullptr);
    auto* meter = panel->GetComponent<SimulatorManager>();
    ASSERT_NE(meter, nullptr);
    for (int i = 0; i < 2; ++i) step();
    auto* dummy = w.FindObjectOfType<PracticeDummy>();
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy->level, 7);  // the heroes' average
    // The wave's opening freeze is not measured.
    EXPECT_FALSE(meter->trackTime);
    EXPECT_EQ(meter->dpsTimer, 0.0f);
    // Six seconds at 60 frames each, enough to pass the opening freeze and let the clock start.
    for (int i = 0; i < 60 * 6; ++i) step();
    EXPECT_TRUE(meter->trackTime);
    for (int i = 0; i < 60 * 30; ++i) step();
    EXPECT_GT(meter->damageDone, 0.0f);
    EXPECT_GT(meter->dpsTimer, 0.0f);
    // Each hero action holds the lock, which the clock leaves out: less than 15 battle seconds.
    EXPECT_LT(meter->dpsTimer, 15.0f);
    EXPECT_EQ(meter->timeText->text, meter->Readout());
    const EnemyHealth& health = *dummy->GetComponent<EnemyHealth>();
    // Ties the meter to the dummy itself: each point it has lost must appear once in damageDone,
    // neither missed nor counted twice.
    EXPECT_EQ(static_cast<float>(health.startingHealth - health.currentHealth), meter->damageDone);
}

// Each class gets a fresh game and fights alone, so a skill total above 0 can only come from that
// class's own spells.
TEST(SimulatorScene, TheHeroesSpellsCountInTheSkillReadout) {
    // One class at a time, so that each one's spells are seen to count on their own.
    for (const char* cls : {"Archer", "Mage", "Paladin", "Knight", "Frost Mage"}) {
        SCOPED_TRACE(cls);
        GameWorld game(5);
        World& w = *game.world;
        auto step = [&] { w.Step(units_test::kFrame); };
        stage_run::EnterTitle(w, step);
        stage_run::SetRoster({{cls, 10}});
        w.LoadSceneNow(scenes::kSimulator);
        // Nobody taps a button here, so the heroes have to cast by themselves.
        GameController::gameController->autoSpells = true;
        GameObject* panel = w.FindWithTag("Simulator");
        ASSERT_NE(panel, nullptr);
        auto* meter = panel->GetComponent<SimulatorManager>();
        ASSERT_NE(meter, nullptr);
        for (int i = 0; i < 60 * 40; ++i) step();
        EXPECT_GT(meter->skillDamageDone, 0.0f);
        EXPECT_NE(meter->Readout().find("Skills Dps:"), std::string::npos);
    }
}

// Follows a tap from the screen to the spell: the button is found by its hero, clicked where it is
// drawn, and must then start its cooldown, cast and add points to the bar.
TEST(SimulatorScene, ThePriestsBerserkersArchersAndMonksFramesHoldSingleSpellButtonsThatCastAtATap) {
    GameWorld game(7);
    World& w = *game.world;
    auto step = [&] { w.Step(units_test::kFrame); };
    stage_run::EnterTitle(w, step);
    stage_run::SetRoster({{"Priest", 10}, {"Berserker", 10}, {"Archer", 10}, {"Monk", 10}, {"Knight", 10}});
    w.LoadSceneNow(scenes::kSimulator);
    GameController::gameController->autoSpells = false;  // only the taps cast
    for (int i = 0; i < 60 * 6; ++i) step();  // past the wave's opening freeze
    BattleManager* bm = BattleManager::bm.get();
    ASSERT_NE(bm, nullptr);
    // The size is checked fatally because the test reads party[4] and then the entries 0 to 3.
    ASSERT_EQ(bm->party.size(), 5u);
    // Collects the single buttons of one hero by comparing each button's character, since the
    // search runs over the buttons of all the frames.
    auto singles = [](GameObject* hero) {
        std::vector<SingleSpellButton*> out;
        for (SingleSpellButton* b : World::Current().FindObjectsOfType<SingleSpellButton>())
            if (b->character.get() == hero) out.push_back(b);
        return out;
    };
    // The Knight's frame is the common one (its set is shared with the Paladin).
    EXPECT_TRUE(singles(bm->party[4].get()).empty());
    // Entries 0 to 3 are the Priest, Berserker, Archer and Monk, in roster order.
    for (int entry = 0; entry < 4; ++entry) {
        GameObject* hero = bm->party[static_cast<size_t>(entry)].get();
        ASSERT_NE(hero, nullptr);
        SCOPED_TRACE(hero->name);
        std::vector<SingleSpellButton*> buttons = singles(hero);
        ASSERT_EQ(buttons.size(), 2u) << "both of the frame's buttons";
        for (SingleSpellButton* b : buttons) {
            EXPECT_TRUE(b->coolDownSlider.get()) << "a frame's single button needs its slider";
            // The generic button on the same object must be off, so that only the single button
            // answers a tap.
            EXPECT_FALSE(b->gameObject()->GetComponent<SpellButtonGeneric>()->isActiveAndEnabled());
        }
        // A tap where the first button is drawn casts it, once the global cooldown is complete.
        SingleSpellButton* first = buttons[0];
        SpellBarManager* bar = first->spellMngr.get();
        // The global cooldown runs only while no hero's action holds the battle.
        for (int i = 0; i < 60 * 30 && !(first->Ready() && bar->globalCDTimer == bar->globalCooldown); ++i) step();
        // The wait above also ends after 30 s without success, so both conditions are checked
        // again before the tap.
        ASSERT_TRUE(first->Ready());
        ASSERT_EQ(bar->globalCDTimer, bar->globalCooldown);
        // Read before the tap, because the cast is measured by the gain.
        const int points = bar->ultimatePoints;
        GameObject* tapped = ui::ClickAt(w, ComputeRect(first->gameObject()).center());
        // ClickAt() returns the object that was hit, which shows that nothing drawn on top of the
        // button caught the tap.
        EXPECT_EQ(tapped, first->gameObject()) << (tapped ? tapped->name : "nothing");
        EXPECT_FALSE(first->Ready()) << "the tap started its cooldown";
        // The cast is not immediate: activated stays set until it happens, and the test allows up
        // to 10 s for it.
        for (int i = 0; i < 60 * 10 && first->activated; ++i) step();
        EXPECT_FALSE(first->activated) << "and the spell was cast";
        // A cast is worth at least 3 points, but the bar stops at its maximum: with a maximum of
        // 100, for example, 99 points would only have to reach 100. More may arrive meanwhile,
        // hence "at least".
        EXPECT_GE(bar->ultimatePoints, std::min(points + 3, bar->maxUltPoints));
    }
}
