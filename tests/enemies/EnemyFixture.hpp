#pragma once
// Helpers for the enemy class tests on the small battle of UnitFixture: an enemy of a real
// template whose first frame has run and whose timers are held back, so a test starts each
// action by hand (or fills one timer), and a clock of how long an action holds the lock.
#include <functional>
#include <string>

#include "core/GameController.hpp"
#include "enemies/EnemyTurn.hpp"
#include "tests/battle/UnitFixture.hpp"

namespace enemy_test {

using units_test::UnitWorld;

// An enemy of the template after its first frame, with its swing held back.
template <class T>
T* Quiet(UnitWorld& u, const std::string& templateName, int32_t lvl = 1, Vector3 at = {0, 0, 3}) {
    GameObject* g = u.Enemy(templateName, lvl, at);
    u.Frames(1);
    T* e = g->GetComponent<T>();
    e->swingTime = 1000;
    e->swingTimer = 0;
    return e;
}

// Frames from now until the lock is free (the caller has just started the action); -1 when
// it is still held after maxFrames.
inline int FramesUntilFree(UnitWorld& u, int maxFrames = 2400) {
    for (int i = 0; i < maxFrames; ++i) {
        if (!GameController::frozen) return i;
        u.w.Step(units_test::kFrame);
    }
    return GameController::frozen ? -1 : maxFrames;
}

// Seconds the action started by start holds the lock (to a frame).
inline float LockSeconds(UnitWorld& u, const std::function<void()>& start) {
    start();
    const int frames = FramesUntilFree(u);
    return frames < 0 ? -1.0f : static_cast<float>(frames) / 60.0f;
}

inline int HealthOf(GameObject* hero) { return UnitWorld::HealthOf(hero).currentHealth; }

inline int CountNamed(World& w, const std::string& name) {
    int n = 0;
    for (auto& o : w.objects())
        if (o->name == name && !o->destroyPending()) ++n;
    return n;
}

}  // namespace enemy_test
