#pragma once
// Pieces the story bosses' cut-scenes share: the time scale held at 1 while a cut-scene plays
// (and the player's speed given back when it ends or is cut short), the health frame at child
// index 2 of every combatant, showing and hiding a unit's body, the smoke-bomb escape, and
// fades of a figure's own model colours (never a shared material, so no other unit changes
// and an interrupted fade leaves nothing dark behind).
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "enemies/EnemyTurn.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Math.hpp"

class Model;
class World;

namespace story_casts {

// While held, the engine's time scale is 1 (a cut-scene plays at normal speed whatever the
// player chose). Release, or the end of the routine that owns the hold (its last step, or the
// routine ended early because its boss or its battle went away), gives the player's speed
// back, unless a story line is on screen: the line's break gives it back then.
class CutsceneSpeed {
public:
    explicit CutsceneSpeed(World& w);
    CutsceneSpeed(const CutsceneSpeed&) = delete;
    CutsceneSpeed& operator=(const CutsceneSpeed&) = delete;
    ~CutsceneSpeed() { Release(); }
    // The time scale back to 1 (a later step of the cut-scene asks for it again).
    void Hold();
    void Release();
    bool held() const { return held_; }

private:
    World* world_;
    bool held_ = false;
};

// The unit's overhead health frame: its child at index 2, or nullptr.
GameObject* HealthFrame(GameObject& unit);
void SetHealthFrameActive(GameObject& unit, bool on);
// Every direct child of the unit shown or hidden.
void SetChildrenActive(GameObject& unit, bool on);

// Each model of a figure with the colour it had when taken: a fade works from these, per
// unit, and Restore puts them back.
class FigureColors {
public:
    FigureColors() = default;
    explicit FigureColors(GameObject& figure);
    // Every model at Lerp(its own colour, to, p) (p clamped to [0, 1]).
    void Blend(Color to, float p) const;
    // Every model at Lerp(from, its own colour, p).
    void BlendFrom(Color from, float p) const;
    void Restore() const;
    bool empty() const { return models_.empty(); }
    // The first model's colour (white without models).
    Color first() const;

private:
    std::vector<std::pair<Ref<Model>, Color>> models_;
};

Color Lerp(Color a, Color b, float t);
// Every model of the figure tinted: its own colour multiplied by tint (the light grey of a
// boss's cloak takes away a fifth of every colour).
void TintModels(GameObject& figure, Color tint);

// The escape of a story boss: the time scale at 1; a smokeBomb at the boss with the template's
// own rotation; 0.5 s; its body hidden; 0.5 s; the boss removed; the player's speed back. Run
// by the story player: the routine holds the boss by handle and ends when the boss is gone.
Routine SmokeEscape(Ref<EnemyTurn> boss, Prefab smokeBomb);

// Registers a boss class's cut-scene routine with the story player under the class's
// component name; true, for a registration at start-up.
bool RegisterCutsceneRoutine(const std::string& componentType, std::function<Routine(Component&)> cutscene);
template <class T>
bool RegisterCutscene(const std::string& componentType, Routine (T::*cutscene)()) {
    return RegisterCutsceneRoutine(componentType, [cutscene](Component& c) { return (static_cast<T&>(c).*cutscene)(); });
}

}  // namespace story_casts
