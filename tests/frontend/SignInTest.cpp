// The title screen's sign-in panel against cloudd on loopback: the outcome of each way in,
// the remember and hide switches, and the way from each choice to the main menu.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "core/GameController.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "core/SceneIndex.hpp"
#include "frontend/AuthHandler.hpp"
#include "frontend/DatabaseHandler.hpp"
#include "frontend/TitleScreenController.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/support/CloudLoopback.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/LoopbackHttpServer.hpp"

namespace {
using nlohmann::json;

// A game on its own data folder whose version check reaches a loopback web server and whose
// cloud address is the given cloudd.
struct TitleGame {
    GameWorld w;
    explicit TitleGame(const LoopbackHttpServer& web, const std::string& cloudUrl) { Point(web, cloudUrl); }
    // Takes a given data folder, so that a later game in the same test can start with what an
    // earlier one stored on the device.
    TitleGame(const LoopbackHttpServer& web, const std::string& cloudUrl, const std::filesystem::path& dir) : w(dir) {
        Point(web, cloudUrl);
    }
    // Has to run before Open, whose title scene makes the version check. The web server and the
    // cloud have separate addresses, so a test can cut off sign-in while the version check still
    // succeeds.
    void Point(const LoopbackHttpServer& web, const std::string& cloudUrl) {
        Services& s = w->services();
        s.settings.probeUrl = web.url("/probe");
        s.settings.versionUrl = web.url("/version.txt");
        s.settings.cloudUrl = cloudUrl;
    }
    // Keep the result in a local for as long as singletons such as PartyManager::pm are used. With
    // two games in one test, the open scope decides whose singletons those are.
    World::Scope Enter() { return World::Scope(*w); }
    GameController& gc() { return *GameController::gameController; }
    // Loads the title and waits up to 400 frames for the update check, after which the login panel
    // has to be up. A failed ASSERT returns from this function only, so the calling test carries
    // on.
    void Open() {
        World::Scope scope(*w);
        w->LoadSceneNow("TitleScreen");
        ASSERT_TRUE(w.FramesUntil([&] { return gc().hasCheckedForUpdates; }, 400));
        ASSERT_TRUE(gc().loginPanel->activeSelf());
        w.Frames(1);
    }
    // Gives null when the object or its InputField is missing. The callers use the result without
    // a check, so the name has to match the scene.
    InputField* Field(const char* name) {
        GameObject* o = w->Find(std::string("Canvas/LoginPanel/") + name);
        return o ? o->GetComponent<InputField>() : nullptr;
    }
    void Type(const std::string& mail, const std::string& password) {
        World::Scope scope(*w);
        Field("Email")->SetText(mail);
        Field("Password")->SetText(password);
    }
    // Runs three frames after the click whether or not it hit anything, which gives a request time
    // to finish. Tests therefore read the status and the session straight after this call.
    bool Click(const std::string& path) {
        World::Scope scope(*w);
        bool ok = ui::ClickPath(*w, path);
        w.Frames(3);
        return ok;
    }
    std::string Status() { return w->Find("Canvas/LoginPanel/Status")->GetComponent<Text>()->text; }
    // Collects the text of the message boxes by the name of their parent object and leaves the
    // boxes open, so messages add up over the life of one game.
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        for (Text* t : w->FindObjectsOfType<Text>())
            if (t->gameObject()->parent() && t->gameObject()->parent()->name == "SimpleMessage(Clone)") out.push_back(t->text);
        return out;
    }
    // The panel has to be found even while it is switched off, since activeSelf is called on the
    // result directly.
    bool PanelOpen() { return w->Find("Canvas/LoginPanel")->activeSelf(); }
    // This is more than a query: it advances the game by 70 frames, a little over a second, so
    // that a button that appears late is still counted. Whatever is checked afterwards sees that
    // later state.
    bool ContinueShown() {
        World::Scope scope(*w);
        w.Frames(70);
        return TitleScreenController::titleScreen->continueShown();
    }
};

