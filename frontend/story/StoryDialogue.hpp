#pragma once
// One line of a story scene: who speaks, what they say, where the portrait sits and which
// camera mode the line switches to.
#include <cstdint>
#include <string>
#include <utility>

#include "core/MainCamera.hpp"

struct StoryDialogue {
    // Portrait placement: 0 left of the text box, 1 right (mirrored), 2 no portrait.
    int32_t showOnRightBinaryBool = 0;
    // An empty speaker marks a break in the scene.
    std::string speaker;
    std::string dialogue;
    // The camera mode the line switches to; Nullish leaves the camera alone.
    CameraModes cameraAngle = CameraModes::Nullish;

    StoryDialogue() = default;
    // The portrait lookup by speaker comes with the story player's portraits.
    StoryDialogue(int32_t side, std::string speakerName, std::string text, CameraModes mode)
        : showOnRightBinaryBool(side), speaker(std::move(speakerName)), dialogue(std::move(text)), cameraAngle(mode) {}
};
