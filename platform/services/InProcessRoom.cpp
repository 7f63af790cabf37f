/*
 * Runs the rules of a multiplayer room on the service side and links clients of the same process
 * to it. A link hands a message to Receive, which checks it with AuthorizeLocked and then either
 * answers a refusal or lets Dispatch change the rooms and tell the members. One mutex guards
 * connections, rooms and refusals; calls from outside such as Receive take it, and the private
 * methods expect it to be held already. Replies go out under that lock through each connection's
 * deliver callback. The hub at the end owns a core and gives out clients, linked directly or over
 * a loopback socket.
 */
#include "platform/services/InProcessRoom.hpp"

#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>

#include "platform/engine/World.hpp"
#include "platform/services/RoomServer.hpp"
#include "platform/services/SocketRoomTransport.hpp"

using nlohmann::json;

namespace {
// A number written as 2.0 does not count, since the JSON library keeps it as a float. A missing
// key gives false.
bool IsInt(const json& body, const char* key) {
    auto it = body.find(key);
    return it != body.end() && it->is_number_integer();
}
bool IsText(const json& body, const char* key) {
    auto it = body.find(key);
    return it != body.end() && it->is_string();
}
// The length must match exactly. A NaN that was turned into JSON text arrives as null, so it fails
// the number test here.
bool IsNumberList(const json& body, const char* key, size_t size) {
    auto it = body.find(key);
    if (it == body.end() || !it->is_array() || it->size() != size) return false;
    return std::all_of(it->begin(), it->end(), [](const json& e) { return e.is_number(); });
}
}  // namespace

void LocalOpenRooms::Listed(int room, const std::string& gameVersion) { open_[room] = gameVersion; }
void LocalOpenRooms::Unlisted(int room) { open_.erase(room); }
// The map runs by ascending room id, so the first match is the oldest: with rooms 3 and 5 both
// open for one version, 3 is returned until it is unlisted. Room ids start at 1, which leaves 0
// free to mean none.
int LocalOpenRooms::FindOpen(const std::string& gameVersion) const {
    for (const auto& [room, version] : open_)
        if (version == gameVersion) return room;
    return 0;
}

RoomServiceCore::RoomServiceCore() : RoomServiceCore(std::make_unique<LocalOpenRooms>()) {}

namespace {
// The registry's answer for each call name it declares, asked once: the registry walks every
// component type to answer, and every relayed call asks. Names nothing declares are not kept,
// so a client sending made-up names cannot grow it.
std::optional<RpcFrom> DeclaredPermission(const std::string& method) {
    // The cache is shared by all cores of the process, so it needs a lock of its own; one core's
    // mutex does not keep out another core.
    static std::mutex mutex;
    static std::map<std::string, RpcFrom, std::less<>> known;
    std::lock_guard<std::mutex> lock(mutex);
    if (auto it = known.find(method); it != known.end()) return it->second;
    std::optional<RpcFrom> from = ComponentRegistry::Instance().RpcPermission(method);
    if (from) known.emplace(method, *from);
    return from;
}
}  // namespace

// The call check starts out as the cached registry lookup. It is a public field and can be
// replaced, but assigning it takes no lock, so do that before other threads use the core.
RoomServiceCore::RoomServiceCore(std::unique_ptr<OpenRoomDirectory> directory)
    : rpcPermission(&DeclaredPermission), directory_(std::move(directory)) {}

// Ids count up from 1, so TellRoom can use 0 for excluding nobody. The new link counts as
// connected only once its connect message has passed.
int RoomServiceCore::AddConnection(Deliver deliver) {
    std::lock_guard<std::mutex> lock(mutex_);
    int id = nextConnection_++;
    connections_[id].deliver = std::move(deliver);
    return id;
}

// Check and action happen under one hold of the lock, so nothing can change the room between them.
// A message from an id already dropped is ignored without an answer.
void RoomServiceCore::Receive(int connection, const RoomMessage& message) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!connections_.count(connection)) return;
    std::string refused = AuthorizeLocked(connection, message);
    if (!refused.empty()) {
        Reject(connection, message, refused);
        return;
    }
    Dispatch(connection, message);
}

