// The post-battle panel's hero frames: one per occupied formation position, in formation
// order, made once per battle end by the end of battle itself.
#include "party/StatsForEachCharacter.hpp"

#include "battle/BattleManager.hpp"
#include "battle/PostGameStats.hpp"
#include "core/GameController.hpp"
#include "battle/Character1Stats.hpp"
#include "core/PartyManager.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/arena/ArenaRun.hpp"
#include "tests/battle/StageRun.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/TextInk.hpp"
#include "tests/support/WalkScript.hpp"

namespace {
// Builds two small templates in code: HeroFrame with a bare PostGameStats, and PostBattle, whose
// only child Row has a StatsForEachCharacter that names HeroFrame as its statsReadout. The static
// local is built on the first call and shared by the later ones, so the content is handed out as
// const.
std::shared_ptr<const Content> PanelContent() {
    static auto content =
        Content::Builder()
            .Template("HeroFrame.json", {{"name", "HeroFrame"}, {"components", {{{"type", "PostGameStats"}}}}})
            .Template("PostBattle.json", {{"name", "PostBattle"},
                                          {"children", {{{"name", "Row"},
                                                         {"components",
                                                          {{{"type", "StatsForEachCharacter"},
                                                            {"fields", {{"statsReadout", "HeroFrame"}}}}}}}}}})
            .Build();
    return content;
}

// A world with no scene loaded: a controller, a battle manager and ten heroes, linked by hand
// through gc->bm. Both managers are disabled, and the tests call the methods they need directly.
// The raw pointers refer to objects of this test's own world and are good only as long as it
// lives.
struct AfterBattle : ::testing::Test {
    std::unique_ptr<World> world;
    GameController* gc = nullptr;
    BattleManager* bm = nullptr;
    std::vector<GameObject*> heroes;
    void SetUp() override {
        WorldOptions o;
        o.content = PanelContent();
        world = std::make_unique<World>(o);
        gc = world->CreateObject("GameController")->AddComponent<GameController>();
        gc->SetEnabled(false);
        bm = world->CreateObject("BattleManager")->AddComponent<BattleManager>();
        bm->SetEnabled(false);
        gc->bm = bm;
        // Hero names count from zero like the party's indices, so heroes[i] stands at position i
        // and the empty seventh position is index 6.
        for (int i = 0; i < 10; ++i) heroes.push_back(world->CreateObject("Hero" + std::to_string(i)));
        // The seventh position is empty.
        for (int i = 0; i < 10; ++i) bm->party.push_back(i == 6 ? Ref<GameObject>() : Ref<GameObject>(heroes[size_t(i)]));
    }
    // Reads back the hero each frame was given, in child order, so a single vector comparison
    // checks number, order and identity. Each child of the row must carry a PostGameStats.
    std::vector<GameObject*> Shown(GameObject* row) {
        std::vector<GameObject*> out;
        for (GameObject* frame : row->children()) out.push_back(frame->GetComponent<PostGameStats>()->character.get());
        return out;
    }
};
}  // namespace

TEST_F(AfterBattle, ATenHeroBattleWithAnEmptySeventhPositionGetsNineFrames) {
    // With this flag set the row covers all ten positions; the five-hero test leaves it alone.
    gc->tenManBossFight = true;
    GameObject* panel = world->Instantiate("PostBattle");
    auto* row = panel->GetChild(0)->GetComponent<StatsForEachCharacter>();
    row->MakeFrames();
    std::vector<GameObject*> expected = heroes;
    // Heroes 0 to 5 and 7 to 9 remain: the gap gets no blank frame and the later heroes keep their
    // order.
    expected.erase(expected.begin() + 6);
    EXPECT_EQ(Shown(row->gameObject()), expected);
    // A second call must add nothing; if it made the frames again, the row would hold eighteen.
    row->MakeFrames();
    EXPECT_EQ(row->gameObject()->childCount(), 9u) << "frames already made stay as they are";
}

// The party still has ten entries here, so heroes stand past the fifth position and would show up
// if the row read too far. With position 1 emptied as well, four frames are expected: the gap is
// not filled up with the sixth hero.
TEST_F(AfterBattle, AFiveHeroBattleNeverLooksPastTheFifthPosition) {
    bm->party[1] = {};
    GameObject* panel = world->Instantiate("PostBattle");
    auto* row = panel->GetChild(0)->GetComponent<StatsForEachCharacter>();
    row->MakeFrames();
    EXPECT_EQ(Shown(row->gameObject()), (std::vector<GameObject*>{heroes[0], heroes[2], heroes[3], heroes[4]}));
}

TEST_F(AfterBattle, TheEndOfBattleMakesTheFramesAndShowsThemTheAward) {
    // NewEndOfBattle makes its panel from this template, so it has to be set before the call.
    gc->postBattleCanvas = world->content().FindTemplate("PostBattle");
    // Cutting the list to five also drops the empty seventh position, so every remaining position
    // is occupied.
    bm->party.resize(5);
    gc->NewEndOfBattle();
    ASSERT_NE(gc->pbCanvas.get(), nullptr);
    EXPECT_EQ(gc->pbCanvas->GetChild(0)->childCount(), 5u);
    // No frame of the world runs between the call and this check. The row must therefore be filled
    // inside NewEndOfBattle, before the controller gathers statsFrames; gathering first would
    // leave the list empty.
    EXPECT_EQ(gc->statsFrames.size(), 5u) << "the end of battle finds the frames it made";
}

