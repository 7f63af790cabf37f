// The enemy knight: its auto attack, Defend with the enemy-side front-place exchange, and the
// timers that run only in a live fight.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/BuffManager.hpp"
#include "enemies/EnemyKnight.hpp"
#include "enemies/Wolf.hpp"
#include "platform/engine/Looks.hpp"
#include "tests/enemies/EnemyFixture.hpp"

using namespace enemy_test;

namespace {
// Checks the knight's attack, the exchange of places that Defend makes and the timers that start
// them. The state they share is the battle's targets list: FirstPartyMemberAlive searches it for
// the front unit, and TankSwap trades the knight's entry, position and targetability with that
// unit. Spawning an enemy appends to the list, so a test that depends on places spawns its units
// first, then writes the list, then lets the knight act. Swings are held back throughout, which
// leaves Defend as the one action that can take the lock by itself.
EnemyKnight* QuietKnight(UnitWorld& u, Vector3 at = {0, 0, 3}) {
    using K = EnemyKnight;
    return test_support::Quiet(Quiet<K>(u, "EnemyKnight", 1, at), {{&K::spellTimer, &K::defendCooldown}});
}

// A plain enemy (a wolf that never acts) at a spot.
GameObject* Other(UnitWorld& u, Vector3 at, bool targetable) {
    GameObject* g = u.Enemy("Wolf", 1, at);
    u.Frames(1);
    auto* wolf = g->GetComponent<Wolf>();
    // Written after the first frame, so that the value the test asked for is the one that stands.
    wolf->targetable = targetable;
    wolf->swingTime = wolf->spellCooldown = wolf->spell2Cooldown = wolf->spell3Cooldown = 1000;
    // The first frame may already have advanced the timers, so they are emptied once the long
    // periods are set.
    wolf->swingTimer = wolf->spellTimer = wolf->spell2Timer = wolf->spell3Timer = 0;
    return g;
}
}  // namespace

TEST(EnemyKnightAutoAttack, AlwaysStepsInAndReleasesAtOnceAfterTheLastWait) {
    for (bool stationary : {false, true}) {
        SCOPED_TRACE(stationary);
        UnitWorld u;
        GameObject* hero = u.Hero(0, 1000, 0, 0, 1, {0, 0, -3});
        EnemyKnight* k = QuietKnight(u);
        k->stationaryEnemy = stationary;  // not read by the knight
        k->damage = 10;
        k->StartRoutine(k->AutoAttack());
        // Set before the first wait: the knight heads for a point attackingDistance short of the
        // hero, on its own side.
        EXPECT_EQ(k->targetPos, (Vector3{0, 0, -3.0f + k->attackingDistance}));
        const int frames = FramesUntilFree(u);
        EXPECT_NEAR(frames, 48, 2);  // 0.2 + 0.3 + 0.3
        EXPECT_EQ(HealthOf(hero), 990);
        // By the time the lock frees, the destination is the starting place again; this does not
        // check that the knight has arrived there.
        EXPECT_EQ(k->targetPos, k->startPosition);
        EXPECT_EQ(k->GetComponent<Animator>()->TriggerCount("Attack"), 1);
    }
}

