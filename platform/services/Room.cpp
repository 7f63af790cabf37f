/*
 * Keeps this peer's side of a networked room: it turns messages from the service into world
 * changes and callbacks, and local requests into messages. RoomInbox collects incoming messages
 * under a lock; once per pump the client moves them to ready_, handles them in order and then
 * writes the streams of the views it controls. Requests such as Connect or CreateRoom return
 * before the service answers, and the outcome arrives later as a message. The order is connect,
 * then join or create, then networked objects and remote calls. FindView and Controls are shared
 * by the handlers and the sending side, so both agree on which view an id means and who decides
 * for it.
 */
#include "platform/services/Room.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"

using nlohmann::json;

namespace {
// An integer that fits an int; anything else (a text, a fraction, a number past the int range)
// is the fallback, never a narrowed value.
int IntOf(const json& body, const char* key, int fallback = 0) {
    auto it = body.find(key);
    if (it == body.end() || !it->is_number_integer()) return fallback;
    // The unsigned form is tested on its own because reading a large unsigned number as int64_t
    // could wrap. For example 3000000000 is above INT_MAX (2147483647) and gives the fallback.
    if (it->is_number_unsigned())
        return it->get<uint64_t>() <= static_cast<uint64_t>(INT_MAX) ? static_cast<int>(it->get<uint64_t>()) : fallback;
    int64_t v = it->get<int64_t>();
    return v >= INT_MIN && v <= INT_MAX ? static_cast<int>(v) : fallback;
}
// A number a float holds: finite and within its range (converting a larger double is undefined).
bool FloatOf(const json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}
std::string TextOf(const json& body, const char* key) {
    auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}
// Reads into a local array first, so out keeps its old value unless all three numbers fit: [1, 2,
// "x"] returns false and changes nothing.
bool ReadVector3(const json& j, Vector3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    float v[3];
    for (size_t i = 0; i < 3; ++i)
        if (!FloatOf(j[i], v[i])) return false;
    out = {v[0], v[1], v[2]};
    return true;
}
// The order is x, y, z, w, the same as NetworkInstantiate sends. As with ReadVector3, out is
// untouched on failure.
bool ReadQuaternion(const json& j, Quaternion& out) {
    if (!j.is_array() || j.size() != 4) return false;
    float v[4];
    for (size_t i = 0; i < 4; ++i)
        if (!FloatOf(j[i], v[i])) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}
// Counts the views of the whole tree, root included. The total has to equal the number of ids in
// an instantiate message, since ids are handed to views by position.
size_t CountViews(const ObjectSpec& source) {
    size_t n = 0;
    for (const auto& c : source.components)
        if (c.type == "NetworkView") ++n;
    for (const auto& child : source.children) n += CountViews(child);
    return n;
}
// Looks at the root alone, because NetworkDestroy looks for the view on the object it is given;
// with a view only on a child, the object would be destroyed on this peer alone.
bool RootHasView(const ObjectSpec& source) {
    for (const auto& c : source.components)
        if (c.type == "NetworkView") return true;
    return false;
}
// Messages that only mean something inside a room.
bool IsRoomTraffic(const std::string& type) {
    // "joined" and "leftRoom" are not listed because both are handled while inRoom_ is false: the
    // first is what sets it, and the second follows a LeaveRoom that has already cleared it.
    return type == "playerEntered" || type == "playerLeft" || type == "masterSwitched" || type == "instantiate" ||
           type == "destroy" || type == "rpc" || type == "stream" || type == "loadScene";
}
// Names the peer whose message is being handled for as long as the handling lasts.
class SenderScope {
public:
    SenderScope(int& slot, int sender) : slot_(slot) { slot_ = sender; }
    // Goes back to 0, not to the previous sender, so two scopes on the same slot must not be
    // nested. The destructor also clears the slot when a handler throws.
    ~SenderScope() { slot_ = 0; }
    SenderScope(const SenderScope&) = delete;
    SenderScope& operator=(const SenderScope&) = delete;

private:
    int& slot_;
};
}  // namespace

const char* DisconnectCauseName(DisconnectCause cause) {
    switch (cause) {
        case DisconnectCause::None:
            return "None";
        case DisconnectCause::DisconnectByClientLogic:
            return "DisconnectByClientLogic";
        case DisconnectCause::ExceptionOnConnect:
            return "ExceptionOnConnect";
        case DisconnectCause::DisconnectByServer:
            return "DisconnectByServer";
    }
    return "None";
}

