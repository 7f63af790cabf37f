#pragma once
// The multiplayer room service as the game sees it: connection under a nickname and a game
// version, random rooms of two players with a master role, objects created over the network by
// template name, remote calls to every peer in one order, object streams and scene sync.
//
// RoomClient is the same whatever carries its messages: it talks to the service through a
// RoomTransport (the in-process hub in tests and local play, a network connection later) and
// hears back through a RoomInbox, which it drains in its world's frame loop. Everything the
// service says therefore reaches the game in the input phase at the start of a frame, in the
// order the service sent it.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Math.hpp"
#include "platform/services/NetworkView.hpp"

class World;

enum class DisconnectCause {
    None,
    // This client asked for it.
    DisconnectByClientLogic,
    // The service could not be reached when connecting.
    ExceptionOnConnect,
    // The service closed the connection.
    DisconnectByServer,
};
const char* DisconnectCauseName(DisconnectCause cause);

// Return codes of failed room operations.
namespace room_error {
inline constexpr int kInvalidOperation = -2;
inline constexpr int kNoMatchFound = 32760;
}  // namespace room_error

// Components that receive the room service's notifications derive from this. Every enabled one
// on an active object of the world receives each notification, in creation order.
class RoomCallbacks : public Component {
public:
    virtual void OnConnectedToMaster() {}
    virtual void OnDisconnected(DisconnectCause /*cause*/) {}
    virtual void OnJoinRandomFailed(int /*returnCode*/, const std::string& /*message*/) {}
    virtual void OnCreatedRoom() {}
    virtual void OnCreateRoomFailed(int /*returnCode*/, const std::string& /*message*/) {}
    virtual void OnJoinedRoom() {}
    virtual void OnLeftRoom() {}
    virtual void OnPlayerEnteredRoom(int /*actorNumber*/) {}
    virtual void OnPlayerLeftRoom(int /*actorNumber*/) {}
    virtual void OnMasterClientSwitched(int /*newMasterActorNumber*/) {}
};

// One message between a client and the room service: a type and a JSON body. The wire form is
// the body with the type under "type".
//
// Client to service: connect {nickname, gameVersion}, joinRandom {}, createRoom {maxPlayers},
// joinRandomOrCreate {maxPlayers}, leave {}, disconnect {}, instantiate {template, viewIds,
// position, rotation}, destroy {viewId}, rpc {viewId, method, args}, stream {viewId, values},
// loadScene {buildIndex}.
// Service to client: connected {playersOnline}, stats {playersOnline}, joinRandomFailed and
// createRoomFailed {code, message}, joined {room, actor, master, maxPlayers, players, created},
// playerEntered {actor, nickname}, playerLeft {actor}, masterSwitched {actor}, instantiate (as
// sent, plus owner and creator), destroy {viewId}, rpc and stream (as sent, plus sender),
// loadScene {buildIndex}, rejected {what, reason}, disconnected {cause}.
struct RoomMessage {
    std::string type;
    nlohmann::json body = nlohmann::json::object();

    nlohmann::json ToJson() const;
    // nullopt when the document is not a message.
    static std::optional<RoomMessage> FromJson(const nlohmann::json& wire);
};

// Messages from the service waiting for the client's frame loop. A network thread may push.
class RoomInbox {
public:
    void Push(RoomMessage message);
    std::deque<RoomMessage> TakeAll();
    void Clear();
    size_t size() const;

private:
    mutable std::mutex mutex_;
    std::deque<RoomMessage> queue_;
};

// The client's link to the room service. Send hands one message over without waiting; the
// service answers through the inbox the link was made with.
class RoomTransport {
public:
    virtual ~RoomTransport() = default;
    virtual void Send(const RoomMessage& message) = 0;
    // Waits until the service has answered what was sent so far (a link over a network; the
    // in-process hub answers at once). False when it did not within the time.
    virtual bool Settle(double /*timeoutSeconds*/) { return true; }
};

struct RoomPlayer {
    int actorNumber = 0;
    std::string nickname;
};

class RoomClient {
public:
    // A client with no service behind it: it never connects; Disconnect only counts.
    RoomClient();
    // A client of world, talking to the service through transport and hearing back in inbox.
    RoomClient(World& world, std::shared_ptr<RoomInbox> inbox, std::unique_ptr<RoomTransport> transport);
    virtual ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    // ---- connection
    // Asks the service for a connection; OnConnectedToMaster follows. False (and nothing sent)
    // when there is no service or a connection is already up or under way.
    bool Connect(const std::string& nickname, const std::string& gameVersion);
    virtual bool connected() const { return connected_; }
    bool connecting() const { return connecting_; }
    // Leaves the room and the service at once; OnDisconnected follows in the next frame. Messages
    // not yet delivered are dropped. Every call counts, connected or not.
    virtual void Disconnect();
    int disconnects = 0;
    const std::string& nickname() const { return nickname_; }
    const std::string& gameVersion() const { return gameVersion_; }
    // Players connected to the service with the same game version, this one included.
    int countOfPlayersOnline() const { return playersOnline_; }

