/*
 * Runs the game controller through title-screen loads, the start-up version check and its message
 * boxes. Most tests load the title screen into a new world, step frames, and then look at the
 * controller's flags, its sign-in panel and the box it has open. For the version check a local
 * HTTP server stands in for the probe address and the version file. Addresses, time-outs and
 * reachability must be set before the title screen loads or the check gets to them. The controller
 * is reached through a class-wide reference that starts empty in each new world.
 */
#include <gtest/gtest.h>

#include "core/BattleLock.hpp"
#include "core/GameController.hpp"
#include "core/SceneIndex.hpp"
#include "frontend/TitleScreenController.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/LoopbackHttpServer.hpp"

namespace {
// Null both when no controller is published and when the controller has no box open.
GameObject* OpenBox(World&) {
    GameController* gc = GameController::gameController.get();
    return gc ? gc->confBox.get() : nullptr;
}
// The helpers here rely on the box's child order: child 1 holds the message, child 2 the buttons,
// and each button's first child its label. A change to the box template has to keep that order or
// change these helpers.
std::string BoxMessage(GameObject* box) { return box->GetChild(1)->GetComponent<Text>()->text; }
std::string ButtonLabel(GameObject* box, size_t i) {
    return box->GetChild(2)->GetChild(i)->GetChild(0)->GetComponent<Text>()->text;
}
void PressButton(GameObject* box, size_t i) { box->GetChild(2)->GetChild(i)->GetComponent<Button>()->Press(); }
}  // namespace

TEST(GameControllerLifecycle, TitleScreenPublishesAndSurvivesLoads) {
    GameWorld w;
    w->LoadSceneNow("TitleScreen");
    GameController* gc = GameController::gameController.get();
    ASSERT_NE(gc, nullptr);
    EXPECT_FLOAT_EQ(GameController::battleSpeed, 0.5f);
    EXPECT_FLOAT_EQ(GameController::gameSpeed, 1.0f);
    EXPECT_EQ(gc->gameVersion, PB_GAME_VERSION);
    EXPECT_EQ(gc->versionText->text, PB_GAME_VERSION);
    // This is the value before any version file has been read; later tests use it to tell that no
    // version arrived.
    EXPECT_EQ(gc->latestVersionString, "randomText");
    EXPECT_TRUE(w->services().touchActsAsMouse);
    EXPECT_TRUE(w->services().screenNeverSleeps);
    w.Frames(1);
    EXPECT_TRUE(w->services().gamesServicesActive());
    ASSERT_TRUE(gc->loginPanel);
    // The sign-in panel stays closed until the version check has decided.
    EXPECT_FALSE(gc->loginPanel->activeSelf());

    w->LoadSceneNow(scenes::kMainMenu);
    EXPECT_EQ(GameController::gameController.get(), gc);
    // References into the title screen are empty once it is gone.
    EXPECT_FALSE(gc->versionText);
    EXPECT_FALSE(gc->loginPanel);
}

TEST(GameControllerLifecycle, SecondTitleScreenKeepsTheFirstController) {
    GameWorld w;
    w->LoadSceneNow("TitleScreen");
    GameController* first = GameController::gameController.get();
    // A recognisable value that only the first controller holds, so finding it later proves that
    // its state was kept and not rebuilt.
    first->formation5Man = {1, 2, 3};
    w.Frames(1);
    w->LoadSceneNow("TitleScreen");
    // The second title screen brings a controller of its own; these frames give it time to go,
    // after which only one object with the tag may be left.
    w.Frames(2);
    EXPECT_EQ(GameController::gameController.get(), first);
    EXPECT_EQ(w->FindGameObjectsWithTag("GameController").size(), 1u);
    EXPECT_EQ(first->formation5Man, (std::vector<int32_t>{1, 2, 3}));
}

TEST(GameControllerLifecycle, ClassWideValuesResetWithANewWorld) {
    {
        // The inner block ends this world before the next one starts, so values that leaked from
        // one world to the other would show below.
        GameWorld w;
        w->LoadSceneNow("TitleScreen");
        BattleLock::Freeze();
        GameController::gameSpeed = 3;
        GameController::username = "someone";
    }
    GameWorld w2;
    EXPECT_FALSE(GameController::frozen);
    EXPECT_FLOAT_EQ(GameController::gameSpeed, 1.0f);
    EXPECT_EQ(GameController::username, "");
    // The new world has loaded no scene, so no controller has been published in it.
    EXPECT_FALSE(GameController::gameController);
}

