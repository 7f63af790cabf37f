#pragma once
// The battle's action lock (GameController::frozen) kept in step between the two peers of a
// versus battle: while an action plays on one peer, the other peer's battle holds too. Each
// peer creates one synchroniser over the network (tagged "PVPHelper"); its stream carries one
// bool, whether this peer's own actions hold the lock. A peer holds its battle for as long as
// the other peer's synchroniser says so, and never sends such a hold back, so two peers cannot
// keep each other frozen with nobody left to let go.
#include "platform/engine/GameObject.hpp"
#include "platform/services/NetworkView.hpp"

class FrozenAcrossNetwork : public Component, public StreamObserver {
public:
    static constexpr const char* kTemplate = "FrozenAcrossNetwork";

    // The other peer's synchroniser as present here; empty until found.
    Ref<FrozenAcrossNetwork> enemyFan;
    // The value isFrozen had before its last change.
    bool lastFrame = false;
    // On the owner: whether its own actions hold the lock; elsewhere: the streamed value.
    bool isFrozen = false;

    void Update() override;
    void OnSerializeView(ViewStream& stream, bool writing) override;

    // The hold this peer keeps for the other peer's action.
    bool holdsForTheOtherPeer() const { return heldForRemote_; }

private:
    void FindTheOtherPeersCopy();
    void Record(bool value);
    bool heldForRemote_ = false;
};

// A marker image shown while the battle's action lock is set.
class FrozenDebugger : public Component {
public:
    void Update() override;
};
