// A new player's first campaign steps, headless and clicked as a player would: the intro, the
// title screen offline, the first story scene on the main menu, stages 1 to 3 from the world
// map and back, and the record on disk.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "battle/BattleManager.hpp"
#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "core/PlayerData.hpp"
#include "core/SceneIndex.hpp"
#include "frontend/TitleScreenController.hpp"
#include "frontend/story/StoryManager.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/battle/StageRun.hpp"
#include "tests/support/GameWorld.hpp"

namespace {
struct Walk {
    GameWorld w;
    Walk() { w->services().reachabilityOverride = NetworkReachability::NotReachable; }
    bool Click(const std::string& path) {
        const bool ok = ui::ClickPath(*w, path);
        w.Frames(1);
        return ok;
    }
    // Taps the dialogue panel until the scene in progress has moved on.
    void TalkThrough() {
        StoryManager* sm = StoryManager::sm.get();
        const int32_t scene = sm->currentScene;
        for (int taps = 0; taps < 100 && sm->currentScene == scene; ++taps) {
            ASSERT_TRUE(Click("GameController/Story/StoryCanvas/DialoguePanel"));
            w.Frames(10);
        }
    }
    // From the map: world 1, the stage, the fight to its end, then back to the map.
    void FightStage(int stage) {
        ASSERT_EQ(w->activeSceneIndex(), scenes::kWorldMap);
        ASSERT_TRUE(Click("Canvas/MapView/Map/World1"));
        ASSERT_TRUE(Click("Canvas/Panel/Stages/Stage" + std::to_string(stage) + "Button"));
        ASSERT_EQ(w->activeSceneIndex(), stage + 4);
        BattleManager* bm = BattleManager::bm.get();
        ASSERT_NE(bm, nullptr);
        ASSERT_TRUE(w.FramesUntil([&] { return bm->complete || stage_run::PartyFallen(*bm); }, 60 * 600, false));
        ASSERT_TRUE(bm->complete) << "stage " << stage << " lost";
        w.Frames(60 * 9, false);  // the result and the loot display
        ASSERT_TRUE(Click("Battle/Canvas/BackButton"));
        ASSERT_EQ(w->activeSceneIndex(), scenes::kWorldMap);
    }
};
}  // namespace

TEST(CampaignWalk, FromAFreshRecordThroughTheIntroTheFirstSceneAndThreeStages) {
    Walk walk;
    World& w = *walk.w;
    w.LoadSceneNow("Intro");
    walk.w.Frames(30);
    ASSERT_TRUE(walk.Click("Canvas/Background"));
    ASSERT_TRUE(walk.Click("Canvas/SkipButton"));
    ASSERT_EQ(w.activeSceneName(), "TitleScreen");

    // No internet: the title offers to play offline.
    GameController* gc = GameController::gameController.get();
    ASSERT_TRUE(walk.w.FramesUntil([&] { return gc->confBox.get() != nullptr; }, 600));
    ASSERT_TRUE(gc->confBox->GetChild(2)->GetChild(1)->GetComponent<Button>()->Press());
    ASSERT_TRUE(walk.w.FramesUntil([&] { return TitleScreenController::titleScreen->continueShown(); }, 300));
    ASSERT_TRUE(walk.Click("Canvas/ContinueButton"));
    ASSERT_EQ(w.activeSceneIndex(), scenes::kMainMenu);

    // The first arrival at the main menu plays story scene 1; its last break ends it there.
    StoryManager* sm = StoryManager::sm.get();
    EXPECT_EQ(sm->currentScene, 1);
    EXPECT_TRUE(sm->peopleAreTalkingDammit);
    EXPECT_EQ(sm->SpeakerText->text, "King Randolin III");
    PartyManager* pm = PartyManager::pm.get();
    EXPECT_EQ(sm->scenes[1][5].dialogue, "Ive assigned " + pm->char1Name + " the knight to your unit to fight in combat.");
    walk.TalkThrough();
    EXPECT_EQ(sm->currentScene, 2);
    EXPECT_FALSE(sm->peopleAreTalkingDammit);

    ASSERT_TRUE(walk.Click("Canvas/Buttons/WorldMapButton"));
    for (int stage = 1; stage <= 3; ++stage) {
        SCOPED_TRACE(stage);
        walk.FightStage(stage);
        EXPECT_EQ(pm->levelsCleared, stage);
    }

    ASSERT_TRUE(walk.Click("Canvas/MapView/Map/World1"));
    EXPECT_TRUE(w.Find("Canvas/Panel/Stages/Stage4Button")->activeSelf());
    EXPECT_FALSE(w.Find("Canvas/Panel/Stages/Stage5Button")->activeSelf()) << "stage 5 is locked";
    ASSERT_TRUE(walk.Click("Canvas/BackButton"));
    EXPECT_EQ(w.activeSceneIndex(), scenes::kMainMenu);

    std::ifstream in(walk.w.dataDir / "playerInfo.dat", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const PlayerData disk = PlayerDataFromBytes(bytes);
    EXPECT_EQ(disk.levelsCleared, 3);
    EXPECT_EQ(disk.hardLevelsCleared, 0);
    EXPECT_EQ(disk.storyScene, 2);
    EXPECT_EQ(disk.char1class, "Knight");
}
