// The world map: which stages each world reveals in normal and hard mode, the challenge view,
// the difficulty switch, dragging, and the controls that decide their own visibility.
#include <gtest/gtest.h>

#include <set>

#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "core/SceneIndex.hpp"
#include "frontend/MapController.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/TitleWorld.hpp"

namespace {
struct StageMap : test_support::TitleWorld {
    MapController* map = nullptr;

    // Progress is written before the map scene loads so that its controls come up with it, and the
    // controller is looked up only after that load and one frame.
    explicit StageMap(int32_t cleared = 0, int32_t hardCleared = 0, int32_t arenaCleared = 0) {
        tm->tutorialStage = 42;
        pm->levelsCleared = cleared;
        pm->hardLevelsCleared = hardCleared;
        pm->arenaLevelsCleared = arenaCleared;
        w->LoadSceneNow(scenes::kWorldMap);
        w.Frames(1);
        map = w->FindObjectOfType<MapController>();
    }
    // The stage numbers of the shown controls (challenge controls count as 100 + k).
    std::set<int> Shown() {
        std::set<int> out;
        for (const Ref<StageButton>& r : map->stageButtons)
            if (r->gameObject()->activeSelf()) out.insert(r->challengeStage ? 100 + Challenge(r.get()) : r->stageNumber);
        return out;
    }
    // Reads the tenth character of the name as one digit: '3' gives 3, which Shown reports as 103.
    // It can read only one-digit numbers.
    static int Challenge(const StageButton* b) { return b->gameObject()->name[9] - '0'; }
    static std::set<int> Range(int a, int b) {
        std::set<int> s;
        for (int i = a; i <= b; ++i) s.insert(i);
        return s;
    }
    // A failed ASSERT leaves only this helper, so the calling test goes on with the old world
    // selected, though the failure is recorded.
    void Select(int world) {
        ASSERT_TRUE(ui::ClickPath(*w, "Canvas/MapView/Map/World" + std::to_string(world)));
        w.Frames(1);
    }
    // The difficulty drop-down: its label opens it, a choice sets the difficulty and closes it.
    bool ChooseDifficulty(const std::string& button) {
        if (!ui::ClickPath(*w, "Canvas/Difficulty/DifText")) return false;
        w.Frames(1);
        return ui::ClickPath(*w, "Canvas/Difficulty/Choices/" + button);
    }
    // Calls the drag handlers directly with the pointer at a fixed height, and runs a frame before
    // the release, so the map is updated while still held.
    void Drag(float fromX, float toX) {
        PointerEventData e;
        e.position = {fromX, 540};
        map->OnBeginDrag(e);
        e.position = {toX, 540};
        map->OnDrag(e);
        w.Frames(1);
        map->OnEndDrag(e);
    }
};
}  // namespace

// A world shows its stages up to cleared + 1: with 10 cleared, world 1 shows all ten and world 2
// shows stage 11 alone. With 40 cleared there is no stage 41, so world 4 ends at 40.
TEST(StageMap, NormalModeRevealsEachWorldUpToTheNextStage) {
    struct Row {
        int32_t cleared;
        int world;
        std::set<int> shown;
    } rows[] = {
        {0, 1, {1}},          {0, 2, {}},           {0, 3, {}},  {0, 4, {}},
        {3, 1, StageMap::Range(1, 4)},              {10, 1, StageMap::Range(1, 10)},
        {10, 2, {11}},        {25, 3, StageMap::Range(21, 26)}, {40, 4, StageMap::Range(31, 40)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.cleared) + " cleared, world " + std::to_string(r.world));
        StageMap m(r.cleared);
        m.Select(r.world);
        EXPECT_EQ(m.Shown(), r.shown);
        EXPECT_TRUE(m.w->Find("Canvas/Panel")->activeSelf());
    }
}

// The last stage shown is the smaller of cleared and hardCleared + 1: 10 and 3 give 4, 5 and 9
// give 5, and 0 and 0 give 0, which shows nothing.
TEST(StageMap, HardModeRevealsStagesClearedInNormalUpToTheNextHardStage) {
    struct Row {
        int32_t cleared, hardCleared;
        int world;
        std::set<int> shown;
    } rows[] = {
        {10, 3, 1, StageMap::Range(1, 4)},
        {10, 0, 1, {1}},
        {10, 10, 1, StageMap::Range(1, 10)},
        {10, 10, 2, {}},  // stage 11 is not cleared in normal mode yet
        {5, 9, 1, StageMap::Range(1, 5)},
        {0, 0, 1, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.cleared) + "/" + std::to_string(r.hardCleared) + " world " +
                     std::to_string(r.world));
        StageMap m(r.cleared, r.hardCleared);
        m.Select(r.world);  // shown first in normal mode
        ASSERT_TRUE(m.ChooseDifficulty("HardButton"));
        EXPECT_TRUE(m.gc->hardMode);
        EXPECT_EQ(m.Shown(), r.shown);
    }
}

