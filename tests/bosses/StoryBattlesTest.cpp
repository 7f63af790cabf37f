// The story battles of the bosses, fought headless from their scene to their completion by a
// party at the stage's level that reads every line as it comes (a tap to finish the typing, a
// tap to go on): the lines of the scene in their order, the boss's cut-scene, the completion
// and the story's next scene. Also: a player who has chosen another target when the boss
// escapes, a run at 3x speed that ends at the player's speed, and the final stage seeded twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "bosses/BlindSwordsman.hpp"
#include "bosses/EvilGirlBoss.hpp"
#include "bosses/Falker.hpp"
#include "bosses/MagicKnightBoss.hpp"
#include "core/GameController.hpp"
#include "core/SceneIndex.hpp"
#include "battle/EnemyHealth.hpp"
#include "frontend/story/StoryManager.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "tests/battle/StageRun.hpp"
#include "tests/support/GameWorld.hpp"

namespace {

constexpr int kMaxFrames = 60 * 60 * 20;

struct StoryRun {
    std::vector<int> lines;  // storyStage of every spoken line, in the order shown
    bool won = false;
    bool lost = false;
    bool gameOver = false;
    int frames = 0;
    float fightTime = 0;
    int32_t sceneAfter = 0;
    int standing = 0;
    // The time scale in the frame the boss's cut-scene had ended (-1: never seen).
    float speedAfterCutscene = -1;
    std::vector<std::string> logs;
};

struct Options {
    float gameSpeed = 1;
    // Just before the scene's last line is read on, the heroes' target becomes another enemy.
    bool retarget = false;
    // At the same moment every hero is left with 30 health (a party worn down to the end).
    bool weaken = false;
    // Two seconds into the boss's closing cut-scene every hero falls.
    bool downParty = false;
    uint64_t seed = 41;
};

// The boss whose cut-scene ends the battle, or hands it on, still there (nullptr once it is
// gone): the swordsman or the evil girl until removed, Falker while the ambush has him in view,
// and at the final stage Falker until his transformation has handed the fight on.
GameObject* BossInView(World& w, int buildIndex) {
    Component* boss = nullptr;
    switch (buildIndex) {
        case 14: boss = w.FindObjectOfType<BlindSwordsman>(true); break;
        case 24: boss = w.FindObjectOfType<EvilGirlBoss>(true); break;
        case 34:
        case 44: boss = w.FindObjectOfType<Falker>(true); break;
        default: break;
    }
    if (!boss) return nullptr;
    // The escapes end with the boss removed; Falker's with him hidden.
    if (buildIndex != 34) return boss->gameObject();
    GameObject* body = boss->gameObject()->GetChild(0);
    return body && body->activeSelf() ? boss->gameObject() : nullptr;
}

StoryRun Play(int buildIndex, int32_t storyScene, int32_t level, const Options& o = {}) {
    GameWorld w(o.seed);
    auto step = [&] { w.Frames(1); };
    stage_run::EnterTitle(*w, step);
    GameController* gc = GameController::gameController.get();
    gc->autoSpells = true;
    GameController::gameSpeed = o.gameSpeed;
    if (TutorialManager* tm = TutorialManager::tm.get()) tm->tutorialStage = 42;
    stage_run::SetRoster(stage_run::CampaignParty(level));
    StoryManager* sm = StoryManager::sm.get();
    sm->currentScene = storyScene;
    const size_t sceneLines = sm->scenes[static_cast<size_t>(storyScene)].size();

    StoryRun r;
    w->LoadSceneNow(buildIndex);
    BattleManager* bm = BattleManager::bm.get();
    Ref<GameObject> decoy;
    int shown = -1;
    int lastLineAt = -1;
    bool bossSeen = false;
    stage_run::EndWatch end;
    const std::string gameOverName = gc->gameOverScreen ? gc->gameOverScreen.spec()->name + "(Clone)" : "";
    while (r.frames < kMaxFrames) {
        step();
        ++r.frames;
        if (sm->peopleAreTalkingDammit && sm->currentScene == storyScene) {
            if (sm->storyStage != shown) {
                shown = sm->storyStage;
                r.lines.push_back(shown);
            }
            if (sm->isTyping) {
                sm->ButtonPress();
            } else {
                const bool lastLine = static_cast<size_t>(sm->storyStage) + 2 == sceneLines ||
                                      (storyScene == 12 && sm->storyStage == 11);
                if (o.weaken && lastLine && lastLineAt < 0)
                    for (GameObject* hero : w->FindGameObjectsWithTag("Player"))
                        if (auto* health = hero->GetComponent<PlayerCharHealth>()) health->currentHealth = 30;
                if (lastLine && lastLineAt < 0) lastLineAt = r.frames;
                if (o.retarget && lastLine && !decoy) {
                    // Another enemy, not the boss, is the heroes' target as the scene ends.
                    GameObject* other = w->CreateObject("Decoy");
                    decoy = other;
                    bm->target = other;
                }
                sm->ButtonPress();
            }
        }
        // The cut-scene has ended once the boss, seen in view, is gone from view.
        const bool inView = BossInView(*w, buildIndex) != nullptr;
        if (inView) bossSeen = true;
        if (bossSeen && !inView && r.speedAfterCutscene < 0) r.speedAfterCutscene = w->timeScale;
        if (o.downParty && lastLineAt >= 0 && r.frames == lastLineAt + 60 * 3)
            for (GameObject* hero : w->FindGameObjectsWithTag("Player"))
                if (auto* health = hero->GetComponent<PlayerCharHealth>()) health->TakeDamage(1000000, DamageType::Magic);
        if (!gameOverName.empty() && w->Find(gameOverName)) {
            r.gameOver = true;
            break;
        }
        // A fallen party is noted and the run goes on: the story's game over follows it.
        if (end.Decided(*bm, r, false)) break;
    }
    r.sceneAfter = sm->currentScene;
    r.standing = stage_run::Standing(*bm);
    return r;
}

std::vector<int> Range(std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> out;
    for (auto [from, to] : runs)
        for (int i = from; i <= to; ++i) out.push_back(i);
    return out;
}

struct StoryBattle {
    const char* name;
    int buildIndex;
    int32_t storyScene;
    int32_t level;
    std::vector<int> lines;
};

const StoryBattle kStoryBattles[] = {
    {"BlindSwordsman", 14, 3, 7, Range({{0, 4}, {6, 7}})},
    {"EvilGirl", 24, 7, 18, Range({{0, 6}, {8, 11}})},
    {"SkullSamuraiAndFalker", 34, 9, 29, Range({{0, 5}, {7, 8}, {10, 18}})},
    {"FalkersTalk", 39, 11, 35, Range({{0, 6}})},
    {"Falker", 44, 12, 40, Range({{0, 2}, {4, 6}, {8, 9}, {11, 11}})},
};

}  // namespace

