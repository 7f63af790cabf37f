// The testers' code box on the help screen and the debug menu it opens: each code's effect and
// message, the box closing after every entry, the buttons that wait for their codes, the debug
// buttons, the frame-rate readout, and two walks a tester takes by taps.
#include <gtest/gtest.h>

#include <functional>

#include "battle/Simulator.hpp"
#include "core/GameController.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "core/SceneIndex.hpp"
#include "frontend/DebugMenu.hpp"
#include "battle/Character1Stats.hpp"
#include "items/Inventory.hpp"
#include "items/ItemRegistry.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/support/CodeBox.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/ReturningPlayer.hpp"
#include "tests/support/WalkScript.hpp"

namespace {

// The main menu of a returning player, with the help screen open.
struct CodeBoxWorld {
    GameWorld w;
    // Members are built in this order and destroyed in reverse, so the scope opens on a world that
    // exists and closes before that world goes.
    World::Scope scope{*w};
    CodeBoxWorld() {
        w->LoadSceneNow("TitleScreen");
        w.Frames(1);
        AsReturningPlayer();
        w->LoadSceneNow(scenes::kMainMenu);
        w.Frames(2);
    }
    // A path, or the name of a scene root, shown or not.
    GameObject* Find(const std::string& path) {
        // Bare names are matched against parentless objects, so a child of the same name is not
        // picked up. Objects waiting for destruction are skipped, or a root left from the previous
        // scene could be returned. The result is null when nothing matches: Shown allows for that,
        // while tests that chain a call onto Find need the object to exist.
        if (path.find('/') != std::string::npos) return w->Find(path);
        for (auto& o : w->objects())
            if (!o->parent() && o->name == path && !o->destroyPending()) return o.get();
        return nullptr;
    }
    bool Shown(const std::string& path) {
        GameObject* g = Find(path);
        return g && g->activeInHierarchy();
    }
    void Click(const std::string& path) {
        // A failed ASSERT returns from this helper, not from the test that called it: the frame is
        // skipped and the test runs on with the failure recorded.
        ASSERT_TRUE(ui::ClickPath(*w, path)) << path;
        w.Frames(1);
    }
    void Enter(const std::string& code) { code_box::Enter(w, code); }
    std::vector<std::string> TakeMessages() { return code_box::CloseMessages(w); }
    GameObject* FrameRate() { return GameController::gameController->fpsDisplay.get(); }
    // A hero of the field at a level, as the spawners make one.
    GameObject* Hero(Ref<GameObject>& slot, int32_t level) {
        GameObject* g = w->CreateObject("Knight");
        auto* stats = g->AddComponent<Character1Stats>();
        stats->currentLevel = level;
        // The table is indexed from zero: level 29 reads entry 28 and stands one point above it.
        // The lowest level is 1, since 0 would turn into a huge size_t index.
        stats->currentExp = stats->levelRequirements[static_cast<size_t>(level - 1)] + 1;
        slot = g;
        w.Frames(1);
        return g;
    }
};

using Messages = std::vector<std::string>;

}  // namespace

