// Scripted input: the steps of a script file, replayed as a player taps, headless.
#include <gtest/gtest.h>

#include "battle/BattleManager.hpp"
#include "platform/engine/BuildInfo.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/ScriptRunner.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/support/ScreenShape.hpp"
#include "tests/support/WalkScript.hpp"
#include "tests/ui/UiFixture.hpp"

namespace {

std::string ReadScript(const std::string& name) { return walk_script::Read(name); }

struct Scripted : ::testing::Test {
    GameWorld w;
    std::string Run(const std::string& text) { return walk_script::Run(w, text); }
};

// As a launch: the intro crawl first, and no override of the network's reachability, so the
// title screen finds out by itself that its addresses cannot be reached.
TEST_F(Scripted, FromTheLaunchOfflineToTheFirstStagesBattle) {
    w->LoadSceneNow("Intro");
    const std::string text = ReadScript("OfflineToStage1.txt");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(Run(text), "");
    EXPECT_EQ(w->activeSceneName(), "Stage1");
    BattleManager* bm = BattleManager::bm.get();
    ASSERT_NE(bm, nullptr);
    EXPECT_FALSE(bm->party.empty());
    EXPECT_NE(w->FindWithTag("Enemy"), nullptr);
}

TEST_F(Scripted, AStepThatCannotBeDoneIsNamed) {
    w->services().reachabilityOverride = NetworkReachability::NotReachable;
    w->LoadSceneNow("TitleScreen");
    struct Case {
        const char* script;
        const char* says;
    } cases[] = {
        {"wait 0.1\ntap Canvas/NoSuchButton\n", "step 2, line 2 (tap Canvas/NoSuchButton): there is no object at that path"},
        {"wait-until Canvas/Nowhere 0.5\n", "step 1, line 1 (wait-until Canvas/Nowhere 0.5): the object was not active"},
        {"wait-scene Stage9 0.2\n", "step 1, line 1 (wait-scene Stage9 0.2): the scene was still TitleScreen"},
        {"screenshot shot.png\n", "the screenshot could not be written"},
    };
    for (const Case& c : cases) EXPECT_NE(Run(c.script).find(c.says), std::string::npos) << c.script << Run(c.script);
}

// Runs a hook in every frame's update.
class FrameHook : public Component {
public:
    std::function<void()> each;
    void Update() override {
        if (each) each();
    }
};

// What game code saw of the keyboard in each frame: F11's edges and hold, and the steering.
class KeyProbe : public Component {
public:
    std::vector<std::string> seen;
    void Update() override {
        const Input& in = world().input();
        std::string frame;
        if (in.GetKeyDown("F11")) frame += "F11 down, ";
        if (in.GetKey("F11")) frame += "F11 held, ";
        if (in.GetKeyUp("F11")) frame += "F11 up, ";
        frame += "steer " + std::to_string(static_cast<int>(in.GetAxis("Horizontal")));
        seen.push_back(frame);
    }
};

TEST_F(Scripted, AKeyStepPressesAndReleasesTheKey) {
    auto* probe = w->CreateObject("Probe")->AddComponent<KeyProbe>();
    w.Frames(1);
    probe->seen.clear();
    EXPECT_EQ(Run("key F11\nkey Left\n"), "");
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"F11 down, F11 held, steer 0", "F11 up, steer 0", "steer -1",
                                                     "steer 0"}));
}

TEST_F(Scripted, AFocusedFieldTakesTheKeysAndNothingSteers) {
    auto* probe = w->CreateObject("Probe")->AddComponent<KeyProbe>();
    auto* field = w->CreateObject("Name")->AddComponent<InputField>();
    field->SetText("Aria");
    field->ActivateInputField();
    ASSERT_TRUE(field->isFocused());
    field->AppendText("nna");
    w.Frames(1);
    probe->seen.clear();
    EXPECT_EQ(Run("key Right\nkey Backspace\nkey Escape\nkey Right\n"), "");
    EXPECT_EQ(field->text, "Aria") << "Escape put back the text the edit began with";
    EXPECT_FALSE(field->isFocused());
    // The first Right went to the field; the last one, after the edit ended, steers.
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"steer 0", "steer 0", "steer 0", "steer 0", "steer 0", "steer 0",
                                                     "steer 1", "steer 0"}));
}