class StoryBattles : public ::testing::TestWithParam<StoryBattle> {};

TEST_P(StoryBattles, RunFromTheirSceneToTheCompletionWithTheLinesInOrder) {
    const StoryBattle& b = GetParam();
    const StoryRun r = Play(b.buildIndex, b.storyScene, b.level);
    EXPECT_TRUE(r.won) << b.name << (r.gameOver ? " lost" : " had no result");
    EXPECT_FALSE(r.lost);
    EXPECT_EQ(r.lines, b.lines);
    EXPECT_EQ(r.sceneAfter, b.storyScene + 1);
    std::printf("%-22s story %2d won %d fight %6.1f s standing %d\n", b.name, b.storyScene, r.won, r.fightTime,
                r.standing);
}

INSTANTIATE_TEST_SUITE_P(Bosses, StoryBattles, ::testing::ValuesIn(kStoryBattles),
                         [](const ::testing::TestParamInfo<StoryBattle>& i) { return std::string(i.param.name); });

// Every battle that a boss's cut-scene ends: the swordsman's and the evil girl's escapes,
// Falker's escape after the ambush, and the final stage's transformation and death scene.
const StoryBattle* const kCutsceneBattles[] = {&kStoryBattles[0], &kStoryBattles[1], &kStoryBattles[2],
                                               &kStoryBattles[4]};