TEST(PostBattlePanel, AWonStageShowsOneFramePerHeroOfTheFormation) {
    GameWorld w(1);
    auto step = [&] { w.Frames(1); };
    stage_run::EnterTitle(*w, step);
    stage_run::SetRoster({{"Knight", 4}, {"Priest", 4}, {"Mage", 4}});
    // The Priest stays home: the middle slot is empty.
    GameController* gc = GameController::gameController.get();
    // Formations hold unit IDs, with 0 for an empty slot. The Priest is in the roster but not in
    // the fight, so a panel built from the roster would show three frames instead of two.
    gc->formation5Man = {PartyManager::pm->char1ID, 0, PartyManager::pm->char3ID, 0, 0};
    stage_run::Result r = stage_run::RunStage(*w, 1, step);
    ASSERT_TRUE(r.won);
    GameObject* panel = gc->pbCanvas.get();
    ASSERT_NE(panel, nullptr);
    GameObject* row = panel->Find("Heroes");
    ASSERT_EQ(row->childCount(), 2u);
    const char* classes[] = {"Knight", "Mage"};
    for (size_t i = 0; i < 2; ++i) {
        auto* frame = row->GetChild(i)->GetComponent<PostGameStats>();
        // characterName holds the class and uniqueName the hero's own name, which is the one the
        // frame prints.
        EXPECT_EQ(frame->character->GetComponent<Character1Stats>()->characterName, classes[i]);
        EXPECT_EQ(frame->name->text, frame->character->GetComponent<Character1Stats>()->uniqueName);
        EXPECT_EQ(frame->iconSlot->childCount(), 1u) << "the class icon";
    }
}

// Each hero's frame on the won battle's panel, as the player reads it: the class icon and every
// line lie inside the frame, and none lies over another.
TEST(PostBattlePanel, EveryLineAndTheClassIconOfAHerosFrameCanBeRead) {
    GameWorld w(1);
    auto step = [&] { w.Frames(1); };
    stage_run::EnterTitle(*w, step);
    stage_run::SetRoster({{"Knight", 3}, {"Priest", 3}, {"Berserker", 3}, {"Mage", 3}, {"Archer", 3}});
    // The longest names the hire desk gives.
    const char* names[] = {"Siegfried", "Catherine", "Alexander", "Gloriana", "Benedict"};
    // Roster entries count from 1 and the array from 0. The names go in before the stage is run,
    // so the heroes fight under them.
    for (int n = 1; n <= 5; ++n) PartyManager::pm->entry(n).name = names[n - 1];
    stage_run::Result r = stage_run::RunStage(*w, 2, step);
    ASSERT_TRUE(r.won);
    GameObject* row = GameController::gameController->pbCanvas->Find("Heroes");
    ASSERT_EQ(row->childCount(), 5u);
    for (GameObject* frame : row->children()) {
        const Rect box = ComputeRect(frame);
        std::vector<std::pair<std::string, Rect>> parts;
        for (GameObject* icon : frame->Find("IconSlot")->children()) parts.push_back({"the class icon", ComputeRect(icon)});
        // Only direct children of the frame are looked at, and empty texts are skipped. For a line
        // of text the ink is measured, not the whole label rectangle, so labels may share space as
        // long as their writing does not.
        for (GameObject* line : frame->children())
            if (Text* text = line->GetComponent<Text>(); text && !text->text.empty())
                parts.push_back({line->name + " \"" + text->text + "\"", text_ink::Ink(*text, ComputeRect(line))});
        // Without this minimum, a frame with missing or empty lines would pass the overlap checks
        // for want of anything to compare.
        ASSERT_GE(parts.size(), 9u) << "icon, name, level and the statistics";
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(text_ink::Inside(parts[i].second, box)) << parts[i].first << " is cut at the frame's edge";
            // Starting at i + 1 compares each pair once and no part with itself; nine parts make
            // 36 pairs.
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(text_ink::Overlap(parts[i].second, parts[j].second))
                    << parts[i].first << " lies over " << parts[j].first;
        }
    }
}

// After a ten-hero win the row of frames spans the screen: the battle's own controls (pause,
// speed, auto-cast, target swap) are put away with the fight, so none of them is left under a
// frame, and every control still offered can be tapped clear of the frames.
TEST(PostBattlePanel, TheFightsControlsArePutAwayAndNothingLeftLiesUnderAFrame) {
    GameWorld w(52);
    arena_run::AtTheMainMenu(w, true, 12, 11);
    // Run returns an empty string when the whole script went through, so a failed step shows its
    // text here. The script waits for the result line first and for the panel's heroes after it,
    // since the row is read right below.
    ASSERT_EQ(walk_script::Run(w, "tap Canvas/Buttons/RaidArenaButton\n"
                                  "tap RaidArenaCanvas/Levels/Level12\n"
                                  "wait-scene Arena10 5\n"
                                  "wait-until Battle/Canvas/FlyInTextLeft/ResultLine 600\n"
                                  "wait-until PostBattlePanel(Clone)/Heroes 20\n"
                                  "wait 1\n"),
              "");
    GameController* gc = GameController::gameController.get();
    GameObject* row = gc->pbCanvas->Find("Heroes");
    ASSERT_EQ(row->childCount(), 10u);
    for (Button* b : w->FindObjectsOfType<Button>()) {
        const std::string& name = b->gameObject()->name;
        for (const char* control : {"PauseButton", "BattleSpeedButton", "AutoSpellsButton", "TargetingButton"})
            EXPECT_NE(name, control) << "still offered after the fight";
        // Each button found is held against all ten frames, so a button placed inside a frame
        // would fail too.
        const Rect at = ComputeRect(b->gameObject());
        for (GameObject* frame : row->children())
            EXPECT_FALSE(text_ink::Overlap(at, ComputeRect(frame))) << b->gameObject()->name << " lies under a hero's frame";
    }
}
