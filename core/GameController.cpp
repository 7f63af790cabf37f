/*
 * Keeps one controller alive across scene loads and takes the player from the title screen to
 * login or offline play. Awake claims the shared pointer, Start hides the login panel and launches
 * the version check, and that routine's result, or a click in the confirm box it opens, picks the
 * next screen. Two signals tell listeners when login is shown and when offline play is chosen.
 * Besides this it gives numbered access to the ten roster entries and puts message boxes on
 * whichever canvas can show them.
 */
#include "core/GameController.hpp"

#include <memory>
#include <utility>

#include "core/PartyManager.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/HttpGet.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Ui.hpp"

WorldLocal<Ref<GameController>> GameController::gameController;
WorldLocal<std::string> GameController::username;
// The same starting speeds appear in the static reset below and again in Awake; a change to one
// has to be made in all three places.
WorldLocal<float> GameController::battleSpeed = 0.5f;
WorldLocal<float> GameController::gameSpeed = 1.0f;

// Returns the class-wide values to their initial state, so that a controller or user name from an
// earlier run does not carry over.
PB_STATIC_RESET([] {
    GameController::gameController.reset();
    GameController::username = "";
    GameController::battleSpeed = 0.5f;
    GameController::gameSpeed = 1.0f;
});

REGISTER_COMPONENT(GameController) {
    using G = GameController;
    // These names are also used as text elsewhere: the child contracts further down refer to
    // "confirmBoxPrefab", so renaming that field means changing them too.
    t.Field("useMageSkin1", &G::useMageSkin1)
        .Doc("Whether the mage is shown with its second look.")
        .Field("slotPositions5Man", &G::slotPositions5Man)
        .Doc("The markers a battle of five heroes places them at, one per formation slot.")
        .Field("slotPositions10Man", &G::slotPositions10Man)
        .Doc("The markers a battle of ten heroes places them at, one per formation slot.")
        .Field("menuSlotPositions", &G::menuSlotPositions)
        .Doc("The markers the main menu's lineup places the roster's heroes at.")
        .Field("formation5Man", &G::formation5Man)
        .Doc("The unit id of the hero in each slot of the five-hero formation; 0 leaves a slot empty.")
        .Field("formation10Man", &G::formation10Man)
        .Doc("The unit id of the hero in each slot of the ten-hero formation; 0 leaves a slot empty.")
        .Field("ghostKnight", &G::ghostKnight)
        .Doc("The template that stands in for a knight of the roster without a live hero.")
        .Field("ghostMonk", &G::ghostMonk)
        .Doc("The template that stands in for a monk of the roster without a live hero.")
        .Field("ghostBerserker", &G::ghostBerserker)
        .Doc("The template that stands in for a berserker of the roster without a live hero.")
        .Field("ghostMage", &G::ghostMage)
        .Doc("The template that stands in for a mage of the roster without a live hero.")
        .Field("ghostArcher", &G::ghostArcher)
        .Doc("The template that stands in for an archer of the roster without a live hero.")
        .Field("ghostSupport", &G::ghostSupport)
        .Doc("The template that stands in for a support of the roster without a live hero.")
        .Field("ghostFrostMage", &G::ghostFrostMage)
        .Doc("The template that stands in for a frost mage of the roster without a live hero.")
        .Field("ghostPaladin", &G::ghostPaladin)
        .Doc("The template that stands in for a paladin of the roster without a live hero.")
        .Field("fpsDisplay", &G::fpsDisplay)
        .Doc("An object for a frame-rate readout; nothing reads it.")
        .Field("simpleMessagePrefab", &G::simpleMessagePrefab)
        .Doc("The template of a message box with one button.")
        .Field("confirmBoxPrefab", &G::confirmBoxPrefab)
        .Doc("The template of a box that asks the player to confirm or cancel.")
        .Field("rewardMessagePrefab", &G::rewardMessagePrefab)
        .Doc("The template of the banner that announces a reward.")
        .Field("postBattleCanvas", &G::postBattleCanvas)
        .Doc("The template of the results screen shown after a won battle.")
        .Field("gameOverScreen", &G::gameOverScreen)
        .Doc("The template of the screen shown after a lost battle.")
        .Field("versionText", &G::versionText)
        .Doc("The text that shows the game's version.")
        .Field("autoSpells", &G::autoSpells)
        .Doc("Whether the heroes cast their spells by themselves when they are ready.")
        .Field("useRandomizedDamage", &G::useRandomizedDamage)
        .Doc("Whether hits vary around their base damage; unset, every hit deals exactly it.")
        .Field("rezAfterWave", &G::rezAfterWave)
        .Doc("Whether fallen heroes rise again between waves.")
        .Field("healAfterWavePercent", &G::healAfterWavePercent)
        .Doc("How much of each hero's health comes back between waves, in percent of its starting health.")
        .Field("shopRefillTimeMinutes", &G::shopRefillTimeMinutes)
        .Doc("How long the shop takes to fill up again, in minutes.")
        .Field("globalCooldownLengthSeconds", &G::globalCooldownLengthSeconds)
        .Doc("The pause after any spell before the next one can be cast, in seconds.")
        .Field("multiplyPlayerHealthBy", &G::multiplyPlayerHealthBy)
        .Doc("The factor every hero's health is multiplied by.")
        .Field("enemyBaseXP", &G::enemyBaseXP)
        .Doc("Experience an ordinary enemy gives at level 1, the base of its level curve.")
        .Field("bossBaseXP", &G::bossBaseXP)
        .Doc("Experience a boss gives at level 1, the base of its level curve.")
        .Field("enemyExpExponent", &G::enemyExpExponent)
        .Doc("How steeply an ordinary enemy's experience grows with its level (the power of the level).")
        .Field("bossExpExponent", &G::bossExpExponent)
        .Doc("How steeply a boss's experience grows with its level (the power of the level).")
        .Field("enableAdvancedSpells", &G::enableAdvancedSpells)
        .Doc("Whether heroes learn their passive and third spells at the learn levels.")
        .Field("enableSpellQueueing", &G::enableSpellQueueing)
        .Doc("Whether a spell pressed during the pause after another is cast when the pause ends.")
        .Field("enableDescriptions", &G::enableDescriptions)
        .Doc("Whether pressing a spell shows its description.")
        .Field("allowAutoBattle", &G::allowAutoBattle)
        .Doc("Whether the button that lets the heroes cast by themselves may be used.")
        .Field("allow10xSpeed", &G::allow10xSpeed)
        .Doc("Whether the battle speed button offers ten times speed.")
        .Field("passiveLearnLevel", &G::passiveLearnLevel)
        .Doc("The hero level at which the passive spell is learned.")
        .Field("thirdSpellLearnLevel", &G::thirdSpellLearnLevel)
        .Doc("The hero level at which the third spell is learned.")
        .Field("useAlternateMenuTheme", &G::useAlternateMenuTheme)
        .Doc("Whether the menus are drawn in the flat theme, with their icons unframed.")
        .Field("enableRubies", &G::enableRubies)
        .Doc("Whether battles can drop rubies.")
        .Field("firstGameOver", &G::firstGameOver)
        .Doc("Whether the run has lost a battle already; the first loss shows the tutorial's advice.")
        .Method("CheckAgain", &G::CheckAgain)
        .Method("PlayOffline", &G::PlayOffline)
        .Method("PlayOfflinePrompt", &G::PlayOfflinePrompt)
        .Method("ShowLoginScreen", &G::ShowLoginScreen)
        .Method("OnClickGoToAppStore", &G::OnClickGoToAppStore);
}