void RoomServiceCore::DropConnection(int connection) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!connections_.count(connection)) return;
    // Must come before the erase: Disconnect looks the connection up with at, which throws for a
    // missing id.
    Disconnect(connection);
    connections_.erase(connection);
}

// Only tests the message; nothing is logged or changed. Receive calls AuthorizeLocked instead,
// because one thread cannot lock a std::mutex twice.
std::string RoomServiceCore::Authorize(int connection, const RoomMessage& message) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return AuthorizeLocked(connection, message);
}

std::vector<std::string> RoomServiceCore::rejections() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {rejections_.begin(), rejections_.end()};
}

size_t RoomServiceCore::roomCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return rooms_.size();
}

int RoomServiceCore::PlayersOnlineLocked(const std::string& gameVersion) const {
    int n = 0;
    for (const auto& [id, c] : connections_)
        if (c.connected && c.gameVersion == gameVersion) ++n;
    return n;
}

// ---- the check

std::optional<int> RoomServiceCore::Controller(const Room& room, int viewId) const {
    // A scene object's view belongs to the room, and the master client speaks for it.
    if (viewId > 0 && viewId < kViewIdsPerActor) return room.master;
    // Ids below 1 also get here and find no owner, as instantiate admits only ids from an actor's
    // own block, and those lie above the scene range.
    auto it = room.viewOwners.find(viewId);
    if (it == room.viewOwners.end()) return std::nullopt;
    return it->second;
}

