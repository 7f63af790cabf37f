/*
 * Turns a click on the main menu's online button into a connection attempt and reports the
 * outcome. OnButtonClick asks Refusal first, then the room service; the result arrives later
 * through OnConnectedToMaster or OnDisconnected. The connecting flag links these steps, since it
 * tells OnDisconnected whether an attempt was still open.
 */
#include "frontend/OnlineButton.hpp"

#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "frontend/OwnControl.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(OnlineButton) {
    t.Field("statusText", &OnlineButton::statusText)
        .Doc("The main menu's status line, which says how connecting went.")
        .Method("OnButtonClick", &OnlineButton::OnButtonClick);
}

namespace {
// Online battles open once the first five stages are cleared.
constexpr int32_t kStagesBeforeOnline = 5;
}  // namespace

std::string OnlineButton::Refusal(const GameController& gc, const PartyManager& pm, NetworkReachability reachability) {
    // The first match wins, so a player who is offline and also has an old version hears only
    // about being offline.
    if (gc.offlineMode || reachability == NetworkReachability::NotReachable)
        return "You are playing offline. Start the game with an internet connection to play online.";
    if (gc.wrongGameVersion) return "Please update game to play online.";
    // The count is inclusive: 4 cleared stages are refused, 5 pass.
    if (pm.levelsCleared < kStagesBeforeOnline) return "Clear stage 5 to play online.";
    return {};
}

void OnlineButton::Start() {
    ListenToControl(this, button, &OnlineButton::OnButtonClick);
}

void OnlineButton::ShowStatus(const std::string& text) {
    Text* line = statusText.get();
    if (!line) return;
    line->text = text;
    line->gameObject()->SetActive(true);
}

void OnlineButton::OnButtonClick() {
    GameController* gc = GameController::gameController.get();
    PartyManager* pm = PartyManager::pm.get();
    if (!gc || !pm) return;
    Services& services = world().services();
    if (const std::string refusal = Refusal(*gc, *pm, services.networkReachability()); !refusal.empty()) {
        gc->CreateSimpleMessage(refusal);
        return;
    }
    RoomClient& room = services.room();
    // With a connection already up, a click only refreshes the player count.
    if (room.connected()) {
        OnConnectedToMaster();
        return;
    }
    const std::string& name = GameController::username.value();
    if (!room.Connect(name.empty() ? pm->char1Name : name, gc->gameVersion)) {
        // A false result while the room is still connecting means an earlier attempt is under way,
        // so its status text stays.
        if (!room.connecting()) ShowStatus("Unable to Connect ");
        return;
    }
    connecting = true;
    ShowStatus("Connecting...");
}

void OnlineButton::OnConnectedToMaster() {
    connecting = false;
    ShowStatus("Players in PvP Lobby:\n" + std::to_string(world().services().room().countOfPlayersOnline()));
}

void OnlineButton::OnDisconnected(DisconnectCause cause) {
    // Read before the flag is cleared; otherwise a failed attempt would look like a later drop,
    // which leaves the line unchanged unless the cause is ExceptionOnConnect.
    const bool wasConnecting = connecting;
    connecting = false;
    if (wasConnecting || cause == DisconnectCause::ExceptionOnConnect) ShowStatus("Unable to Connect ");
}