// ---------------------------------------------------------------- lifecycle

void GameController::Awake() {
    // The title screen can be entered again; the first controller stays, a copy removes itself
    // (with its whole object, before the rest of it wakes).
    if (GameController* first = gameController.get(); first && first != this) {
        // Marks the copy so that its Start does nothing, should it still be called: no second
        // version check and no hiding of the login panel.
        duplicate_ = true;
        world().Destroy(gameObject());
        return;
    }
    // Only the controller that stays gets this far, so a copy can neither replace the shared
    // pointer nor put the player's chosen speeds back to their starting values.
    dropBoxLatestVersionTXT = world().services().settings.versionUrl;
    world().DontDestroyOnLoad(gameObject());
    gameController = this;
    // Takes the party manager known at this moment. PlayOffline does not rely on this copy and
    // reads PartyManager::pm afresh.
    partyManager = PartyManager::pm;
    battleSpeed = 0.5f;
    gameSpeed = 1.0f;
    world().services().touchActsAsMouse = true;
    world().services().screenNeverSleeps = true;
    gameVersion = PB_GAME_VERSION;
    if (Text* t = versionText.get()) t->text = gameVersion;
}

void GameController::Start() {
    if (duplicate_) return;
    // The panel is remembered before it is hidden, so ShowLoginScreen can bring it back without
    // another search by tag.
    loginPanel = world().FindWithTag("Login");
    if (GameObject* panel = loginPanel.get()) panel->SetActive(false);
    world().services().ActivateGamesServices();
    // Runs beside the game as a routine; Start returns without waiting for the answer.
    StartRoutine(VersionCheckWithDropBox(true));
}