namespace {
// The reverse of DisconnectCauseName, built on it so the two cannot drift apart for the listed
// causes. A new cause must be added to this list too, or its name reads back as None.
DisconnectCause CauseFromName(const std::string& name) {
    for (DisconnectCause c : {DisconnectCause::DisconnectByClientLogic, DisconnectCause::ExceptionOnConnect,
                              DisconnectCause::DisconnectByServer})
        if (name == DisconnectCauseName(c)) return c;
    return DisconnectCause::None;
}
}  // namespace

// ---------------------------------------------------------------- messages

json RoomMessage::ToJson() const {
    // The type shares one flat object with the body's fields, so a body must not use the key
    // "type" itself: it would be overwritten. A body that is not an object is sent as an empty
    // one.
    json wire = body.is_object() ? body : json::object();
    wire["type"] = type;
    return wire;
}

// Undoes ToJson: {"type": "rpc", "viewId": 7} becomes type "rpc" with body {"viewId": 7}. A
// message that is not an object or has no text type gives nullopt; on success the body is an
// object, which the handlers' lookups by key rely on.
std::optional<RoomMessage> RoomMessage::FromJson(const json& wire) {
    if (!wire.is_object()) return std::nullopt;
    auto it = wire.find("type");
    if (it == wire.end() || !it->is_string()) return std::nullopt;
    RoomMessage m;
    m.type = it->get<std::string>();
    m.body = wire;
    m.body.erase("type");
    return m;
}

// The lock allows one thread to push while another takes. Messages keep the order in which they
// were pushed.
void RoomInbox::Push(RoomMessage message) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(message));
}

std::deque<RoomMessage> RoomInbox::TakeAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::deque<RoomMessage> out;
    // Swapping empties the queue in one step, so the lock is not held while the messages are
    // handled and a handler may push again without blocking on itself.
    out.swap(queue_);
    return out;
}

void RoomInbox::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
}

// The count may be out of date as soon as the lock is released.
size_t RoomInbox::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

// ---------------------------------------------------------------- client

RoomClient::RoomClient() = default;

RoomClient::RoomClient(World& world, std::shared_ptr<RoomInbox> inbox, std::unique_ptr<RoomTransport> transport)
    : world_(&world), inbox_(std::move(inbox)), transport_(std::move(transport)) {
    if (!inbox_) inbox_ = std::make_shared<RoomInbox>();
    SchedulePump();
}

RoomClient::~RoomClient() {
    // Expires the weak pointer held by a pump that is still queued in the world, so that pump does
    // nothing when it runs after the client is gone.
    alive_.reset();
    // Closing the link tells the service this peer is gone.
    transport_.reset();
}

void RoomClient::Log(const std::string& line) {
    if (world_) world_->services().Log(line);
}

void RoomClient::Send(const std::string& type, json body) {
    if (!transport_) return;
    transport_->Send(RoomMessage{type, std::move(body)});
}

void RoomClient::SendRaw(const RoomMessage& message) {
    if (transport_) transport_->Send(message);
}

template <class F>
void RoomClient::Notify(F&& call) {
    // The receivers are taken first: a callback may create or destroy others.
    std::vector<Ref<RoomCallbacks>> receivers;
    for (RoomCallbacks* c : world_->FindObjectsOfType<RoomCallbacks>())
        if (c->enabled()) receivers.emplace_back(c);
    // Checked again right before the call, since an earlier receiver may have destroyed or
    // deactivated this one.
    for (auto& r : receivers)
        if (RoomCallbacks* c = r.get(); c && !c->destroyPending() && c->isActiveAndEnabled()) call(*c);
}

// ---- frame loop

void RoomClient::SchedulePump() {
    // The world may run the queued function after this client's destruction. The weak pointer is
    // tested before the captured this is used.
    std::weak_ptr<bool> alive = alive_;
    world_->QueueInput([this, alive] {
        if (alive.lock()) Pump();
    });
}

