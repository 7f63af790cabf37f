/*
 * Supplies what story cut-scenes need around their own steps: a scoped hold on the time scale,
 * visibility switches, colour fades and the smoke escape. CutsceneSpeed sets the scale on
 * construction and gives it back on destruction, so a routine that keeps one as a local needs no
 * clean-up on its early returns. FigureColors remembers the colours once and computes each fade
 * from them, so repeated blends do not drift.
 */
#include "bosses/StoryCasts.hpp"

#include "battle/PlayerCharHealth.hpp"
#include "core/GameController.hpp"
#include "battle/EnemyHealth.hpp"
#include "core/StoryLink.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/World.hpp"

namespace story_casts {

CutsceneSpeed::CutsceneSpeed(World& w) : world_(&w) { Hold(); }

void CutsceneSpeed::Hold() {
    held_ = true;
    world_->timeScale = 1.0f;
}

void CutsceneSpeed::Release() {
    // Makes a second call harmless, such as the destructor's after an explicit Release; Hold arms
    // it again.
    if (!held_) return;
    held_ = false;
    const StoryLink* sm = StoryLink::Of(*world_);
    if (sm && sm->peopleAreTalkingDammit) return;  // the line's break restores the speed
    world_->timeScale = GameController::gameSpeed;
}

// A unit's health frame is its child 2.
CHILD_CONTRACT(PlayerCharHealth, "2", "");
CHILD_CONTRACT(EnemyHealth, "2", "");
GameObject* HealthFrame(GameObject& unit) { return unit.GetChild(2); }

void SetHealthFrameActive(GameObject& unit, bool on) {
    if (GameObject* frame = HealthFrame(unit)) frame->SetActive(on);
}

void SetChildrenActive(GameObject& unit, bool on) {
    for (GameObject* child : unit.children()) child->SetActive(on);
}

Color Lerp(Color a, Color b, float t) {
    // Clamped, so a fade that overshoots its time stays at the end colour.
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

FigureColors::FigureColors(GameObject& figure) {
    for (Model* m : figure.GetComponentsInChildren<Model>(true)) models_.emplace_back(m, m->color);
}

void FigureColors::Blend(Color to, float p) const {
    for (const auto& [model, own] : models_)
        if (Model* m = model.get()) m->color = Lerp(own, to, p);
}

void FigureColors::BlendFrom(Color from, float p) const {
    for (const auto& [model, own] : models_)
        if (Model* m = model.get()) m->color = Lerp(from, own, p);
}

// At p = 0 the blend yields each model's own colour, so the white passed here has no effect.
void FigureColors::Restore() const { Blend(Color::white(), 0.0f); }

Color FigureColors::first() const { return models_.empty() ? Color::white() : models_.front().second; }

// Multiplies the current colour, so repeated calls add up: 0.8 applied twice leaves 0.64.
void TintModels(GameObject& figure, Color tint) {
    for (Model* m : figure.GetComponentsInChildren<Model>(true))
        m->color = {m->color.r * tint.r, m->color.g * tint.g, m->color.b * tint.b, m->color.a * tint.a};
}

Routine SmokeEscape(Ref<EnemyTurn> boss, Prefab smokeBomb) {
    if (!boss) co_return;
    World& w = boss->world();
    CutsceneSpeed speed(w);
    if (smokeBomb)
        w.Instantiate(smokeBomb, boss->gameObject()->transform.position());
    co_await Wait(0.5);
    // The boss may be removed during the wait; the handle is tested before each use that follows
    // one.
    if (!boss) co_return;
    SetChildrenActive(*boss->gameObject(), false);
    co_await Wait(0.5);
    if (!boss) co_return;
    w.Destroy(boss->gameObject());
}

bool RegisterCutsceneRoutine(const std::string& componentType, std::function<Routine(Component&)> cutscene) {
    StoryLink::RegisterCutscene(componentType, std::move(cutscene));
    return true;
}

}  // namespace story_casts