// ---- the start-up version check

struct VersionCheck : ::testing::Test {
    // Declared before the world, so it is destroyed after it and still answers while the world
    // shuts down.
    LoopbackHttpServer server;
    GameWorld w;
    // The addresses are replaced before any scene loads, because loading the title screen is what
    // sets the check going.
    void SetUp() override {
        w->services().settings.probeUrl = server.url("/probe");
        w->services().settings.versionUrl = server.url("/version.txt");
    }
    // Valid only once the title screen has loaded; before that there is no controller to refer to.
    GameController& gc() { return *GameController::gameController; }
    // Loads the title screen and steps frames until the check reports its end, at most 400 of
    // them, so a check that never finishes fails the test and does not hang it.
    void Start() {
        w->LoadSceneNow("TitleScreen");
        ASSERT_TRUE(w.FramesUntil([&] { return gc().hasCheckedForUpdates; }, 400));
    }
};

TEST_F(VersionCheck, SameVersionOpensTheSignInPanel) {
    // The probe's content does not matter, only that some bytes come back.
    server.serve("/probe", "<html>hello</html>");
    server.serve("/version.txt", PB_GAME_VERSION);
    Start();
    EXPECT_FALSE(gc().wrongGameVersion);
    EXPECT_EQ(gc().latestVersionString, PB_GAME_VERSION);
    EXPECT_TRUE(gc().loginPanel->activeSelf());
    EXPECT_EQ(OpenBox(*w), nullptr);
}

TEST_F(VersionCheck, FirstRequestWaitsOneSecond) {
    server.serve("/probe", "x");
    server.serve("/version.txt", PB_GAME_VERSION);
    w->LoadSceneNow("TitleScreen");
    // At 60 frames a second, 59 frames stay just short of the one-second wait and the three after
    // them pass it.
    w.Frames(59);
    EXPECT_EQ(server.requests("/probe"), 0u);
    w.Frames(3);
    // The request runs outside the frames, so the count is read only after it has finished.
    HttpGet::WaitForAllDone(std::chrono::seconds(5));
    EXPECT_EQ(server.requests("/probe"), 1u);
}

TEST_F(VersionCheck, TrailingLineEndIsANewerVersion) {
    server.serve("/probe", "x");
    // The file's text is compared whole: a version followed by a line end differs from the same
    // version without one and so counts as an update.
    server.serve("/version.txt", std::string(PB_GAME_VERSION) + "\n");
    Start();
    EXPECT_TRUE(gc().wrongGameVersion);
    GameObject* box = OpenBox(*w);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(BoxMessage(box), "An Update is available. Please download the newest version.");
    EXPECT_EQ(ButtonLabel(box, 0), "Go");
    EXPECT_EQ(ButtonLabel(box, 1), "Later");
    PressButton(box, 0);
    ASSERT_EQ(w->services().openedUrls.size(), 1u);
    EXPECT_EQ(w->services().openedUrls[0], w->services().settings.storeUrl);
}

TEST_F(VersionCheck, LaterAfterAFailedProbeLeadsToTheOfflinePrompt) {
    server.serve("/probe", "", 500);  // answers, but with no bytes
    server.serve("/version.txt", "9.9.9");
    Start();
    GameObject* update = OpenBox(*w);
    ASSERT_NE(update, nullptr);
    // Answering "Later" takes up the question the update box had pushed aside: the probe found no
    // internet, so the offline prompt follows.
    PressButton(update, 1);
    GameObject* prompt = OpenBox(*w);
    ASSERT_NE(prompt, update);
    EXPECT_EQ(BoxMessage(prompt), "No internet was found. Save offline for now?");
    EXPECT_EQ(ButtonLabel(prompt, 0), "Check again");
    EXPECT_EQ(ButtonLabel(prompt, 1), "Play offline");
}