// In "ABK" the first occupied place is A's, so knight and A trade and B stays: "KBA". In "-BK" the
// empty slot 0 is skipped and the trade is with B, which leaves slot 0 empty.
TEST(EnemyKnightSwap, TheKnightTakesTheFirstOccupiedPlace) {
    // Slot contents: "A", "B", "C" other enemies, "K" the knight, "-" empty.
    struct Case {
        const char* before;
        const char* after;
        bool swapped;
    };
    const Case cases[] = {
        {"ABK", "KBA", true},
        {"-BK", "-KB", true},
        {"---CK", "---KC", true},
        {"KAB", "KAB", false},
        {"ABCDEK", "ABCDEK", false},  // the knight beyond slot 4 keeps its place
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        UnitWorld u;
        u.Hero(0, 1000);
        std::vector<GameObject*> units;
        EnemyKnight* knight = nullptr;
        const std::string layout = c.before;
        u.bm->targets.clear();
        for (size_t i = 0; i < layout.size(); ++i) {
            // Spots two units apart give each unit a position of its own, so a trade of places
            // shows.
            const Vector3 at{static_cast<float>(i) * 2.0f, 0, 3};
            GameObject* g = nullptr;
            if (layout[i] == 'K') {
                knight = QuietKnight(u, at);
                g = knight->gameObject();
            } else if (layout[i] != '-') {
                g = Other(u, at, i == 0);
                u.Frames(1);
            }
            units.push_back(g);
        }
        // The enemy() helper appends; lay the slots out exactly.
        u.bm->targets.assign(units.begin(), units.end());
        for (size_t i = 0; i < units.size(); ++i)
            if (units[i]) units[i]->GetComponent<EnemyController>()->targetingSlot = static_cast<int32_t>(i);
        u.bm->target = units[0] ? units[0] : units[1];
        // Must be asked before the swap; afterwards the same search would find the knight. In
        // "KAB" the partner is the knight itself.
        GameObject* partner = knight->FirstPartyMemberAlive();
        const Vector3 knightAt = knight->gameObject()->transform.position();
        const Vector3 partnerAt = partner->transform.position();
        // Called directly, without Defend's lock and waits, so the list can be read at once.
        knight->TankSwap();

        // Turns the list back into letters: each unit is found in the original layout and stands
        // for the letter it was created from.
        std::string after;
        for (const Ref<GameObject>& t : u.bm->targets) {
            GameObject* g = t.get();
            if (!g) after += '-';
            else if (g == knight->gameObject()) after += 'K';
            else after += layout[static_cast<size_t>(std::find(units.begin(), units.end(), g) - units.begin())];
        }
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(u.bm->target.get(), nullptr);  // the battle chooses again in every case
        // Targeting slots never change.
        for (size_t i = 0; i < units.size(); ++i)
            if (units[i]) {
                // After "ABK" becomes "KBA" the knight is first in the list but keeps
                // targetingSlot 2, and A in the last place keeps 0.
                EXPECT_EQ(units[i]->GetComponent<EnemyController>()->targetingSlot, static_cast<int32_t>(i));
            }
        if (c.swapped) {
            auto* other = partner->GetComponent<EnemyController>();
            // The flag is set, not traded: in "-BK" B was not targetable, yet the knight is after
            // taking its place.
            EXPECT_TRUE(knight->targetable);
            EXPECT_FALSE(other->targetable);
            EXPECT_EQ(knight->targetPos, partnerAt);
            // The attack sends the knight back to startPosition, so without this change its next
            // attack would end at the old place.
            EXPECT_EQ(knight->startPosition, partnerAt);
            EXPECT_EQ(other->targetPos, knightAt);
            EXPECT_EQ(other->startPosition, knightAt);
            // Both walk to their new places and stay there.
            u.Seconds(1.0f);
            EXPECT_EQ(knight->gameObject()->transform.position(), partnerAt);
            EXPECT_EQ(partner->transform.position(), knightAt);
        } else {
            EXPECT_EQ(knight->targetPos, knightAt);
        }
    }
}

TEST(EnemyKnightSwap, TheFrontSearchReachesSlotsFiveToNineOnlyInATenHeroBattle) {
    UnitWorld u;
    EnemyKnight* k = QuietKnight(u);
    GameObject* far = Other(u, {4, 0, 6}, false);
    // Ten empty places with the wolf in the last one, which a search of the first five cannot
    // reach.
    u.bm->targets.assign(10, Ref<GameObject>());
    u.bm->targets[9] = far;
    u.bm->tenManBoss = true;
    EXPECT_EQ(k->FirstPartyMemberAlive(), far);
    u.bm->tenManBoss = false;
    EXPECT_EQ(k->FirstPartyMemberAlive(), nullptr);
    // The list is now shorter than the five places searched, so the search has to check its size
    // before reading a slot.
    u.bm->targets.resize(2);  // slots past the end count as empty
    EXPECT_EQ(k->FirstPartyMemberAlive(), nullptr);
}