void RoomClient::Pump() {
    // Queued again first, so a callback that throws does not stop the client.
    SchedulePump();
    // New messages go behind those held back by a scene load, which keeps the order of arrival.
    // The inbox is emptied once per pump, so what a handler pushes into it waits for the next one.
    for (auto& m : inbox_->TakeAll()) ready_.push_back(std::move(m));
    // A message that starts a scene load holds the rest back until the load is done (at the end
    // of this frame): they belong to the new scene.
    while (!ready_.empty() && !world_->sceneLoadPending()) {
        // Moved out and removed before it is handled, because a callback may call LeaveRoom or
        // Disconnect, which clear ready_.
        RoomMessage m = std::move(ready_.front());
        ready_.pop_front();
        Handle(m);
    }
    // Comes after the messages, so a change of master client handled above already decides which
    // scene views are sent now.
    WriteStreams();
}

void RoomClient::Handle(const RoomMessage& m) {
    const json& b = m.body;
    if (IsRoomTraffic(m.type) && !inRoom_) return;  // left over from a room this peer has left
    if (m.type == "connected") {
        // A reply that arrives after Disconnect has given up the attempt is ignored.
        if (!connecting_) return;
        connecting_ = false;
        connected_ = true;
        playersOnline_ = IntOf(b, "playersOnline");
        Notify([](RoomCallbacks& c) { c.OnConnectedToMaster(); });
    } else if (m.type == "stats") {
        // A missing or unusable count keeps the last known one.
        playersOnline_ = IntOf(b, "playersOnline", playersOnline_);
    } else if (m.type == "joinRandomFailed") {
        int code = IntOf(b, "code");
        std::string text = TextOf(b, "message");
        Notify([&](RoomCallbacks& c) { c.OnJoinRandomFailed(code, text); });
    } else if (m.type == "createRoomFailed") {
        int code = IntOf(b, "code");
        std::string text = TextOf(b, "message");
        Notify([&](RoomCallbacks& c) { c.OnCreateRoomFailed(code, text); });
    } else if (m.type == "joined") {
        HandleJoined(b);
    } else if (m.type == "playerEntered") {
        RoomPlayer p{IntOf(b, "actor"), TextOf(b, "nickname")};
        players_.push_back(p);
        std::sort(players_.begin(), players_.end(),
                  [](const RoomPlayer& x, const RoomPlayer& y) { return x.actorNumber < y.actorNumber; });
        Notify([&](RoomCallbacks& c) { c.OnPlayerEnteredRoom(p.actorNumber); });
    } else if (m.type == "playerLeft") {
        int actor = IntOf(b, "actor");
        // The player is removed before the callbacks run, so they see the list without the one who
        // left.
        std::erase_if(players_, [actor](const RoomPlayer& p) { return p.actorNumber == actor; });
        Notify([&](RoomCallbacks& c) { c.OnPlayerLeftRoom(actor); });
    } else if (m.type == "masterSwitched") {
        masterActor_ = IntOf(b, "actor");
        int actor = masterActor_;
        Notify([&](RoomCallbacks& c) { c.OnMasterClientSwitched(actor); });
    } else if (m.type == "instantiate") {
        HandleInstantiate(b);
    } else if (m.type == "destroy") {
        if (NetworkView* v = FindView(IntOf(b, "viewId"))) world_->Destroy(v->gameObject());
    } else if (m.type == "rpc") {
        HandleRpc(b);
    } else if (m.type == "stream") {
        HandleStream(b);
    } else if (m.type == "loadScene") {
        HandleLoadScene(b);
    } else if (m.type == "rejected") {
        // A refusal is only logged; no state changes and no callback runs.
        Log("Room: the service refused " + TextOf(b, "what") + ": " + TextOf(b, "reason"));
    } else if (m.type == "leftRoom") {
        Notify([](RoomCallbacks& c) { c.OnLeftRoom(); });
    } else if (m.type == "disconnected") {
        DisconnectCause cause = CauseFromName(TextOf(b, "cause"));
        // This peer's own Disconnect has already cleared the state; the service's has not.
        if (!b.value("local", false)) {
            connected_ = connecting_ = false;
            ResetRoom();
        }
        Notify([cause](RoomCallbacks& c) { c.OnDisconnected(cause); });
    } else {
        Log("Room: unknown message '" + m.type + "' from the service");
    }
}

