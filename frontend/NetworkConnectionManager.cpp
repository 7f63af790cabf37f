/*
 * Keeps one manager for the whole run and sets the main menu's widgets from its state every frame.
 * A click starts a request and raises a flag, the service's callbacks lower it, and Update works
 * out from the flags and the connection what shows. Joining tries a random room first and creates
 * one when that fails; OnJoinedRoom then leads either into the queue or into the countdown for the
 * opponent's acceptance. Each later menu's copy passes its widgets to the first manager in Start.
 * The two small components at the end attach further buttons to that manager.
 */
#include "frontend/NetworkConnectionManager.hpp"

#include <cstdio>

#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "core/SceneIndex.hpp"
#include "frontend/MultiplayerQueueDisplay.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Listeners.hpp"
#include "platform/ui/Ui.hpp"

WorldLocal<Ref<NetworkConnectionManager>> NetworkConnectionManager::ncm;
PB_STATIC_RESET([] { NetworkConnectionManager::ncm.reset(); });

REGISTER_COMPONENT(NetworkConnectionManager) {
    using N = NetworkConnectionManager;
    t.Field("btnConnectToMaster", &N::btnConnectToMaster).Doc("The button that connects to the room service.")
        .Field("btnConnectToRoom", &N::btnConnectToRoom).Doc("The net battle menu's button that joins a room.")
        .Field("btnConnectToVersus", &N::btnConnectToVersus)
            .Doc("The net battle menu's button that joins a room for a versus battle.")
        .Field("inputField", &N::inputField).Doc("The nickname entry; its child 1 carries the text input.")
        .Field("netBattleMenu", &N::netBattleMenu).Doc("The net battle menu with the two join buttons.")
        .Field("mainMenu", &N::mainMenu).Doc("The main menu's buttons, hidden while the net battle menu shows.")
        .Field("sideButtons", &N::sideButtons).Doc("The main menu's side buttons, shown and hidden with the main menu.")
        .Field("peopleOnlineText", &N::peopleOnlineText).Doc("The count of players on the room service.")
        .Field("netStatusText", &N::netStatusText).Doc("The one-line status of the connection.")
        .Method("OnClickConnectToMaster", &N::OnClickConnectToMaster)
        .Method("SetUsername", &N::SetUsername)
        .Method("Disconnect", &N::Disconnect)
        .Method("OnLobbyStatisticsUpdate", &N::OnLobbyStatisticsUpdate);
}
REGISTER_COMPONENT(ConnectButton) {}
REGISTER_COMPONENT(DisconnectWhenClicked) {}

// The nickname entry carries its text input on child 1.
FIELD_CHILD_CONTRACT(NetworkConnectionManager, "inputField", "1", "InputField");

