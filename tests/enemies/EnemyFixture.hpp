#pragma once
// Helpers for the enemy class tests on the small battle of UnitFixture: an enemy of a real
// template whose first frame has run and whose timers are held back, so a test starts each
// action by hand (or fills one timer), and a clock of how long an action holds the lock.
#include <functional>
#include <string>

#include "battle/BuffManager.hpp"
#include "core/GameController.hpp"
#include "enemies/EnemyTurn.hpp"
#include "tests/battle/UnitFixture.hpp"
#include "tests/support/Quiet.hpp"

namespace enemy_test {

using units_test::UnitWorld;

// When the long swing that holds an enemy's attacks back is set: after its first frame (which
// runs with the template's own swing), or before it, so that frame already sees it.
enum class HoldSwing { AfterFirstFrame, BeforeFirstFrame };

// An enemy of the template after its first frame, with its swing held back and its swing timer
// empty (what else the first frame sets is left as it set it).
template <class T>
T* Quiet(UnitWorld& u, const std::string& templateName, int32_t lvl = 1, Vector3 at = {0, 0, 3},
         HoldSwing hold = HoldSwing::AfterFirstFrame) {
    GameObject* g = u.Enemy(templateName, lvl, at);
    T* e = g->GetComponent<T>();
    if (hold == HoldSwing::BeforeFirstFrame) e->swingTime = 1000;
    u.Frames(1);
    if (hold == HoldSwing::AfterFirstFrame) e->swingTime = 1000;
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

// Frames until the lock is free, counting them (the first frame is 1); -1 if it stays held.
inline int FramesHeld(UnitWorld& u, int limit = 1200) {
    for (int i = 1; i <= limit; ++i) {
        u.Frames(1);
        if (!GameController::frozen) return i;
    }
    return -1;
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

// The status checks every enemy class and boss passes on the fields of its base. The enemy's
// swing period is 4 battle seconds and its swing timer starts empty.

// A status stun of 2 battle seconds holds the swing timer; it runs on once the stun is over.
inline void ExpectAStunHoldsTheSwing(UnitWorld& u, EnemyTurn* e) {
    u.Frames(10);
    ASSERT_GT(e->swingTimer, 0.0f);
    BuffManager* buffs = BuffManager::Of(*e->gameObject());
    ASSERT_NE(buffs, nullptr);
    e->StartRoutine(buffs->Stun(2, e->gameObject()));
    EXPECT_TRUE(static_cast<EnemyController*>(e)->stunned);
    const float held = e->swingTimer;
    u.Seconds(2);
    EXPECT_EQ(e->swingTimer, held);
    u.Seconds(2.2f);  // 2 battle seconds: the stun is over
    EXPECT_FALSE(e->stunned);
    EXPECT_GT(e->swingTimer, held);
}

// An Enrage raises a damage of 20 to 24; a timer pushed back (through the base's field) just
// before it fills holds the next attack off for another 4 battle seconds. The health the hero
// loses to the attack that follows.
inline int EnragedHitAfterAPush(UnitWorld& u, EnemyTurn* e, GameObject* hero) {
    EnemyController* base = e;
    base->damage = 20;
    BuffManager* buffs = BuffManager::Of(*e->gameObject());
    e->StartRoutine(buffs->Enrage(100, e->gameObject()));
    EXPECT_EQ(base->damage, 24);
    base->swingTimer = 3.99f;
    u.Frames(1);
    base->swingTimer = 0;
    const int before = HealthOf(hero);
    u.Seconds(7.5f);
    EXPECT_EQ(HealthOf(hero), before) << "an attack came before the pushed timer filled again";
    u.Seconds(3.0f);
    return before - HealthOf(hero);
}

}  // namespace enemy_test