void RoomClient::HandleJoined(const json& b) {
    // Guards against a join reply that comes in after the connection was dropped.
    if (!connected_) return;
    inRoom_ = true;
    roomName_ = TextOf(b, "room");
    localActor_ = IntOf(b, "actor");
    masterActor_ = IntOf(b, "master");
    maxPlayers_ = IntOf(b, "maxPlayers");
    players_.clear();
    if (auto it = b.find("players"); it != b.end() && it->is_array())
        for (const auto& p : *it)
            if (p.is_object()) players_.push_back({IntOf(p, "actor"), TextOf(p, "nickname")});
    std::sort(players_.begin(), players_.end(),
              [](const RoomPlayer& x, const RoomPlayer& y) { return x.actorNumber < y.actorNumber; });
    nextViewSerial_ = 1;
    // A negative time means nothing has been sent in this room yet, so the next WriteStreams sends
    // at once.
    lastStreamAt_ = -1;
    missingViewsReported_.clear();
    createdBy_.clear();
    // The peer that created the room gets OnCreatedRoom first and OnJoinedRoom after it. Both run
    // once the room's fields and player list are filled in, so callbacks may read them.
    if (b.value("created", false)) Notify([](RoomCallbacks& c) { c.OnCreatedRoom(); });
    Notify([](RoomCallbacks& c) { c.OnJoinedRoom(); });
}

void RoomClient::HandleInstantiate(const json& b) {
    std::string templateName = TextOf(b, "template");
    int owner = IntOf(b, "owner");
    // A message without a creator counts the owner as the creator.
    int creator = IntOf(b, "creator", owner);
    std::vector<int> ids;
    if (auto it = b.find("viewIds"); it != b.end() && it->is_array())
        for (const auto& id : *it)
            if (id.is_number_integer()) ids.push_back(id.get<int>());
    Vector3 position;
    Quaternion rotation;
    std::string what = "'" + templateName + "' from actor " + std::to_string(owner);
    if (ids.empty() || !ReadVector3(b.value("position", json()), position) ||
        !ReadQuaternion(b.value("rotation", json()), rotation)) {
        Log("Room: cannot create " + what + ": the message is incomplete");
        return;
    }
    // Checked for all ids before anything is created, so a clash leaves no half-registered object
    // behind.
    for (int id : ids)
        if (FindView(id)) {
            Log("Room: cannot create " + what + ": view " + std::to_string(id) + " exists already");
            return;
        }
    const ObjectSpec* source = world_->hasContent() ? world_->content().FindTemplate(templateName) : nullptr;
    if (!source) {
        Log("Room: cannot create " + what + ": no such template here");
        return;
    }
    // creationPolicy is optional. It returns the reason for a refusal, and an empty text lets the
    // creation go on.
    if (std::string refused = creationPolicy ? creationPolicy(templateName) : std::string(); !refused.empty()) {
        Log("Room: refused the creation of " + what + ": " + refused);
        return;
    }
    // The first lookup for an actor inserts a count of 0. With a limit of 3 the fourth attempt is
    // refused; handling a destroy does not lower the count, and joining a room clears it.
    if (createdBy_[owner] >= maxCreationsPerPeer) {
        Log("Room: refused the creation of " + what + ": that actor has created " + std::to_string(maxCreationsPerPeer) +
            " objects already");
        return;
    }
    // Counted before the steps below, so an attempt that fails there still uses up one of the
    // actor's places.
    ++createdBy_[owner];
    // With differing counts the ids would land on other views than on the sender's side, so remote
    // calls and streams would reach the wrong objects.
    if (CountViews(*source) != ids.size()) {
        Log("Room: cannot create " + what + ": the template has " + std::to_string(CountViews(*source)) +
            " views here, the sender gave " + std::to_string(ids.size()));
        return;
    }
    // An exception from the creation ends here as a log line, so the messages behind this one are
    // still handled in the same pump.
    try {
        world_->Instantiate(Prefab(source), position, rotation, nullptr, [&](GameObject& root) {
            auto views = root.GetComponentsInChildren<NetworkView>(true);
            // Ids go to views by position: [2001, 2002] gives the first view 2001 and the second
            // 2002. This relies on both peers having the same template with its views in the same
            // order.
            for (size_t i = 0; i < views.size() && i < ids.size(); ++i) {
                views[i]->viewId = ids[i];
                views[i]->owner_ = owner;
                views[i]->creator_ = creator;
                views[i]->template_ = templateName;
            }
        });
    } catch (const std::exception& e) {
        Log("Room: cannot create " + what + ": " + e.what());
    }
}

