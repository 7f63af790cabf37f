#pragma once
// The main menu's online control. A player who plays offline, runs an old version of the game
// or has not cleared stage 5 is told why not in a message box; otherwise the control connects
// to the room service under the player's name and this game's version, and the menu's status
// line says how that went ("Connecting...", the count of players in the lobby, or "Unable to
// Connect ").
#include <string>

#include "platform/services/Room.hpp"

class Button;
class GameController;
class PartyManager;
class Text;
enum class NetworkReachability;

class OnlineButton : public RoomCallbacks {
public:
    Ref<Text> statusText;  // scene data: the main menu's status line
    Ref<Button> button;
    bool connecting = false;

    void Start() override;
    void OnButtonClick();
    void OnConnectedToMaster() override;
    void OnDisconnected(DisconnectCause cause) override;

    // Why the player cannot go online now, or empty when the connection may start.
    static std::string Refusal(const GameController& gc, const PartyManager& pm, NetworkReachability reachability);

private:
    void ShowStatus(const std::string& text);
};
