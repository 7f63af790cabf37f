// The tank swap: the caster takes the front man's place, in the formation list on its owner's
// peer and in the target array on the other peer of a versus battle.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/SpellBarManager.hpp"
#include "heroes/TankSwap.hpp"
#include "tests/battle/UnitFixture.hpp"

using units_test::UnitWorld;

namespace {

// A party with a spell bar for the swap tests. The heroes and frames vectors keep the order of
// creation and are never reordered, while the formation list and the bar's frames are what a swap
// changes. Comparing the two shows who moved where.
struct SwapWorld {
    UnitWorld u;
    SpellBarManager* bar = nullptr;
    std::vector<GameObject*> heroes;
    std::vector<GameObject*> frames;

    // count heroes in formation slots 0..count-1, hero k standing at x = 2k.
    explicit SwapWorld(int count, bool tenHeroes = false) {
        u.bm->tenManBoss = tenHeroes;
        GameObject* holder = u.w.CreateObject("SpellBar");
        holder->tag = "SpellBarManager";
        bar = holder->AddComponent<SpellBarManager>();
        for (int k = 0; k < count; ++k) {
            const Vector3 at(2.0f * static_cast<float>(k), 0, 0);
            heroes.push_back(u.Hero(k, 100, 0, 0, 1, at));
            // Both places start at the hero's own spot. Since the spots are 2 apart, each value
            // names one hero: x = 6 is hero 3.
            Unit(heroes.back()).startPosition = Unit(heroes.back()).targetPos = at;
            GameObject* frame = u.w.CreateObject("Frame" + std::to_string(k + 1), holder);
            frames.push_back(frame);
            // The bar is given frames for ten slots at most.
            if (k < 10) bar->Frame(k) = frame;
        }
        u.Frames(1);
    }
    // Sets the flag directly, without any damage, so the fallen hero keeps its slot, frame and
    // place.
    void Fall(int slot) { UnitWorld::HealthOf(heroes[static_cast<size_t>(slot)]).dead = true; }
    // Who holds the slot now, which after a swap is no longer heroes[k].
    GameObject* Slot(int k) const { return u.bm->party[static_cast<size_t>(k)].get(); }
    static BaseCharacterClass& Unit(GameObject* hero) { return *hero->GetComponent<BaseCharacterClass>(); }
};

// Two slots counted from zero. The front man's is always the lower one in the lists below, because
// the front man is the first hero still standing.
struct Pair {
    int front;
    int caster;
};

}  // namespace

// Every pair exchanges places, formation entries and frames, the eight pairs of the front-line
// table as much as those beyond it, so the caster's own peer and the other peer always agree.
TEST(TankSwap, TheCasterAndTheFrontManExchangeEverythingForEveryPair) {
    // Five slots give 4 + 3 + 2 + 1 = 10 pairs with the front below the caster, and all ten are
    // here.
    const std::vector<Pair> pairs = {
        {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 3}, {2, 3}, {1, 4}, {2, 4},  // the front-line table
        {1, 2}, {3, 4},                                                  // and the rest
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE("front " + std::to_string(p.front) + " caster " + std::to_string(p.caster));
        // A fresh world for each pair, since both the falls and the swap would carry over into the
        // next.
        SwapWorld s(5);
        // Everyone before the front man has to fall, or the search would stop earlier. For {2, 4}
        // heroes 0 and 1 fall and the search returns hero 2.
        for (int k = 0; k < p.front; ++k) s.Fall(k);
        GameObject* front = s.heroes[static_cast<size_t>(p.front)];
        GameObject* caster = s.heroes[static_cast<size_t>(p.caster)];
        // Both places are copied before the swap, which overwrites the stored ones.
        const Vector3 frontAt = front->transform.position();
        const Vector3 casterAt = caster->transform.position();
        ASSERT_EQ(tank_swap::FirstPartyMemberAlive(), front);

        EXPECT_TRUE(tank_swap::TankSwap(*caster));

        EXPECT_EQ(s.Slot(p.front), caster);
        EXPECT_EQ(s.Slot(p.caster), front);
        // Frames travel with their heroes: the front slot now shows the frame that was made for
        // the caster.
        EXPECT_EQ(s.bar->Frame(p.front).get(), s.frames[static_cast<size_t>(p.caster)]);
        EXPECT_EQ(s.bar->Frame(p.caster).get(), s.frames[static_cast<size_t>(p.front)]);
        EXPECT_EQ(SwapWorld::Unit(caster).startPosition, frontAt);
        EXPECT_EQ(SwapWorld::Unit(caster).targetPos, frontAt);
        EXPECT_EQ(SwapWorld::Unit(front).startPosition, casterAt);
        EXPECT_EQ(SwapWorld::Unit(front).targetPos, casterAt);
        // The other heroes keep their slots and frames.
        for (int k = 0; k < 5; ++k) {
            if (k == p.front || k == p.caster) continue;
            EXPECT_EQ(s.Slot(k), s.heroes[static_cast<size_t>(k)]);
            EXPECT_EQ(s.bar->Frame(k).get(), s.frames[static_cast<size_t>(k)]);
        }
    }
}