void RoomClient::HandleRpc(const json& b) {
    int viewId = IntOf(b, "viewId");
    std::string method = TextOf(b, "method");
    NetworkView* view = FindView(viewId);
    if (!view) {
        Log("Room: remote call '" + method + "' for view " + std::to_string(viewId) + " dropped: no such view here");
        return;
    }
    // Names the caller only while the method runs, which is how code inside it can tell whose call
    // it is. Missing arguments are passed on as a null value.
    SenderScope scope(currentSender_, IntOf(b, "sender"));
    auto args = b.find("args");
    std::string refused = InvokeRpc(*view->gameObject(), method, args != b.end() ? *args : json());
    if (!refused.empty()) Log("Room: remote call '" + method + "' on view " + std::to_string(viewId) + " refused: " + refused);
}

void RoomClient::HandleStream(const json& b) {
    int viewId = IntOf(b, "viewId");
    NetworkView* view = FindView(viewId);
    if (!view) {
        // Streams keep coming at the send rate; one line per missing view is enough.
        if (missingViewsReported_.insert(viewId).second)
            Log("Room: stream for view " + std::to_string(viewId) + " dropped: no such view here");
        return;
    }
    if (Controls(*view)) return;  // the owner's own state is never overwritten
    std::string problem;
    auto values = ViewStream::Decode(b.value("values", json()), &problem);
    if (!values) {
        Log("Room: stream of view " + std::to_string(viewId) + " dropped: " + problem);
        return;
    }
    SenderScope scope(currentSender_, IntOf(b, "sender"));
    ViewStream stream(std::move(*values), currentSender_);
    // The observers read one shared stream in turn, so each has to read exactly as many values as
    // it wrote. If the first writes a float and an int32_t but reads only the float, the second
    // starts at the int32_t. Reading stops at the first error; what earlier observers have taken
    // stays applied.
    for (StreamObserver* o : view->Observers()) {
        o->OnSerializeView(stream, false);
        if (!stream.ok()) break;
    }
    if (!stream.ok()) Log("Room: stream of view " + std::to_string(viewId) + " dropped at " + stream.error());
}

void RoomClient::HandleLoadScene(const json& b) {
    // The fallback is -1 rather than 0, because 0 could be taken for a real scene index.
    int index = IntOf(b, "buildIndex", -1);
    if (!automaticallySyncScene) return;
    // Already there, or on the way there (the scene's own remote call got here first).
    if (world_->sceneLoadPending() ? requestedScene_ == index : world_->activeSceneIndex() == index) return;
    if (!world_->hasContent() || !world_->content().FindScene(index)) {
        Log("Room: the master client loads scene " + std::to_string(index) + ", which this game does not have");
        return;
    }
    // Remembered so that a second request for the same scene is recognised and ignored while the
    // load is still pending.
    requestedScene_ = index;
    world_->LoadScene(index);
}

void RoomClient::WriteStreams() {
    // A rate of 0 or less turns the periodic streams off.
    if (!inRoom_ || serializationRate <= 0) return;
    // Absorbs rounding in the frame times, so a frame that falls a hair short of the interval
    // still sends instead of waiting for the next one.
    constexpr double kEpsilon = 1e-6;
    double now = world_->unscaledTime();
    // At a rate of 10 the interval is 0.1 s. After a send at 1.0, a frame at 1.13 sends and sets
    // lastStreamAt_ to 1.1, so the next is due at 1.2 and the delay does not add up. A frame at
    // 1.25 instead is at least two intervals late and restarts the beat from 1.25.
    double interval = 1.0 / serializationRate;
    // Measured from the last send, so a new rate counts at once.
    if (lastStreamAt_ >= 0 && now - lastStreamAt_ + kEpsilon < interval) return;
    // On the beat while frames keep up; a client that fell far behind sends once, not a burst.
    lastStreamAt_ = (lastStreamAt_ < 0 || now - lastStreamAt_ >= 2 * interval) ? now : lastStreamAt_ + interval;
    // Held as references because an observer called during the sending may destroy a view further
    // down the list.
    std::vector<Ref<NetworkView>> views;
    for (NetworkView* v : world_->FindObjectsOfType<NetworkView>())
        if (v->enabled() && v->viewId != 0 && Controls(*v)) views.emplace_back(v);
    for (auto& r : views)
        if (NetworkView* v = r.get()) SendStreamNow(*v);
}

