// The party's ultimate: who casts, when, and how the scene comes back.
#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "core/GameController.hpp"
#include "core/MainCamera.hpp"
#include "battle/Character1Stats.hpp"
#include "flow/UltimateSpells.hpp"
#include "platform/engine/Registry.hpp"
#include "tests/battle/BattleFixture.hpp"

namespace {

using battle_test::BattleWorld;

// A stand-in hero class whose signature spell notes when it started and with which flags.
class UltProbe : public Component {
public:
    // Holds the world time of each cast, so its size doubles as the number of times this hero
    // cast.
    std::vector<double> castTimes;
    std::vector<bool> lastCrits;
    // The flags come in by value, so the coroutine owns its copy and does not depend on the
    // caller's vector. It finishes in one go, without waiting, so it adds no time of its own to
    // the sequence.
    Routine Signature(std::vector<bool> crits) {
        castTimes.push_back(world().time());
        lastCrits = crits;
        co_return;
    }
};

}  // namespace

REGISTER_COMPONENT(UltProbe) {}

namespace {

class UltimateTest : public ::testing::Test {
protected:
    BattleWorld w;
    BattleManager* manager = nullptr;
    GameObject* light = nullptr;
    GameObject* terrain = nullptr;
    GameObject* backdrop = nullptr;
    MainCamera* camera = nullptr;

    // Adds the probe's entry to the list of signature spells: the first function finds the
    // component on a hero, the second casts it. The static_cast holds only if the second is handed
    // what the first returned.
    void SetUp() override {
        World::Scope scope(*w);
        UltimateSpells().push_back(
            {[](GameObject& o) -> Component* { return o.GetComponent<UltProbe>(); },
             [](Component& c, std::vector<bool> crits) { return static_cast<UltProbe&>(c).Signature(crits); }});
        manager = w.Manager();
        manager->SetEnabled(false);  // no battle of its own: the test places the formation
        light = w->CreateObject("MainLight");
        w.gc->mainLight = light;
        terrain = w->CreateObject("Terrain");
        GameObject* cam = w->CreateObject("Main Camera");
        camera = cam->AddComponent<MainCamera>();
        backdrop = w->CreateObject("Backdrop", cam);
        backdrop->SetActive(false);
        w.gc->inCombat = true;
    }
    // The spell list outlives the fixture, so the entry has to go again. pop_back takes the last
    // one, which is the probe's as long as nothing is added after SetUp.
    void TearDown() override { UltimateSpells().pop_back(); }

