#pragma once
// The camera director's modes. Combat, story and menus steer the camera by writing a mode
// (and a target) into the director; the director itself comes with the camera work.
#include <cstdint>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/World.hpp"

enum class CameraModes : int32_t {
    Incomming = 0,
    Swing = 1,
    Revolve = 2,
    Still = 3,
    Manual = 4,
    Focus = 5,
    FocusBehind = 6,
    SpellView = 7,
    CharMenu = 8,
    Lineup = 9,
    PvpPlayer2End = 10,
    ActorTalking = 11,
    dynamicActorFocus = 12,
    // No camera work: a story line carrying it leaves the camera as it is.
    Nullish = 13,
};

// The camera director on the scene's main camera. Combat routines steer it by writing the mode
// and the target; the director's own placement of the camera comes with the camera work.
class MainCamera : public Component {
public:
    CameraModes cameraMode = CameraModes::Swing;
    Ref<GameObject> camTarget;

    // The director of the current scene, or nullptr.
    static MainCamera* Find(World& world) { return world.FindObjectOfType<MainCamera>(); }
};