// A wait for a text: the words after the limit are the text, spaces and all; it waits while the
// object is hidden or reads anything else, and names what it last read when it gives up.
TEST_F(Scripted, AWaitForATextHoldsUntilTheShownObjectReadsIt) {
    GameObject* line = w->CreateObject("Line");
    auto* text = line->AddComponent<Text>();
    text->text = "Connecting...";
    line->SetActive(false);
    struct Change {
        int frame;
        bool active;
        const char* text;
    };
    int frame = 0;
    auto* clock = w->CreateObject("Clock")->AddComponent<FrameHook>();
    clock->each = [&] {
        ++frame;
        for (Change c : {Change{5, true, "Connecting..."}, Change{10, false, "Opponent cancelled the match."},
                         Change{20, true, "Opponent cancelled the match."}})
            if (frame == c.frame) {
                line->SetActive(c.active);
                text->text = c.text;
            }
    };
    EXPECT_EQ(Run("wait-text Line 1 Opponent cancelled the match.\n"), "");
    EXPECT_GE(frame, 20) << "read only once shown";
    EXPECT_LT(frame, 23);
    text->text = "Failed to Connect";
    const std::string failed = Run("wait-text Line 0.1 Opponent cancelled the match.\n");
    EXPECT_NE(failed.find("the text did not read 'Opponent cancelled the match.' within 0.1 s (last seen: "
                          "'Failed to Connect')"),
              std::string::npos)
        << failed;
}

// A tap written from the screen's height finds a control anchored at the top and one at the
// middle at every window shape, as the layout places them.
TEST_F(Scripted, APositionWrittenFromTheHeightFollowsTheWindowsShape) {
    GameObject* canvas = w->CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    std::vector<std::string> taps;
    auto button = [&](const std::string& name, Vector2 anchor, Vector2 at) {
        GameObject* g = uitest::AddRect(*w, name, canvas, {.anchorMin = anchor, .anchorMax = anchor, .position = at, .size = {80, 80}});
        g->AddComponent<Image>();
        g->AddComponent<Button>()->AddListener([&taps, name] { taps.push_back(name); });
    };
    button("Top", {0.5f, 1}, {0, -120});
    button("Middle", {0.5f, 0.5f}, {0, 188});
    // A box that opens 400 above the middle unless the top stops it 100 below the top (the
    // phone's shape).
    button("Box", {0.5f, 0.5f}, {400, 0});
    for (float aspect : {16.0f / 9.0f, 19.5f / 9.0f, 4.0f / 3.0f}) {
        SCOPED_TRACE(aspect);
        ScreenShape shape(aspect);
        taps.clear();
        const float height = ui::ScreenCanvasSize().y;
        canvas->Find("Box")->GetComponent<RectTransform>()->anchoredPosition = {400, std::min(400.0f, height / 2 - 100)};
        EXPECT_EQ(Run("tap-at 960 H-120\ntap-at 960 H/2+188\ntap-at 960 H/2\ntap-at 1360 min(H-100,H/2+400)\n"), "");
        EXPECT_EQ(taps, (std::vector<std::string>{"Top", "Middle", "Box"}));
    }
}

TEST(ScriptParse, BadLinesAreRefusedWithTheirLine) {
    struct Case {
        const char* script;
        const char* says;
    } cases[] = {
        {"wait 1\njump 3\n", "line 2 (jump 3): unknown step 'jump'"},
        {"tap-at 10\n", "line 1 (tap-at 10): expected 2 argument(s), found 1"},
        {"# fine\n\nwait soon\n", "line 3 (wait soon): expected a number, found 'soon'"},
        {"wait -2\n", "line 1 (wait -2): a time cannot be negative"},
        {"drag 1 2 3 4 5 6\n", "expected 4 to 5 argument(s), found 6"},
        {"key Esc\n", "line 1 (key Esc): unknown key 'Esc'"},
        {"key F13\n", "unknown key 'F13'"},
        {"key\n", "expected 1 argument(s), found 0"},
        {"wait-text Canvas/Status soon Ready\n", "expected a number, found 'soon'"},
        {"wait-text Canvas/Status 2\n", "expected 3 to 64 argument(s), found 2"},
        {"tap-at 10 H*2\n", "line 1 (tap-at 10 H*2): expected a number, found 'H*2'"},
        {"tap-at 10 H--3\n", "expected a number, found 'H--3'"},
        {"wait H\n", "expected a number, found 'H'"},
        {"tap-at 10 min(H-3\n", "expected a number, found 'min(H-3'"},
        {"tap-at 10 min(H-3,Q)\n", "expected a number, found 'min(H-3,Q)'"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(ParseScript(c.script, steps, error)) << c.script;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseScript("# a walk\n  tap   Canvas/Go  \r\nwait 0.5\n", steps, error)) << error;
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(steps[0].args, std::vector<std::string>{"Canvas/Go"});
    EXPECT_FLOAT_EQ(steps[1].numbers[0], 0.5f);
}

}  // namespace