    GameObject* Hero(const std::string& name) {
        GameObject* h = w->CreateObject(name);
        h->AddComponent<UltProbe>();
        h->AddComponent<Character1Stats>()->baseHealth = 100;
        h->AddComponent<PlayerCharHealth>();
        heroes_.emplace_back(h);
        return h;
    }
    // The first frame of everyone (the battle manager's included), then the formation.
    void Ready() {
        // The frame runs before the health values are written, so whatever the components set in
        // their first frame is overwritten and each hero starts at 100 and alive.
        w.Frames(1);
        manager->party = heroes_;
        for (auto& h : heroes_) {
            auto* health = h->GetComponent<PlayerCharHealth>();
            health->startingHealth = health->currentHealth = 100;
            health->dead = false;
        }
    }
    std::vector<Ref<GameObject>> heroes_;
    // Calls Ready only while the party is empty. A test that called Ready itself keeps what it
    // changed since, such as a dead hero. Returns the time just before the ultimate begins, the
    // zero point for the measured times.
    double Start() {
        World::Scope scope(*w);
        if (manager->party.empty()) Ready();
        double t0 = w->time();
        w.gc->StartUltimate();
        return t0;
    }
};

TEST_F(UltimateTest, LivingHeroesCastInSlotOrderAndFallenOnesAreSkippedWithoutAWait) {
    World::Scope scope(*w);
    std::vector<GameObject*> heroes;
    for (int i = 0; i < 4; ++i) heroes.push_back(Hero("Hero" + std::to_string(i)));
    Ready();
    heroes[2]->GetComponent<PlayerCharHealth>()->dead = true;
    double t0 = Start();
    EXPECT_TRUE(w.gc->ulting);
    EXPECT_TRUE(GameController::frozen);
    EXPECT_FALSE(light->activeSelf());
    EXPECT_FALSE(terrain->activeSelf());
    EXPECT_TRUE(backdrop->activeSelf());
    EXPECT_EQ(camera->cameraMode, CameraModes::Manual);

    // Just past the end of the sequence, which is due at 0.5 + 0.2 x 3 + 4 = 5.1 s.
    w.Scaled(5.2);
    // Seconds after the start at which each slot casts; -1 marks no cast. Slot 3 casts at 0.5 +
    // 0.2 x 2 = 0.9 and not at 1.1, because the fallen hero in slot 2 takes no 0.2 s step.
    const double expected[] = {0.5, 0.7, -1, 0.9};
    for (int i = 0; i < 4; ++i) {
        auto& times = heroes[i]->GetComponent<UltProbe>()->castTimes;
        if (expected[i] < 0) {
            EXPECT_TRUE(times.empty()) << "slot " << i;
            continue;
        }
        ASSERT_EQ(times.size(), 1u) << "slot " << i;
        EXPECT_NEAR(times[0] - t0, expected[i], 0.02) << "slot " << i;
    }
    // Three casters: 0.5 + 0.2 x 3 + 4 s.
    EXPECT_FALSE(w.gc->ulting);
    EXPECT_FALSE(GameController::frozen);
    EXPECT_TRUE(light->activeSelf());
    EXPECT_TRUE(terrain->activeSelf());
    EXPECT_FALSE(backdrop->activeSelf());
}

TEST_F(UltimateTest, TheSequenceLastsHalfASecondPlusAFifthPerCasterPlusFour) {
    World::Scope scope(*w);
    for (int i = 0; i < 5; ++i) Hero("Hero" + std::to_string(i));
    double t0 = Start();
    while (w.gc->ulting) w.Frames(1);
    EXPECT_NEAR(w->time() - t0, 0.5 + 0.2 * 5 + 4.0, 0.03);
}

TEST_F(UltimateTest, AFiveHeroBattleNeverReadsSlotsSixToTen) {
    World::Scope scope(*w);
    std::vector<GameObject*> heroes;
    for (int i = 0; i < 7; ++i) heroes.push_back(Hero("Hero" + std::to_string(i)));
    Start();
    // Five casters end at 0.5 + 1.0 + 4 = 5.5 s, so by 6.0 s a sixth hero would have cast if its
    // slot were read.
    w.Scaled(6.0);
    EXPECT_EQ(heroes[4]->GetComponent<UltProbe>()->castTimes.size(), 1u);
    EXPECT_TRUE(heroes[5]->GetComponent<UltProbe>()->castTimes.empty());
    EXPECT_TRUE(heroes[6]->GetComponent<UltProbe>()->castTimes.empty());
}

TEST_F(UltimateTest, TheTenHeroBattleCastsTheSecondRowToo) {
    World::Scope scope(*w);
    std::vector<GameObject*> heroes;
    for (int i = 0; i < 7; ++i) heroes.push_back(Hero("Hero" + std::to_string(i)));
    w.gc->tenManBossFight = true;
    Start();
    // Seven casters take 0.5 + 1.4 + 4 = 5.9 s, so the whole sequence fits.
    w.Scaled(7.0);
    for (GameObject* h : heroes) EXPECT_EQ(h->GetComponent<UltProbe>()->castTimes.size(), 1u) << h->name;
}

TEST_F(UltimateTest, AnEmptyFormationStillDarkensTheSceneForFourAndAHalfSeconds) {
    World::Scope scope(*w);
    // With no heroes made, Ready leaves the party empty and the 0.2 s steps drop out: 0.5 + 0 + 4
    // = 4.5 s.
    double t0 = Start();
    while (w.gc->ulting) w.Frames(1);
    EXPECT_NEAR(w->time() - t0, 4.5, 0.03);
    EXPECT_TRUE(light->activeSelf());
}

TEST_F(UltimateTest, ABattleCompletedDuringTheUltimateKeepsItsCameraAndStaysFrozen) {
    World::Scope scope(*w);
    Hero("Hero0");
    Start();
    // One caster's sequence lasts 4.7 s, so the battle is completed well inside it.
    w.Scaled(1.0);
    // The completion: combat ends and the camera orbits the winners.
    w.gc->inCombat = false;
    camera->cameraMode = CameraModes::Revolve;
    while (w.gc->ulting) w.Frames(1);
    // Out of combat the end of the ultimate restores the light and backdrop but leaves the freeze
    // and the camera to the completed battle.
    EXPECT_TRUE(GameController::frozen);
    EXPECT_EQ(camera->cameraMode, CameraModes::Revolve);
    EXPECT_TRUE(light->activeSelf());
    EXPECT_FALSE(backdrop->activeSelf());
}

TEST_F(UltimateTest, TheVictoryOrbitSurvivesTheEndOfTheUltimateInCombat) {
    World::Scope scope(*w);
    Start();
    // Set after Start, which puts the camera in Manual. Combat is still on here, so the freeze is
    // lifted at the end while the orbit is left alone.
    camera->cameraMode = CameraModes::Revolve;
    while (w.gc->ulting) w.Frames(1);
    EXPECT_EQ(camera->cameraMode, CameraModes::Revolve);
    EXPECT_FALSE(GameController::frozen);
}

TEST_F(UltimateTest, CritFlagsFollowTheHerosCritChance) {
    World::Scope scope(*w);
    GameObject* sure = Hero("Sure");
    GameObject* never = Hero("Never");
    Ready();
    // Chances of 100 and 0 leave nothing to luck, so no random seed is needed. They are set before
    // Start, since the flags are already rolled when the spells begin at 0.5 and 0.7 s.
    sure->GetComponent<Character1Stats>()->critChance = 100.0f;
    never->GetComponent<Character1Stats>()->critChance = 0.0f;
    Start();
    w.Scaled(1.0);
    auto& sureCrits = sure->GetComponent<UltProbe>()->lastCrits;
    auto& neverCrits = never->GetComponent<UltProbe>()->lastCrits;
    ASSERT_EQ(sureCrits.size(), 20u);
    ASSERT_EQ(neverCrits.size(), 20u);
    for (bool c : sureCrits) EXPECT_TRUE(c);
    for (bool c : neverCrits) EXPECT_FALSE(c);
}

}  // namespace
