#pragma once
// The multiplayer room service as the game sees it. The networked service comes later; this
// is the client surface the rest of the game already calls.
#include "platform/engine/GameObject.hpp"

// Components that receive the room service's notifications derive from this.
class RoomCallbacks : public Component {
public:
    virtual void OnPlayerEnteredRoom(int /*actorNumber*/) {}
    virtual void OnDisconnected() {}
};

class RoomClient {
public:
    virtual ~RoomClient() = default;
    virtual bool connected() const { return connected_; }
    virtual void Disconnect() {
        connected_ = false;
        ++disconnects;
    }
    int disconnects = 0;

protected:
    bool connected_ = false;
};