// Returns the first reason to refuse, or an empty string to pass. Dispatch relies on these tests:
// it reads fields and looks up rooms without testing again, so a field it starts to read needs its
// check here.
std::string RoomServiceCore::AuthorizeLocked(int connection, const RoomMessage& message) const {
    auto ci = connections_.find(connection);
    if (ci == connections_.end()) return "unknown connection";
    const Connection& c = ci->second;
    const std::string& type = message.type;
    const json& b = message.body;
    if (!b.is_object()) return "the message body is not an object";

    if (type == "connect") {
        if (c.connected) return "already connected";
        if (!IsText(b, "nickname") || !IsText(b, "gameVersion")) return "a connection needs a nickname and a game version";
        return "";
    }
    if (!c.connected) return "not connected";
    if (type == "disconnect") return "";
    if (type == "joinRandom" || type == "createRoom" || type == "joinRandomOrCreate") {
        if (c.room) return "already in a room";
        // Only the type is tested. A limit below 1 passes and is answered by Dispatch with
        // createRoomFailed, and only if a room would have to be made.
        if (b.contains("maxPlayers") && !IsInt(b, "maxPlayers")) return "the player limit is not an integer";
        return "";
    }
    if (type == "leave") return c.room ? "" : "not in a room";

    bool roomTraffic = type == "instantiate" || type == "destroy" || type == "rpc" || type == "stream" ||
                       type == "loadScene";
    if (!roomTraffic) return "unknown message type '" + type + "'";
    if (!c.room) return "not in a room";
    // The lookup finds the room: Leave sets the connection's room to 0 before it erases an empty
    // room, and a room with members is kept.
    const Room& room = rooms_.at(c.room);
    std::string actor = "actor " + std::to_string(c.actor);

    if (type == "instantiate") {
        if (!IsText(b, "template") || b["template"].get<std::string>().empty()) return "no template name";
        if (!IsNumberList(b, "position", 3) || !IsNumberList(b, "rotation", 4)) return "no position and rotation";
        auto ids = b.find("viewIds");
        if (ids == b.end() || !ids->is_array() || ids->empty()) return "no view ids";
        // Ids accepted so far in this message; the room does not know them until Dispatch records
        // them.
        std::vector<int> seen;
        for (const auto& id : *ids) {
            if (!id.is_number_integer()) return "a view id is not an integer";
            int v = id.get<int>();
            // Each actor has its own block of ids, so two peers cannot pick the same one. With
            // blocks of 1000, actor 2 may use 2001 to 2999: 2000 divides to 2 but leaves remainder
            // 0, 3001 divides to 3, and scene ids below 1000 divide to 0, which is no actor.
            if (v / kViewIdsPerActor != c.actor || v % kViewIdsPerActor == 0)
                return actor + " may not use view id " + std::to_string(v) + " (its ids are " +
                       std::to_string(c.actor * kViewIdsPerActor + 1) + " to " +
                       std::to_string(c.actor * kViewIdsPerActor + kViewIdsPerActor - 1) + ")";
            // The search in seen catches a repeat inside one message, such as [2001, 2001], which
            // viewOwners cannot show yet.
            if (room.viewOwners.count(v) || std::find(seen.begin(), seen.end(), v) != seen.end())
                return "view id " + std::to_string(v) + " is in use";
            seen.push_back(v);
        }
        return "";
    }
    if (type == "loadScene") {
        // Index 0 is valid. Negative ones are kept out because Join reads a negative scene as none
        // loaded.
        if (!IsInt(b, "buildIndex") || b["buildIndex"].get<int>() < 0) return "no scene build index";
        if (room.master != c.actor) return actor + " is not the master client and may not load scenes for the room";
        return "";
    }

    // destroy, rpc, stream: all name a view.
    if (!IsInt(b, "viewId")) return "no view id";
    int viewId = b["viewId"].get<int>();
    // For a scene object this is the current master, so control over it moves when the master
    // changes.
    std::optional<int> controller = Controller(room, viewId);
    if (!controller) return "unknown view " + std::to_string(viewId);
    std::string view = "view " + std::to_string(viewId);
    if (type == "rpc") {
        if (!IsText(b, "method")) return "no method name";
        auto args = b.find("args");
        if (args == b.end() || !args->is_array()) return "the arguments are not a list";
        std::string method = b["method"].get<std::string>();
        // An empty function refuses every remote call, just as an undeclared name does.
        std::optional<RpcFrom> from = rpcPermission ? rpcPermission(method) : std::nullopt;
        if (!from) return "no component declares the remote call '" + method + "'";
        // Only Owner calls are tied to the controller; with any other permission each member of
        // the room may call on a known view.
        if (*from == RpcFrom::Owner && *controller != c.actor)
            return actor + " may not call '" + method + "' on " + view + ", which actor " +
                   std::to_string(*controller) + " controls";
        return "";
    }
    if (*controller != c.actor)
        return actor + " may not send a " + type + " for " + view + ", which actor " + std::to_string(*controller) +
               " controls";
    // Only the list itself is checked; its entries are relayed as they came.
    if (type == "stream" && (!b.contains("values") || !b["values"].is_array())) return "the stream values are not a list";
    return "";
}

void RoomServiceCore::Reject(int connection, const RoomMessage& message, const std::string& reason) {
    rejections_.push_back("connection " + std::to_string(connection) + ", " + message.type + ": " + reason);
    // A peer that sends nothing but refused messages must not grow the service without end.
    if (rejections_.size() > kKeptRejections) rejections_.pop_front();
    // The sender stays connected and in its room; a refusal costs it just this message.
    Tell(connection, "rejected", {{"what", message.type}, {"reason", reason}});
}

// ---- acting on a message that passed

void RoomServiceCore::Tell(int connection, const std::string& type, json body) {
    // The callback runs while the core's mutex is held, so it must not call back into the core on
    // the same thread, which would lock the mutex twice. With an unknown id or an empty callback
    // the message is dropped.
    auto it = connections_.find(connection);
    if (it != connections_.end() && it->second.deliver) it->second.deliver(RoomMessage{type, std::move(body)});
}

void RoomServiceCore::TellRoom(const Room& room, const RoomMessage& message, int except) {
    for (int member : room.members)
        if (member != except) Tell(member, message.type, message.body);
}