// With 10 and 10, normal mode reaches stage 11 but hard mode stops at the smaller of 10 and 11.
// The control shown by the first mode must therefore be switched off, and come back when normal
// mode is chosen again.
TEST(StageMap, HardModeHidesAStageShownInNormalModeThatHardModeDoesNotOffer) {
    StageMap m(10, 10);
    m.Select(2);
    ASSERT_EQ(m.Shown(), (std::set<int>{11}));
    ASSERT_TRUE(m.ChooseDifficulty("HardButton"));
    EXPECT_FALSE(m.w->Find("Canvas/Panel/Stages/Stage11Button")->activeSelf());
    ASSERT_TRUE(m.ChooseDifficulty("NormalButton"));
    EXPECT_TRUE(m.w->Find("Canvas/Panel/Stages/Stage11Button")->activeSelf());
    EXPECT_EQ(m.w->Find("Canvas/Difficulty/DifText")->GetComponent<Text>()->text, "Normal");
}

TEST(StageMap, TheChallengeViewListsTheChallengesProgressHasOpened) {
    struct Row {
        int32_t cleared;
        std::set<int> shown;
    } rows[] = {{10, {101}}, {15, {101, 102}}, {40, {101, 102, 103, 104, 105, 106, 107}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cleared);
        StageMap m(r.cleared);
        m.Select(1);
        ASSERT_TRUE(ui::ClickPath(*m.w, "Canvas/ChallengeButton"));
        // Worlds take 1 to 4 and the challenge view takes 5, so opening it also deselects the
        // world and its highlight.
        EXPECT_EQ(m.map->selected, 5);
        EXPECT_EQ(m.Shown(), r.shown);
        EXPECT_EQ(m.w->Find("Canvas/AreaName")->GetComponent<Text>()->text, "Challenge Mode");
        for (int n = 1; n <= 4; ++n) EXPECT_FALSE(m.w->Find("Canvas/MapView/Map/World" + std::to_string(n) + "/Highlight")->activeSelf());
    }
}

namespace {
bool Told(GameWorld& w, const std::string& message) {
    for (GameObject* g : w->FindGameObjectsWithTag("Untagged"))
        if (g->name == "SimpleMessage(Clone)" && g->GetComponentInChildren<Text>()->text == message) return true;
    return false;
}
}  // namespace

// Before the first challenge opens (it follows stage 1-10) the Challenges control is greyed and
// says so instead of opening an empty panel; the raids wait for the ends of worlds 2 and 3.
TEST(StageMap, ChallengesAndRaidsSayWhenTheyOpenInsteadOfOpeningEmptyOrTooEarly) {
    // The rows come in pairs on either side of each limit, 9 and 10, 19 and 20, 29 and 30, so a
    // limit moved by one stage fails.
    struct Row {
        int32_t cleared;
        const char* path;
        const char* refusal;  // nullptr: it opens
    } rows[] = {
        {0, "Canvas/ChallengeButton", "Unlocks after clearing stage 1-10"},
        {9, "Canvas/ChallengeButton", "Unlocks after clearing stage 1-10"},
        {10, "Canvas/ChallengeButton", nullptr},
        {19, "Canvas/Panel/Raids/SandWyrmRaidButton", "Unlocks after clearing stage 2-10"},
        {20, "Canvas/Panel/Raids/SandWyrmRaidButton", nullptr},
        {29, "Canvas/Panel/Raids/BoneDragonRaidButton", "Unlocks after clearing stage 3-10"},
        {30, "Canvas/Panel/Raids/BoneDragonRaidButton", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.path) + " at " + std::to_string(r.cleared));
        StageMap m(r.cleared);
        m.Select(1);
        // A formation of ten for the raids, so an open raid goes into its battle.
        m.gc->formation10Man = {m.pm->char1ID, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        ASSERT_TRUE(ui::ClickPath(*m.w, r.path));
        m.w.Frames(2);
        // For a row that opens, the refusal is null and an empty string is passed instead, because
        // a std::string may not be built from a null pointer; no message is then expected.
        EXPECT_EQ(Told(m.w, r.refusal ? r.refusal : ""), r.refusal != nullptr);
        if (r.refusal) {
            ASSERT_EQ(m.w->activeSceneIndex(), scenes::kWorldMap);
            EXPECT_NE(m.map->selected, 5);
        } else if (std::string(r.path) == "Canvas/ChallengeButton") {
            EXPECT_EQ(m.map->selected, 5);
        }
    }
}

