#pragma once
// Networked objects. A NetworkView gives an object an id that is the same on every peer of a
// room, an owner (the peer that decides for it) and a creator; the components it observes
// carry the object's state in a stream of typed values that the owner writes at the send rate
// and the other peers read back.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/GameObject.hpp"

// ---------------------------------------------------------------- stream

enum class StreamType { Int32, Float, Bool, String };
using StreamValue = std::variant<int32_t, float, bool, std::string>;
const char* StreamTypeName(StreamType type);
StreamType TypeOf(const StreamValue& value);

// One send of a view's state, in a fixed order of typed values. The writing peer sends; a
// reading peer receives in the same order. A read of the wrong type or past the end fails,
// leaves its target as it was and marks the stream broken: every later read fails too, so no
// value out of step ever reaches a field.
class ViewStream {
public:
    // A stream to write into.
    ViewStream() = default;
    // A stream that reads what a peer sent.
    explicit ViewStream(std::vector<StreamValue> values, int senderActorNumber = 0);

    bool isWriting() const { return writing_; }
    bool isReading() const { return !writing_; }
    int sender() const { return sender_; }

    void Send(int32_t value);
    void Send(float value);
    void Send(bool value);
    void Send(const std::string& value);
    void Send(const char* value);
    // Anything else (double, size_t, ...) must be converted by the caller to one of the above.
    template <class T>
    void Send(T) = delete;

    bool Receive(int32_t& out);
    bool Receive(float& out);
    bool Receive(bool& out);
    bool Receive(std::string& out);
    // Reads the next values all at once: every target is set when all types fit, none otherwise.
    template <class... T>
    bool ReceiveAll(T&... out);

    // Sends the value when writing, reads into it otherwise.
    template <class T>
    bool Serialize(T& value) {
        if (writing_) {
            Send(value);
            return true;
        }
        return Receive(value);
    }

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    size_t size() const { return values_.size(); }
    size_t remaining() const { return values_.size() - next_; }
    std::optional<StreamType> PeekType() const;
    const std::vector<StreamValue>& values() const { return values_; }

    // The wire form: [["i", 3], ["f", 1.5], ["b", true], ["s", "text"]].
    static nlohmann::json Encode(const std::vector<StreamValue>& values);
    // nullopt (with the reason in error) when the list is not of that form.
    static std::optional<std::vector<StreamValue>> Decode(const nlohmann::json& wire, std::string* error = nullptr);

private:
    template <class T>
    static constexpr StreamType TypeFor();
    template <class T>
    bool Fits(size_t index) const {
        return index < values_.size() && std::holds_alternative<T>(values_[index]);
    }
    template <class T>
    bool Take(T& out);
    void Fail(size_t index, StreamType wanted);

    bool writing_ = true;
    std::vector<StreamValue> values_;
    size_t next_ = 0;
    std::string error_;
    int sender_ = 0;
};

template <class T>
constexpr StreamType ViewStream::TypeFor() {
    if constexpr (std::is_same_v<T, int32_t>) return StreamType::Int32;
    else if constexpr (std::is_same_v<T, float>) return StreamType::Float;
    else if constexpr (std::is_same_v<T, bool>) return StreamType::Bool;
    else {
        static_assert(std::is_same_v<T, std::string>, "streams carry int32_t, float, bool and std::string");
        return StreamType::String;
    }
}

template <class T>
bool ViewStream::Take(T& out) {
    if (writing_ || !ok()) return false;
    if (!Fits<T>(next_)) {
        Fail(next_, TypeFor<T>());
        return false;
    }
    out = std::get<T>(values_[next_++]);
    return true;
}

template <class... T>
bool ViewStream::ReceiveAll(T&... out) {
    if (writing_ || !ok()) return false;
    size_t index = next_;
    bool fits = true;
    // Stop at the first value that does not fit and report that one.
    ((fits = fits && (Fits<T>(index) ? (++index, true) : (Fail(index, TypeFor<T>()), false))), ...);
    if (!fits) return false;
    (Take(out), ...);
    return true;
}

// Components whose state travels in their object's stream implement this; the view calls it
// with writing set on the owner at each send, and with writing clear on every other peer when
// the owner's values arrive.
class StreamObserver {
public:
    virtual ~StreamObserver() = default;
    virtual void OnSerializeView(ViewStream& stream, bool writing) = 0;
};

// Builds a remote call's argument list: RpcArgs(true, 12) is [true, 12].
template <class... A>
nlohmann::json RpcArgs(const A&... args) {
    nlohmann::json list = nlohmann::json::array();
    (list.push_back(nlohmann::json(args)), ...);
    return list;
}

// ---------------------------------------------------------------- receiving checks

// The peer whose remote call or stream is being delivered now; 0 when the code runs for this
// peer alone (offline, or the peer's own local step).
int RemoteSender(const Component& receiver);
// Logs that a remote call or stream from the current sender was refused on receiver's object,
// and why; the caller then drops it. Always false, so a check reads
//   if (magnitude < 0) return RefuseRemote(*this, "AutoAttackRPC", "a negative magnitude");
bool RefuseRemote(const Component& receiver, const std::string& what, const std::string& why);

// ---------------------------------------------------------------- view

// Ids of views: a scene object's view may carry a fixed id below kViewIdsPerActor from the
// scene data (it belongs to the room and the master client controls it); the views of an
// object created over the network get ids from their creator's block, actor × 1000 + 1 to 999.
inline constexpr int kViewIdsPerActor = 1000;

class NetworkView : public Component {
public:
    // ---- fields
    int32_t viewId = 0;
    // Type names of the observed components, in stream order; empty means every component of
    // the object that is a StreamObserver, in component order.
    std::vector<std::string> observed;

    // ---- ownership
    // The actor that decides for the object: its creator; 0 for a scene view or a local object.
    int ownerActorNumber() const { return owner_; }
    // The actor that created the object over the network; 0 for scene and local objects.
    int creatorActorNumber() const { return creator_; }
    // The template the object was created from over the network ("" otherwise).
    const std::string& templateName() const { return template_; }
    // A view with a fixed id from the scene data.
    bool isSceneView() const { return owner_ == 0 && viewId > 0 && viewId < kViewIdsPerActor; }
    // Whether this peer decides for the object: always for a local object, for a scene view
    // when it is the master client (or in no room), for a networked copy when it owns it.
    bool IsMine() const;

    // The observed components, in stream order.
    std::vector<StreamObserver*> Observers() const;

    // Sends a remote call through this view to every peer of the room, this one included:
    //   view->Rpc("AutoAttackRPC", crit, magnitude);
    template <class... A>
    void Rpc(const std::string& method, const A&... args) {
        SendRpc(method, RpcArgs(args...));
    }
    void SendRpc(const std::string& method, nlohmann::json args);

private:
    friend class RoomClient;
    int owner_ = 0;
    int creator_ = 0;
    std::string template_;
};