namespace {
constexpr float kStatusSeconds = 2.0f;
// Update controls the connect button only above this stage, so from 22 on; up to 21 it leaves the
// button as it finds it.
constexpr int kTutorialStageBeforeConnect = 21;

std::string TwoDigits(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", value);
    return buf;
}

void Show(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
template <class T>
void Show(const Ref<T>& r, bool on) {
    if (T* t = r.get()) Show(t->gameObject(), on);
}
void Show(const Ref<GameObject>& r, bool on) { Show(r.get(), on); }

// Null when the entry, its child 1 or the InputField on it is missing; BindWidgetsTo then adds no
// listener.
InputField* NicknameInput(GameObject* entry) {
    GameObject* child = entry ? entry->GetChild(1) : nullptr;
    return child ? child->GetComponent<InputField>() : nullptr;
}
}  // namespace

namespace {
const char* const kOpponentCancelled = "Opponent cancelled the match.";
}  // namespace

std::string NetworkConnectionManager::PlayerCountText(int players) {
    return "Players in PvP Lobby:\n" + std::to_string(players);
}

std::string NetworkConnectionManager::CountdownText(int step) {
    return "Waiting for the opponent to accept.\n" + TwoDigits(kAcceptSeconds - step);
}

// ---------------------------------------------------------------- creation hand-over

void NetworkConnectionManager::BindWidgetsTo(NetworkConnectionManager& manager) {
    // The widgets are this object's own, but the listeners call the manager passed in: itself for
    // the first manager, the first manager for a later copy.
    if (Button* b = btnConnectToMaster.get())
        b->AddListener(WhileAlive(&manager, &NetworkConnectionManager::OnClickConnectToMaster));
    if (InputField* field = NicknameInput(inputField.get())) {
        // The listener holds a reference, not a bare pointer, so an edit that ends after the
        // manager has gone does nothing.
        Ref<NetworkConnectionManager> target(&manager);
        field->AddEndEditListener([target](const std::string&) {
            if (NetworkConnectionManager* m = target.get()) m->SetUsername();
        });
    }
}

void NetworkConnectionManager::Start() {
    NetworkConnectionManager* first = ncm.get();
    if (!first) {
        ncm = this;
        BindWidgetsTo(*this);
        // The object stays for the run; the copy each later menu brings keeps the scene's name
        // for itself, so that the menu's references find that copy.
        gameObject()->name += " (first)";
    } else if (first != this) {
        // The menu's copy: the first manager drives this scene's widgets from now on.
        first->btnConnectToMaster = btnConnectToMaster;
        // boundRoom_ and boundVersus_ are not handed over. They still name the earlier menu's
        // buttons, and by that difference UpdateNetBattleMenu sees that the new ones need binding.
        first->btnConnectToRoom = btnConnectToRoom;
        first->btnConnectToVersus = btnConnectToVersus;
        first->inputField = inputField;
        first->netBattleMenu = netBattleMenu;
        first->mainMenu = mainMenu;
        first->sideButtons = sideButtons;
        first->peopleOnlineText = peopleOnlineText;
        first->netStatusText = netStatusText;
        // Binds the connect button and the nickname entry only; the two join buttons wait for the
        // net battle menu's first showing. It has to follow the assignments' source, the copy,
        // while that still exists.
        BindWidgetsTo(*first);
        world().Destroy(gameObject());
    }
    // SetUsername also stores the name in GameController, and it is read back from there. If it is
    // empty, the first connect click opens the nickname entry.
    username = GameController::username.value();
    world().DontDestroyOnLoad(gameObject());
}

// ---------------------------------------------------------------- connecting

void NetworkConnectionManager::OnClickConnectToMaster() {
    GameController* gc = GameController::gameController.get();
    if (gc && gc->wrongGameVersion) {
        gc->CreateSimpleMessage("Please update game to play online.");
        return;
    }
    // A player who is queued, waiting for an opponent or being asked to accept must not start a
    // second connection.
    if (waitingInQueue || waitingForOpponent || waitingForAfkCheck) {
        if (gc) gc->CreateSimpleMessage("You are already waiting for a battle.");
        return;
    }
    PartyManager* pm = PartyManager::pm.get();
    // Online play needs five cleared stages: with 4 the click does nothing, with 5 it goes on.
    // ConnectButton::Start tests the same limit.
    if (!pm || pm->levelsCleared < kStagesBeforeOnline) return;
    // The click is not lost: SetUsername calls this method again once the entry is finished. If
    // the name is still empty then, the entry simply opens again.
    if (username.empty()) {
        Show(inputField, true);
        return;
    }
    RoomClient& room = world().services().room();
    if (room.Connect(username, gc ? gc->gameVersion : std::string())) {
        // Stays set until OnConnectedToMaster or OnDisconnected. Meanwhile Update hides the
        // connect button and keeps "Connecting..." on the status line.
        triesToConnectToMaster = true;
    } else if (!room.connected() && !room.connecting()) {
        // No service to ask: the same line as a connection that failed.
        ShowStatus("Unable to Connect ");
    }
}

void NetworkConnectionManager::SetUsername() {
    GameObject* entry = inputField.get();
    InputField* field = entry ? entry->GetComponentInChildren<InputField>(true) : nullptr;
    username = field ? field->text : std::string();
    // Both copies of the name must be set before the connect call at the end, which tests username
    // for being empty.
    GameController::username = username;
    world().services().Log("Username set " + username);
    Show(entry, false);
    OnClickConnectToMaster();
}

// Both join buttons come here and differ only in the recorded mode; the room request is the same.
// If no room can be joined, the service answers through OnJoinRandomFailed, which creates one.
void NetworkConnectionManager::OnClickConnectToRoom(bool useVersusMode) {
    RoomClient& room = world().services().room();
    if (!room.connected()) return;
    triesToConnectToRoom = true;
    versus = useVersusMode;
    if (MultiplayerQueueDisplay* mqd = MultiplayerQueueDisplay::mqd.get()) mqd->versus = useVersusMode;
    room.JoinRandomRoom();
}

void NetworkConnectionManager::Disconnect() {
    // Lowering the flags first ends this player's waiting, so the next Update does not take up the
    // match checks again for a room that is being left.
    waitingInQueue = false;
    waitingForOpponent = false;
    RoomClient& room = world().services().room();
    room.Disconnect();
    room.automaticallySyncScene = false;
}

void NetworkConnectionManager::OnLobbyStatisticsUpdate() {
    if (Text* t = peopleOnlineText.get()) t->text = PlayerCountText(world().services().room().countOfPlayersOnline());
}

// ---------------------------------------------------------------- status line

void NetworkConnectionManager::ShowStatus(const std::string& text) {
    Text* line = netStatusText.get();
    if (!line) return;
    line->text = text;
    line->gameObject()->SetActive(true);
}

void NetworkConnectionManager::ShowStatusFor2Seconds(const std::string& text) {
    ShowStatus(text);
    StartRoutine(HideTextAfter2Seconds());
}

Routine NetworkConnectionManager::HideTextAfter2Seconds() {
    co_await Wait(kStatusSeconds);
    Show(netStatusText, false);
}

// ---------------------------------------------------------------- every frame

void NetworkConnectionManager::UpdateNetBattleMenu(bool connected) {
    GameObject* menu = netBattleMenu.get();
    if (!menu) return;
    // The menu shows only to a connected player with nothing under way. Any pending request or
    // waiting state hides it, which also keeps the join buttons out of reach until the answer
    // comes.
    const bool show = connected && !triesToConnectToMaster && !triesToConnectToRoom && !waitingInQueue &&
                      !waitingForOpponent && !waitingForAfkCheck;
    menu->SetActive(show);
    if (!show) {
        // Makes the next showing look at the buttons again.
        listenersAreAssigned = false;
        return;
    }
    Button* vs = btnConnectToVersus.get();
    // Widgets handed over by a later menu's copy are bound at their first showing even when the
    // menu was showing as the scene changed (the flag is still set then).
    const bool handedOver = boundVersus_.get() != vs || boundRoom_.get() != btnConnectToRoom.get();
    // A versus button that already has a listener ends the work here. That is the usual case at a
    // second showing in the same menu: hiding cleared the flag, but the binding is still on the
    // button.
    if ((listenersAreAssigned && !handedOver) || !vs || !vs->onClick.empty()) return;
    // Each showing binds the two buttons, but a button keeps one binding of this manager: a
    // second would join twice with one tap.
    Ref<NetworkConnectionManager> self(this);
    // Each button is compared on its own, so one that is already bound gets no second listener
    // when only the other has changed.
    if (boundVersus_.get() != vs) {
        vs->AddListener([self] {
            if (NetworkConnectionManager* m = self.get()) m->OnClickConnectToRoom(true);
        });
        boundVersus_ = vs;
    }
    // The room button may be missing; the versus button works without it.
    if (Button* join = btnConnectToRoom.get(); join && boundRoom_.get() != join) {
        join->AddListener([self] {
            if (NetworkConnectionManager* m = self.get()) m->OnClickConnectToRoom(false);
        });
        boundRoom_ = join;
    }
    listenersAreAssigned = true;
}

void NetworkConnectionManager::Update() {
    RoomClient& room = world().services().room();
    // The match checks: an opponent came to this player's room; the room's creator has gone
    // (the master role came to this player) before accepting.
    if (waitingInQueue && room.inRoom() && room.playerCount() == kPlayersPerRoom)
        if (MultiplayerQueueDisplay* mqd = MultiplayerQueueDisplay::mqd.get()) mqd->MatchFound();
    // Disconnect lowers waitingForOpponent, so this runs once and the message is not started anew
    // every frame.
    if (waitingForOpponent && room.isMasterClient()) {
        Disconnect();
        ShowStatusFor2Seconds(kOpponentCancelled);
    }
    // Read after the match checks, since the one above may just have disconnected.
    const bool connected = room.connected();
    TutorialManager* tm = TutorialManager::tm.get();
    if (Button* b = btnConnectToMaster.get(); b && tm && tm->tutorialStage > kTutorialStageBeforeConnect)
        b->gameObject()->SetActive(!connected && !triesToConnectToMaster);
    if (Text* t = peopleOnlineText.get()) {
        t->gameObject()->SetActive(connected);
        t->text = PlayerCountText(room.countOfPlayersOnline());
    }
    UpdateNetBattleMenu(connected);
    // The condition groups as (not connected or in the queue), else the accept check. A connected
    // player who is choosing a room gets false, and the net battle menu takes the place of the
    // main menu; one waiting in the queue gets true and keeps the main menu.
    const bool menus = !connected || waitingInQueue ? true : waitingForAfkCheck;
    Show(mainMenu, menus);
    Show(sideButtons, menus);
    // Written again every frame, so while a connection is being made this text wins over any other
    // status.
    if (triesToConnectToMaster) ShowStatus("Connecting...");
}

// ---------------------------------------------------------------- the service's answers

void NetworkConnectionManager::OnConnectedToMaster() {
    // The flag must fall along with the line, or the next Update would show "Connecting..." again.
    triesToConnectToMaster = false;
    Show(netStatusText, false);
}

void NetworkConnectionManager::OnDisconnected(DisconnectCause cause) {
    triesToConnectToMaster = false;
    triesToConnectToRoom = false;
    world().services().Log(std::string("Disconnected: ") + DisconnectCauseName(cause));
    // Only a connection that could not be made gets a message here; for other causes the log entry
    // is the only report.
    if (cause == DisconnectCause::ExceptionOnConnect) ShowStatus("Unable to Connect ");
}

void NetworkConnectionManager::OnJoinRandomFailed(int, const std::string&) {
    // triesToConnectToRoom stays set across this second request, so the menu remains hidden until
    // OnJoinedRoom or OnCreateRoomFailed answers.
    world().services().room().CreateRoom(kPlayersPerRoom);
    ShowStatusFor2Seconds("Creating a new match");
}

void NetworkConnectionManager::OnCreateRoomFailed(int, const std::string& message) {
    world().services().Log(message);
    // Brings the net battle menu back at the next Update if the player is still connected, so that
    // another try is possible.
    triesToConnectToRoom = false;
    ShowStatus("Failed to Connect");
    world().services().room().automaticallySyncScene = false;
    StartRoutine(HideTextAfter2Seconds());
}

void NetworkConnectionManager::OnJoinedRoom() {
    triesToConnectToRoom = false;
    RoomClient& room = world().services().room();
    world().services().Log(std::string("Master: ") + (room.isMasterClient() ? "True" : "False") +
                           " | Players In Room: " + std::to_string(room.playerCount()) + "Room | " + room.roomName());
    MultiplayerQueueDisplay* mqd = MultiplayerQueueDisplay::mqd.get();
    // The count includes this player: 2 means someone was already there, 1 means this player
    // opened the room or is alone in it.
    if (room.playerCount() == kPlayersPerRoom) {
        // Second in: the room's creator decides.
        room.automaticallySyncScene = true;
        ShowStatus("Waiting for the opponent to accept.");
        waitingForOpponent = true;
        StartRoutine(afkTimer());
        if (mqd) mqd->instantiateSyncJoinObject();
        return;
    }
    // The queue panel is optional here: without it the player still waits, and the flag below
    // records it.
    if (mqd) mqd->StartQueue();
    waitingInQueue = true;
}

// Counts 15 steps of one second on the status line for the second player. The line was made
// visible by ShowStatus in OnJoinedRoom, so the steps change only its text.
Routine NetworkConnectionManager::afkTimer() {
    for (int i = 0; i < kAcceptSeconds; ++i) {
        // Called off (the creator left): the cancellation stays readable for its 2 s.
        if (!waitingForOpponent && !world().services().room().connected()) co_return;
        if (Text* line = netStatusText.get()) line->text = CountdownText(i);
        if (!world().services().room().connected()) Show(netStatusText, false);
        co_await Wait(1.0);
    }
    // The manager outlives the menu, so this routine can still be running when the battle has
    // loaded. Only a player still in the main menu has waited in vain; in any other scene the room
    // must be kept.
    if (world().activeSceneIndex() == scenes::kMainMenu) {
        if (MultiplayerQueueDisplay* mqd = MultiplayerQueueDisplay::mqd.get()) mqd->LeaveQueue();
        Disconnect();
        // The creator's accept window is as long as this countdown and opens a moment later, so
        // between two machines the countdown always ends first: the joiner reads what the
        // creator's leaving would have told him.
        ShowStatusFor2Seconds(kOpponentCancelled);
    }
}

// ---------------------------------------------------------------- button binders

void ConnectButton::Start() {
    PartyManager* pm = PartyManager::pm.get();
    // Greater than 5 - 1, so five cleared stages are enough.
    if (pm && pm->levelsCleared > NetworkConnectionManager::kStagesBeforeOnline - 1) {
        // Set before the routine starts, because Update would otherwise see an empty reference
        // during the wait and start a second one.
        pending_ = true;
        StartRoutine(Bind());
    } else {
        // Update has no stage test of its own, so the component is switched off here.
        SetEnabled(false);
    }
}

void ConnectButton::Update() {
    // Tries again for as long as there is no manager to refer to: a Bind that found none has
    // lowered pending_, and the next Update starts another.
    if (!reference.get() && !pending_) {
        pending_ = true;
        StartRoutine(Bind());
    }
}

Routine ConnectButton::Bind() {
    co_await Wait(0.02);
    // Lowered before the early return below, which is what allows the next try.
    pending_ = false;
    NetworkConnectionManager* manager = NetworkConnectionManager::ncm.get();
    // An existing reference means the click is already bound; a second listener would make one tap
    // connect twice.
    if (!manager || reference.get()) co_return;
    reference = manager;
    if (auto* b = GetComponent<Button>()) b->AddListener(WhileAlive(manager, &NetworkConnectionManager::OnClickConnectToMaster));
}

// The manager is looked up once, at the start, with no later try as in ConnectButton, so it has to
// exist by then for the click to be bound.
void DisconnectWhenClicked::Start() {
    NetworkConnectionManager* manager = NetworkConnectionManager::ncm.get();
    if (!manager) return;
    if (auto* b = GetComponent<Button>()) b->AddListener(WhileAlive(manager, &NetworkConnectionManager::Disconnect));
}