// The explicit RoomCallbacks:: calls the base class handler; without it the function would call
// itself.
void GameController::OnPlayerEnteredRoom(int actorNumber) { RoomCallbacks::OnPlayerEnteredRoom(actorNumber); }

// Gives the ten separate party members a number, counted from 1: entry 1 is party1 at index 0 and
// entry 10 is party10. 0 and 11 throw std::out_of_range before the array is touched.
const Ref<GameObject>& GameController::partySlot(int n) const {
    const Ref<GameObject>* slots[] = {&party1, &party2, &party3, &party4, &party5,
                                      &party6, &party7, &party8, &party9, &party10};
    if (n < 1 || n > 10) throw std::out_of_range("roster entry " + std::to_string(n));
    return *slots[n - 1];
}

Ref<GameObject>& GameController::partySlot(int n) {
    // as_const selects the const overload, without which this would recurse for ever. Casting the
    // const away is allowed because the object is not const in this overload.
    return const_cast<Ref<GameObject>&>(std::as_const(*this).partySlot(n));
}

// Uses the same 1 to 10 numbering as partySlot and throws in the same way. The reference is to the
// member itself, so assigning through it changes the controller.
Ref<Character1Stats>& GameController::statsSlot(int n) {
    Ref<Character1Stats>* slots[] = {&stats1, &stats2, &stats3, &stats4, &stats5,
                                     &stats6, &stats7, &stats8, &stats9, &stats10};
    if (n < 1 || n > 10) throw std::out_of_range("roster entry " + std::to_string(n));
    return *slots[n - 1];
}

Ref<Text>& GameController::levelTextSlot(int n) {
    Ref<Text>* slots[] = {&levelText1, &levelText2, &levelText3, &levelText4, &levelText5,
                          &levelText6, &levelText7, &levelText8, &levelText9, &levelText10};
    if (n < 1 || n > 10) throw std::out_of_range("roster entry " + std::to_string(n));
    return *slots[n - 1];
}

// ---------------------------------------------------------------- version check