class SignInTest : public ::testing::Test {
protected:
    LoopbackHttpServer web;
    CloudLoopback cloudd;
    // Each test gets its own web server and cloud, so accounts made in one test do not exist in
    // another. Ann's account is created over HTTP, not through the panel, so the sign-in tests do
    // not depend on the create button.
    void SetUp() override {
        web.serve("/probe", "ok");
        // The served version is the build's own, so the update check finds nothing newer.
        web.serve("/version.txt", PB_GAME_VERSION);
        ASSERT_GT(cloudd.port, 0);
        httplib::Client client("127.0.0.1", cloudd.port);
        auto r = client.Post("/v1/accounts", json{{"email", "ann@mail.com"}, {"password", "secret6"}}.dump(), "application/json");
        // A failed request gives an empty result, so this has to be checked before the status is
        // read through it.
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 201);
    }
};

TEST_F(SignInTest, OutcomeTable) {
    // Stands in for the cloud address only. The version check still reaches the web server, so the
    // title screen opens as usual and just the sign-in fails.
    ClosedLoopbackPort closed;
    struct Row {
        const char* what;
        const char* button;
        const char* email;
        const char* password;
        bool reachable;
        const char* status;
        std::vector<std::string> messages;
        bool signedIn;
    } rows[] = {
        {"create, 5 characters", "CreateAccountButton", "new@mail.com", "five5", true,
         "Password must be at least 6 letters long", {"Password must be at least 6 letters long"}, false},
        {"create, 6 characters", "CreateAccountButton", "New@Mail.com ", "six666", true,
         "Account created. Press Sign in to play.", {}, false},
        {"create, address in use", "CreateAccountButton", "ann@mail.com", "secret6", true,
         "Email/Username is already in use.", {}, false},
        {"sign in", "SignInButton", " ANN@mail.com", "secret6", true, "Sign-in completed", {}, true},
        {"wrong password", "SignInButton", "ann@mail.com", "secret7", true,
         "AuthError.InvalidCredential: The e-mail address or the password is wrong.", {"Sign in failed."}, false},
        {"unknown account", "SignInButton", "nobody@mail.com", "secret6", true,
         "AuthError.InvalidCredential: The e-mail address or the password is wrong.", {"Sign in failed."}, false},
        {"not an address", "SignInButton", "ann(at)mail.com", "secret6", true, "Please enter a valid e-mail address.",
         {"Sign in failed."}, false},
        {"sign in, 5 characters", "SignInButton", "ann@mail.com", "five5", true, "Password must be at least 6 letters long",
         {"Sign in failed."}, false},
        {"create, not an address", "CreateAccountButton", "ann@", "secret6", true, "Please enter a valid e-mail address.",
         {"Please enter a valid e-mail address."}, false},
        {"service unreachable", "SignInButton", "ann@mail.com", "secret6", false,
         "AuthError.NetworkError: The sign-in service cannot be reached.", {"Sign in failed."}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A new game for each row starts signed out and without open messages. The cloud is shared
        // by all rows, so an account created in one row exists for those after it.
        TitleGame g(web, r.reachable ? cloudd.url() : closed.url(""));
        g.Open();
        auto scope = g.Enter();
        g.Type(r.email, r.password);
        ASSERT_TRUE(g.Click(std::string("Canvas/LoginPanel/") + r.button));
        EXPECT_EQ(g.Status(), r.status);
        // The status line must not show an e-mail address, whatever the outcome.
        EXPECT_EQ(g.Status().find('@'), std::string::npos);
        EXPECT_EQ(g.Messages(), r.messages);
        EXPECT_EQ(DatabaseHandler::session->signedIn(), r.signedIn);
        EXPECT_EQ(g.PanelOpen(), !r.signedIn);
        EXPECT_EQ(g.ContinueShown(), r.signedIn);
        if (r.signedIn) {
            // The tidied address is kept, not the typed one with its space and capitals, and the
            // party data and the session agree on it.
            EXPECT_EQ(PartyManager::pm->email, "ann@mail.com");
            EXPECT_EQ(DatabaseHandler::session->email, "ann@mail.com");
        }
        // Wrapped in a std::string because comparing two const char pointers would compare
        // addresses and not text.
        if (std::string(r.what) == "create, 6 characters") {
            // The e-mail field shows the account; the player signs in next.
            EXPECT_EQ(g.Field("Email")->text, "new@mail.com");
            // Nothing is typed again, so creating the account has to leave the password in its
            // field. This runs before the log check below, which therefore covers this second
            // sign-in too.
            g.Click("Canvas/LoginPanel/SignInButton");
            EXPECT_EQ(g.Status(), "Sign-in completed");
        }
        // Nothing the player typed, and no token, reaches the log.
        for (const std::string& line : g.w->services().logLines) {
            EXPECT_EQ(line.find(r.password), std::string::npos) << line;
            EXPECT_EQ(line.find("@"), std::string::npos) << line;
            // Only a signed-in row has a token to look for. An empty search text would be found at
            // the start of every line and fail the check.
            if (r.signedIn) {
                EXPECT_EQ(line.find(DatabaseHandler::session->token), std::string::npos) << line;
            }
        }
    }
}

// Three launches share one data folder, and each game is destroyed at the end of its block before
// the next one starts. The order matters: the second launch needs the password stored by the
// first, and the third shows that forgetting it lasted.
TEST_F(SignInTest, RememberOnFillsTheFieldNextTimeAndSwitchingItOffForgetsThePassword) {
    const std::filesystem::path dir = FreshTestDir();
    {
        TitleGame g(web, cloudd.url(), dir);
        g.Open();
        auto scope = g.Enter();
        EXPECT_EQ(g.Field("Password")->contentType, InputField::ContentType::Password);  // masked from the start
        Toggle* remember = g.w->Find("Canvas/LoginPanel/RememberPassword")->GetComponent<Toggle>();
        EXPECT_FALSE(remember->isOn);
        // Switched on before the sign-in, which is the step that then stores the password.
        g.Click("Canvas/LoginPanel/RememberPassword");
        g.Type("ann@mail.com", "secret6");
        g.Click("Canvas/LoginPanel/SignInButton");
        EXPECT_EQ(g.Status(), "Sign-in completed");
        EXPECT_EQ(g.w->services().preferences().GetInt("rememberPassword"), 1);
        // The switch is kept in the preferences and the password in the separate credential store,
        // so both places are checked.
        EXPECT_EQ(g.w->services().credentials().Get("password"), "secret6");
    }
    {
        TitleGame g(web, cloudd.url(), dir);
        g.Open();
        auto scope = g.Enter();
        EXPECT_TRUE(g.w->Find("Canvas/LoginPanel/RememberPassword")->GetComponent<Toggle>()->isOn);
        EXPECT_EQ(g.Field("Password")->text, "secret6");
        // Off: the device forgets the password at once, and a sign-in keeps none.
        g.Click("Canvas/LoginPanel/RememberPassword");
        // Checked before any sign-in: the switch alone has to erase the stored password, and the
        // copy in memory goes with it.
        EXPECT_FALSE(g.w->services().credentials().Get("password").has_value());
        EXPECT_EQ(PartyManager::pm->password, "");
        g.Field("Email")->SetText("ann@mail.com");
        // The password field still holds the "secret6" filled in at launch, so the sign-in
        // succeeds although the device has already forgotten the password. It must not be stored
        // again on the way.
        g.Click("Canvas/LoginPanel/SignInButton");
        EXPECT_EQ(g.Status(), "Sign-in completed");
        EXPECT_FALSE(g.w->services().credentials().Get("password").has_value());
        EXPECT_EQ(g.w->services().preferences().GetInt("rememberPassword"), 0);
    }
    {
        TitleGame g(web, cloudd.url(), dir);
        g.Open();
        auto scope = g.Enter();
        EXPECT_FALSE(g.w->Find("Canvas/LoginPanel/RememberPassword")->GetComponent<Toggle>()->isOn);
        EXPECT_EQ(g.Field("Password")->text, "");
    }
    std::error_code ec;
    // With an error code passed in, a failed removal does not throw, so a leftover folder cannot
    // fail the test.
    std::filesystem::remove_all(dir, ec);
}

TEST_F(SignInTest, AMissingLoginPanelAtSignInIsAnErrorThePlayerSees) {
    TitleGame g(web, cloudd.url());
    g.Open();
    auto scope = g.Enter();
    g.Type("ann@mail.com", "secret6");
    // Only the handler's reference is emptied, and only after the screen has opened. The panel
    // itself stays in the scene, so its button can still be clicked. The address and password are
    // right, so the missing reference is the one reason for the refusal.
    g.w->FindObjectOfType<AuthHandler>()->loginPanel = Ref<GameObject>();
    g.Click("Canvas/LoginPanel/SignInButton");
    EXPECT_EQ(g.Messages(), (std::vector<std::string>{"The sign-in panel is missing. Please reinstall the game."}));
    EXPECT_FALSE(DatabaseHandler::session->signedIn());
    EXPECT_FALSE(g.ContinueShown());
}

TEST_F(SignInTest, TheSignInLogKeepsItsNewestLinesWithinItsLimit) {
    TitleGame g(web, cloudd.url());
    g.Open();
    auto scope = g.Enter();
    AuthHandler* auth = g.w->FindObjectOfType<AuthHandler>();
    // Drops what opening the screen has logged, so that the sizes below come from this test's
    // lines alone.
    auth->logText.clear();
    const std::string line(1000, 'x');
    for (int i = 0; i < 20; ++i) auth->DebugLog(line);
    EXPECT_LE(auth->logText.size(), AuthHandler::kMaxLogSize);
    // Each entry takes 1000 characters plus one line break. A remainder of 0 by 1001 means that
    // old entries were dropped whole and none was cut in the middle.
    EXPECT_EQ(auth->logText.size() % (line.size() + 1), 0u);  // whole lines only
    // One line above the limit cannot fit by itself, so the log ends up empty: the older lines are
    // dropped and no part of the new one is kept.
    auth->DebugLog(std::string(AuthHandler::kMaxLogSize + 1, 'y'));
    EXPECT_EQ(auth->logText, "");
    // Lines naming the service or a token stay off the status line.
    auth->DebugLog("shown");
    auth->DebugLog(std::string("Setting up ") + AuthHandler::kServiceName);
    auth->DebugLog("Token refreshed");
    // The first of the three lines is still showing, so the two after it were held back from the
    // status line.
    EXPECT_EQ(g.Status(), "shown");
}

TEST_F(SignInTest, TheHideSwitchShowsThePasswordInPlainText) {
    TitleGame g(web, cloudd.url());
    g.Open();
    auto scope = g.Enter();
    // The password starts out hidden, so the first click reveals it and the second hides it again.
    // The flag in the party data follows the switch.
    g.Click("Canvas/LoginPanel/HidePassword");
    EXPECT_EQ(g.Field("Password")->contentType, InputField::ContentType::Standard);
    EXPECT_FALSE(PartyManager::pm->hidePassword);
    g.Click("Canvas/LoginPanel/HidePassword");
    EXPECT_EQ(g.Field("Password")->contentType, InputField::ContentType::Password);
}

TEST_F(SignInTest, EachWayOutOfTheTitleScreenReachesTheMainMenu) {
    for (const char* way : {"sign in", "create then sign in", "play offline"}) {
        SCOPED_TRACE(way);
        TitleGame g(web, cloudd.url());
        g.Open();
        auto scope = g.Enter();
        auto label = [&](const char* button) {
            return g.w->Find(std::string("Canvas/LoginPanel/") + button + "/Label")->GetComponent<Text>()->text;
        };
        EXPECT_EQ(label("SignInButton"), "Sign in");
        EXPECT_EQ(label("CreateAccountButton"), "Create account");
        EXPECT_EQ(label("PlayOfflineButton"), "Play offline");
        const std::string w = way;
        if (w == "sign in") {
            g.Type("ann@mail.com", "secret6");
        } else if (w == "create then sign in") {
            g.Type("fresh@mail.com", "fresh66");
            g.Click("Canvas/LoginPanel/CreateAccountButton");
            // Creating an account does not sign the player in, so the way on stays closed until
            // the sign-in button is pressed with the fields still filled.
            EXPECT_FALSE(g.ContinueShown());
        }
        // Playing offline is pressed with nothing typed, so it must not depend on the fields or on
        // an account.
        g.Click(w == "play offline" ? "Canvas/LoginPanel/PlayOfflineButton" : "Canvas/LoginPanel/SignInButton");
        EXPECT_EQ(GameController::gameController->offlineMode, w == "play offline");
        // Has to come before the click on the button, since this call also runs the frames in
        // which the button appears.
        ASSERT_TRUE(g.ContinueShown());
        EXPECT_FALSE(g.PanelOpen());
        ASSERT_TRUE(g.Click("Canvas/ContinueButton"));
        EXPECT_EQ(g.w->activeSceneIndex(), scenes::kMainMenu);
    }
}

// Both games are alive at once, and each block enters the one it works on. The time played decides
// which record wins: 600 is uploaded first, then 1200, after which the second game with about 600
// is refused and later takes over the newer record.
TEST_F(SignInTest, TwoDataFoldersSignedInAsOneAccountShareProgressAndLessTimePlayedNeverWins) {
    TitleGame a(web, cloudd.url());
    TitleGame b(web, cloudd.url());
    a.Open();
    {
        auto scope = a.Enter();
        a.Type("ann@mail.com", "secret6");
        a.Click("Canvas/LoginPanel/SignInButton");
        ASSERT_TRUE(DatabaseHandler::session->signedIn());
        MoneyManager::mm->currentGold = 4321;
        PartyManager::pm->timePlayed = 600;
        PartyManager::pm->char1Name = "Progress";
        PartyManager::pm->Save();
        a.w.Frames(3);
        // As the newest log line, this shows that the upload finished within the three frames,
        // before the second game signs in and needs the record.
        EXPECT_EQ(a.w->services().logLines.back(), "Saved to server");
    }
    // Opened only after the first game's save, so that this sign-in finds a record to take over.
    b.Open();
    {
        auto scope = b.Enter();
        b.Type("ann@mail.com", "secret6");
        b.Click("Canvas/LoginPanel/SignInButton");
        b.w.Frames(3);
        EXPECT_EQ(MoneyManager::mm->currentGold, 4321);
        EXPECT_EQ(PartyManager::pm->char1Name, "Progress");
        // A lower bound and not an exact value, as the second game has been running frames of its
        // own since.
        EXPECT_GE(PartyManager::pm->timePlayed, 600.0f);
    }
    {
        auto scope = a.Enter();
        MoneyManager::mm->currentGold = 9000;
        PartyManager::pm->timePlayed = 1200;
        PartyManager::pm->Save();
        a.w.Frames(3);
        // The record in the cloud has 600 and this save has 1200, so it is accepted and the copy
        // counts as up to date.
        EXPECT_FALSE(DatabaseHandler::dbh->cloudCopyOutOfDate);
    }
    {
        // The second folder fell behind: its save does not replace the record with more play.
        auto scope = b.Enter();
        // A gold value found nowhere else in the test. If this save got through, or if the later
        // load kept the local data, a 1 would show up in place of 9000.
        MoneyManager::mm->currentGold = 1;
        PartyManager::pm->Save();
        b.w.Frames(3);
        EXPECT_TRUE(DatabaseHandler::dbh->cloudCopyOutOfDate);
        EXPECT_TRUE(std::any_of(b.w->services().logLines.begin(), b.w->services().logLines.end(),
                                [](const std::string& l) { return l.find("(LessTimePlayed)") != std::string::npos; }));
    }
    {
        // A third run on the second folder signs in again and takes the record with more play.
        auto scope = b.Enter();
        b.w->LoadSceneNow("TitleScreen");
        b.w.Frames(2);
        // The local data still holds 1 gold and about 600 of time played. The cloud record with
        // 1200 wins, so the gold becomes 9000.
        PartyManager::pm->Load();
        b.w.Frames(3);
        EXPECT_EQ(MoneyManager::mm->currentGold, 9000);
    }
}

}  // namespace

// A relaunch offers the address of the account signed in last on the device, as the service
// keeps that account; the password only when it is remembered.
TEST_F(SignInTest, ARelaunchFillsTheEmailFieldWithTheLastAccountsAddress) {
    const std::filesystem::path dir = FreshTestDir();
    {
        TitleGame g(web, cloudd.url(), dir);
        g.Open();
        auto scope = g.Enter();
        EXPECT_EQ(g.Field("Email")->text, "") << "nobody has signed in here yet";
        g.Type("ann@mail.com", "secret6");
        g.Click("Canvas/LoginPanel/SignInButton");
        ASSERT_EQ(g.Status(), "Sign-in completed");
        // Saves before the game closes. The next launch on the same folder has only what was
        // written to it.
        PartyManager::pm->Save();
    }
    {
        TitleGame g(web, cloudd.url(), dir);
        g.Open();
        auto scope = g.Enter();
        EXPECT_EQ(g.Field("Email")->text, "ann@mail.com");
        // The remember switch was never touched, so the address returns without the password: the
        // two are kept under separate rules.
        EXPECT_EQ(g.Field("Password")->text, "");
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
