#pragma once
// The one online connection manager: it connects the player to the room service under a
// nickname and this game's version, shows how many players are online, puts the player into an
// open room for two (a new one when none is open) and drives the main menu's net battle widgets
// and its status line. Once a room holds two players the queue panel (MultiplayerQueueDisplay)
// and the join object take over. The manager lives on an object that survives scene loads; the
// main menu brings a copy of it each time it loads, which hands its widgets to the first
// manager and removes itself.
#include <string>

#include "platform/engine/Routine.hpp"
#include "platform/engine/WorldLocal.hpp"
#include "platform/services/Room.hpp"

class Button;
class Text;

class NetworkConnectionManager : public RoomCallbacks {
public:
    static WorldLocal<Ref<NetworkConnectionManager>> ncm;

    std::string username;
    Ref<Button> btnConnectToMaster;
    Ref<Button> btnConnectToRoom;
    Ref<Button> btnConnectToVersus;
    // The nickname entry: its child 1 carries the text input.
    Ref<GameObject> inputField;
    Ref<GameObject> netBattleMenu;
    Ref<GameObject> mainMenu;
    Ref<GameObject> sideButtons;
    Ref<Text> peopleOnlineText;
    Ref<Text> netStatusText;

    bool triesToConnectToMaster = false;
    bool triesToConnectToRoom = false;
    bool waitingInQueue = false;      // alone in a room, waiting for an opponent
    bool waitingForOpponent = false;  // second in a room, waiting for the creator to accept
    bool waitingForAfkCheck = false;  // a match was found and this player is asked to accept
    bool versus = false;              // the mode chosen with the last join; recorded only
    bool listenersAreAssigned = false;

    static constexpr int kStagesBeforeOnline = 5;
    static constexpr int kPlayersPerRoom = 2;
    static constexpr int kAcceptSeconds = 15;

    void Start() override;
    void Update() override;

    void OnClickConnectToMaster();
    void SetUsername();
    void OnClickConnectToRoom(bool useVersusMode);
    void Disconnect();
    void OnLobbyStatisticsUpdate();
    Routine HideTextAfter2Seconds();
    Routine afkTimer();

    void OnConnectedToMaster() override;
    void OnDisconnected(DisconnectCause cause) override;
    void OnJoinRandomFailed(int returnCode, const std::string& message) override;
    void OnCreateRoomFailed(int returnCode, const std::string& message) override;
    void OnJoinedRoom() override;

    // "Players in PvP Lobby:\n" and the count.
    static std::string PlayerCountText(int players);
    // "Waiting for the opponent to accept.\n15" down to "01", for the steps 0 to 14.
    static std::string CountdownText(int step);

private:
    void ShowStatus(const std::string& text);
    void ShowStatusFor2Seconds(const std::string& text);
    void BindWidgetsTo(NetworkConnectionManager& manager);
    void UpdateNetBattleMenu(bool connected);
    // The join buttons this manager bound last; a showing binds only buttons not yet bound.
    Ref<Button> boundRoom_, boundVersus_;
};

// A menu button that connects through the connection manager: once five stages are cleared it
// binds its click to the manager, as soon as there is one.
class ConnectButton : public Component {
public:
    Ref<NetworkConnectionManager> reference;
    void Start() override;
    void Update() override;

private:
    Routine Bind();
    bool pending_ = false;
};

// A button that disconnects from the room service.
class DisconnectWhenClicked : public Component {
public:
    void Start() override;
};