// The story player finds the escaping boss in the scene, not through the heroes' target.
TEST(StoryBattleEscapes, TheBossEscapesAndTheBattleCompletesWhenAnotherEnemyIsTargeted) {
    for (const StoryBattle* b : kCutsceneBattles) {
        SCOPED_TRACE(b->name);
        Options o;
        o.retarget = true;
        const StoryRun r = Play(b->buildIndex, b->storyScene, b->level, o);
        EXPECT_TRUE(r.won);
        EXPECT_EQ(r.lines, b->lines);
        EXPECT_GE(r.speedAfterCutscene, 0.0f) << "the boss never left";
        EXPECT_EQ(r.sceneAfter, b->storyScene + 1);
    }
}

// The cut-scenes play at normal speed and give the player's speed back when they end.
TEST(StoryBattleEscapes, AtThreeTimesSpeedTheCutscenesEndAtThePlayersSpeed) {
    for (const StoryBattle* b : kCutsceneBattles) {
        SCOPED_TRACE(b->name);
        Options o;
        o.gameSpeed = 3;
        const StoryRun r = Play(b->buildIndex, b->storyScene, b->level, o);
        EXPECT_TRUE(r.won);
        EXPECT_EQ(r.lines, b->lines);
        EXPECT_EQ(r.speedAfterCutscene, 3.0f);
        EXPECT_EQ(r.sceneAfter, b->storyScene + 1);
    }
}

TEST(StoryBattleFinal, TheFinalStageIsSeededAndRepeatable) {
    const StoryBattle& b = kStoryBattles[4];
    const StoryRun first = Play(b.buildIndex, b.storyScene, b.level);
    const StoryRun second = Play(b.buildIndex, b.storyScene, b.level);
    EXPECT_TRUE(first.won);
    // From the scene's first line to its completion, and on to the story's next scene.
    EXPECT_EQ(first.lines, b.lines);
    EXPECT_EQ(first.sceneAfter, b.storyScene + 1);
    EXPECT_TRUE(second.won);
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.fightTime, second.fightTime);
    EXPECT_EQ(first.lines, second.lines);
    EXPECT_EQ(first.standing, second.standing);
}

// Falker's parting cast in the won battle of story scene 9 hurts a worn-down party but fells
// nobody, and a party that falls during that cut-scene starts no game over: the battle ends won.
TEST(StoryBattleEscapes, FalkersPartingCastNeverTurnsTheWonBattleIntoAGameOver) {
    const StoryBattle& b = kStoryBattles[2];
    {
        Options o;
        o.weaken = true;
        const StoryRun r = Play(b.buildIndex, b.storyScene, b.level, o);
        EXPECT_TRUE(r.won);
        EXPECT_FALSE(r.gameOver);
        EXPECT_EQ(r.standing, 5);
    }
    {
        Options o;
        o.downParty = true;
        const StoryRun r = Play(b.buildIndex, b.storyScene, b.level, o);
        EXPECT_TRUE(r.won);
        EXPECT_FALSE(r.gameOver);
        EXPECT_EQ(r.sceneAfter, b.storyScene + 1);
    }
}

// Replaying stage 35 while the story stands at the final battle: Falker stands silent and the
// battle runs in the tutorial's quiet mode (no target cursor), which ends with the battle, or
// when the battle is left.
TEST(FalkersTalk, InTheFinalScenesReplayTheQuietModeEndsWithTheBattle) {
    for (bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "left" : "completed");
        GameWorld w(9);
        auto step = [&] { w.Frames(1); };
        stage_run::EnterTitle(*w, step);
        TutorialManager* tm = TutorialManager::tm.get();
        tm->tutorialStage = 42;
        stage_run::SetRoster(stage_run::CampaignParty(35));
        StoryManager::sm->currentScene = 12;
        w->LoadSceneNow(scenes::Stage(35));
        w.Frames(10);
        Falker* falker = w->FindObjectOfType<Falker>(true);
        ASSERT_NE(falker, nullptr);
        EXPECT_TRUE(falker->acting);
        EXPECT_TRUE(tm->tutorialMode);
        if (leave) {
            w->LoadSceneNow(scenes::kMainMenu);
        } else {
            BattleManager* bm = BattleManager::bm.get();
            bm->StartRoutine(bm->Complete(false, false));
        }
        w.Frames(2);
        EXPECT_FALSE(tm->tutorialMode);
    }
}
