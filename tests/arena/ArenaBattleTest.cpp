// Whole arena battles: from the main menu's arena buttons to a result, with five and with ten
// heroes against the rivals at the next arena level, each printing its line of the balance
// table ("arena level result fight(s) standing").
#include <gtest/gtest.h>

#include <cstdio>

#include "core/SceneIndex.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/arena/ArenaRun.hpp"

namespace {

struct ArenaCase {
    const char* name;
    const char* button;
    int scene;
    int opponents;
    int32_t cleared;  // arena levels cleared before: the button fights the next one
    int32_t heroLevel;
};

const ArenaCase kCases[] = {
    {"FiveHeroesLevel1", "ArenaButton", scenes::kFiveHeroArena, 5, 0, 1},
    {"FiveHeroesLevel12", "ArenaButton", scenes::kFiveHeroArena, 5, 11, 12},
    {"FiveHeroesLevel25", "ArenaButton", scenes::kFiveHeroArena, 5, 24, 25},
    {"TenHeroesLevel12", "RaidArenaButton", scenes::kTenHeroArena, 10, 11, 12},
    {"TenHeroesLevel25", "RaidArenaButton", scenes::kTenHeroArena, 10, 24, 25},
};

}  // namespace

class ArenaBattles : public ::testing::TestWithParam<ArenaCase> {};

TEST_P(ArenaBattles, RunFromTheMainMenuToAResult) {
    const ArenaCase& c = GetParam();
    GameWorld w(40 + static_cast<uint64_t>(c.heroLevel));
    const arena_run::Outcome o = arena_run::FightFromMenu(w, c.button, c.heroLevel, c.cleared);
    ASSERT_EQ(o.scene, c.scene);
    EXPECT_EQ(o.arenaLevel, c.cleared + 1);
    EXPECT_EQ(o.opponents, c.opponents);
    // The five-hero line may be chosen whole; the ten-hero line opens its front row first.
    EXPECT_EQ(o.choosable, c.scene == scenes::kFiveHeroArena ? 5 : 2);
    EXPECT_TRUE(o.result.won || o.result.lost) << c.name << " had no result";
    std::printf("%-18s arena %2d heroes %2d %-4s fight %6.1f s standing %2d\n", c.name, o.arenaLevel, c.heroLevel,
                o.result.won ? "won" : o.result.lost ? "lost" : "none", o.result.fightTime, o.result.standing);
    EXPECT_EQ(o.sceneAfterBack, scenes::kMainMenu);
    // A won five-hero arena counts as cleared when the player leaves; ten-hero battles record
    // nothing.
    const bool records = o.result.won && c.scene == scenes::kFiveHeroArena;
    EXPECT_EQ(o.arenaClearedAfterBack, records ? c.cleared + 1 : c.cleared);
}

INSTANTIATE_TEST_SUITE_P(Arena, ArenaBattles, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ArenaCase>& caseInfo) { return std::string(caseInfo.param.name); });

// The ten-hero arena loaded directly at arena level 0 (no level chosen): with the ten-hero
// formation it is fought to a result; with nobody in that formation (a start by its scene
// number: the menu refuses that launch, MainMenu.AnArenaLevelWithoutItsFormationIsRefused) it
// is lost at once and shows the game-over panel.
TEST(ArenaBattle, ATenHeroArenaStartedDirectlyAtLevelZeroEnds) {
    struct Case {
        const char* name;
        bool formation;
        int maxSeconds;
    } cases[] = {{"ten heroes", true, 600}, {"no formation", false, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld w(52);
        stage_run::EnterTitle(*w, [&] { w.Frames(1); });
        GameController* gc = GameController::gameController.get();
        gc->autoSpells = true;
        if (c.formation)
            stage_run::SetRoster(arena_run::PartyAt(1, true));
        else
            gc->formation10Man.assign(10, 0);
        gc->pvpLevel = 0;
        w->LoadSceneNow(scenes::kTenHeroArena);
        w.Frames(2);
        BattleManager* bm = BattleManager::bm.get();
        ASSERT_NE(bm, nullptr);
        const bool ended = w.FramesUntil(
            [&] {
                return bm->complete || stage_run::PartyFallen(*bm) ||
                       (w->Find("GameOverPanel(Clone)") != nullptr && GameController::frozen);
            },
            c.maxSeconds * 60);
        EXPECT_TRUE(ended) << "still fighting after " << c.maxSeconds << " s";
        if (!c.formation) {
            w.Frames(5 * 60);
            EXPECT_NE(w->Find("GameOverPanel(Clone)"), nullptr);
        }
    }
}
