// The ultimate in a real battle: every class's signature spell runs under the one freeze, and
// a battle won during the ultimate ends cleanly.
#include <gtest/gtest.h>

#include "battle/BattleManager.hpp"
#include "core/GameController.hpp"
#include "core/SceneIndex.hpp"
#include "battle/EnemyHealth.hpp"
#include "tests/battle/StageRun.hpp"
#include "tests/support/GameWorld.hpp"

namespace {

struct UltimateRun {
    GameWorld w{7};
    BattleManager* bm = nullptr;
    GameController* gc = nullptr;

    explicit UltimateRun(const std::vector<stage_run::Hero>& party) {
        auto step = [&] { w.Frames(1); };
        stage_run::EnterTitle(*w, step);
        stage_run::SetRoster(party);
        World::Scope scope(*w);
        w->LoadSceneNow(scenes::Stage(1));
        bm = BattleManager::bm.get();
        gc = GameController::gameController.get();
    }
    // Steps until the last wave stands on the field, targeted, and nothing holds the battle.
    bool ReachLastWave() {
        return w.FramesUntil(
            [&] {
                return bm->waveNumber >= bm->waves && bm->target && !Enemies().empty() && !GameController::frozen &&
                       gc->inCombat;
            },
            60 * 120);
    }
    std::vector<EnemyHealth*> Enemies() {
        std::vector<EnemyHealth*> out;
        for (GameObject* e : w->FindGameObjectsWithTag("Enemy"))
            if (auto* h = e->GetComponent<EnemyHealth>(); h && h->currentHealth > 0) out.push_back(h);
        return out;
    }
};

const std::vector<stage_run::Hero> kMixedParty = {
    {"Knight", 8}, {"Priest", 8}, {"Berserker", 8}, {"Mage", 8}, {"Archer", 8}};

TEST(UltimateBattle, EveryClassCastsAndTheBattleGoesOnAfterwards) {
    for (const auto& party : {kMixedParty, std::vector<stage_run::Hero>{{"Monk", 8}, {"Frost Mage", 8}, {"Paladin", 8}}}) {
        UltimateRun run(party);
        World::Scope scope(*run.w);
        ASSERT_TRUE(run.ReachLastWave());
        // Sturdy enemies, so the battle outlasts the ultimate.
        for (EnemyHealth* e : run.Enemies()) e->startingHealth = e->currentHealth = 100000;
        GameObject* camera = run.w->FindWithTag("MainCamera");
        GameObject* backdrop = camera ? camera->GetChild(0) : nullptr;
        ASSERT_NE(backdrop, nullptr) << "the battle camera has no backdrop";
        EXPECT_FALSE(backdrop->activeSelf());
        run.gc->StartUltimate();
        EXPECT_TRUE(run.gc->ulting);
        EXPECT_TRUE(backdrop->activeSelf()) << "the ultimate darkens the scene behind its backdrop";
        double t0 = run.w->time();
        ASSERT_TRUE(run.w.FramesUntil([&] { return !run.gc->ulting; }, 60 * 20));
        const double casters = static_cast<double>(party.size());
        EXPECT_NEAR(run.w->time() - t0, 0.5 + 0.2 * casters + 4.0, 0.05);
        int64_t lost = 0;
        for (EnemyHealth* e : run.Enemies()) lost += e->startingHealth - e->currentHealth;
        EXPECT_GT(lost, 0) << "the signature spells hit nothing";
        // Combat resumes: nothing is left holding the battle.
        EXPECT_TRUE(run.w.FramesUntil([] { return !GameController::frozen; }, 60 * 5));
        EXPECT_TRUE(run.gc->inCombat);
    }
}

TEST(UltimateBattle, ABattleWonDuringTheUltimateEndsCleanly) {
    UltimateRun run(kMixedParty);
    World::Scope scope(*run.w);
    ASSERT_TRUE(run.ReachLastWave());
    for (EnemyHealth* e : run.Enemies()) e->currentHealth = 1;
    run.gc->StartUltimate();
    ASSERT_TRUE(run.w.FramesUntil([&] { return run.bm->complete; }, 60 * 10));
    EXPECT_TRUE(run.gc->ulting) << "the last enemy should fall inside the ultimate";
    ASSERT_TRUE(run.w.FramesUntil([&] { return !run.gc->ulting; }, 60 * 10));
    // The completion owns the camera and the freeze; the victory goes on to its award.
    EXPECT_FALSE(run.gc->inCombat);
    ASSERT_TRUE(run.w.FramesUntil([&] { return !run.bm->flyInTextLeft->activeSelf(); }, 60 * 30));
}

}  // namespace
