#pragma once
// Helpers for the caster enemies' tests: a copy of a real template whose first frame has run
// with its swing held off, counting and reading the effects it placed, and the roster entries
// of the game controller.
#include <string>
#include <vector>

#include "battle/Explosion.hpp"
#include "core/GameController.hpp"
#include "enemies/EnemyTurn.hpp"
#include "tests/battle/UnitFixture.hpp"
#include "tests/enemies/EnemyFixture.hpp"

namespace caster_test {

using units_test::UnitWorld;

// The enemy of a real template after its first frame, its swing held off; the ability
// timers are left as its first frame set them.
template <class T>
T* Spawned(UnitWorld& u, const std::string& templateName, int32_t lvl = 1, Vector3 at = {0, 0, 3}) {
    return enemy_test::Quiet<T>(u, templateName, lvl, at, enemy_test::HoldSwing::BeforeFirstFrame);
}

using enemy_test::CountNamed;

// The projectiles of one template in creation order.
inline std::vector<Explosion*> Projectiles(World& w, const std::string& name) {
    std::vector<Explosion*> out;
    for (auto& o : w.objects())
        if (o->name == name && !o->destroyPending())
            if (auto* e = o->GetComponent<Explosion>()) out.push_back(e);
    return out;
}

// Roster entries 1.. hold these heroes (an empty entry for nullptr).
inline void SetRoster(GameController& gc, const std::vector<GameObject*>& heroes) {
    for (int n = 1; n <= 10; ++n)
        gc.partySlot(n) = static_cast<size_t>(n) <= heroes.size() ? heroes[n - 1] : nullptr;
}

// A main light for the battle, switched by the dark spells.
inline GameObject* MainLight(UnitWorld& u) {
    GameObject* light = u.w.CreateObject("MainLight");
    u.gc->mainLight = light;
    return light;
}

// One swing timed from now: the frame the hero first loses health and the first frame after the
// first one on which the action lock is free again (-1 for what did not happen in `limit`).
struct SwingTiming {
    int hitAt = -1, freeAt = -1;
};
inline SwingTiming TimeTheSwing(UnitWorld& u, GameObject* hero, int limit = 200) {
    SwingTiming t;
    const int32_t before = UnitWorld::HealthOf(hero).currentHealth;
    for (int f = 1; f <= limit && t.freeAt < 0; ++f) {
        u.Frames(1);
        if (t.hitAt < 0 && UnitWorld::HealthOf(hero).currentHealth < before) t.hitAt = f;
        if (f > 1 && !GameController::frozen) t.freeAt = f;
    }
    return t;
}

// A swing of a caster that steps in (or, stationary, strikes from its place), its timer full
// with a period of 5: the hit lands within 2 frames of hitFrame and the lock is free again
// within 3 of freeFrame.
struct SwingCase {
    bool stationary;
    int hitFrame, freeFrame;
};
inline void ExpectTheSwing(UnitWorld& u, GameObject* hero, EnemyTurn* e, const SwingCase& c) {
    e->stationaryEnemy = c.stationary;
    e->swingTime = 5;
    e->swingTimer = 5;
    const SwingTiming t = TimeTheSwing(u, hero);
    const char* kind = c.stationary ? "stationary" : "stepping in";
    EXPECT_NEAR(t.hitAt, c.hitFrame, 2) << kind;
    EXPECT_NEAR(t.freeAt, c.freeFrame, 3) << kind;
}

using enemy_test::FramesHeld;

}  // namespace caster_test
