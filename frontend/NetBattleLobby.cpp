/*
 * Runs the lobby as a small set of states held in flags. JoinRoom asks the service for a room, and
 * the answer in OnJoinedRoom picks a path by the player count. The creator goes from
 * waitingInQueue to playerIsAfk through MatchFound, with Update advancing the timer that both
 * states share. The second player sits in waitingForOpponent while the Countdown routine writes
 * the status line. JoinMatchOnClick ends the wait with the battle, LeaveQueue ends it by clearing
 * the state and disconnecting.
 */
#include "frontend/NetBattleLobby.hpp"

#include <cmath>
#include <cstdio>

#include "core/SceneIndex.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Listeners.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(NetBattleLobby) {
    t.Field("netBattleMenu", &NetBattleLobby::netBattleMenu)
        .Doc("The lobby's menu with the join button.")
        .Field("joinButton", &NetBattleLobby::joinButton)
        .Doc("The button that joins an open room or opens a new one.")
        .Field("queuePanel", &NetBattleLobby::queuePanel)
        .Doc("The queue panel: its text, the accept button and the leave button.")
        .Field("statusText", &NetBattleLobby::statusText)
        .Doc("The main menu's status line.")
        .Method("JoinRoom", &NetBattleLobby::JoinRoom)
        .Method("JoinMatchOnClick", &NetBattleLobby::JoinMatchOnClick)
        .Method("LeaveQueue", &NetBattleLobby::LeaveQueue);
}

namespace {
constexpr int kPlayersPerRoom = 2;
// One step lasts one second, so the second player's countdown is as long as the creator's
// kAcceptSeconds. The two values belong together: change one and the players see different
// windows.
constexpr int kCountdownSteps = 15;
constexpr float kStatusSeconds = 2.0f;

std::string TwoDigits(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", value);
    return buf;
}

// A missing object or one without a Button is passed over, so a menu that lacks a widget still
// starts.
void Bind(GameObject* object, NetBattleLobby* lobby, void (NetBattleLobby::*action)()) {
    Button* b = object ? object->GetComponent<Button>() : nullptr;
    if (!b) return;
    b->AddListener(WhileAlive(lobby, action));
}

void Show(const Ref<GameObject>& object, bool on) {
    if (GameObject* g = object.get()) g->SetActive(on);
}
}  // namespace

std::string NetBattleLobby::QueueText(float seconds) {
    // The minutes are cut, not rounded: 130.4 s gives 2 minutes and a rest of 10.4 s, shown as
    // "02:10".
    const int minutes = static_cast<int>(std::floor(seconds / 60.0f));
    // The seconds of the clock with halves rounded up.
    const int rest = static_cast<int>(std::floor(std::fmod(seconds, 60.0f) + 0.5f));
    return "In Queue for Net Battle " + TwoDigits(minutes) + ":" + TwoDigits(rest);
}

std::string NetBattleLobby::AcceptText(float secondsSinceFound) {
    // Rounded to the nearest second: 3.2 s after the match was found 11.8 s remain, shown as "12".
    return "A Match has been found!\n" + TwoDigits(RoundToInt(kAcceptSeconds - secondsSinceFound));
}

// The queue panel: its text, the accept button and the leave button.
FIELD_CHILD_CONTRACT(NetBattleLobby, "queuePanel", "0", "Text");
FIELD_CHILD_CONTRACT(NetBattleLobby, "queuePanel", "2", "");

void NetBattleLobby::Start() {
    Bind(joinButton.get(), this, &NetBattleLobby::JoinRoom);
    if (GameObject* panel = queuePanel.get()) {
        Bind(panel->GetChild(1), this, &NetBattleLobby::JoinMatchOnClick);
        Bind(panel->GetChild(2), this, &NetBattleLobby::LeaveQueue);
    }
    // Back in the menu while still connected (a battle left early): the lobby shows again.
    if (world().services().room().connected() && !world().services().room().inRoom()) OnConnectedToMaster();
}

// Null when the panel, its child 0 or the Text on it is missing; the callers test for that before
// writing.
Text* NetBattleLobby::PanelText() const {
    GameObject* panel = queuePanel.get();
    GameObject* text = panel ? panel->GetChild(0) : nullptr;
    return text ? text->GetComponent<Text>() : nullptr;
}

GameObject* NetBattleLobby::AcceptButton() const {
    GameObject* panel = queuePanel.get();
    return panel ? panel->GetChild(1) : nullptr;
}

void NetBattleLobby::ShowStatus(const std::string& text) {
    Text* line = statusText.get();
    if (!line) return;
    line->text = text;
    line->gameObject()->SetActive(true);
}

void NetBattleLobby::ShowStatusFor(const std::string& text, float seconds) {
    ShowStatus(text);
    StartRoutine(HideStatusAfter(seconds));
}

// The line is looked up again after the wait, because the object behind the reference may have
// gone in the meantime.
Routine NetBattleLobby::HideStatusAfter(float seconds) {
    co_await Wait(seconds);
    if (Text* line = statusText.get()) line->gameObject()->SetActive(false);
}

void NetBattleLobby::OnConnectedToMaster() {
    Show(netBattleMenu, true);
}

