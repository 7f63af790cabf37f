/*
 * Plays whole stages with fixed hero line-ups over six seeds and prints the outcomes; it asserts
 * nothing itself, so its result is the printed PROBE lines.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "tests/battle/StageRun.hpp"
#include "tests/support/GameWorld.hpp"
TEST(ZzBalanceProbe, Print) {
    struct Case { int stage; std::vector<stage_run::Hero> heroes; };
    std::vector<Case> cases = {
        {1, {{"Knight", 1}}},
        {2, {{"Knight", 1}}},
        {4, {{"Knight", 1}, {"Priest", 1}, {"Mage", 1}, {"Archer", 1}, {"Berserker", 1}}},
        {4, {{"Knight", 1}, {"Paladin", 1}, {"Monk", 1}, {"Frost Mage", 1}, {"Mage", 1}}},
        {3, {{"Knight", 1}, {"Priest", 1}, {"Mage", 1}}},
    };
    for (auto& c : cases) for (uint64_t seed = 1; seed <= 6; ++seed) {
        // A fresh world for each run keeps one fight from carrying over into the next.
        GameWorld g(seed);
        World& w = *g.world;
        auto step = [&] { w.Step(stage_run::kFrame); };
        stage_run::EnterTitle(w, step);
        stage_run::SetRoster(c.heroes);
        auto r = stage_run::RunStage(w, c.stage, step);
        std::string hp;
        // The manager, a party entry or its health component may be absent after the run; those
        // are skipped, so fewer values than heroes can be printed.
        if (BattleManager* bm = BattleManager::bm.get())
            for (auto& h : bm->party)
                if (GameObject* o = h.get())
                    if (auto* ph = o->GetComponent<PlayerCharHealth>())
                        hp += std::to_string(ph->currentHealth) + "/" + std::to_string(ph->startingHealth) + " ";
        std::printf("PROBE hp %s\n", hp.c_str());
        // The cast matches %llu, as uint64_t is a different underlying type on some platforms.
        std::printf("PROBE stage %d heroes %zu seed %llu: won %d lost %d time %.1f standing %d frames %d\n", c.stage,
                    c.heroes.size(), (unsigned long long)seed, r.won, r.lost, r.fightTime, r.standing, r.frames);
    }
}