TEST_F(VersionCheck, OutcomeTable) {
    struct Row {
        bool reachable;
        bool probe;
        const char* version;  // nullptr: the file cannot be fetched
        bool wrong;
        bool signIn;
        const char* box;
    } rows[] = {
        {false, true, PB_GAME_VERSION, false, false, "No internet was found. Save offline for now?"},
        {true, true, nullptr, true, true, nullptr},
        {true, false, nullptr, true, false, "No internet was found. Save offline for now?"},
        {true, false, "0.0.1", true, false, "An Update is available. Please download the newest version."},
        {true, false, PB_GAME_VERSION, false, true, nullptr},
    };
    // Row by row: without a network the version is not judged and wrong stays false. A file that
    // cannot be fetched sets wrong, and the probe then decides between sign-in and the offline
    // prompt. A fetched version decides by itself even if the probe failed: "0.0.1" differs, so
    // the update box opens although the number is low, and an equal version opens the sign-in
    // panel.
    for (const Row& r : rows) {
        // Each row has its own server and world, so neither request counts nor controller state
        // carry over.
        LoopbackHttpServer s;
        GameWorld g;
        g->services().settings.probeUrl = s.url("/probe");
        g->services().settings.versionUrl = s.url("/version.txt");
        g->services().reachabilityOverride =
            r.reachable ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
        if (r.probe)
            s.serve("/probe", "ok");
        else
            g->services().settings.probeUrl = "http://127.0.0.1:9/probe";  // nobody listens there
        // A path that is not served cannot be fetched, which is how a row without a version is
        // made.
        if (r.version) s.serve("/version.txt", r.version);
        g->LoadSceneNow("TitleScreen");
        GameController& c = *GameController::gameController;
        ASSERT_TRUE(g.FramesUntil([&] { return c.hasCheckedForUpdates; }, 400));
        SCOPED_TRACE(std::string("reachable ") + std::to_string(r.reachable) + " probe " + std::to_string(r.probe) +
                     " version " + (r.version ? r.version : "none"));
        EXPECT_EQ(c.wrongGameVersion, r.wrong);
        EXPECT_EQ(c.loginPanel->activeSelf(), r.signIn);
        GameObject* box = c.confBox.get();
        if (r.box) {
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(BoxMessage(box), r.box);
        } else {
            EXPECT_EQ(box, nullptr);
        }
    }
}

// An HTTP error page is a reply, but not the version file: the check counts it as a version
// file it could not reach, rather than as a newer version (its bytes would differ from ours and
// ask every player to update whenever the address answers "Not Found").
TEST_F(VersionCheck, ErrorPageIsNotAVersionFileDeparture) {
    server.serve("/probe", "ok");
    server.serve("/version.txt", "<html>Not Found</html>", 404);
    Start();
    // The flag is set although no version was read, as "randomText" below shows. With the probe
    // answered, this is the second row of the table above: sign-in panel and no box.
    EXPECT_TRUE(gc().wrongGameVersion);
    EXPECT_EQ(gc().latestVersionString, "randomText");
    EXPECT_TRUE(gc().loginPanel->activeSelf());
    EXPECT_EQ(OpenBox(*w), nullptr);
}

// A version address that accepts the connection and never answers does not hold the title
// screen for ever: the request gives up after the HTTP time-out (10 s by default, 1 s here)
// and the check goes on as with a file it could not reach.
TEST_F(VersionCheck, AVersionFileThatNeverArrivesGivesUpAtTheTimeOutDeparture) {
    server.serve("/probe", "ok");
    server.stall("/version.txt");
    w->services().settings.httpTotalTimeoutSeconds = 1;
    Start();
    EXPECT_TRUE(gc().wrongGameVersion);
    EXPECT_EQ(gc().latestVersionString, "randomText");
    EXPECT_TRUE(gc().loginPanel->activeSelf());
    EXPECT_EQ(OpenBox(*w), nullptr);
}

TEST_F(VersionCheck, ProbeWaitEndsAfterAbout120Frames) {
    server.stall("/probe");
    server.serve("/version.txt", PB_GAME_VERSION);
    w->LoadSceneNow("TitleScreen");
    w.Frames(61, false);  // past the one-second wait: the probe is out
    // Only the probe is in flight, and as the server never answers it, it goes on counting as one.
    ASSERT_EQ(HttpGet::inFlight(), 1);
    // The version request starts (synchronously) once the probe is given up.
    int frames = 0;
    // The given-up probe stays in flight, so a count of two marks the frame in which the version
    // request went out. The limit of 200 ends the loop if that never happens.
    while (HttpGet::inFlight() < 2 && frames < 200) {
        w.Frames(1, false);
        ++frames;
    }
    // The margin of two frames on either side of 120 allows for where within a frame the wait
    // begins and ends.
    EXPECT_GE(frames, 118);
    EXPECT_LE(frames, 122);
    ASSERT_TRUE(w.FramesUntil([&] { return gc().hasCheckedForUpdates; }, 200));
    // The version file decides: same version, sign-in panel.
    EXPECT_TRUE(gc().loginPanel->activeSelf());
}