void RoomServiceCore::Dispatch(int connection, const RoomMessage& message) {
    Connection& c = connections_.at(connection);
    const json& b = message.body;
    const std::string& type = message.type;

    if (type == "connect") {
        // Set before counting, so the newcomer is part of its own playersOnline. BroadcastStats
        // then sends it the same number again, along with the others of its version.
        c.connected = true;
        c.nickname = b["nickname"].get<std::string>();
        c.gameVersion = b["gameVersion"].get<std::string>();
        Tell(connection, "connected", {{"playersOnline", PlayersOnlineLocked(c.gameVersion)}});
        BroadcastStats(c.gameVersion);
    } else if (type == "disconnect") {
        Disconnect(connection);
    } else if (type == "joinRandom") {
        if (Room* r = FindOpenRoom(c.gameVersion))
            Join(connection, *r, false);
        else
            Tell(connection, "joinRandomFailed", {{"code", room_error::kNoMatchFound}, {"message", "No match found"}});
    } else if (type == "createRoom" || type == "joinRandomOrCreate") {
        int maxPlayers = b.value("maxPlayers", 2);
        // A plain createRoom does not look for an open room; joinRandomOrCreate makes one only
        // when the search finds none. An omitted limit means 2 players.
        Room* open = type == "joinRandomOrCreate" ? FindOpenRoom(c.gameVersion) : nullptr;
        if (open) {
            Join(connection, *open, false);
        } else if (maxPlayers < 1) {
            Tell(connection, "createRoomFailed",
                 {{"code", room_error::kInvalidOperation}, {"message", "a room holds one player at least"}});
        } else {
            Join(connection, NewRoom(c.gameVersion, maxPlayers), true);
        }
    } else if (type == "leave") {
        Leave(connection);
    } else {
        Room& room = rooms_.at(c.room);
        RoomMessage out = message;
        if (type == "instantiate") {
            // Overwrites whatever the sender put in these fields, so peers learn the owner from
            // the service. The buffer entry copies the finished message, and late joiners get the
            // same text as those present now.
            out.body["owner"] = c.actor;
            out.body["creator"] = c.actor;
            Instantiation entry{c.actor, {}, out};
            for (const auto& id : b["viewIds"]) {
                entry.viewIds.push_back(id.get<int>());
                // Child views get an owner record too, so that later messages naming them can be
                // checked.
                room.viewOwners[id.get<int>()] = c.actor;
            }
            room.buffer.push_back(std::move(entry));
            TellRoom(room, out, connection);
        } else if (type == "destroy") {
            int viewId = b["viewId"].get<int>();
            room.viewOwners.erase(viewId);
            // Destroying an object's root view forgets the whole object, child views included.
            auto it = std::find_if(room.buffer.begin(), room.buffer.end(),
                                   [viewId](const Instantiation& e) { return e.viewIds.front() == viewId; });
            if (it != room.buffer.end()) {
                // An object made with ids [2001, 2002] is found by 2001, and both records go;
                // later messages for 2002 are then refused as an unknown view.
                for (int id : it->viewIds) room.viewOwners.erase(id);
                room.buffer.erase(it);
            }
            // The body is built anew with just the id, so extra fields from the sender are not
            // relayed.
            TellRoom(room, RoomMessage{"destroy", {{"viewId", viewId}}}, connection);
        } else if (type == "rpc") {
            // To everybody, the sender included, in the order the service received the calls.
            out.body["sender"] = c.actor;
            TellRoom(room, out);
        } else if (type == "stream") {
            // Set by the service, so a sender field already in the body cannot name another actor.
            out.body["sender"] = c.actor;
            TellRoom(room, out, connection);
        } else if (type == "loadScene") {
            room.scene = b["buildIndex"].get<int>();
            TellRoom(room, out, connection);
        }
    }
}

RoomServiceCore::Room* RoomServiceCore::FindOpenRoom(const std::string& gameVersion) {
    // FindOpen gives 0 for none, and no room has id 0. A directory that names a room this core
    // does not hold also ends as not found.
    auto it = rooms_.find(directory_->FindOpen(gameVersion));
    return it == rooms_.end() ? nullptr : &it->second;
}

// Must run after the member list has changed. With a limit of 2, the first join lists the room,
// the second unlists it, and a leave lists it again.
void RoomServiceCore::UpdateListing(const Room& room) {
    if (static_cast<int>(room.members.size()) < room.maxPlayers)
        directory_->Listed(room.id, room.gameVersion);
    else
        directory_->Unlisted(room.id);
}