TEST(TankSwap, AKnightInSlotThreeBehindAFallenFrontTakesSlotOne) {
    SwapWorld s(5);
    s.Fall(0);
    GameObject* knight = s.heroes[3];
    // SwapToFront looks up the front man itself. Hero 0 is down, so that is hero 1, and the knight
    // trades slot 3 for slot 1.
    EXPECT_TRUE(tank_swap::SwapToFront(SwapWorld::Unit(knight)));
    EXPECT_EQ(s.Slot(1), knight);
    EXPECT_EQ(s.Slot(3), s.heroes[1]);
    // The named frames count from one and the slots from zero, so frame2 belongs to slot 1 and
    // frame4 to slot 3.
    EXPECT_EQ(s.bar->frame2.get(), s.frames[3]);
    EXPECT_EQ(s.bar->frame4.get(), s.frames[1]);
    EXPECT_EQ(s.Slot(0), s.heroes[0]);  // the fallen front stays where it lies
}

TEST(TankSwap, NoSwapWhenTheCasterIsInFrontOrNoOneStands) {
    SwapWorld s(3);
    // Hero 0 is the first one standing, so it would swap with itself; the call reports false and
    // leaves the list alone.
    EXPECT_FALSE(tank_swap::SwapToFront(SwapWorld::Unit(s.heroes[0])));
    EXPECT_EQ(s.Slot(0), s.heroes[0]);
    // The caster as the only standing hero.
    s.Fall(0);
    s.Fall(1);
    EXPECT_EQ(tank_swap::FirstPartyMemberAlive(), s.heroes[2]);
    EXPECT_FALSE(tank_swap::SwapToFront(SwapWorld::Unit(s.heroes[2])));
    EXPECT_EQ(s.Slot(2), s.heroes[2]);
    s.Fall(2);
    EXPECT_EQ(tank_swap::FirstPartyMemberAlive(), nullptr);
    // With everyone down the search returns null, and the swap must refuse instead of using it.
    EXPECT_FALSE(tank_swap::TankSwap(*s.heroes[2]));
}

TEST(TankSwap, TheSearchReachesTheBackRowOnlyInATenHeroBattle) {
    {
        SwapWorld s(10, true);
        // Only slot 9 is left standing, so the result depends on how far the search goes.
        for (int k = 0; k < 9; ++k) s.Fall(k);
        EXPECT_EQ(tank_swap::FirstPartyMemberAlive(), s.heroes[9]);
        s.u.bm->targets.assign(10, Ref<GameObject>());
        // The remote search reads the target array and not the formation, so the same hero is
        // placed in its slot 9 with every other entry empty.
        s.u.bm->targets[9] = s.heroes[9];
        EXPECT_EQ(tank_swap::FirstPartyMemberAliveRemote(), s.heroes[9]);
    }
    {
        SwapWorld s(10, false);
        for (int k = 0; k < 9; ++k) s.Fall(k);
        // The same hero stands in slot 9 as before, but without the ten-hero flag both searches
        // end before reaching it.
        EXPECT_EQ(tank_swap::FirstPartyMemberAlive(), nullptr);
        s.u.bm->targets.assign(10, Ref<GameObject>());
        s.u.bm->targets[9] = s.heroes[9];
        EXPECT_EQ(tank_swap::FirstPartyMemberAliveRemote(), nullptr);
    }
}

TEST(TankSwap, BeyondTheFrontRowTheTenHeroFormationSwapsFramesToo) {
    SwapWorld s(10, true);
    // Slots 0 to 5 fall, which makes hero 6 the front man for the caster in slot 8.
    for (int k = 0; k < 6; ++k) s.Fall(k);
    GameObject* caster = s.heroes[8];
    EXPECT_TRUE(tank_swap::TankSwap(*caster));
    EXPECT_EQ(s.Slot(6), caster);
    EXPECT_EQ(s.Slot(8), s.heroes[6]);
    EXPECT_EQ(s.bar->frame7.get(), s.frames[8]);
    EXPECT_EQ(s.bar->frame9.get(), s.frames[6]);
}