    // ---- rooms (all answers arrive as callbacks)
    // Joins a random open room of this game version; OnJoinRandomFailed when there is none.
    void JoinRandomRoom();
    // Creates a room named by the service, holding at most maxPlayers.
    void CreateRoom(int maxPlayers = 2);
    // Joins a random open room, or creates one when there is none.
    void JoinRandomOrCreateRoom(int maxPlayers = 2);
    void LeaveRoom();
    bool inRoom() const { return inRoom_; }
    const std::string& roomName() const { return roomName_; }
    int maxPlayers() const { return maxPlayers_; }
    // This peer's number in the room: 1 for the room's first player, 2 for the second...; 0 out
    // of a room.
    int localActorNumber() const { return localActor_; }
    int masterActorNumber() const { return masterActor_; }
    bool isMasterClient() const { return inRoom_ && masterActor_ == localActor_; }
    // The players in the room, in actor order.
    const std::vector<RoomPlayer>& players() const { return players_; }
    int playerCount() const { return static_cast<int>(players_.size()); }
    // When set, a scene the master client loads through LoadSceneSynced loads here too.
    bool automaticallySyncScene = false;

    // ---- networked objects
    // Creates the template here at once and on every other peer of the room when the service
    // passes it on, with the same view ids, owned by this peer. nullptr (with a log line) out
    // of a room, for an unknown template, or one whose root has no NetworkView.
    GameObject* NetworkInstantiate(const std::string& templateName, Vector3 position, Quaternion rotation);
    // Destroys an object this peer controls here and on every peer.
    void NetworkDestroy(GameObject* object);
    // Whether an object another peer creates over the network may be made here: "" when it may,
    // else why not (the battle sets it: a versus battle creates heroes only). Unset, any template
    // with views may.
    std::function<std::string(const std::string& templateName)> creationPolicy;
    // Objects one other peer may create over the network in one room; past it they are refused.
    int maxCreationsPerPeer = 100;
    // The view with that id in this world, inactive objects included.
    NetworkView* FindView(int viewId);
    // Whether this peer decides for the view (NetworkView::IsMine).
    bool Controls(const NetworkView& view) const;

    // ---- remote calls and streams
    // Sends a remote call to every peer of the room, this one included. Each peer runs it in
    // its next frame's input phase, all of them in the one order the service gives the calls.
    void Rpc(NetworkView& view, const std::string& method, nlohmann::json args = nlohmann::json::array());
    // The sender of the remote call or stream being delivered now; 0 outside a delivery.
    int currentSender() const { return currentSender_; }
    // Stream sends per second of real time: each send writes the stream of every view this peer
    // controls and passes it to the other peers.
    float serializationRate = 10;
    // Writes and sends the view's stream now.
    void SendStreamNow(NetworkView& view);

    // ---- scenes
    // Loads the scene here (at the end of the frame); on the master client, with
    // automaticallySyncScene, every other peer that syncs scenes loads it too.
    void LoadSceneSynced(int buildIndex);

    // Waits until the service has answered what this client sent so far and the answers are in
    // its inbox: counted runs and tests call it before a frame, so every message reaches every
    // peer at the same frame each time. The played game never calls it.
    bool Settle(double timeoutSeconds = 10) { return !transport_ || transport_->Settle(timeoutSeconds); }

    // Hands a message to the service as it is. The game uses the calls above; this is for
    // tools and tests that play a misbehaving peer.
    void SendRaw(const RoomMessage& message);

private:
    void Send(const std::string& type, nlohmann::json body);
    void SchedulePump();
    void Pump();
    void Handle(const RoomMessage& message);
    void HandleInstantiate(const nlohmann::json& body);
    void HandleRpc(const nlohmann::json& body);
    void HandleStream(const nlohmann::json& body);
    void HandleLoadScene(const nlohmann::json& body);
    void HandleJoined(const nlohmann::json& body);
    void WriteStreams();
    void ResetRoom();
    void Log(const std::string& line);
    template <class F>
    void Notify(F&& call);

    World* world_ = nullptr;
    std::shared_ptr<RoomInbox> inbox_;
    std::unique_ptr<RoomTransport> transport_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::deque<RoomMessage> ready_;  // taken from the inbox, waiting for a scene load to finish

    bool connected_ = false;
    bool connecting_ = false;
    std::string nickname_;
    std::string gameVersion_;
    int playersOnline_ = 0;

    bool inRoom_ = false;
    std::string roomName_;
    int maxPlayers_ = 0;
    int localActor_ = 0;
    int masterActor_ = 0;
    std::vector<RoomPlayer> players_;
    int nextViewSerial_ = 1;

    int currentSender_ = 0;
    int requestedScene_ = -1;
    double lastStreamAt_ = -1;
    std::map<int, Ref<NetworkView>> viewCache_;
    std::set<int> missingViewsReported_;
    std::map<int, int> createdBy_;  // networked objects made here for each other actor
};
