// The two spell timers of the casters that carry both of their spell effects: on a fixed
// clock the first spell comes every 7 battle seconds of free time and the second every 4,
// each from a random point of its period, and neither runs while the lock is held.
#include <gtest/gtest.h>

#include <functional>

#include "enemies/IceElemental.hpp"
#include "enemies/LavaGolem.hpp"
#include "enemies/SkeletonCaster.hpp"
#include "tests/enemies/CasterFixture.hpp"

using units_test::UnitWorld;

namespace {
struct Timers {
    float* first;
    float* second;
};

template <class T>
Timers TimersOf(GameObject* g) {
    T* e = g->GetComponent<T>();
    return {&e->spellTimer, &e->spell2Timer};
}

struct Case {
    const char* templateName;
    std::function<Timers(GameObject*)> timers;
    const char* firstSpell;
    const char* secondSpell;
};
}  // namespace

TEST(CasterTimeline, WithBothEffectsTheFirstSpellComesEverySevenAndTheSecondEveryFour) {
    const Case cases[] = {
        {"SkeletonCaster", TimersOf<EnemySkeleton>, "Eruption", "Shadow Bolt"},
        {"IceElemental", TimersOf<IceElemental>, "Ice Heal", "Ice Lance"},
        {"LavaGolem", TimersOf<LavaGolem>, "Golem Shield", "Shadow Bolt"},
    };
    for (const Case& c : cases) {
        UnitWorld u;
        std::vector<GameObject*> heroes;
        for (int i = 0; i < 5; ++i) heroes.push_back(u.Hero(i, 1000000));
        caster_test::SetRoster(*u.gc, heroes);
        GameObject* g = u.Enemy(c.templateName);
        g->GetComponent<EnemyTurn>()->swingTime = 100000;
        u.Frames(1);
        Timers t = c.timers(g);
        EXPECT_GE(*t.first, 0.0f);
        EXPECT_LE(*t.first, 7.0f);
        EXPECT_GE(*t.second, 0.0f);
        EXPECT_LE(*t.second, 4.0f);
        *t.first = *t.second = 0;
        int firsts = 0, seconds = 0;
        float freeBattleTime = 0;
        bool firstNamed = true, secondNamed = true;
        for (int f = 0; f < 150 * 60; ++f) {
            const bool wasFrozen = GameController::frozen;
            const float before1 = *t.first, before2 = *t.second;
            u.Frames(1);
            if (!wasFrozen) {
                freeBattleTime += units_test::kFrame * GameController::battleSpeed;
            } else {
                // Under the lock both timers stand.
                if (*t.first > before1 || *t.second > before2) ADD_FAILURE() << c.templateName << " ran locked";
            }
            if (*t.first < before1) {
                ++firsts;
                firstNamed = firstNamed && u.banner->spellText->text == c.firstSpell;
            }
            if (*t.second < before2) {
                ++seconds;
                secondNamed = secondNamed && u.banner->spellText->text == c.secondSpell;
            }
        }
        // A timer that fills while another cast holds the lock waits for it, so the counts
        // may fall short of the free time by a cast or two.
        EXPECT_GE(firsts, 2) << c.templateName;
        EXPECT_LE(static_cast<float>(firsts), freeBattleTime / 7.0f + 1.0f) << c.templateName;
        EXPECT_GE(static_cast<float>(firsts), freeBattleTime / 7.0f - 2.0f) << c.templateName;
        EXPECT_LE(static_cast<float>(seconds), freeBattleTime / 4.0f + 1.0f) << c.templateName;
        EXPECT_GE(static_cast<float>(seconds), freeBattleTime / 4.0f - 2.0f) << c.templateName;
        EXPECT_TRUE(firstNamed) << c.templateName;
        EXPECT_TRUE(secondNamed) << c.templateName;
    }
}
