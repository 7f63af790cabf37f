#pragma once
// The main menu's net battle lobby, once the online control has connected to the room service:
// the join button puts the player into an open room for two (a new one when none is open).
// Alone there, the queue panel counts the time in the queue; when a second player comes, the
// room's creator has 15 s to accept the match, while the second player sees a countdown. The
// acceptance loads the online versus battle on both peers through the service's scene sync;
// the battle manager starts the fight once both report ready. Leaving the queue, letting the
// window run out, or losing the connection disconnects; the second player is told when the
// creator has gone.
#include <string>

#include "platform/engine/Routine.hpp"
#include "platform/services/Room.hpp"

class Button;
class Text;

class NetBattleLobby : public RoomCallbacks {
public:
    // Scene data: the lobby's menu with the join button, the queue panel (child 0 its text,
    // child 1 the accept button and child 2 the leave button) and the main menu's status line.
    Ref<GameObject> netBattleMenu;
    Ref<GameObject> joinButton;
    Ref<GameObject> queuePanel;
    Ref<Text> statusText;

    bool triesToConnectToRoom = false;
    bool waitingInQueue = false;      // alone in a room, waiting for an opponent
    bool playerIsAfk = false;         // the creator is asked to accept and has not yet
    bool waitingForOpponent = false;  // second in a room, waiting for the creator to accept
    float timer = 0;                  // seconds in the queue, or since the match was found

    static constexpr float kAcceptSeconds = 15.0f;

    void Start() override;
    void Update() override;

    void JoinRoom();
    void JoinMatchOnClick();
    void LeaveQueue();

    void OnConnectedToMaster() override;
    void OnJoinedRoom() override;
    void OnJoinRandomFailed(int returnCode, const std::string& message) override;
    void OnCreateRoomFailed(int returnCode, const std::string& message) override;
    void OnDisconnected(DisconnectCause cause) override;

    // "In Queue for Net Battle 01:15" after 75 s.
    static std::string QueueText(float seconds);
    // "A Match has been found!\n15" down to "00".
    static std::string AcceptText(float secondsSinceFound);

private:
    Text* PanelText() const;
    GameObject* AcceptButton() const;
    void ShowStatus(const std::string& text);
    void ShowStatusFor(const std::string& text, float seconds);
    void MatchFound();
    Routine Countdown();
    Routine HideStatusAfter(float seconds);
};
