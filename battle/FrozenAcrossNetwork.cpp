/*
 * Mirrors the action lock between two peers. The owner's Update reads the other peer's streamed
 * isFrozen, takes or releases a local hold to match, then records its own state for
 * OnSerializeView to send.
 */
#include "battle/FrozenAcrossNetwork.hpp"

#include "core/BattleLock.hpp"
#include "core/GameController.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(FrozenAcrossNetwork) {}
REGISTER_COMPONENT(FrozenDebugger) {}

void FrozenAcrossNetwork::FindTheOtherPeersCopy() {
    for (GameObject* helper : world().FindGameObjectsWithTag("PVPHelper"))
        if (auto* sync = helper->GetComponent<FrozenAcrossNetwork>())
            if (auto* view = helper->GetComponent<NetworkView>(); view && !view->IsMine()) enemyFan = sync;
    if (enemyFan.get()) world().services().Log("FrozenAcrossNetwork sync script was found");
}

void FrozenAcrossNetwork::Record(bool value) {
    if (isFrozen == value) return;
    lastFrame = isFrozen;
    isFrozen = value;
}

void FrozenAcrossNetwork::Update() {
    // The other peer's copy only carries what its owner sends.
    auto* view = GetComponent<NetworkView>();
    if (!view || !view->IsMine()) return;
    if (!enemyFan.get()) FindTheOtherPeersCopy();
    FrozenAcrossNetwork* other = enemyFan.get();
    if (!other) return;
    // Something else let go of the lock meanwhile (the battle's end, the story).
    if (heldForRemote_ && !GameController::frozen) heldForRemote_ = false;
    // If a local action already holds the lock, no remote hold is marked, so the branch below
    // cannot release a lock that belongs to that action.
    if (other->isFrozen && !GameController::frozen) {
        BattleLock::Freeze();
        heldForRemote_ = true;
    } else if (!other->isFrozen && heldForRemote_) {
        BattleLock::Unfreeze();
        heldForRemote_ = false;
    }
    // Must follow the hold handling above. When peer A acts, A records true; B freezes with
    // heldForRemote_ set and records false, so A is free to let go.
    Record(GameController::frozen && !heldForRemote_);
}

void FrozenAcrossNetwork::OnSerializeView(ViewStream& stream, bool writing) {
    if (writing) {
        stream.Send(isFrozen);
        return;
    }
    bool received = false;
    if (stream.Receive(received)) Record(received);
}

void FrozenDebugger::Update() {
    if (auto* image = GetComponent<Image>()) image->SetEnabled(GameController::frozen);
}
