#pragma once
// A small arena battle: the unit fixture's battle with the arena's shared cooldown, opponents
// copied from the real opponent templates and passive heroes with no armour, so every hit and
// heal lands as rolled (randomized damage is off).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BattleLock.hpp"
#include "modes/arena/PVPArcher.hpp"
#include "modes/arena/PVPBerserker.hpp"
#include "modes/arena/PVPEnemyStats.hpp"
#include "modes/arena/PVPHealer.hpp"
#include "modes/arena/PVPKnight.hpp"
#include "modes/arena/PVPMage.hpp"
#include "modes/arena/PvpHelper.hpp"
#include "tests/battle/UnitFixture.hpp"

namespace arena_test {

struct ArenaWorld {
    units_test::UnitWorld u;
    PvpHelper* helper = nullptr;
    std::vector<GameObject*> heroes;

    explicit ArenaWorld(int heroCount = 5, uint64_t seed = 11) : u(seed) {
        GameObject* holder = u.w.CreateObject("PvpHelper");
        holder->tag = "PVPHelper";
        helper = holder->AddComponent<PvpHelper>();
        for (int k = 0; k < heroCount; ++k)
            heroes.push_back(u.Hero(k, 1000, 0, 0, 1, Vector3(2.0f * static_cast<float>(k) - 4.0f, 0, -3)));
    }

    // An opponent of the template at a level in target entry bm->targets.size(), after its
    // first frame. With passive set its own turn is switched off (its routines still run), so a
    // test starts its spells itself; the target is then the front hero.
    template <class T>
    T* Opponent(const std::string& templateName, int32_t lvl, Vector3 at = {0, 0, 3}, bool passive = true) {
        GameObject* o = u.Enemy(templateName, lvl, at);
        // Held for its first frame, so that a passive opponent starts nothing of its own.
        if (passive) BattleLock::Freeze();
        u.Frames(1);
        if (passive) BattleLock::Unfreeze();
        T* unit = o->GetComponent<T>();
        EXPECT_NE(unit, nullptr) << templateName;
        if (unit && passive) {
            unit->SetEnabled(false);
            Aim(*unit, heroes.empty() ? nullptr : heroes[0]);
        }
        return unit;
    }
    static void Aim(PvpOpponent& unit, GameObject* hero) {
        unit.target = hero;
        unit.enemyHealth = hero ? hero->GetComponent<PlayerCharHealth>() : nullptr;
    }
    static PVPEnemyStats& Stats(const Component& unit) { return *unit.GetComponent<PVPEnemyStats>(); }
    static EnemyHealth& Health(const Component& unit) { return *unit.GetComponent<EnemyHealth>(); }
    int32_t Lost(size_t hero) const {
        const auto& h = units_test::UnitWorld::HealthOf(heroes[hero]);
        return h.startingHealth - h.currentHealth;
    }
    // Runs a routine on its opponent to its end (the lock released), at most maxSeconds.
    bool RunToEnd(PvpOpponent& unit, Routine routine, float maxSeconds = 15) {
        unit.StartRoutine(std::move(routine));
        return u.FramesUntil([] { return !GameController::frozen; }, static_cast<int>(maxSeconds * 60));
    }
};

}  // namespace arena_test
