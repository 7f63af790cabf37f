// Beside the all-stages table: every battle a boss of ours ends, fought headless from its
// scene to a result by a party at its level (five heroes on the stages, ten in the raids) that
// casts its spells as a player would (the battle's auto-cast on), each held to its balance band
// (the result, the fight clock's range, the heroes still standing) and printing its line of the
// balance table ("battle level result fight(s) standing"). Seeded: the same seed fights the
// same battle.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/Content.hpp"
#include "core/SceneIndex.hpp"
#include "battle/EnemyController.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/battle/StageRun.hpp"
#include "tests/support/GameWorld.hpp"

namespace {

// Fifteen minutes of fight clock at most.
constexpr int kMaxFrames = 60 * 60 * 15;

struct BossBattle {
    const char* name;
    int buildIndex;
    int32_t level;
    bool tenHeroes;
    // The band of this fight: won, within fightMin..fightMax seconds, at least standing heroes.
    float fightMin, fightMax;
    int standingAtLeast;
};

// Stage 15 (the Garuda), stage 25 (the Bone Dragon), the sand wyrm raid (two wyrms, in
// targeting slots 1 and 2), the Bone Dragon raid, the creeper swarm raid (three waves of
// creepers from their spawner, no boss but the same kind of band), and the story bosses fought outside their
// story scenes: the Blind Swordsman (stage 10), the evil girl (stage 20), the Skull Samurai
// (stage 30), the two companions of stage 35 and Falker with the final boss he becomes
// (stage 40).
// Each band: the fight clock of the seeded fight give or take about a sixth, and no more than
// one hero down (two in the sand wyrm raid).
const BossBattle kBattles[] = {
    {"Garuda", 19, 13, false, 95, 131, 4},
    {"BoneDragon", 29, 24, false, 113, 155, 4},
    {"SandWyrmRaid", 61, 20, true, 396, 545, 7},
    {"BoneDragonRaid", 62, 30, true, 210, 289, 8},
    {"BlindSwordsman", 14, 7, false, 95, 130, 4},
    {"EvilGirl", 24, 18, false, 119, 163, 4},
    {"SkullSamurai", 34, 29, false, 116, 160, 4},
    {"FalkersCompanions", 39, 35, false, 192, 264, 4},
    {"FalkerAndFinalBoss", 44, 40, false, 196, 270, 4},
    {"CreeperSwarmRaid", 63, 15, true, 201, 282, 7},
};

std::vector<stage_run::Hero> PartyAt(int32_t level, bool tenHeroes) {
    std::vector<stage_run::Hero> party = {
        {"Knight", level}, {"Priest", level}, {"Berserker", level}, {"Mage", level}, {"Archer", level}};
    if (tenHeroes)
        for (const char* c : {"Paladin", "Priest", "Monk", "Frost Mage", "Mage"}) party.push_back({c, level});
    return party;
}

stage_run::Result Fight(const BossBattle& b, uint64_t seed) {
    GameWorld w(seed);
    auto step = [&] { w.Frames(1); };
    stage_run::EnterTitle(*w, step);
    GameController::gameController->autoSpells = true;
    stage_run::SetRoster(PartyAt(b.level, b.tenHeroes));
    return stage_run::RunScene(*w, b.buildIndex, step, kMaxFrames);
}

}  // namespace

class BossBattles : public ::testing::TestWithParam<BossBattle> {};

TEST_P(BossBattles, StayInTheirBalanceBandsForAPartyAtTheirLevel) {
    const BossBattle& b = GetParam();
    const stage_run::Result r = Fight(b, 300 + static_cast<uint64_t>(b.buildIndex));
    std::printf("%-15s level %2d %-4s fight %6.1f s standing %2d\n", b.name, b.level,
                r.won ? "won" : r.lost ? "lost" : "none", r.fightTime, r.standing);
    ASSERT_TRUE(r.won || r.lost) << b.name << " had no result";
    StageBalance band;
    band.result = StageBalance::Result::Won;
    band.fightMin = b.fightMin;
    band.fightMax = b.fightMax;
    band.standingAtLeast = b.standingAtLeast;
    EXPECT_EQ(band.Misses(r.won, r.fightTime, r.standing), "") << b.name;
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossBattles, ::testing::ValuesIn(kBattles),
                         [](const ::testing::TestParamInfo<BossBattle>& battleInfo) { return std::string(battleInfo.param.name); });

TEST(BossBattleReplay, TheSameSeedFightsTheSameGarudaBattle) {
    const stage_run::Result a = Fight(kBattles[0], 7);
    const stage_run::Result b = Fight(kBattles[0], 7);
    // Both fights must have been fought to an end: two fights that never started agree too.
    ASSERT_TRUE(a.won || a.lost);
    EXPECT_GT(a.fightTime, 10.0f);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.fightTime, b.fightTime);
    EXPECT_EQ(a.standing, b.standing);
    EXPECT_EQ(a.won, b.won);
}

TEST(BossBattleScenes, TheRaidsAreReachedFromTheWorldMapAndFightWithTenHeroes) {
    struct Case {
        const char* button;
        int buildIndex;
        std::vector<std::string> bosses;
        std::vector<int32_t> slots;
    };
    const Case cases[] = {
        {"Canvas/Panel/Raids/SandWyrmRaidButton", 61, {"SandWyrm(Clone)", "SandWyrm(Clone)"}, {1, 2}},
        {"Canvas/Panel/Raids/BoneDragonRaidButton", 62, {"10 Man Undead_Dragon(Clone)"}, {0}},
        // The spawner's first batch: ten creepers, none in a targeting slot.
        {"Canvas/Panel/Raids/CreeperRaidButton", 63, std::vector<std::string>(10, "Creeper(Clone)"), std::vector<int32_t>(10, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buildIndex);
        GameWorld w(5);
        auto step = [&] { w.Frames(1); };
        stage_run::EnterTitle(*w, step);
        stage_run::SetRoster(PartyAt(20, true));
        // The raids open with the ends of worlds 2 and 3.
        PartyManager::pm.get()->levelsCleared = 30;
        w->LoadSceneNow(scenes::kWorldMap);
        w.Frames(1);
        // The raids sit on the stage panel that opens with a world.
        ASSERT_TRUE(w->Find("Canvas/MapView/Map/World1")->GetComponent<Button>()->Press());
        w.Frames(1);
        GameObject* button = w->Find(c.button);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->GetComponent<Button>()->Press());
        w.Frames(2);
        ASSERT_EQ(w->activeSceneIndex(), c.buildIndex);
        EXPECT_TRUE(GameController::gameController->tenManBossFight);
        BattleManager* bm = BattleManager::bm.get();
        ASSERT_NE(bm, nullptr);
        ASSERT_TRUE(w.FramesUntil([&] { return !bm->targets.empty(); }, 60 * 10));
        std::vector<std::string> names;
        std::vector<int32_t> slots;
        for (const Ref<GameObject>& t : bm->targets) {
            names.push_back(t->name);
            slots.push_back(t->GetComponent<EnemyController>()->targetingSlot);
        }
        EXPECT_EQ(names, c.bosses);
        EXPECT_EQ(slots, c.slots);
        int heroes = 0;
        for (const Ref<GameObject>& h : bm->party) heroes += h ? 1 : 0;
        EXPECT_EQ(heroes, 10);
    }
}