Routine GameController::VersionCheckWithDropBox(bool waitOnStart) {
    Services& services = world().services();
    // A one-second pause before the first request; passing false skips it.
    if (waitOnStart) co_await Wait(1.0);
    const HttpTimeouts timeouts{services.settings.httpConnectTimeoutSeconds, services.settings.httpTotalTimeoutSeconds};
    // Sampled once before the requests. They are sent even when it says unreachable, but in that
    // case the decision at the end ignores what they bring.
    bool networkReachable = services.networkReachability() != NetworkReachability::NotReachable;
    bool probeReached = false;
    bool versionFileReached = false;

    // The requests live in this routine's frame; ending the routine aborts them.
    auto probe = std::make_unique<HttpGet>();
    probe->Start(services.settings.probeUrl, timeouts);
    float waitCounter = 0;
    // Counts frames, not seconds: at most about 120 frames, whatever their length.
    while (!probe->isDone() && waitCounter < 12.0f) {
        waitCounter += 0.1f;
        co_await NextFrame();
    }
    // Any received byte counts, and neither completion nor failure is asked about, so a page still
    // loading when the frame limit ran out also shows that the network answers.
    probeReached = probe->bytesDownloaded() > 0;
    if (probeReached) services.Log("Probe page arrived after wait counter " + std::to_string(waitCounter));

    thisVersionString = gameVersion;
    auto version = std::make_unique<HttpGet>();
    version->Start(dropBoxLatestVersionTXT, timeouts);
    HttpGet* v = version.get();
    // This wait has no frame limit of its own and goes on until the request reports that it is
    // done. The raw pointer stays valid because version, the owner, lives in the routine's frame
    // across the wait.
    co_await WaitUntil([v] { return v->isDone(); });
    // An error page is not a version file: only a successful, non-empty body counts.
    if (version->failed() || version->bytesDownloaded() == 0) {
        // Set on a failed fetch too, so the flag alone does not mean that an update exists. The
        // decision below tests it together with versionFileReached.
        wrongGameVersion = true;
    } else {
        versionFileReached = true;
        latestVersionString = version->text();
        // A plain text comparison without trimming or ordering: any difference counts, also when
        // the running build is the newer one.
        wrongGameVersion = latestVersionString != thisVersionString;
        services.Log("Latest version read: " + latestVersionString);
    }

    // The order of the branches decides. No network goes to the offline prompt whatever was
    // fetched; a version that was read and differs offers the update; otherwise one successful
    // answer is enough for login. For example, with the network up, the version file failing and
    // the probe answering, the player gets the login screen.
    if (!networkReachable) {
        PlayOfflinePrompt();
    } else if (versionFileReached && wrongGameVersion) {
        // The second handler captures probeReached by value because the routine and its locals may
        // be gone by the time the player clicks.
        CreateConfirmBox(
            "An Update is available. Please download the newest version.", "Go", [this] { OnClickGoToAppStore(); },
            "Later", [this, probeReached] {
                if (probeReached)
                    ShowLoginScreen();
                else
                    PlayOfflinePrompt();
            });
    } else if (versionFileReached || probeReached) {
        ShowLoginScreen();
    } else {
        PlayOfflinePrompt();
    }
    // Set once the next screen has been chosen, without waiting for the player's answer, and also
    // when the check ended in the offline prompt.
    hasCheckedForUpdates = true;
}

// The confirm box: the message at child 1, two buttons under child 2, each labelled by its child 0.
FIELD_CHILD_CONTRACT(GameController, "confirmBoxPrefab", "1", "Text");
FIELD_CHILD_CONTRACT(GameController, "confirmBoxPrefab", "2/0/0", "Text");
FIELD_CHILD_CONTRACT(GameController, "confirmBoxPrefab", "2/1/0", "Text");

// Returns null when there is no template or no object tagged "Menu"; no box exists then and
// neither handler will run, so a caller must not count on an answer. If the template lacks a
// needed part, the box is returned without its message and handlers.
GameObject* GameController::CreateConfirmBox(const std::string& message, const std::string& first,
                                             std::function<void()> onFirst, const std::string& second,
                                             std::function<void()> onSecond) {
    GameObject* menu = world().FindWithTag("Menu");
    if (!confirmBoxPrefab || !menu) {
        world().services().Log("No menu canvas or confirm-box template for: " + message);
        return nullptr;
    }
    GameObject* box = world().Instantiate(confirmBoxPrefab, menu);
    // Changes the depth alone; x and y stay as the template has them.
    box->transform.localPosition.SetPart(&Vector3::z, -44.0f);
    // Remembered so that CheckAgain and PlayOffline can remove the box. There is one reference, so
    // a newer box takes the place of the older one here.
    confBox = box;
    GameObject* label = box->GetChild(1);
    GameObject* buttons = box->GetChild(2);
    // A missing button group turns both buttons into null, which the single test below then
    // catches.
    GameObject* b1 = buttons ? buttons->GetChild(0) : nullptr;
    GameObject* b2 = buttons ? buttons->GetChild(1) : nullptr;
    // The null tests come first, so short-circuiting keeps GetComponent from being called on a
    // missing object.
    if (!label || !b1 || !b2 || !label->GetComponent<Text>() || !b1->GetComponent<Button>() ||
        !b2->GetComponent<Button>()) {
        world().services().Log("The confirm-box template lacks its label or buttons");
        return box;
    }
    label->GetComponent<Text>()->text = message;
    auto setUp = [](GameObject* b, const std::string& text, std::function<void()> handler) {
        // A button without a label still works, just without its text; the Button component was
        // already checked above.
        if (GameObject* l = b->GetChild(0))
            if (Text* t = l->GetComponent<Text>()) t->text = text;
        b->GetComponent<Button>()->AddListener(std::move(handler));
    };
    setUp(b1, first, std::move(onFirst));
    setUp(b2, second, std::move(onSecond));
    return box;
}

