// Beside the all-stages table: every battle a boss of ours ends, fought headless from its
// scene to a result by a party at its level (five heroes on the stages, ten in the raids),
// each printing its line of the balance table ("battle level result fight(s) standing").
// Seeded: the same seed fights the same battle.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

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
};

// Stage 15 (the Garuda), stage 25 (the Bone Dragon), the sand wyrm raid and the Bone Dragon raid.
const BossBattle kBattles[] = {
    {"Garuda", 19, 13, false},
    {"BoneDragon", 29, 24, false},
    {"SandWyrmRaid", 61, 20, true},
    {"BoneDragonRaid", 62, 30, true},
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
    stage_run::SetRoster(PartyAt(b.level, b.tenHeroes));
    return stage_run::RunScene(*w, b.buildIndex, step, kMaxFrames);
}

}  // namespace

class BossBattles : public ::testing::TestWithParam<BossBattle> {};

TEST_P(BossBattles, EndWithAResultForAPartyAtTheirLevel) {
    const BossBattle& b = GetParam();
    const stage_run::Result r = Fight(b, 300 + static_cast<uint64_t>(b.buildIndex));
    EXPECT_TRUE(r.won || r.lost) << b.name << " had no result";
    std::printf("%-15s level %2d %-4s fight %6.1f s standing %2d\n", b.name, b.level,
                r.won ? "won" : r.lost ? "lost" : "none", r.fightTime, r.standing);
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossBattles, ::testing::ValuesIn(kBattles),
                         [](const ::testing::TestParamInfo<BossBattle>& battleInfo) { return std::string(battleInfo.param.name); });

TEST(BossBattleReplay, TheSameSeedFightsTheSameGarudaBattle) {
    const stage_run::Result a = Fight(kBattles[0], 7);
    const stage_run::Result b = Fight(kBattles[0], 7);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.fightTime, b.fightTime);
    EXPECT_EQ(a.standing, b.standing);
    EXPECT_EQ(a.won, b.won);
}