TEST(EnemyKnightDefend, HoldsTheLockThreeSecondsWithAnExchangeAndTwoPointSevenWithout) {
    UnitWorld u;
    u.Hero(0, 1000);
    GameObject* front = Other(u, {0, 0, 3}, true);
    u.Frames(1);
    EnemyKnight* k = QuietKnight(u, {2, 0, 3});
    // Puts the wolf in slot 0 and the knight behind it, so the first Defend has someone to trade
    // with.
    u.bm->targets = {front, k->gameObject()};
    EXPECT_NEAR(LockSeconds(u, [&] { k->StartRoutine(k->Defend()); }), 3.0f, 0.03f);
    EXPECT_EQ(u.bm->targets[0].get(), k->gameObject());
    EXPECT_EQ(u.banner->spellText->text, "Defend");
    EXPECT_EQ(k->GetComponent<Animator>()->TriggerCount("Defend"), 1);
    EXPECT_EQ(CountNamed(u.w, "KnightShield(Clone)"), 1);
    // Armour +1/5 for 6 battle seconds.
    const int32_t plain = 6 + 2 * 1;
    // Integer division: the plain armour is 8 and 8 / 5 is 1, so the knight has 9.
    EXPECT_EQ(k->armor, plain + plain / 5);
    // Now in front: only the armour.
    EXPECT_NEAR(LockSeconds(u, [&] { k->StartRoutine(k->Defend()); }), 2.7f, 0.03f);
    EXPECT_EQ(u.bm->targets[0].get(), k->gameObject());
    // The first bonus is still running when the second is added, so they stack: 8 + 1 + 1 = 10.
    EXPECT_EQ(k->armor, plain + 2 * (plain / 5));
    // Six battle seconds take 12 s of play, so even the later bonus has ended, and the armour must
    // return to exactly 8.
    u.Seconds(12.1f);
    EXPECT_EQ(k->armor, plain);
}

TEST(EnemyKnightTimers, TheTimersRunOnlyInALiveFightAndDefendComesOnItsCooldown) {
    UnitWorld u;
    u.Hero(0, 100000);
    EnemyKnight* k = QuietKnight(u);
    u.bm->targets = {k->gameObject()};
    k->defendCooldown = 2;  // 4 s of free time
    u.gc->inCombat = false;
    // Longer than the 4 s the cooldown needs, so a timer that ran outside combat would show.
    u.Seconds(6);
    EXPECT_EQ(k->spellTimer, 0.0f);
    EXPECT_EQ(k->swingTimer, 0.0f);
    u.gc->inCombat = true;
    u.Seconds(3.9f);
    EXPECT_FALSE(GameController::frozen);
    u.Seconds(0.2f);
    EXPECT_TRUE(GameController::frozen);
    // The lock alone does not tell which action took it; the banner does.
    EXPECT_EQ(u.banner->spellText->text, "Defend");
}

TEST(EnemyKnightTimers, AtLowHealthDefendComesEveryThreeBattleSecondsForGood) {
    UnitWorld u;
    u.Hero(0, 100000);
    EnemyKnight* k = QuietKnight(u);
    u.bm->targets = {k->gameObject()};
    // 14 battle seconds are 28 s of free time, enough for a single Defend in the 40 s counted
    // below, so the shorter period is plain from the count.
    k->defendCooldown = 14;
    k->lowHealth = true;
    // One frame at low health is enough to change defendCooldown itself, which is why clearing the
    // flag afterwards has no effect.
    u.Frames(1);
    k->lowHealth = false;  // health rising again does not bring the old period back
    // Waits out a Defend that may already be running, so the count starts with the lock free.
    FramesUntilFree(u, 600);
    int defends = 0;
    for (int i = 0; i < 60 * 40; ++i) {
        const bool was = GameController::frozen;
        u.Frames(1);
        // Counts only the change from free to held, so a Defend that holds the lock for many
        // frames counts once.
        if (!was && GameController::frozen) ++defends;
    }
    EXPECT_EQ(k->defendCooldown, 3.0f);
    // Each cycle: 6 s of free time and 2.7 s of Defend.
    EXPECT_NEAR(defends, 40 / 8.7, 1.0);
}

TEST(EnemyKnightTimers, WithoutTheDefendTemplateTheKnightNeverDefends) {
    UnitWorld u;
    u.Hero(0, 100000);
    EnemyKnight* k = QuietKnight(u);
    k->defendSpell = Prefab();
    // Would fill after 2 s of play, well within the 5 s below.
    k->defendCooldown = 1;
    u.Seconds(5);
    // Without the template the timer does not even run, so no filled timer is left waiting.
    EXPECT_EQ(k->spellTimer, 0.0f);
    EXPECT_FALSE(GameController::frozen);
}