// The ten stage controls of a world are of one size.
TEST(StageMap, EveryStageControlHasOneSize) {
    StageMap m(40);
    const Vector2 size = m.w->Find("Canvas/Panel/Stages/Stage1Button")->GetComponent<RectTransform>()->sizeDelta;
    // Find reaches controls that are switched off as well, so all forty can be measured without
    // selecting their worlds.
    for (int n = 1; n <= 40; ++n) {
        const std::string path = "Canvas/Panel/Stages/Stage" + std::to_string(n) + "Button";
        EXPECT_EQ(m.w->Find(path)->GetComponent<RectTransform>()->sizeDelta, size) << path;
    }
}

TEST(StageMap, SwitchingTheDifficultyReRevealsTheShownWorldAndGlidesBackToIt) {
    StageMap m(25, 22);
    m.Select(3);
    EXPECT_EQ(m.w->Find("Canvas/AreaName")->GetComponent<Text>()->text, "Ashe Mountain");
    // The drag closes the panel but must not forget the chosen world, since the difficulty switch
    // needs it to know what to show again.
    m.Drag(960, 1300);
    EXPECT_FALSE(m.w->Find("Canvas/Panel")->activeSelf());
    ASSERT_TRUE(m.ChooseDifficulty("HardButton"));
    EXPECT_EQ(m.map->selected, 3);
    // The target is set at once while the position follows over later frames, which is why the two
    // are checked separately, the position only after 120 frames. World 3's target is 960 - 400 =
    // 560.
    EXPECT_EQ(m.map->targetpos, (Vector3{960 - 400, 540, 0}));
    // Hard mode with 25 and 22 cleared ends at the smaller of 25 and 23, hence 21 to 23.
    EXPECT_EQ(m.Shown(), StageMap::Range(21, 23));
    EXPECT_TRUE(m.w->Find("Canvas/MapView/Map/World3/Highlight")->activeSelf());
    EXPECT_EQ(m.w->Find("Canvas/Difficulty/DifText")->GetComponent<Text>()->text, "Hard");
    m.w.Frames(120);
    EXPECT_EQ(m.map->position(), (Vector3{560, 540, 0})) << "the map glides back to world 3";
}

// The map follows the pointer between 480 and 1440, a quarter and three quarters of a width of
// 1920. A drag to 1900 is held at 1440, and one from there to 0 is held at 480.
TEST(StageMap, ADragClosesThePanelAndTheMapStopsAtTheQuarterMarks) {
    StageMap m(10);
    m.Select(1);
    m.Drag(960, 1000);
    EXPECT_EQ(m.map->position().x, 1000.0f);
    EXPECT_FALSE(m.w->Find("Canvas/Panel")->activeSelf());
    EXPECT_FALSE(m.w->Find("Canvas/MapView/Map/World1/Highlight")->activeSelf());
    m.w.Frames(30);
    EXPECT_FALSE(m.w->Find("Canvas/Panel")->activeSelf()) << "closed until a world is chosen again";
    EXPECT_EQ(m.map->position().x, 1000.0f) << "the map stays where it was let go";
    m.Drag(1000, 1900);
    EXPECT_EQ(m.map->position().x, 1440.0f);
    m.Drag(1440, 0);
    EXPECT_EQ(m.map->position().x, 480.0f);
    EXPECT_EQ(m.map->position().y, 540.0f) << "the map moves only sideways";
}

TEST(StageMap, AStageControlOpensItsBattle) {
    StageMap m(2);
    m.gc->formation5Man = {1, 0, 0, 0, 0};
    m.Select(1);
    ASSERT_TRUE(ui::ClickPath(*m.w, "Canvas/Panel/Stages/Stage3Button"));
    m.w.Frames(1);
    EXPECT_EQ(m.w->activeSceneIndex(), scenes::Stage(3));
}

