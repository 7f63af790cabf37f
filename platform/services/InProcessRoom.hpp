#pragma once
// The room service without a network: RoomServiceCore holds the connections, the rooms of each
// game version, the master role, every room's networked objects (kept for players who join
// later) and the one check every message from a peer passes. InProcessRoomHub runs a core and
// links worlds of this process to it; the network server runs the same core behind its sockets.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Registry.hpp"
#include "platform/services/Room.hpp"

class World;
class RoomServer;

// Where a player who asks for a random room finds an open one. One service keeps its open rooms
// itself; a deployment of several services puts a shared directory here instead (the join is
// then answered with the address of the service that holds the room).
class OpenRoomDirectory {
public:
    virtual ~OpenRoomDirectory() = default;
    // The room has a free place for players of that game version.
    virtual void Listed(int room, const std::string& gameVersion) = 0;
    // The room is full or gone.
    virtual void Unlisted(int room) = 0;
    // An open room of that version, oldest first; 0 when there is none.
    virtual int FindOpen(const std::string& gameVersion) const = 0;
};

// The open rooms of this service alone, in the order they opened.
class LocalOpenRooms : public OpenRoomDirectory {
public:
    void Listed(int room, const std::string& gameVersion) override;
    void Unlisted(int room) override;
    int FindOpen(const std::string& gameVersion) const override;

private:
    std::map<int, std::string> open_;  // room id -> game version; ids grow, so oldest first
};

class RoomServiceCore {
public:
    using Deliver = std::function<void(const RoomMessage&)>;

    RoomServiceCore();
    explicit RoomServiceCore(std::unique_ptr<OpenRoomDirectory> directory);
    // A new link; everything the service says to it goes through deliver, in order.
    int AddConnection(Deliver deliver);
    // A message from a link. It passes Authorize first: a refused one is logged in rejections,
    // answered with "rejected" and otherwise dropped.
    void Receive(int connection, const RoomMessage& message);
    // The link is gone (its client was destroyed, its socket closed): as a disconnect.
    void DropConnection(int connection);

    // Why the message from that connection is refused; empty when it may pass. Every peer may
    // send streams and destroys only for views it controls, remote calls only on views it
    // controls unless the call is callable by anyone, scene loads only as the master client;
    // every view id must be known to the room.
    std::string Authorize(int connection, const RoomMessage& message) const;

    // Who may send a remote call of that name; nullopt for a name nothing declares. By default
    // the component registry answers.
    std::function<std::optional<RpcFrom>(const std::string& method)> rpcPermission;

    // The latest refusals (at most kKeptRejections), oldest first.
    std::vector<std::string> rejections() const;
    static constexpr size_t kKeptRejections = 1000;
    size_t roomCount() const;

private:
    struct Connection {
        Deliver deliver;
        bool connected = false;
        std::string nickname;
        std::string gameVersion;
        int room = 0;
        int actor = 0;
    };
    struct Instantiation {
        int owner = 0;
        std::vector<int> viewIds;
        RoomMessage message;  // as the other peers get it
    };
    struct Room {
        int id = 0;
        std::string name;
        std::string gameVersion;
        int maxPlayers = 2;
        int nextActor = 1;
        std::vector<int> members;  // connections, in join order
        int master = 0;
        std::map<int, int> viewOwners;        // view id -> owner actor, for networked objects
        std::vector<Instantiation> buffer;    // the live networked objects, in creation order
        int scene = -1;                       // the scene the master loaded for the room
    };

    std::string AuthorizeLocked(int connection, const RoomMessage& message) const;
    void Dispatch(int connection, const RoomMessage& message);
    void Reject(int connection, const RoomMessage& message, const std::string& reason);
    void Tell(int connection, const std::string& type, nlohmann::json body);
    void TellRoom(const Room& room, const RoomMessage& message, int except = 0);
    Room* FindOpenRoom(const std::string& gameVersion);
    void UpdateListing(const Room& room);
    Room& NewRoom(const std::string& gameVersion, int maxPlayers);
    void Join(int connection, Room& room, bool created);
    void Leave(int connection);
    void Disconnect(int connection);
    void BroadcastStats(const std::string& gameVersion);
    std::optional<int> Controller(const Room& room, int viewId) const;
    int PlayersOnlineLocked(const std::string& gameVersion) const;

    mutable std::mutex mutex_;
    std::map<int, Connection> connections_;
    std::map<int, Room> rooms_;
    int nextConnection_ = 1;
    int nextRoom_ = 1;
    std::unique_ptr<OpenRoomDirectory> directory_;
    std::deque<std::string> rejections_;
};

class InProcessRoomHub {
public:
    // How the hub's clients reach its core: directly, or over TCP through a room server of the
    // hub's own on a free loopback port (the same core behind roomd's front).
    enum class Carrier { Direct, LoopbackSocket };
    explicit InProcessRoomHub(Carrier carrier = Carrier::Direct);
    ~InProcessRoomHub();
    // A room client for world, linked to this hub. Install it with world.services().SetRoom.
    std::unique_ptr<RoomClient> CreateClient(World& world);
    RoomServiceCore& core() { return *core_; }
    Carrier carrier() const { return carrier_; }

private:
    Carrier carrier_;
    std::shared_ptr<RoomServiceCore> core_;
    std::unique_ptr<RoomServer> server_;
    int port_ = 0;
};