// On the other peer the opponent's heroes are the target array.
TEST(TankSwap, TheArraySwapExchangesSlotsPlacesAndWhoMayBeTappedForEveryPair) {
    const std::vector<Pair> pairs = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 3}, {2, 3}, {1, 4}, {2, 4}, {1, 2}, {3, 4}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE("front " + std::to_string(p.front) + " caster " + std::to_string(p.caster));
        SwapWorld s(5);
        s.u.bm->targets.clear();
        for (int k = 0; k < 5; ++k) {
            // Slots before the front man are empty (those heroes fell and left the array).
            s.u.bm->targets.push_back(k < p.front ? Ref<GameObject>() : Ref<GameObject>(s.heroes[static_cast<size_t>(k)]));
            // Only the front man may be tapped at first, so the swap has to turn the flag on for
            // one hero and off for the other.
            SwapWorld::Unit(s.heroes[static_cast<size_t>(k)]).targetable = k == p.front;
        }
        GameObject* front = s.heroes[static_cast<size_t>(p.front)];
        GameObject* caster = s.heroes[static_cast<size_t>(p.caster)];
        s.u.bm->target = front;
        ASSERT_EQ(tank_swap::FirstPartyMemberAliveRemote(), front);
        const Vector3 frontAt = front->transform.position();
        const Vector3 casterAt = caster->transform.position();

        // Unlike TankSwap, this form is handed the front man by its caller.
        EXPECT_TRUE(tank_swap::TankSwapAsEnemy(*caster, front));

        EXPECT_EQ(s.u.bm->targets[static_cast<size_t>(p.front)].get(), caster);
        EXPECT_EQ(s.u.bm->targets[static_cast<size_t>(p.caster)].get(), front);
        // The right to be tapped stays with the front slot and not with the hero, so the caster
        // gains it and the old front man loses it.
        EXPECT_TRUE(SwapWorld::Unit(caster).targetable);
        EXPECT_FALSE(SwapWorld::Unit(front).targetable);
        EXPECT_EQ(SwapWorld::Unit(caster).startPosition, frontAt);
        EXPECT_EQ(SwapWorld::Unit(front).startPosition, casterAt);
        // The target was the old front man, who can no longer be tapped, so the choice is cleared
        // and not passed on to the caster.
        EXPECT_FALSE(s.u.bm->target);
        // The caster's own formation on this peer is not touched.
        EXPECT_EQ(s.Slot(p.caster), caster);
    }
}

TEST(TankSwap, TheArraySwapClearsTheTargetEvenWhenNothingMoves) {
    SwapWorld s(2);
    s.u.bm->targets = {Ref<GameObject>(s.heroes[0]), Ref<GameObject>(s.heroes[1])};
    s.u.bm->target = s.heroes[0];
    // Caster and front man are the same hero, so nothing moves and the result is false. The target
    // is cleared all the same, so a caller can't read false as "nothing changed".
    EXPECT_FALSE(tank_swap::TankSwapAsEnemy(*s.heroes[0], s.heroes[0]));
    EXPECT_FALSE(s.u.bm->target);
    EXPECT_EQ(s.u.bm->targets[0].get(), s.heroes[0]);
}

// Enemy tanks use the array form with their enemy component.
TEST(TankSwap, AnEnemyTankSwapsThroughItsEnemyComponent) {
    UnitWorld u;
    GameObject* front = u.Enemy("Wolf", 1, {0, 0, 3});
    GameObject* tank = u.Enemy("Wolf", 1, {2, 0, 3});
    u.Frames(1);
    auto* frontUnit = front->GetComponent<EnemyController>();
    auto* tankUnit = tank->GetComponent<EnemyController>();
    // Set by hand so that the wolf in slot 0 is the front one and the flags have something to
    // exchange.
    frontUnit->targetable = true;
    tankUnit->targetable = false;
    EXPECT_TRUE(tank_swap::TankSwapAsEnemy(*tank, front));
    // The two enemies took array slots 0 and 1 in order of creation, so the tank moves from 1 to
    // 0.
    EXPECT_EQ(u.bm->targets[0].get(), tank);
    EXPECT_EQ(u.bm->targets[1].get(), front);
    EXPECT_TRUE(tankUnit->targetable);
    EXPECT_FALSE(frontUnit->targetable);
    // Each wolf takes over the other's spot: the tank, made at x = 2, now belongs at x = 0, and
    // the front one goes the other way.
    EXPECT_EQ(tankUnit->startPosition, Vector3(0, 0, 3));
    EXPECT_EQ(frontUnit->targetPos, Vector3(2, 0, 3));
}
