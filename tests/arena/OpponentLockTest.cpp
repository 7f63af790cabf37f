// The battle's one-action lock in the opponents' routines: every auto attack and spell holds
// it for its whole action, and an opponent removed in mid-action leaves the battle unfrozen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/arena/ArenaFixture.hpp"

using arena_test::ArenaWorld;

namespace {

struct Action {
    const char* name;
    const char* opponent;
    int32_t level;
    std::function<Routine(PvpOpponent&)> start;
};

template <class T>
std::function<Routine(PvpOpponent&)> Of(Routine (T::*routine)()) {
    return [routine](PvpOpponent& unit) { return (static_cast<T&>(unit).*routine)(); };
}

const Action kActions[] = {
    {"knight swing", "ArenaKnight", 5, Of(&PVPKnight::AutoAttack)},
    {"Bash", "ArenaKnight", 5, Of(&PVPKnight::Stun)},
    {"Defend", "ArenaKnight", 5, Of(&PVPKnight::Defend)},
    {"berserker swing", "ArenaBerserker", 5, Of(&PVPBerserker::AutoAttack)},
    {"Berserk", "ArenaBerserker", 5, Of(&PVPBerserker::BerserkingAttack)},
    {"Cleave", "ArenaBerserker", 5, Of(&PVPBerserker::Cleave)},
    {"Rage", "ArenaBerserker", 25, Of(&PVPBerserker::PowerUp)},
    {"healer swing", "ArenaPriest", 5, Of(&PVPHealer::AutoAttack)},
    {"Single Heal", "ArenaPriest", 5, Of(&PVPHealer::SingleHeal)},
    {"Group Heal", "ArenaPriest", 5, Of(&PVPHealer::HealGroup)},
    {"mage bolt", "ArenaMage", 5, Of(&PVPMage::AutoAttack)},
    {"Fireball", "ArenaMage", 5, Of(&PVPMage::Fireball)},
    {"Shock", "ArenaMage", 5, Of(&PVPMage::Shock)},
    {"archer shot", "ArenaArcher", 5, Of(&PVPArcher::AutoAttack)},
    {"Aimed Shot", "ArenaArcher", 5, Of(&PVPArcher::AimedShot)},
};

}  // namespace

TEST(OpponentLock, EveryActionHoldsTheLockAndGivesItBackAtItsEnd) {
    for (const Action& a : kActions) {
        SCOPED_TRACE(a.name);
        ArenaWorld w;
        PvpOpponent* unit = w.Opponent<PvpOpponent>(a.opponent, a.level);
        ASSERT_NE(unit, nullptr);
        ASSERT_FALSE(GameController::frozen);
        unit->StartRoutine(a.start(*unit));
        EXPECT_TRUE(GameController::frozen) << "taken in the first step";
        w.u.Seconds(0.25f);
        EXPECT_TRUE(GameController::frozen);
        EXPECT_TRUE(w.u.FramesUntil([] { return !GameController::frozen; }, 60 * 15))
            << "swing " << unit->swingTimer << " spawning " << w.u.bm->waveInPlace();
    }
}

// Killed 0.4 s into each action (and, for the spells, again 1.2 s in): its routine ends with it,
// and the lock it held goes with it.
TEST(OpponentLock, AnOpponentKilledInMidActionLeavesTheBattleUnfrozen) {
    for (float after : {0.4f, 1.2f}) {
        for (const Action& a : kActions) {
            SCOPED_TRACE(std::string(a.name) + " killed after " + std::to_string(after) + " s");
            ArenaWorld w;
            PvpOpponent* unit = w.Opponent<PvpOpponent>(a.opponent, a.level);
            ASSERT_NE(unit, nullptr);
            Ref<GameObject> body = unit->gameObject();
            unit->StartRoutine(a.start(*unit));
            w.u.Seconds(after);
            if (!GameController::frozen) continue;  // this action had ended by then
            EnemyHealth& health = ArenaWorld::Health(*unit);
            health.TakeDamage(health.currentHealth + 1000, DamageType::Magic, false);
            w.u.Seconds(0.5f);
            EXPECT_FALSE(body) << "the fallen opponent is removed";
            EXPECT_FALSE(GameController::frozen);
        }
    }
}

// The berserker's own recoil can down it in the middle of Berserk.
TEST(OpponentLock, ABerserkerDownedByItsOwnRecoilLeavesTheBattleUnfrozen) {
    ArenaWorld w;
    auto* berserker = w.Opponent<PVPBerserker>("ArenaBerserker", 5);
    ASSERT_NE(berserker, nullptr);
    EnemyHealth& health = ArenaWorld::Health(*berserker);
    health.currentHealth = 10;  // below the recoil of 30 % of its health
    Ref<GameObject> body = berserker->gameObject();
    berserker->StartRoutine(berserker->BerserkingAttack());
    EXPECT_TRUE(w.u.FramesUntil([&] { return !body; }, 60 * 5));
    w.u.Frames(2);
    EXPECT_FALSE(GameController::frozen);
}