TEST_F(VersionCheck, CheckAgainRunsTheWholeCheckOneSecondLater) {
    server.serve("/version.txt", "", 404);
    w->services().settings.probeUrl = "http://127.0.0.1:9/probe";
    Start();  // no probe, no version file: offline prompt
    GameObject* prompt = OpenBox(*w);
    ASSERT_NE(prompt, nullptr);
    size_t versionReadsBefore = server.requests("/version.txt");
    // A Ref becomes empty when its object is destroyed, which a plain pointer could not show.
    Ref<GameObject> promptRef = prompt;
    PressButton(prompt, 0);
    w.Frames(1);
    EXPECT_FALSE(promptRef);
    // Cleared by hand, because the first check left it true and the wait below would otherwise end
    // at once.
    gc().hasCheckedForUpdates = false;
    // With the frame above this makes 56, still short of the 60 that the one-second wait takes, so
    // no request may be out yet.
    w.Frames(55);
    EXPECT_EQ(HttpGet::inFlight(), 0);  // still in its one-second wait
    ASSERT_TRUE(w.FramesUntil([&] { return gc().hasCheckedForUpdates; }, 400));
    EXPECT_GT(server.requests("/version.txt"), versionReadsBefore);
    GameObject* again = OpenBox(*w);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(BoxMessage(again), "No internet was found. Save offline for now?");
}

TEST_F(VersionCheck, PlayOfflineLetsTheTitleOfferContinue) {
    w->services().reachabilityOverride = NetworkReachability::NotReachable;
    Start();
    GameObject* prompt = OpenBox(*w);
    ASSERT_NE(prompt, nullptr);
    Ref<GameObject> promptRef = prompt;
    PressButton(prompt, 1);
    EXPECT_TRUE(gc().offlineMode);
    TitleScreenController* title = TitleScreenController::titleScreen.get();
    ASSERT_NE(title, nullptr);
    // More than a second of frames, enough for the prompt to go and the continue button to appear.
    w.Frames(70);
    EXPECT_FALSE(promptRef);
    EXPECT_TRUE(title->continueShown());
    EXPECT_EQ(title->continueText->text, "Tap to Continue");
    ASSERT_TRUE(ui::ClickPath(*w, "Canvas/ContinueButton"));
    w.Frames(1);
    EXPECT_EQ(w->activeSceneIndex(), scenes::kMainMenu);
}

TEST_F(VersionCheck, RememberedPasswordGetsTheFocus) {
    server.serve("/probe", "ok");
    server.serve("/version.txt", PB_GAME_VERSION);
    w->LoadSceneNow("TitleScreen");
    InputField* pass = TogglePasswordHide::toggleHide->passField.get();
    ASSERT_NE(pass, nullptr);
    // The text is put in before the check ends, since the focus is chosen when the sign-in panel
    // opens.
    pass->SetText("remembered");
    ASSERT_TRUE(w.FramesUntil([&] { return gc().hasCheckedForUpdates; }, 400));
    EXPECT_TRUE(pass->isFocused());
}

// ---- message boxes

TEST(SimpleMessage, ShownOnTheMenuCanvasAtDepthMinus44) {
    GameWorld w;
    w->LoadSceneNow("TitleScreen");
    GameObject* box = GameController::gameController->CreateSimpleMessage("Hello there");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parent(), w->FindWithTag("Menu"));
    EXPECT_FLOAT_EQ(box->transform.localPosition.z, -44.0f);
    EXPECT_EQ(box->GetComponentInChildren<Text>()->text, "Hello there");
    // Its OK button closes it.
    Ref<GameObject> boxRef = box;
    ASSERT_TRUE(box->GetComponentInChildren<Button>()->Press());
    // The press only asks for the box to be destroyed; it is gone after the next frame.
    w.Frames(1);
    EXPECT_FALSE(boxRef);
}

TEST(SimpleMessage, HiddenMenuCanvasUsesTheTutorialLayer) {
    GameWorld w;
    w->LoadSceneNow("TitleScreen");
    // Only the canvas component is switched off. The tagged object is still found, so the
    // controller must look at the canvas's state and not merely at whether the object exists.
    w->FindWithTag("Menu")->GetComponent<Canvas>()->SetEnabled(false);
    GameObject* box = GameController::gameController->CreateSimpleMessage("During a tutorial");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parent(), w->FindWithTag("TutorialManager")->GetChild(0));
}
