#pragma once
// The ranged heroes' spell tests: a hero of one class on the hero battlefield, a row of enemies,
// and casting helpers that run a spell until its lock is released.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "battle/Explosion.hpp"
#include "tests/heroes/HeroFixture.hpp"

namespace ranged_test {

using hero_test::HeroBattle;
using hero_test::kFrame;
using hero_test::ScaledCase;

// The multiplier as the hero statistics compute it from spell points.
inline float Points(int points) { return static_cast<float>(points) * 0.1f + 1.0f; }

struct RangedBattle : HeroBattle {
    GameObject* hero = nullptr;
    std::vector<GameObject*> enemies;

    explicit RangedBattle(const std::string& templ, int enemyCount = 3, uint64_t seed = 11) : HeroBattle(seed) {
        hero = Hero(templ, {0, 0, -4});
        for (int i = 0; i < enemyCount; ++i) enemies.push_back(Enemy({-4.0f + 4.0f * static_cast<float>(i), 0, 3}));
        Frames(1);  // first frames
    }

    template <class T>
    T* As() {
        return hero->GetComponent<T>();
    }
    BaseCharacterClass* unit() { return HeroBattle::Unit(hero); }

    // The battle's target and the hero's swing: in the combo window (3 of 4 s) or at its start.
    void Ready(GameObject* target, bool combo) {
        bm->target = target;
        unit()->target = target;
        unit()->swingTimer = combo ? 3.0f : 0.0f;
    }
    bool Frozen() {
        World::Scope scope(*world);
        return GameController::frozen;
    }
    // Starts a spell as the offline spell bar does and runs it until it releases the lock;
    // returns the seconds that took (-1 when it never did).
    float Cast(int32_t spellID, std::vector<float> multipliers = {}) {
        World::Scope scope(*world);
        EXPECT_TRUE(unit()->StartSpell(spellID, {}, std::move(multipliers)));
        int frames = 0;
        while (GameController::frozen && frames < 1200) {
            world->Step(kFrame);
            ++frames;
        }
        return GameController::frozen ? -1.0f : static_cast<float>(frames) / 60.0f;
    }
    std::vector<int32_t> Lost() const {
        std::vector<int32_t> out;
        for (GameObject* e : enemies) out.push_back(1000 - Health(e));
        return out;
    }
    // Objects named after a template's copies.
    std::vector<GameObject*> Copies(const std::string& templ) const {
        std::vector<GameObject*> out;
        for (const auto& g : world->objects())
            if (g->name == templ + "(Clone)") out.push_back(g.get());
        return out;
    }
};

// A spell cast in the combo window with nobody targeted: it holds the lock for `seconds`, no
// enemy loses health and no copy of any of the class's effects appears.
struct UntargetedCase {
    int32_t spell;
    float seconds;
};
inline void ExpectNothingLeaves(const std::string& templ, const UntargetedCase& c,
                                std::initializer_list<const char*> effects) {
    SCOPED_TRACE(testing::Message() << templ << " spell " << c.spell);
    RangedBattle b(templ);
    b.Ready(nullptr, true);
    EXPECT_NEAR(b.Cast(c.spell), c.seconds, 0.05f);
    EXPECT_EQ(b.Lost(), std::vector<int32_t>(b.enemies.size(), 0));
    for (const char* effect : effects) EXPECT_TRUE(b.Copies(effect).empty()) << effect;
}

}  // namespace ranged_test