void GameController::PlayOfflinePrompt() {
    // Hides the login panel first, so that the prompt does not appear together with it after a
    // repeated check.
    if (GameObject* panel = loginPanel.get()) panel->SetActive(false);
    CreateConfirmBox(
        "No internet was found. Save offline for now?", "Check again", [this] { CheckAgain(); }, "Play offline",
        [this] { PlayOffline(); });
}

void GameController::CheckAgain() {
    if (GameObject* box = confBox.get()) world().Destroy(box);
    // Starts the whole check from the beginning, including the pause, so a still missing
    // connection brings the same prompt back and the player can try any number of times.
    StartRoutine(VersionCheckWithDropBox(true));
}

void GameController::PlayOffline() {
    if (GameObject* box = confBox.get()) world().Destroy(box);
    // Set before the party manager and the listeners are told, so that code reacting to the choice
    // already finds the controller in offline mode.
    offlineMode = true;
    if (PartyManager* pm = PartyManager::pm.get()) pm->OfflineModeChosen();
    OfflineChosen().emit(world());
    if (GameObject* panel = loginPanel.get()) panel->SetActive(false);
}

Signal<World&>& GameController::OfflineChosen() {
    // One signal serves the whole process, which is why the world is passed along: a listener can
    // tell which world the choice was made in.
    static Signal<World&> signal;
    return signal;
}

void GameController::ShowLoginScreen() {
    if (GameObject* panel = loginPanel.get()) panel->SetActive(true);
    // Sent even when no login panel was found, so listeners must not take the signal as proof that
    // a panel is visible.
    LoginScreenShown().emit(world());
}

Signal<World&>& GameController::LoginScreenShown() {
    static Signal<World&> signal;
    return signal;
}

void GameController::OnClickGoToAppStore() { world().services().OpenURL(world().services().settings.storeUrl); }

// ---------------------------------------------------------------- message boxes

// The tutorial layer is the tutorial manager's first child.
TAG_CHILD_CONTRACT("TutorialManager", "0", "");

// Picks the parent for a message in order of preference: a menu with an enabled canvas, the
// tutorial layer, the menu even if its canvas is disabled or absent, then the first screen overlay
// canvas found. A disabled menu is therefore used only when there is no tutorial layer, but still
// ahead of an overlay canvas. Null means that there was no place at all.
GameObject* FindMessageParent(World& world) {
    GameObject* menu = world.FindWithTag("Menu");
    if (menu) {
        Canvas* canvas = menu->GetComponent<Canvas>();
        if (canvas && canvas->enabled()) return menu;
    }
    if (GameObject* tutorial = world.FindWithTag("TutorialManager"))
        if (GameObject* layer = tutorial->GetChild(0)) return layer;
    if (menu) return menu;
    for (Canvas* c : world.FindObjectsOfType<Canvas>())
        if (c->renderMode == RenderMode::ScreenSpaceOverlay) return c->gameObject();
    return nullptr;
}

// Returns the new box, or null if it could not be shown, so a caller has to test the result before
// using it.
GameObject* GameController::CreateSimpleMessage(const std::string& message) {
    GameObject* parent = FindMessageParent(world());
    if (!simpleMessagePrefab || !parent) {
        // Nowhere to show it: keep the notice in the log rather than fail the caller.
        world().services().Log("Message not shown (no canvas): " + message);
        return nullptr;
    }
    GameObject* box = world().Instantiate(simpleMessagePrefab, parent);
    GameObject* menu = world().FindWithTag("Menu");
    // The depth is set only under the menu; below the tutorial layer or another canvas the box
    // keeps its template position.
    if (parent == menu) box->transform.localPosition.SetPart(&Vector3::z, -44.0f);
    // A template without a text still gives a box, which then appears without the message.
    if (Text* t = box->GetComponentInChildren<Text>(true)) t->text = message;
    return box;
}