void NetBattleLobby::JoinRoom() {
    RoomClient& room = world().services().room();
    // A tap counts only while connected, outside a room and with no request under way. The flag
    // set next blocks a second request until OnJoinedRoom, a failure or a disconnect clears it.
    if (!room.connected() || room.inRoom() || triesToConnectToRoom) return;
    triesToConnectToRoom = true;
    Show(netBattleMenu, false);
    // The second player loads the battle when the room's creator does.
    room.automaticallySyncScene = true;
    room.JoinRandomOrCreateRoom(kPlayersPerRoom);
}

void NetBattleLobby::OnJoinedRoom() {
    triesToConnectToRoom = false;
    RoomClient& room = world().services().room();
    if (room.playerCount() == kPlayersPerRoom) {
        // Second in: the room's creator decides.
        waitingForOpponent = true;
        ShowStatus("Waiting for the opponent to accept.");
        StartRoutine(Countdown());
        return;
    }
    // Alone in the room: the queue.
    waitingInQueue = true;
    timer = 0;
    Show(queuePanel, true);
    // Alone there is nothing to accept yet; MatchFound brings the button back.
    if (GameObject* accept = AcceptButton()) accept->SetActive(false);
    if (Text* t = PanelText()) t->text = QueueText(0);
}

void NetBattleLobby::OnJoinRandomFailed(int, const std::string&) {
    // The service answers a join-or-create itself; a refusal here means no room could be had.
    triesToConnectToRoom = false;
    Show(netBattleMenu, true);
    ShowStatusFor("Failed to Connect", kStatusSeconds);
}

void NetBattleLobby::OnCreateRoomFailed(int code, const std::string& message) { OnJoinRandomFailed(code, message); }

// Both the menu and the panel go, whatever the cause. The menu returns with the next
// OnConnectedToMaster. The status line is left alone, so a message shown around the disconnect
// stays readable.
void NetBattleLobby::OnDisconnected(DisconnectCause) {
    triesToConnectToRoom = waitingInQueue = playerIsAfk = waitingForOpponent = false;
    timer = 0;
    Show(netBattleMenu, false);
    Show(queuePanel, false);
}

void NetBattleLobby::MatchFound() {
    waitingInQueue = false;
    playerIsAfk = true;
    // The timer changes its meaning here, from seconds in the queue to seconds since the match was
    // found, so it must start again from 0.
    timer = 0;
    if (GameObject* accept = AcceptButton()) accept->SetActive(true);
    if (Text* t = PanelText()) t->text = AcceptText(0);
}

void NetBattleLobby::JoinMatchOnClick() {
    if (!playerIsAfk) return;
    RoomClient& room = world().services().room();
    // Cleared before the load, so that Update stops counting the window and cannot call LeaveQueue
    // while the battle is loading.
    playerIsAfk = false;
    timer = 0;
    Show(queuePanel, false);
    room.automaticallySyncScene = true;
    room.LoadSceneSynced(scenes::kVersusBattle);
}

void NetBattleLobby::LeaveQueue() {
    // The flags go first: Update would otherwise find a waiting player without a connection and
    // call this again, and Countdown ends at its next step once waitingForOpponent is false.
    waitingInQueue = playerIsAfk = waitingForOpponent = false;
    timer = 0;
    Show(queuePanel, false);
    world().services().room().Disconnect();
}

Routine NetBattleLobby::Countdown() {
    for (int i = 0; i < kCountdownSteps; ++i) {
        if (!waitingForOpponent) co_return;
        if (!world().services().room().connected()) {
            if (Text* line = statusText.get()) line->gameObject()->SetActive(false);
        } else {
            // Step 0 shows "15" and step 14 shows "01"; the wait after the last step completes the
            // 15 s.
            ShowStatus("Waiting for the opponent to accept.\n" + TwoDigits(kCountdownSteps - i));
        }
        co_await Wait(1.0);
    }
    // No acceptance came while the menu was still up: give up the room.
    if (waitingForOpponent && world().activeSceneIndex() == scenes::kMainMenu) LeaveQueue();
}

void NetBattleLobby::Update() {
    RoomClient& room = world().services().room();
    if ((waitingInQueue || playerIsAfk) && !room.connected()) {
        LeaveQueue();
        return;
    }
    if (waitingInQueue) {
        timer += world().deltaTime();
        if (Text* t = PanelText()) t->text = QueueText(timer);
        // MatchFound replaces the queue text written just above in the same frame. The accept
        // branch starts counting with the next Update.
        if (room.inRoom() && room.playerCount() == kPlayersPerRoom) MatchFound();
    } else if (playerIsAfk) {
        timer += world().deltaTime();
        if (Text* t = PanelText()) t->text = AcceptText(timer);
        if (timer > kAcceptSeconds) LeaveQueue();
    }
    // The creator has gone (left the queue, ran out of time or lost the connection): the master
    // role has come to this player.
    if (waitingForOpponent && room.inRoom() && room.isMasterClient()) {
        // Cleared before the message appears, so that the running Countdown returns when it wakes
        // and does not write its own text over it.
        waitingForOpponent = false;
        room.Disconnect();
        ShowStatusFor("Opponent cancelled the match.", kStatusSeconds);
    }
}