// Checks the room and the id but not who controls the view; WriteStreams filters by Controls
// before it calls this, and other callers have to do the same.
void RoomClient::SendStreamNow(NetworkView& view) {
    if (!inRoom_ || view.viewId == 0) return;
    ViewStream stream;
    for (StreamObserver* o : view.Observers()) o->OnSerializeView(stream, true);
    // Observers that wrote nothing cause no message.
    if (stream.size() == 0) return;
    Send("stream", {{"viewId", view.viewId}, {"values", ViewStream::Encode(stream.values())}});
}

// ---- connection and rooms

bool RoomClient::Connect(const std::string& nickname, const std::string& gameVersion) {
    // True means only that the request went out. The connection stands once "connected" is handled
    // and OnConnectedToMaster runs; a second call before that returns false.
    if (!transport_ || connected_ || connecting_) return false;
    nickname_ = nickname;
    gameVersion_ = gameVersion;
    connecting_ = true;
    Send("connect", {{"nickname", nickname}, {"gameVersion", gameVersion}});
    return true;
}

// Clears what belongs to the room and leaves the connection flags alone. It calls no callbacks and
// destroys no objects; the counters and reports tied to a room are reset in HandleJoined.
void RoomClient::ResetRoom() {
    inRoom_ = false;
    roomName_.clear();
    maxPlayers_ = 0;
    localActor_ = 0;
    masterActor_ = 0;
    players_.clear();
    viewCache_.clear();
}

void RoomClient::Disconnect() {
    ++disconnects;
    bool wasUp = connected_ || connecting_;
    connected_ = false;
    connecting_ = false;
    ResetRoom();
    // With no connection or attempt to end there is nothing to announce, so OnDisconnected is not
    // called.
    if (!world_ || !wasUp) return;
    ready_.clear();
    inbox_->Clear();
    Send("disconnect", json::object());
    // Pushed after the clearing, or it would be lost with the rest. The callback therefore runs in
    // a later pump and not inside this call. The local mark matters when the game calls Connect
    // again before that pump: without it, Handle would reset the new attempt.
    inbox_->Push({"disconnected", {{"cause", DisconnectCauseName(DisconnectCause::DisconnectByClientLogic)}, {"local", true}}});
}

void RoomClient::JoinRandomRoom() {
    if (!connected_ || inRoom_) {
        Log("Room: cannot join a room: " + std::string(inRoom_ ? "already in one" : "not connected"));
        return;
    }
    Send("joinRandom", json::object());
}

void RoomClient::CreateRoom(int maxPlayers) {
    if (!connected_ || inRoom_) {
        Log("Room: cannot create a room: " + std::string(inRoom_ ? "already in one" : "not connected"));
        return;
    }
    Send("createRoom", {{"maxPlayers", maxPlayers}});
}

void RoomClient::JoinRandomOrCreateRoom(int maxPlayers) {
    if (!connected_ || inRoom_) {
        Log("Room: cannot join a room: " + std::string(inRoom_ ? "already in one" : "not connected"));
        return;
    }
    Send("joinRandomOrCreate", {{"maxPlayers", maxPlayers}});
}

void RoomClient::LeaveRoom() {
    if (!inRoom_) return;
    // The state is cleared at once, without waiting for the service, while the connection stays
    // up. Room messages still on their way are dropped in Handle because inRoom_ is false.
    ResetRoom();
    ready_.clear();
    inbox_->Clear();
    Send("leave", json::object());
    // Queued last, after the inbox was emptied, so OnLeftRoom runs in a later pump.
    inbox_->Push({"leftRoom", json::object()});
}

// ---- networked objects

