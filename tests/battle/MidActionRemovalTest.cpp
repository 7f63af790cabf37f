// A unit removed in the middle of an action, for every kind of action that holds the battle's
// lock: a hero's attack or spell (on the hero, or run by another host as the ultimate runs it),
// an enemy's attack or ability, and the wave spawn. The battle is left unfrozen and the action's
// routine ended, whatever the action had reached.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/GameController.hpp"
#include "enemies/FireElemental.hpp"
#include "enemies/Wolf.hpp"
#include "heroes/Archer.hpp"
#include "heroes/Berserker.hpp"
#include "heroes/Character1.hpp"
#include "heroes/Healer.hpp"
#include "heroes/Mage.hpp"
#include "heroes/Support.hpp"
#include "tests/enemies/CasterFixture.hpp"
#include "tests/heroes/HeroFixture.hpp"

using hero_test::HeroBattle;
using units_test::UnitWorld;

namespace {

// One action in mid-flight: the world it runs in, the unit about to be removed and the routine.
struct MidAction {
    std::shared_ptr<void> fixture;
    World* world = nullptr;
    GameObject* removed = nullptr;
    RoutineHandle action;
};

struct Case {
    const char* name;
    std::function<MidAction()> start;
    // Seconds the action runs before the removal, and after it until it must be over: a routine
    // run by another host and tied to its hero ends at once; the wave's hold keeps its time.
    float secondsIn;
    float settleSeconds;
};

void StepFor(World& w, float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60.0f + 0.5f); i < n; ++i) w.Step(hero_test::kFrame);
}

// A hero of a template facing one enemy, its first frame run, with the battle's target set.
template <class T>
std::pair<std::shared_ptr<HeroBattle>, T*> HeroAgainstOne(const char* templ) {
    auto b = std::make_shared<HeroBattle>();
    GameObject* hero = b->Hero(templ);
    b->bm->target = b->Enemy();
    hero->GetComponent<Character1Stats>()->swingTime = 1000;  // no auto attack of its own
    b->Frames(1);
    return {b, hero->GetComponent<T>()};
}

template <class T>
MidAction HeroSpell(const char* templ, Routine (*cast)(T&), bool hostedByController) {
    auto [b, hero] = HeroAgainstOne<T>(templ);
    World::Scope scope(*b->world);
    Component* host = hostedByController ? static_cast<Component*>(b->gc) : hero;
    RoutineHandle h = b->world->StartRoutine(host, cast(*hero));
    return {b, b->world.get(), hero->gameObject(), h};
}

template <class T>
MidAction EnemyAction(const char* templ, Routine (*act)(T&)) {
    auto u = std::make_shared<UnitWorld>();
    World::Scope scope(u->w);
    u->Hero(0, 100000, 0, 0, 1, {0, 0, -3});
    T* enemy = caster_test::Spawned<T>(*u, templ);
    RoutineHandle h = u->w.StartRoutine(enemy, act(*enemy));
    return {u, &u->w, enemy->gameObject(), h};
}

MidAction WaveSpawn(bool removeTheManager) {
    auto b = std::make_shared<HeroBattle>();
    World::Scope scope(*b->world);
    GameObject* enemy = b->Enemy();
    b->Frames(1);
    RoutineHandle h = b->bm->StartRoutine(b->bm->SpawnEnemy());
    return {b, b->world.get(), removeTheManager ? b->bm->gameObject() : enemy, h};
}

const Case kCases[] = {
    {"a Mage's Fireball on the Mage",
     [] { return HeroSpell<Mage>("Mage", [](Mage& m) { return m.Fireball({}); }, false); }, 0.5f, 0.0f},
    {"a Mage's Fireball run by the controller",
     [] { return HeroSpell<Mage>("Mage", [](Mage& m) { return m.Fireball({}); }, true); }, 0.5f, 0.0f},
    {"a Mage's Explosion on the Mage",
     [] { return HeroSpell<Mage>("Mage", [](Mage& m) { return m.Cyclone({}); }, false); }, 1.1f, 0.0f},
    {"an Archer's Aimed Shot on the Archer",
     [] { return HeroSpell<Archer>("Archer", [](Archer& a) { return a.AimedShot({}); }, false); }, 0.5f, 0.0f},
    {"a Priest's Holy Light on the Priest",
     [] { return HeroSpell<Healer>("Priest", [](Healer& p) { return p.SingleHeal({}); }, false); }, 1.2f, 0.0f},
    {"a Priest's swing on the Priest",
     [] { return HeroSpell<Healer>("Priest", [](Healer& p) { return p.AutoAttack(0); }, false); }, 0.3f, 0.0f},
    {"a Monk's Guardian run by the controller",
     [] { return HeroSpell<Support>("Monk", [](Support& m) { return m.Guardian({}); }, true); }, 0.5f, 0.0f},
    {"a Priest's Holy Circle run by the controller",
     [] { return HeroSpell<Healer>("Priest", [](Healer& p) { return p.HealGroup({}); }, true); }, 0.5f, 0.0f},
    {"a Berserker's Berserk run by the controller",
     [] { return HeroSpell<Berserker>("Berserker", [](Berserker& b) { return b.BerserkingAttack({}); }, true); },
     0.5f, 0.0f},
    {"a Knight's swing on the Knight",
     [] { return HeroSpell<Character1>("Knight", [](Character1& k) { return k.AutoAttack(false, 0); }, false); },
     0.3f, 0.0f},
    {"a Knight's Defend on the Knight",
     [] { return HeroSpell<Character1>("Knight", [](Character1& k) { return k.Defend({}); }, false); }, 0.6f, 0.0f},
    {"a wolf's attack",
     [] { return EnemyAction<Wolf>("Wolf", [](Wolf& w) { return w.AutoAttack(); }); }, 0.3f, 0.0f},
    {"a fire elemental's Enrage",
     [] { return EnemyAction<FireElemental>("FireElemental", [](FireElemental& f) { return f.Defend(); }); }, 0.6f,
     0.0f},
    {"a fire elemental's FireBlast",
     [] { return EnemyAction<FireElemental>("FireElemental", [](FireElemental& f) { return f.FireBlast(); }); },
     1.0f, 0.0f},
    {"the wave spawn, its battle manager removed", [] { return WaveSpawn(true); }, 1.0f, 0.0f},
    // The wave keeps its opening hold for its 5 s, then gives the battle back.
    {"the wave spawn, an enemy of the wave removed in its hold", [] { return WaveSpawn(false); }, 1.0f, 4.0f},
};

}  // namespace

TEST(MidActionRemoval, LeavesTheBattleUnfrozenAndTheActionEnded) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        MidAction a = c.start();
        World& w = *a.world;
        World::Scope scope(w);
        StepFor(w, c.secondsIn);
        ASSERT_TRUE(GameController::frozen) << "the action holds the battle before the removal";
        ASSERT_TRUE(w.IsRunning(a.action));
        w.Destroy(a.removed);
        w.Step(hero_test::kFrame);
        StepFor(w, c.settleSeconds);
        EXPECT_FALSE(GameController::frozen);
        EXPECT_FALSE(w.IsRunning(a.action));
        // Nothing freezes the battle again on the action's behalf.
        StepFor(w, 6.0f);
        EXPECT_FALSE(GameController::frozen);
    }
}