// The room has no listing and no master yet; the Join that follows gives it both. A std::map keeps
// the returned reference valid while other rooms come and go.
RoomServiceCore::Room& RoomServiceCore::NewRoom(const std::string& gameVersion, int maxPlayers) {
    int id = nextRoom_++;
    Room& room = rooms_[id];
    room.id = id;
    room.name = "room-" + std::to_string(id);
    room.gameVersion = gameVersion;
    room.maxPlayers = maxPlayers;
    return room;
}

void RoomServiceCore::Join(int connection, Room& room, bool created) {
    Connection& c = connections_.at(connection);
    c.room = room.id;
    // Numbers are not reused within a room, so a newcomer never gets the id block of an actor who
    // left.
    c.actor = room.nextActor++;
    room.members.push_back(connection);
    UpdateListing(room);
    // Only a room's first member sees a size of 1 here, since Leave erases an emptied room. The
    // master must be set before the joined message below, which carries it.
    if (room.members.size() == 1) room.master = c.actor;
    json players = json::array();
    for (int member : room.members) {
        const Connection& m = connections_.at(member);
        players.push_back({{"actor", m.actor}, {"nickname", m.nickname}});
    }
    Tell(connection, "joined",
         {{"room", room.name},
          {"actor", c.actor},
          {"master", room.master},
          {"maxPlayers", room.maxPlayers},
          {"players", players},
          {"created", created}});
    // The newcomer first follows the room's scene, then gets the objects that live in it.
    if (room.scene >= 0) Tell(connection, "loadScene", {{"buildIndex", room.scene}});
    for (const auto& e : room.buffer) Tell(connection, e.message.type, e.message.body);
    TellRoom(room, RoomMessage{"playerEntered", {{"actor", c.actor}, {"nickname", c.nickname}}}, connection);
}

void RoomServiceCore::Leave(int connection) {
    Connection& c = connections_.at(connection);
    auto ri = rooms_.find(c.room);
    // Kept before the reset, as the old number is needed to find the leaver's objects and to see
    // whether it was master.
    int actor = c.actor;
    c.room = 0;
    c.actor = 0;
    if (ri == rooms_.end()) return;
    Room& room = ri->second;
    // Taken out first, so the notices below reach only those who stay.
    std::erase(room.members, connection);
    if (room.members.empty()) {
        directory_->Unlisted(room.id);
        rooms_.erase(ri);
        return;
    }
    UpdateListing(room);
    // The leaver's objects leave with it.
    std::vector<int> gone;
    std::erase_if(room.buffer, [&](const Instantiation& e) {
        if (e.owner != actor) return false;
        for (int id : e.viewIds) room.viewOwners.erase(id);
        // The root id stands for the whole object. The front exists because a message without view
        // ids is refused.
        gone.push_back(e.viewIds.front());
        return true;
    });
    TellRoom(room, RoomMessage{"playerLeft", {{"actor", actor}}});
    for (int viewId : gone) TellRoom(room, RoomMessage{"destroy", {{"viewId", viewId}}});
    if (room.master == actor) {
        // The lowest remaining number takes over, which is the member who joined earliest: when
        // actor 1 leaves 2 and 3 behind, 2 becomes master. Actors start at 1, so 0 can mean not
        // chosen yet.
        int next = 0;
        for (int member : room.members) {
            int a = connections_.at(member).actor;
            if (next == 0 || a < next) next = a;
        }
        room.master = next;
        TellRoom(room, RoomMessage{"masterSwitched", {{"actor", next}}});
    }
}

void RoomServiceCore::Disconnect(int connection) {
    Connection& c = connections_.at(connection);
    // A link can be in a room only while connected. If it never connected, or has disconnected
    // already, the method ends without a broadcast, so dropping it later repeats nothing.
    if (c.room) Leave(connection);
    if (!c.connected) return;
    // Cleared before the broadcast, so the leaver is neither counted nor told. The entry itself
    // stays, and the same link may send connect again.
    c.connected = false;
    BroadcastStats(c.gameVersion);
}