TEST(StageMap, ALockedModeStaysLockedForTheSceneAndSaysWhy) {
    StageMap m(3);
    GameObject* canvas = m.w->Find("Canvas");
    GameObject* mode = m.w->CreateObject("ArenaMode", canvas);
    mode->AddComponent<RectTransform>();
    auto* image = mode->AddComponent<Image>();
    auto* button = mode->AddComponent<Button>();
    int opened = 0;
    button->AddListener([&] { ++opened; });
    auto* lock = mode->AddComponent<UnlockableModeButton>();
    lock->stageUnlocked = 10;
    // The lock makes its decision in this frame, with 3 stages cleared against the 10 it asks for.
    m.w.Frames(1);
    EXPECT_TRUE(lock->locked());
    EXPECT_EQ(image->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    // Progress now passes the limit, yet the click must still be refused, because the lock keeps
    // what it decided when it appeared.
    m.pm->levelsCleared = 20;
    // The click itself lands and returns true; the count in opened shows that the listener was
    // held back.
    ASSERT_TRUE(ui::ClickPath(*m.w, "Canvas/ArenaMode"));
    EXPECT_EQ(opened, 0);
    bool told = false;
    for (GameObject* g : m.w->FindGameObjectsWithTag("Untagged"))
        if (g->name == "SimpleMessage(Clone)") told |= g->GetComponentInChildren<Text>()->text == "Unlocks after clearing stage 1-10";
    EXPECT_TRUE(told);
}

// Level 15 shows once arena progress plus 10 reaches it: 4 gives 14 and hides it, 5 gives 15 and
// shows it.
TEST(StageMap, AnArenaLevelControlShowsTenLevelsBeyondTheArenaProgress) {
    for (int32_t arena : {4, 5, 9}) {
        SCOPED_TRACE(arena);
        StageMap m(0, 0, arena);
        GameObject* level = m.w->CreateObject("Level15", m.w->Find("Canvas"));
        auto* b = level->AddComponent<StageButton>();
        b->stageNumber = 15;
        b->arenaStage = true;
        // The control settles its own visibility in this frame, so its fields must be filled in
        // before.
        m.w.Frames(1);
        EXPECT_EQ(level->activeSelf(), arena >= 5);
    }
}

TEST(StageMap, TheDifficultyDropDownGrowsInAndRunsBackClosedAfterAChoice) {
    StageMap m(10, 3);
    m.Select(1);
    GameObject* choices = m.w->Find("Canvas/Difficulty/Choices");
    ASSERT_NE(choices, nullptr);
    EXPECT_FALSE(choices->activeSelf()) << "closed until its label is tapped";
    ASSERT_TRUE(ui::ClickPath(*m.w, "Canvas/Difficulty/DifText"));
    m.w.Frames(60);
    ASSERT_TRUE(choices->activeSelf());
    const Vector3 full = choices->transform.localScale;
    EXPECT_EQ(full, (Vector3{1, 1, 1})) << "grown to its full size";
    ASSERT_TRUE(ui::ClickPath(*m.w, "Canvas/Difficulty/Choices/HardButton"));
    EXPECT_TRUE(m.gc->hardMode);
    // Two frames catch the list part of the way back: the mode has already changed, but the list
    // is still active and smaller than full size.
    m.w.Frames(2);
    EXPECT_TRUE(choices->activeSelf()) << "it runs back before it hides";
    EXPECT_LT(choices->transform.localScale.y, 1.0f);
    m.w.Frames(60);
    EXPECT_FALSE(choices->activeSelf()) << "closed at its starting size";
    // Opened again, it grows in from its starting size once more and stays open.
    ASSERT_TRUE(ui::ClickPath(*m.w, "Canvas/Difficulty/DifText"));
    m.w.Frames(1);
    // One frame in, the list must still be short of full size, and sixty later still open, so the
    // earlier closing run must not hide it again.
    EXPECT_LT(choices->transform.localScale.y, 1.0f);
    m.w.Frames(60);
    EXPECT_TRUE(choices->activeSelf());
    EXPECT_EQ(choices->transform.localScale, full);
}

namespace {

// Each stage control shows the stage's best time under its name, from the roster's records.
TEST(StageMap, EachStageControlShowsItsBestTime) {
    StageMap m(3);
    // Indexed by stage number, with 0 standing for no time yet: stage 2 keeps 0 and shows dashes,
    // and 125 seconds becomes 2 minutes and 5 seconds, 02:05.
    m.pm->records.assign(60, 0);
    m.pm->records[1] = 125;
    m.pm->records[3] = 59;
    // The constructor loaded the map before these records existed, so the scene is loaded again,
    // and the controller is looked up again because the old pointer belonged to the scene that is
    // gone.
    m.w->LoadSceneNow(46);
    m.w.Frames(1);
    m.map = m.w->FindObjectOfType<MapController>();
    m.Select(1);
    struct Row {
        int stage;
        const char* text;
    } rows[] = {{1, "Best Time: 02:05"}, {2, "Best Time: -- : -- "}, {3, "Best Time: 00:59"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stage);
        const std::string button = "Canvas/Panel/Stages/Stage" + std::to_string(r.stage) + "Button";
        GameObject* line = m.w->Find(button + "/BestTime");
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->activeInHierarchy());
        EXPECT_EQ(line->GetComponent<Text>()->text, r.text);
        const Rect inner = ComputeRect(line), outer = ComputeRect(m.w->Find(button));
        EXPECT_TRUE(inner.x >= outer.x && inner.x + inner.width <= outer.x + outer.width && inner.y >= outer.y &&
                    inner.y + inner.height <= outer.y + outer.height)
            << "the best time sits inside its control: " << inner.x << "," << inner.y << " " << inner.width << "x" << inner.height << " in " << outer.x << "," << outer.y << " " << outer.width << "x" << outer.height;
    }
}

}  // namespace