TEST(CodeBox, EachCodeDoesItsOwnThingShowsItsMessageAndClosesTheBox) {
    struct Case {
        const char* code;
        const char* revealed;  // the object it shows, or none
        Messages messages;
    } cases[] = {
        {"TraceUsR71", "HelpCanvas/DebugMenu", {}},
        {"KLMPace", "Canvas/Buttons/SimulatorButton", {"DPS Test Enabled"}},
        {"ProbeShiftsQ39", nullptr, {"Testing Mode Enabled"}},
        {"RoamingWays", "Canvas/Buttons/ExploreButton", {"Explore Mode Enabled"}},
        {"SwitchWireDuelsR52", "Canvas/OnlineButton", {"Net Battle Enabled"}},
        {"ViewRTQ", nullptr, {}},
        {"letmein", nullptr, {"Invalid Code"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // A new world per row keeps one code's effects out of the next row's hidden-before check.
        CodeBoxWorld m;
        for (const char* hidden : {"HelpCanvas/DebugMenu", "Canvas/Buttons/SimulatorButton",
                                   "Canvas/Buttons/ExploreButton", "Canvas/OnlineButton", "NetworkManager"})
            EXPECT_FALSE(m.Find(hidden)->activeSelf()) << hidden << " shows before its code";
        m.Enter(c.code);
        EXPECT_FALSE(m.Shown("HelpCanvas/CodeBox")) << "every entry closes the box";
        if (c.revealed) {
            EXPECT_TRUE(m.Find(c.revealed)->activeSelf()) << c.revealed;
        }
        EXPECT_EQ(m.TakeMessages(), c.messages);
        const GameController& gc = *GameController::gameController;
        // The flags are compared in both directions, so the six other codes must leave them off.
        // ViewRTQ shares the frame-rate display with ProbeShiftsQ39 but not the flags.
        const bool testing = std::string(c.code) == "ProbeShiftsQ39";
        EXPECT_EQ(gc.allowAutoBattle, testing);
        EXPECT_EQ(gc.allow10xSpeed, testing);
        EXPECT_EQ(m.FrameRate()->activeSelf(), testing || std::string(c.code) == "ViewRTQ");
    }
}

TEST(CodeBox, TheEdgeCasesOfTheCodesAndTheDebugButtons) {
    struct Case {
        const char* what;
        std::function<void(CodeBoxWorld&)> check;
    } cases[] = {
        {"other capitals get Invalid Code",
         [](CodeBoxWorld& m) {
             m.Enter("klmpace");
             EXPECT_EQ(m.TakeMessages(), Messages{"Invalid Code"});
             EXPECT_FALSE(m.Find("Canvas/Buttons/SimulatorButton")->activeSelf());
         }},
        {"surrounding spaces get Invalid Code",
         [](CodeBoxWorld& m) {
             m.Enter(" RoamingWays ");
             EXPECT_EQ(m.TakeMessages(), Messages{"Invalid Code"});
             EXPECT_FALSE(m.Find("Canvas/Buttons/ExploreButton")->activeSelf());
         }},
        {"the two frame-rate codes toggle one display",
         [](CodeBoxWorld& m) {
             m.Enter("ProbeShiftsQ39");
             m.TakeMessages();
             EXPECT_TRUE(m.FrameRate()->activeSelf());
             // The display is already on from ProbeShiftsQ39, so the first ViewRTQ turns it off
             // and the second turns it back on.
             m.Enter("ViewRTQ");
             EXPECT_FALSE(m.FrameRate()->activeSelf());
             m.Enter("ViewRTQ");
             EXPECT_TRUE(m.FrameRate()->activeSelf());
         }},
        {"the online code with no connection object still shows the button and the message",
         [](CodeBoxWorld& m) {
             // The box loses its reference but the object stays in the scene, so the test can
             // check that it remains off while the button and the message still come.
             m.Find("HelpCanvas/CodeBox")->GetComponent<CheatCodeSystem>()->networkManager = {};
             m.Enter("SwitchWireDuelsR52");
             EXPECT_TRUE(m.Find("Canvas/OnlineButton")->activeSelf());
             EXPECT_FALSE(m.Find("NetworkManager")->activeSelf());
             EXPECT_EQ(m.TakeMessages(), Messages{"Net Battle Enabled"});
         }},
        {"the online code switches on the connection object",
         [](CodeBoxWorld& m) {
             m.Enter("SwitchWireDuelsR52");
             // Once switched on, the object is found under this name; in the case above, where it
             // stays off, it still answers to NetworkManager.
             GameObject* manager = m.Find("NetworkManager (first)");
             ASSERT_TRUE(manager) << "the first manager stays for the run under a name of its own";
             EXPECT_TRUE(manager->activeSelf());
         }},
        {"level 29 and above end at 40, level 1 at 12, twice at 23",
         [](CodeBoxWorld& m) {
             GameController& gc = *GameController::gameController;
             m.Enter("TraceUsR71");
             m.TakeMessages();
             auto* l29 = m.Hero(gc.party1, 29)->GetComponent<Character1Stats>();
             auto* l35 = m.Hero(gc.party3, 35)->GetComponent<Character1Stats>();
             auto* l1 = m.Hero(gc.party10, 1)->GetComponent<Character1Stats>();
             // One press adds 11 levels and stops at 40: 1 becomes 12, 29 lands on exactly 40, and
             // 35 would reach 46 but is held at 40. The second press takes 12 to 23 and leaves a
             // hero at the cap unchanged.
             m.Click("HelpCanvas/DebugMenu/LevelButton");
             EXPECT_EQ(l29->currentLevel, 40);
             EXPECT_EQ(l35->currentLevel, 40);
             EXPECT_EQ(l1->currentLevel, 12);
             m.Click("HelpCanvas/DebugMenu/LevelButton");
             EXPECT_EQ(l1->currentLevel, 23);
             EXPECT_EQ(l29->currentLevel, 40);
         }},
        {"five free bag slots take the first five items",
         [](CodeBoxWorld& m) {
             Inventory* bag = m.Find("Bag")->GetComponent<Inventory>();
             // The templates become bag items through the UpdateItems routine, so it is started
             // and given frames before the count. Thirteen items leave five of the 18 places free,
             // and the entries from index 13 on then hold what the button added.
             for (int i = 0; i < 13; ++i) bag->AddTemplate(itemregistry::Template(*m.w, 1));
             bag->StartRoutine(bag->UpdateItems());
             m.w.Frames(2);
             ASSERT_EQ(bag->GetInventoryItems().size(), 13u);
             m.Enter("TraceUsR71");
             m.TakeMessages();
             m.Click("HelpCanvas/DebugMenu/ItemsButton");
             m.w.Frames(2);
             const auto items = bag->GetInventoryItems();
             ASSERT_EQ(items.size(), 18u);
             std::vector<std::string> names;
             for (size_t i = 13; i < items.size(); ++i) names.push_back(items[i]->name);
             std::vector<std::string> expected;
             // Id 19 is expected twice: a repeated item takes a place of its own. "(Clone)" is the
             // suffix an instance carries after its template's name.
             for (int32_t id : {13, 16, 18, 19, 19}) expected.push_back(itemregistry::Template(*m.w, id).name() + "(Clone)");
             EXPECT_EQ(names, expected);
             // Items that found no room could linger in the bag's own queue or in the party's
             // waiting loot, so both are checked.
             EXPECT_TRUE(bag->templateItems.empty()) << "the rest are dropped, not kept waiting";
             EXPECT_TRUE(PartyManager::pm->waitingLoot.empty());
             EXPECT_EQ(m.TakeMessages(), Messages{}) << "no bag-full notice for testing items";
         }},
        {"DebugMode opens 40 stages whatever was cleared",
         [](CodeBoxWorld& m) {
             m.Enter("TraceUsR71");
             // The starting values lie below, between and at the target, showing that the button
             // sets 40 rather than adding to the count: 17 gives 40, not 57.
             for (int32_t before : {0, 17, 40}) {
                 PartyManager::pm->levelsCleared = before;
                 m.Click("HelpCanvas/DebugMenu/StagesButton");
                 EXPECT_EQ(PartyManager::pm->levelsCleared, 40) << before;
             }
         }},
        {"the gold button adds 10000",
         [](CodeBoxWorld& m) {
             m.Enter("TraceUsR71");
             const int32_t before = MoneyManager::mm->currentGold;
             m.Click("HelpCanvas/DebugMenu/GoldButton");
             EXPECT_EQ(MoneyManager::mm->currentGold, before + 10000);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CodeBoxWorld m;
        c.check(m);
    }
}

TEST(CodeBox, TheAlternateThemeSwitchSitsInTheDebugMenuNotInTheOptions) {
    CodeBoxWorld m;
    m.w->LoadSceneNow(scenes::kWorldMap);
    m.w.Frames(1);
    // Find returns hidden objects too, as the checks on the closed debug menu rely on, so null
    // here means the switch is absent rather than turned off.
    EXPECT_EQ(m.Find("Canvas/OptionsPanel/AlternateTheme"), nullptr) << "the player's options keep to the player's";
    m.w->LoadSceneNow(scenes::kMainMenu);
    m.w.Frames(2);
    m.Enter("TraceUsR71");
    ASSERT_TRUE(m.Shown("HelpCanvas/DebugMenu/AlternateTheme"));
    m.Click("HelpCanvas/DebugMenu/AlternateTheme");
    EXPECT_TRUE(GameController::gameController->useAlternateMenuTheme);
}

TEST(FrameRateReadout, TheFrameTimeIsSmoothedAndShownAsAWholeNumber) {
    GameWorld w;
    World::Scope scope(*w);
    auto* text = w->CreateObject("Readout")->AddComponent<Text>();
    auto* counter = text->gameObject()->AddComponent<FPSTestCounter>();
    counter->textObject = text;
    // The starting 1.0 does not enter the first average: with it the result would be (0.002 + 1) /
    // 2 = 0.501 rather than 0.001.
    EXPECT_EQ(counter->averageDeltatime, 1.0f);
    w->Step(0.02f);
    // 0 + (0.02 - 0) x 0.1 = 0.002; the average of it and the 0 before.
    EXPECT_FLOAT_EQ(counter->deltaTime, 0.002f);
    EXPECT_FLOAT_EQ(counter->averageDeltatime, 0.001f);
    // 1 / 0.001 = 1000, far above the true 50, because the smoothed time is still climbing from 0.
    EXPECT_EQ(text->text, "1000");
    // Each step closes a tenth of the remaining gap, so after 400 steps the smoothed time is
    // practically 0.02, and 1 / 0.02 = 50.
    for (int i = 0; i < 400; ++i) w->Step(0.02f);
    EXPECT_EQ(text->text, "50") << "settles on 1 / frame time";
    // Readout is called directly because another Step would recompute the average. 1 / 2.0 = 0.5
    // must give 1; rounding halves to even would give 0.
    counter->averageDeltatime = 2.0f;  // half a frame a second
    EXPECT_EQ(counter->Readout(), "1") << "halves away from zero";
}

TEST(CodeBoxWalk, KLMPaceOpensTheSimulatorWhoseMeterCountsTheDamage) {
    CodeBoxWorld m;
    // Run returns its outcome as text, empty when the script went through, so a failed walk shows
    // its text in the test output.
    EXPECT_EQ(walk_script::Run(m.w, walk_script::Read("CodeBoxToSimulator.txt")), "");
    EXPECT_EQ(m.w->activeSceneIndex(), scenes::kSimulator);
    SimulatorManager* meter = SimulatorManager::Active(*m.w);
    ASSERT_NE(meter, nullptr);
    EXPECT_GT(meter->damageDone, 0.0f);
    ASSERT_TRUE(m.Shown("SimulatorPanel/Meter"));
    // The label is compared with the meter's own Readout rather than a fixed number, so the test
    // does not depend on how much damage the walk deals.
    EXPECT_EQ(m.Find("SimulatorPanel/Meter")->GetComponent<Text>()->text, meter->Readout());
}

TEST(CodeBoxWalk, RoamingWaysShowsTheExploreButtonThatLeadsToTheExploreMode) {
    CodeBoxWorld m;
    EXPECT_EQ(walk_script::Run(m.w, walk_script::Read("CodeBoxToExplore.txt")), "");
    EXPECT_EQ(m.w->activeSceneIndex(), scenes::kExploreMode);
}
