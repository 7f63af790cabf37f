// Starting an arena battle: the launcher stores its level first, refuses a formation that holds
// nobody and loads the arena of its size; the level button only stores a level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "modes/arena/ArenaLaunch.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/battle/StageRun.hpp"
#include "tests/support/GameWorld.hpp"

namespace {

// A fresh world for one case. The title screen is entered before the game controller is fetched,
// and both arena components sit on one object, so the tests call their methods directly with no
// button pressed. The plain pointers lead into the world w and hold only as long as it lives.
struct Launch {
    GameWorld w;
    GameController* gc = nullptr;
    LoadVersusAIBattle* launcher = nullptr;
    PvpStageButton* levels = nullptr;
    Launch() {
        stage_run::EnterTitle(*w, [this] { w.Frames(1); });
        gc = GameController::gameController.get();
        GameObject* o = w->CreateObject("ArenaLauncher");
        launcher = o->AddComponent<LoadVersusAIBattle>();
        levels = o->AddComponent<PvpStageButton>();
    }
    // The texts of the message boxes on screen.
    std::vector<std::string> Messages() {
        // Only texts that are active and begin with "No " count, which is how both refusal
        // messages start; rfind with position 0 tests the prefix alone.
        std::vector<std::string> out;
        for (GameObject* root : w->RootObjects())
            for (Text* t : root->GetComponentsInChildren<Text>(true))
                if (t->gameObject()->activeInHierarchy() && t->text.rfind("No ", 0) == 0) out.push_back(t->text);
        return out;
    }
};

}  // namespace

// An empty formation and one of zeros both count as nobody. In each case the other formation does
// hold heroes, so a launcher that looked at the wrong one would not refuse.
TEST(ArenaLaunch, AFormationOfNobodyIsRefusedAfterTheLevelIsStored) {
    struct Case {
        bool tenMan;
        std::vector<int32_t> five, ten;
        const char* message;
    } cases[] = {
        {false, {}, {1, 2}, "No party formation set"},
        {false, {0, 0, 0, 0, 0}, {1, 2}, "No party formation set"},
        {true, {1, 0, 0, 0, 0}, {}, "No 10 man formation set"},
        {true, {1, 0, 0, 0, 0}, std::vector<int32_t>(10, 0), "No 10 man formation set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Launch l;
        const int scene = l.w->activeSceneIndex();
        l.gc->formation5Man = c.five;
        l.gc->formation10Man = c.ten;
        l.launcher->tenMan = c.tenMan;
        l.launcher->enemyDifficulty = 7;
        l.launcher->LoadScene();
        l.w.Frames(2);
        // The level is kept even though the launch is refused.
        EXPECT_EQ(l.gc->pvpLevel, 7);
        EXPECT_EQ(l.w->activeSceneIndex(), scene);
        // The whole list is compared, so a second message box would fail the case as well.
        EXPECT_EQ(l.Messages(), std::vector<std::string>{c.message});
    }
}

// One hero in any slot is enough: the third of five, the last of ten. The other formation is empty
// here and must not stop the launch.
TEST(ArenaLaunch, EachLauncherChecksOnlyItsOwnFormationAndLoadsItsArena) {
    struct Case {
        bool tenMan;
        std::vector<int32_t> five, ten;
        int scene;
    } cases[] = {{false, {0, 0, 1, 0, 0}, {}, 47}, {true, {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 56}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Launch l;
        PartyManager::pm->GiveFreeKnight();
        l.gc->formation5Man = c.five;
        l.gc->formation10Man = c.ten;
        l.launcher->tenMan = c.tenMan;
        l.launcher->enemyDifficulty = 3;
        // Set away from 1 beforehand, so that the check below shows the launch putting the time
        // scale back.
        l.w->timeScale = 0.1f;
        l.launcher->LoadScene();
        l.w.Frames(2);
        EXPECT_EQ(l.w->activeSceneIndex(), c.scene);
        EXPECT_EQ(l.w->timeScale, 1.0f);
        EXPECT_TRUE(l.Messages().empty());
    }
}

// With 4 levels cleared, 12 and 40 lie far beyond the next one and 0 below the first, yet each is
// stored as given.
TEST(ArenaLaunch, TheLevelButtonStoresTheLevelAndNothingElse) {
    Launch l;
    PartyManager::pm->arenaLevelsCleared = 4;
    const int scene = l.w->activeSceneIndex();
    for (int32_t level : {12, 0, 40}) {
        l.levels->SetPvpLevel(level);
        l.w.Frames(1);
        EXPECT_EQ(l.gc->pvpLevel, level);
        EXPECT_EQ(l.w->activeSceneIndex(), scene);
    }
    EXPECT_EQ(PartyManager::pm->arenaLevelsCleared, 4);
}