void RoomServiceCore::BroadcastStats(const std::string& gameVersion) {
    int count = PlayersOnlineLocked(gameVersion);
    for (auto& [id, c] : connections_)
        if (c.connected && c.gameVersion == gameVersion) Tell(id, "stats", {{"playersOnline", count}});
}

// ---------------------------------------------------------------- hub

namespace {
// What a socket would carry: the message written out as text and read back.
std::optional<RoomMessage> OverTheWire(const RoomMessage& m) {
    try {
        // Gives a direct link the limits of JSON text: bytes that are not UTF-8 are replaced
        // instead of raising an error, and NaN becomes null. If a JSON error is thrown all the
        // same, the callers drop the message.
        return RoomMessage::FromJson(json::parse(m.ToJson().dump(-1, ' ', false, json::error_handler_t::replace)));
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

// Shares ownership of the core, so a link can outlive its hub. The core's callback holds the inbox
// only weakly: once the inbox is gone, deliveries do nothing.
class InProcessRoomLink : public RoomTransport {
public:
    InProcessRoomLink(std::shared_ptr<RoomServiceCore> core, const std::shared_ptr<RoomInbox>& inbox)
        : core_(std::move(core)) {
        std::weak_ptr<RoomInbox> weak = inbox;
        connection_ = core_->AddConnection([weak](const RoomMessage& m) {
            if (auto in = weak.lock())
                if (auto copy = OverTheWire(m)) in->Push(std::move(*copy));
        });
    }
    // Acts as a disconnect, so the room's other members are told before the destructor returns.
    ~InProcessRoomLink() override { core_->DropConnection(connection_); }
    // The service step runs on the calling thread, and its replies are in the inbox before Send
    // returns.
    void Send(const RoomMessage& message) override {
        if (auto copy = OverTheWire(message)) core_->Receive(connection_, *copy);
    }

private:
    std::shared_ptr<RoomServiceCore> core_;
    int connection_ = 0;
};
}  // namespace

// A direct hub stops after the first line, with server_ empty and port_ 0. A socket hub shares its
// core with the server, so core() shows what the socket clients change.
InProcessRoomHub::InProcessRoomHub(Carrier carrier) : carrier_(carrier), core_(std::make_shared<RoomServiceCore>()) {
    if (carrier_ != Carrier::LoopbackSocket) return;
    RoomServerOptions options;
    // Port 0 lets the system choose a free port, and Bind returns the one it got, so several hubs
    // can run side by side.
    options.port = 0;
    // Tests step frames far faster than real time: no rate or idle limit of a real peer fits.
    options.maxMessagesPerSecond = 1'000'000;
    options.idleSeconds = 3600;
    options.maxQueuedBytesPerPeer = 64 * 1024 * 1024;
    options.statsSeconds = 0;
    options.log = [](const std::string&) {};
    server_ = std::make_unique<RoomServer>(options, core_);
    port_ = server_->Bind();
    if (port_ <= 0) throw std::runtime_error("the hub's loopback room server: " + server_->error());
    server_->Start();
}

// Defined here because the header only forward-declares RoomServer, and unique_ptr needs the
// complete type to delete it.
InProcessRoomHub::~InProcessRoomHub() = default;

std::unique_ptr<RoomClient> InProcessRoomHub::CreateClient(World& world) {
    if (carrier_ == Carrier::LoopbackSocket) {
        SocketRoomOptions options;
        options.port = port_;
        // The service is in this process: only a stalled process could miss a time-out, and
        // a test must not fail for that.
        options.connectTimeoutSeconds = 3600;
        options.readTimeoutSeconds = 3600;
        return MakeSocketRoomClient(world, options);
    }
    auto inbox = std::make_shared<RoomInbox>();
    // Must be built before the next line moves the inbox away. The link keeps a weak reference, so
    // the strong one goes on to the client.
    auto link = std::make_unique<InProcessRoomLink>(core_, inbox);
    return std::make_unique<RoomClient>(world, std::move(inbox), std::move(link));
}
