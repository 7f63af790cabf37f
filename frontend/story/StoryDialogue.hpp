#pragma once
// One line of a story scene: who speaks, what they say, where the portrait sits and which
// camera mode the line switches to.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "core/MainCamera.hpp"

class LoadContext;

// The portrait of a speaker: the story player's portrait for the king, the assistant, the
// rival, the undead general and Caira Maeve; empty for anyone else and for a break.
std::string StoryPortraitFor(const std::string& speaker);

struct StoryDialogue {
    // Portrait placement: 0 left of the text box, 1 right (mirrored), 2 no portrait.
    int32_t showOnRightBinaryBool = 0;
    // An empty speaker marks a break in the scene.
    std::string speaker;
    std::string dialogue;
    // Looked up from the speaker when the line is built.
    std::string portraitSprite;
    // The camera mode the line switches to; Nullish leaves the camera alone.
    CameraModes cameraAngle = CameraModes::Nullish;

    StoryDialogue() = default;
    StoryDialogue(int32_t side, std::string speakerName, std::string text, CameraModes mode)
        : showOnRightBinaryBool(side),
          speaker(std::move(speakerName)),
          dialogue(std::move(text)),
          portraitSprite(StoryPortraitFor(speaker)),
          cameraAngle(mode) {}

    bool isBreak() const { return speaker.empty(); }
};

// A line as the story table in content writes it:
//   {"speaker": "nameOfTheKing", "side": 0, "text": "...", "camera": "Swing"}
// "speaker" is a name field of the story player or a literal speaker ("" or absent for a
// break), "side" and "camera" may be left out (left, unchanged).
void Read(const nlohmann::json& j, StoryDialogue& out, LoadContext& ctx);
