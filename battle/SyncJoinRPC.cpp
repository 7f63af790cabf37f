/*
 * Carries an online match from the menu into the battle through two remote calls. One loads the
 * versus battle for the whole room, and the other starts a routine that sets a ready flag on this
 * peer's battle manager. Both compare the sender with the actor entitled to call before they
 * change anything.
 */
#include "battle/SyncJoinRPC.hpp"

#include <string>

#include "battle/BattleManager.hpp"
#include "core/SceneIndex.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/NetworkView.hpp"
#include "platform/services/Room.hpp"
#include "platform/services/Services.hpp"

REGISTER_COMPONENT(SyncJoinRPC) {
    t.Rpc("LoadNetworkedSceneRPC", &SyncJoinRPC::LoadNetworkedSceneRPC)
        .Rpc("PlayerIsReadyRPC", &SyncJoinRPC::PlayerIsReadyRPC);
}

void SyncJoinRPC::Awake() { world().DontDestroyOnLoad(gameObject()); }

void SyncJoinRPC::Update() {
    // The object outlives scene loads, so a scene change does not remove it; this check does.
    if (!world().services().room().connected()) world().Destroy(gameObject());
}

GameObject* SyncJoinRPC::Mine(World& world) {
    // The scene can hold a join object of each peer, so ownership decides. One already queued for
    // destruction is passed over.
    for (SyncJoinRPC* join : world.FindObjectsOfType<SyncJoinRPC>())
        if (auto* view = join->GetComponent<NetworkView>(); view && view->IsMine() && view->creatorActorNumber() != 0)
            if (!join->gameObject()->destroyPending()) return join->gameObject();
    return nullptr;
}

void SyncJoinRPC::LoadNetworkedSceneRPC() {
    RoomClient& room = world().services().room();
    // The match is the creator's to accept.
    if (int sender = RemoteSender(*this); sender != 0 && sender != room.masterActorNumber())
        return (void)RefuseRemote(*this, "LoadNetworkedSceneRPC", "the sender does not hold the master role");
    room.LoadSceneSynced(scenes::kVersusBattle);
}

void SyncJoinRPC::PlayerIsReadyRPC(int32_t actorNumber) {
    // A player reports for itself only.
    if (int sender = RemoteSender(*this); sender != 0 && actorNumber != sender)
        return (void)RefuseRemote(*this, "PlayerIsReadyRPC", "a report for actor " + std::to_string(actorNumber));
    StartRoutine(CheckIfReadyBySeconds(actorNumber));
}

Routine SyncJoinRPC::CheckIfReadyBySeconds(int32_t actorNumber) {
    // The report may come before this peer's battle scene has loaded.
    while (!BattleManager::bm.get()) co_await Wait(kReadyPollSeconds);
    // No wait lies between the loop's last test and this read, so the pointer is not null.
    BattleManager* battle = BattleManager::bm.get();
    if (actorNumber == 1) battle->player1Ready = true;
    if (actorNumber == 2) battle->player2Ready = true;
}