GameObject* RoomClient::NetworkInstantiate(const std::string& templateName, Vector3 position, Quaternion rotation) {
    if (!world_) return nullptr;
    std::string what = "cannot create '" + templateName + "' over the network: ";
    if (!inRoom_) {
        Log("Room: " + what + "not in a room");
        return nullptr;
    }
    const ObjectSpec* source = world_->hasContent() ? world_->content().FindTemplate(templateName) : nullptr;
    if (!source) {
        Log("Room: " + what + "no such template");
        return nullptr;
    }
    if (!RootHasView(*source)) {
        Log("Room: " + what + "its root has no NetworkView");
        return nullptr;
    }
    size_t count = CountViews(*source);
    std::vector<int> ids;
    // Actor 2 starts at 2001. If two ids are needed and 2001 is still taken, the result is 2002
    // and 2003 and the next serial is 4. Serials only move forward within a room and stop at 999,
    // which keeps ids out of the next actor's block.
    for (int serial = nextViewSerial_; serial < kViewIdsPerActor && ids.size() < count; ++serial) {
        int id = localActor_ * kViewIdsPerActor + serial;
        if (!FindView(id)) ids.push_back(id);
        nextViewSerial_ = serial + 1;
    }
    if (ids.size() < count) {
        Log("Room: " + what + "this peer has used all its view ids");
        return nullptr;
    }
    GameObject* g = world_->Instantiate(Prefab(source), position, rotation, nullptr, [&](GameObject& root) {
        auto views = root.GetComponentsInChildren<NetworkView>(true);
        for (size_t i = 0; i < views.size() && i < ids.size(); ++i) {
            views[i]->viewId = ids[i];
            views[i]->owner_ = localActor_;
            views[i]->creator_ = localActor_;
            views[i]->template_ = templateName;
        }
    });
    // The ids are in the order in which they were given to the views above; HandleInstantiate on
    // the other peers pairs them the same way.
    Send("instantiate", {{"template", templateName},
                         {"viewIds", ids},
                         {"position", {position.x, position.y, position.z}},
                         {"rotation", {rotation.x, rotation.y, rotation.z, rotation.w}}});
    return g;
}

void RoomClient::NetworkDestroy(GameObject* object) {
    if (!object || !world_) return;
    NetworkView* view = object->GetComponent<NetworkView>();
    if (!view || view->viewId == 0 || !inRoom_) {
        world_->Destroy(object);  // not networked: only here
        return;
    }
    // Only the peer that decides for the object may remove it for everyone. Otherwise the object
    // stays, here as well.
    if (!Controls(*view)) {
        Log("Room: cannot destroy '" + object->name + "' over the network: this peer does not control it");
        return;
    }
    // Read before Destroy, so the message does not depend on the view still being there.
    int id = view->viewId;
    world_->Destroy(object);
    Send("destroy", {{"viewId", id}});
}

// Id 0 means not networked and finds nothing. The cache spares a search through the world for each
// message; a miss is not cached, so an object that appears later is found.
NetworkView* RoomClient::FindView(int viewId) {
    if (!world_ || viewId == 0) return nullptr;
    if (auto it = viewCache_.find(viewId); it != viewCache_.end()) {
        NetworkView* v = it->second.get();
        // A cached entry counts only while the view exists, still has this id and is not about to
        // be destroyed. A stale entry is dropped and the search below runs.
        if (v && v->viewId == viewId && !v->destroyPending() && !v->gameObject()->destroyPending()) return v;
        viewCache_.erase(it);
    }
    for (NetworkView* v : world_->FindObjectsOfType<NetworkView>(true))
        if (v->viewId == viewId) {
            viewCache_[viewId] = v;
            return v;
        }
    return nullptr;
}

bool RoomClient::Controls(const NetworkView& view) const {
    // Tested before the owner, because scene views have owner 0 too and would otherwise pass as
    // local objects that every peer controls. In a room, the view with id 12 belongs to the master
    // client alone.
    if (view.isSceneView()) return !inRoom_ || isMasterClient();
    if (view.ownerActorNumber() == 0) return true;  // a local object
    // Outside a room no peer controls a networked copy, even one it created itself.
    return inRoom_ && view.ownerActorNumber() == localActor_;
}

// ---- remote calls and scenes

void RoomClient::Rpc(NetworkView& view, const std::string& method, json args) {
    std::string what = "Room: remote call '" + method + "' not sent: ";
    if (!world_ || !inRoom_) {
        Log(what + "not in a room");
        return;
    }
    if (view.viewId == 0) {
        Log(what + "'" + view.gameObject()->name + "' is not a networked object");
        return;
    }
    // Nothing is run here. This peer's own call also happens when the service delivers the message
    // to HandleRpc.
    Send("rpc", {{"viewId", view.viewId}, {"method", method}, {"args", std::move(args)}});
}

void RoomClient::LoadSceneSynced(int buildIndex) {
    if (!world_) return;
    world_->LoadScene(buildIndex);
    // Lets HandleLoadScene ignore a message for the same scene that arrives while this load is
    // pending.
    requestedScene_ = buildIndex;
    // Every caller loads the scene for itself, but only the master client, with syncing on, takes
    // the others along.
    if (inRoom_ && isMasterClient() && automaticallySyncScene) Send("loadScene", {{"buildIndex", buildIndex}});
}
