#pragma once
// The networked join object of an online match, made from the template "syncJoinRPCObject" by
// each peer once it is in a room: the room's creator accepts the match through its own (every
// peer then loads the versus battle), and each battle manager reports ready through its own.
// Both copies outlive the scene load that takes the players from the menu to the battle, and
// each removes itself once its peer has left the service.
#include <cstdint>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Routine.hpp"

class World;

class SyncJoinRPC : public Component {
public:
    static constexpr const char* kTemplate = "syncJoinRPCObject";

    void Awake() override;
    void Update() override;

    // Every peer loads the online versus battle. Only the room's master may ask.
    void LoadNetworkedSceneRPC();
    // A player's battle scene has loaded: once this peer has a battle manager, the player's
    // ready flag is set (actor 1 or 2; any other number marks nobody).
    void PlayerIsReadyRPC(int32_t actorNumber);

    // The join object this peer made, or nullptr.
    static GameObject* Mine(World& world);

    static constexpr float kReadyPollSeconds = 0.2f;

private:
    Routine CheckIfReadyBySeconds(int32_t actorNumber);
};
