#pragma once
// The tutorial's pop-up table: one row per step that shows something, read from content
// (content/templates/tutorial/TutorialPopups.json). A row names its step, its text, where the
// box sits, its pointers, its OK button and the blocker's hole. Controls are named by role
// (a lookup this file knows: the first skill, the ultimate button, ...) or by a scene path,
// so the widgets follow our own layout on every screen shape.
//
//   {"stage": 3, "text": "...", "at": [-200, -80], "size": [300, 125],
//    "pointer": {"target": "firstSkill", "offset": [0, 70]},
//    "blocker": {"target": "firstSkill"}, "effects": ["tutorialMode"]}
//
// "stage" (main) or "equipmentStage"; "when": "load" (built by the scene-load gating),
// "hardMode" (stage 33's second box) or "gameOver"; a pointer is {"at": [x, y]} (layer
// units) or {"target": role-or-path, "offset": [x, y]}, with "turned" and "delayed";
// "worldPointer": "party1", "party2" or "firstTarget"; "ok": [x, y]; "blocker": {"target",
// "size", "delayed", "onlyForPointer"} or {"at", "size"}; "growIn": false or true; "bestFit",
// "upperCentre"; "effects" from the list in TutorialPopups.cpp.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.hpp"

class LoadContext;

struct TutorialPlace {
    bool fixed = true;
    Vector2 at{};
    std::string target;  // a role or a scene path
    Vector2 offset{};
};

struct TutorialPointerSpec {
    TutorialPlace place;
    bool turned = false;
    bool delayed = false;
};

struct TutorialBlockerSpec {
    TutorialPlace place;
    // Zero: the hole keeps its size (for a target, it fits the target instead).
    Vector2 size{};
    bool delayed = false;
    // Placed only to find the pointer's spot, then hidden again.
    bool onlyForPointer = false;
};

struct TutorialPopupRow {
    bool equipment = false;
    int32_t stage = 0;
    std::string when;  // "", "load", "hardMode", "gameOver"
    std::string text;
    Vector2 at{};
    Vector2 size{300, 150};
    std::optional<Vector2> ok;
    std::optional<TutorialPointerSpec> pointer;
    std::optional<TutorialPointerSpec> pointer2;
    std::string worldPointer;
    std::optional<TutorialBlockerSpec> blocker;
    std::optional<bool> growIn;
    bool bestFit = false;
    bool upperCentre = false;
    std::vector<std::string> effects;
};

void Read(const nlohmann::json& j, TutorialPopupRow& out, LoadContext& ctx);

// The table's holder in content.
class TutorialPopupTable : public Component {
public:
    std::vector<TutorialPopupRow> rows;
    // The row for a step; nullptr when that step shows nothing.
    const TutorialPopupRow* Find(bool equipment, int32_t stage, const std::string& when = "") const;
};

// The control a role or path names in the loaded scene, or nullptr.
GameObject* FindTutorialTarget(World& world, const std::string& roleOrPath);
