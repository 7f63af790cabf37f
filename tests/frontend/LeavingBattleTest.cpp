// The back control of a battle: what leaving after a win, after a loss and in the middle of a
// fight records, saves and loads, in a campaign stage, an arena and a challenge.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "battle/BattleControls.hpp"
#include "battle/BattleManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "core/GameController.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "core/PlayerData.hpp"
#include "core/SceneIndex.hpp"
#include "frontend/BackToMenuButton.hpp"
#include "frontend/story/StoryManager.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/TitleWorld.hpp"

namespace {
enum class Ending { Won, Lost, Fighting };

struct Leaving : test_support::TitleWorld {
    BattleManager* bm = nullptr;
    std::string back = "Battle/Canvas/BackButton";

    // A battle scene with the starting Knight; the arena is built from the battle field
    // template in the arena's scene.
    explicit Leaving(int scene, int32_t cleared = 12) {
        tm->tutorialStage = 42;
        pm->GiveFreeKnight();
        pm->levelsCleared = cleared;
        pm->hardLevelsCleared = 2;
        pm->arenaLevelsCleared = 5;
        pm->Save();
        w->LoadSceneNow(scene);
        if (!w->FindObjectOfType<BattleManager>()) {
            w->Instantiate("BattleField");
            back = "BattleField(Clone)/Canvas/BackButton";
            BattleManager::bm->BeginBattle();  // the scene had loaded before the battle field came
        }
        w.Frames(2);
        bm = BattleManager::bm.get();
        EXPECT_FALSE(w->FindGameObjectsWithTag("Player").empty());
    }
    void End(Ending e) {
        if (e == Ending::Won) bm->complete = true;
        if (e == Ending::Lost)
            for (GameObject* hero : w->FindGameObjectsWithTag("Player"))
                if (auto* h = hero->GetComponent<PlayerCharHealth>()) h->dead = true;
    }
    bool Tap(const std::string& path) {
        bool ok = ui::ClickPath(*w, path);
        w.Frames(1);
        return ok;
    }
    GameObject* Box() { return w->Find(back.substr(0, back.rfind('/')) + "/ConfirmBox(Clone)"); }
    PlayerData Disk() const {
        std::ifstream in(w.dataDir / "playerInfo.dat", std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return PlayerDataFromBytes(bytes);
    }
};
}  // namespace

TEST(LeavingABattle, WhatEachEndingRecordsSavesAndLoads) {
    struct Row {
        const char* what;
        int scene;
        Ending ending;
        int32_t levels, arena;
        int returnsTo;
    } rows[] = {
        {"campaign stage 14 won", 18, Ending::Won, 14, 5, 46},
        {"campaign stage 14 lost", 18, Ending::Lost, 12, 5, 46},
        {"campaign stage 14 left mid-fight", 18, Ending::Fighting, 12, 5, 46},
        {"a stage already cleared, won", 9, Ending::Won, 12, 5, 46},
        {"arena level 7 won", 47, Ending::Won, 12, 7, 1},
        {"arena level 7 lost", 47, Ending::Lost, 12, 5, 1},
        {"arena level 7 left mid-fight", 47, Ending::Fighting, 12, 5, 1},
        {"challenge 1 won", 48, Ending::Won, 12, 5, 46},
        {"challenge 7 won", 54, Ending::Won, 12, 5, 46},
        {"challenge 7 lost", 54, Ending::Lost, 12, 5, 46},
        {"challenge 7 left mid-fight", 54, Ending::Fighting, 12, 5, 46},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Leaving l(r.scene);
        l.gc->pvpLevel = 7;
        l.End(r.ending);
        ASSERT_TRUE(l.Tap(l.back));
        if (r.ending == Ending::Fighting) {
            ASSERT_NE(l.Box(), nullptr) << "a fight in progress is not left unasked";
            EXPECT_EQ(l.w->activeSceneIndex(), r.scene);
            ASSERT_TRUE(l.Tap(l.back.substr(0, l.back.rfind('/')) + "/ConfirmBox(Clone)/Buttons/FirstButton"));
        } else {
            EXPECT_EQ(l.Box(), nullptr);
        }
        EXPECT_EQ(l.w->activeSceneIndex(), r.returnsTo);
        EXPECT_EQ(l.pm->levelsCleared, r.levels);
        EXPECT_EQ(l.pm->arenaLevelsCleared, r.arena);
        EXPECT_EQ(l.pm->hardLevelsCleared, 2);
        EXPECT_FALSE(l.gc->inCombat);
        const PlayerData disk = l.Disk();
        EXPECT_EQ(disk.levelsCleared, r.levels) << "saved on the way out";
        EXPECT_EQ(disk.arenaLevelsCleared, r.arena);
        EXPECT_EQ(disk.char1class, "Knight") << "the heroes are copied back, not lost";
    }
}

TEST(LeavingABattle, DecliningTheQuestionStaysInTheFight) {
    Leaving l(18);
    ASSERT_TRUE(l.Tap(l.back));
    ASSERT_NE(l.Box(), nullptr);
    ASSERT_TRUE(l.Tap("Battle/Canvas/ConfirmBox(Clone)/Buttons/SecondButton"));
    EXPECT_EQ(l.w->activeSceneIndex(), scenes::Stage(14));
    EXPECT_EQ(l.Box(), nullptr);
    ASSERT_TRUE(l.Tap(l.back));
    EXPECT_NE(l.Box(), nullptr) << "asked again";
}

TEST(LeavingABattle, HardModeRecordsTheHardClearOnly) {
    Leaving l(20);  // stage 16
    l.gc->hardMode = true;
    l.End(Ending::Won);
    ASSERT_TRUE(l.Tap(l.back));
    EXPECT_EQ(l.pm->hardLevelsCleared, 16);
    EXPECT_EQ(l.pm->levelsCleared, 12);
    EXPECT_EQ(l.Disk().hardLevelsCleared, 16);
}

TEST(LeavingABattle, TenHeroBattlesRecordNothingAndTheExploreFlagReturnsToTheDungeonScene) {
    EXPECT_EQ(BackToMenuButton::ReturnScene(18, true), 59);
    EXPECT_EQ(BackToMenuButton::ReturnScene(61, false), 1);
    EXPECT_EQ(BackToMenuButton::ReturnScene(45, false), 1);
    EXPECT_EQ(BackToMenuButton::ReturnScene(62, false), 46);
    EXPECT_EQ(BackToMenuButton::CampaignStageOf(44), 40);
    EXPECT_EQ(BackToMenuButton::CampaignStageOf(48), 0);
    Leaving l(18);
    l.gc->tenManBossFight = true;
    l.End(Ending::Won);
    ASSERT_TRUE(l.Tap(l.back));
    EXPECT_EQ(l.pm->levelsCleared, 12);
    EXPECT_EQ(l.Disk().char1class, "Knight");
}

TEST(LeavingABattle, NextFightAndReplayInAChallengeRecordNoCampaignClear) {
    for (const char* control : {"NextFightButton", "ReplayFightButton"}) {
        SCOPED_TRACE(control);
        Leaving l(50, 40);
        l.End(Ending::Won);
        for (auto* c : l.w->FindObjectsOfType<Component>(true))
            if (c->typeName() == control) {
                if (auto* next = dynamic_cast<NextFightButton*>(c)) next->OnButtonClick();
                if (auto* replay = dynamic_cast<ReplayFightButton*>(c)) replay->ReLoadScene();
            }
        l.w.Frames(1);
        EXPECT_EQ(l.pm->levelsCleared, 40) << "a challenge never pushes the campaign past its last stage";
    }
}

// A Back tapped as soon as the result shows, before the closing show has paid out: the battle's
// gold and experience are paid and a story battle's scene is told, once, as if the player had
// waited. Stage 5 plays the story's second scene; without its step the next story battle never
// tells its own and the tutorial waits for good after the ultimate.
TEST(LeavingABattle, ABackTappedAsTheWinShowsStillPaysAndMovesTheStoryOn) {
    Leaving l(scenes::Stage(5));
    StoryManager* sm = StoryManager::sm.get();
    ASSERT_TRUE(sm);
    sm->currentScene = 2;
    MoneyManager* wallet = MoneyManager::mm.get();
    const int32_t before = wallet->currentGold;
    GameController::gameController->goldThisBattle = 37;
    // The win as Complete starts it: the result and its controls show, the pay comes later.
    l.bm->StartRoutine(l.bm->Complete(false, false));
    l.w.Frames(60);
    ASSERT_TRUE(l.bm->complete);
    ASSERT_EQ(wallet->currentGold, before) << "not paid yet a second into the closing show";
    EXPECT_TRUE(l.Tap(l.back));
    EXPECT_EQ(wallet->currentGold, before + 37);
    EXPECT_EQ(sm->currentScene, 3);
    l.w.Frames(60 * 12);
    EXPECT_EQ(wallet->currentGold, before + 37) << "paid once";
    EXPECT_EQ(sm->currentScene, 3);
}
