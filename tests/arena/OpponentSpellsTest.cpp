// What each opponent spell does, on heroes without armour (hits land as rolled) and opponents
// whose record a test sets: who is struck, for how much, the heals, the buffs and the stuns.
#include <gtest/gtest.h>

#include "tests/arena/ArenaFixture.hpp"

using arena_test::ArenaWorld;

namespace {
// The swing timer of a combo cast: at least 0.7 of the swing time.
void ReadyForCombo(PvpOpponent& unit) { unit.swingTimer = ArenaWorld::Stats(unit).swingTime; }
}  // namespace

// The record's damage is set to 40, so the expected losses follow from the level alone. Level 1
// reaches one hero and level 21 three. In a combo the front hero takes the Bash and then the
// follow-up, 41 + 81 = 122, while the rest of the line loses nothing more.
TEST(KnightOpponent, BashStrikesTheFirstHeroesOfTheLineAndFollowsUpInACombo) {
    struct Case {
        int32_t level;
        bool combo;
        int struck;
        int32_t each, front;
    } cases[] = {
        {1, false, 1, 41, 41},   // round(1.015 x 40)
        {1, true, 1, 41, 122},   // and the follow-up of 40 + 41
        {21, false, 3, 53, 53},  // round(1.315 x 40) on three heroes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ArenaWorld w;
        auto* knight = w.Opponent<PVPKnight>("ArenaKnight", c.level);
        ArenaWorld::Stats(*knight).damage = 40;
        // The knight's own turn is switched off, so nothing but the Bash can spend the swing timer
        // filled here.
        if (c.combo) ReadyForCombo(*knight);
        ASSERT_TRUE(w.RunToEnd(*knight, knight->Stun()));
        EXPECT_EQ(w.Lost(0), c.front);
        // The front hero is checked apart from the others because the follow-up strikes that hero
        // alone.
        for (int k = 1; k < 5; ++k) EXPECT_EQ(w.Lost(static_cast<size_t>(k)), k < c.struck ? c.each : 0) << k;
        if (c.combo) {
            EXPECT_EQ(knight->swingTimer, 0.0f) << "the combo spends the next swing";
        }
    }
}

TEST(KnightOpponent, DefendRaisesItsArmourForSixSeconds) {
    ArenaWorld w;
    auto* knight = w.Opponent<PVPKnight>("ArenaKnight", 20);
    // Armour exists twice on this component: through the base reference it is the value in battle,
    // which the buff changes, and through PVPEnemyStats the record's own field, which hides it.
    EnemyController& base = ArenaWorld::Stats(*knight);
    const int32_t before = base.armor;
    const int32_t record = ArenaWorld::Stats(*knight).armor;
    knight->StartRoutine(knight->Defend());
    w.u.Seconds(2.8f);
    EXPECT_EQ(base.armor, before + 22);  // round(1.5^2 x 10) = 22.5, halves to even
    EXPECT_EQ(ArenaWorld::Stats(*knight).armor, record) << "the record keeps the unbuffed armour";
    // Six seconds of battle time: twelve at the battle's half speed.
    w.u.Seconds(12.5f);
    EXPECT_EQ(base.armor, before);
}

// The hero loses the recoil's amount on top of the strike. During the ultimate the berserker keeps
// its health, but the blow is no weaker: the hero loses 360 in both passes.
TEST(BerserkerOpponent, BerserkTradesThirtyPercentOfItsHealthForAHeavyBlow) {
    for (bool ulting : {false, true}) {
        SCOPED_TRACE(ulting ? "during the ultimate" : "normally");
        ArenaWorld w;
        auto* berserker = w.Opponent<PVPBerserker>("ArenaBerserker", 20);
        PVPEnemyStats& s = ArenaWorld::Stats(*berserker);
        s.attackPower = 40;
        EnemyHealth& own = ArenaWorld::Health(*berserker);
        // Both figures are 1000, so 30 % is 300 whichever of them the recoil is taken from.
        own.startingHealth = own.currentHealth = 1000;
        w.u.gc->ulting = ulting;
        berserker->StartRoutine(berserker->BerserkingAttack());
        w.u.Seconds(3.0f);
        // Recoil 300 and the strike round(1.5 x 40) = 60.
        EXPECT_EQ(w.Lost(0), 360);
        EXPECT_EQ(own.currentHealth, ulting ? 1000 : 700);
    }
}

TEST(BerserkerOpponent, BerserkWaitsWhileItsHealthIsAtHalfOrBelow) {
    ArenaWorld w;
    auto* berserker = w.Opponent<PVPBerserker>("ArenaBerserker", 5);
    // Opponent() hands the berserker over with its own turn switched off; here that turn is what
    // is tested, so it goes back on.
    berserker->SetEnabled(true);
    EnemyHealth& own = ArenaWorld::Health(*berserker);
    // An odd total puts the limit between two whole numbers: 50 is not above half of 101 and 51
    // is, whether the half counts as 50 or 50.5.
    own.startingHealth = 101;
    own.currentHealth = 50;
    // Cleave and the swing are pushed far from ready, so a lock taken below can only come from
    // Berserk.
    berserker->cleaveCooldownTimer = -1000;  // only Berserk is due
    berserker->swingTimer = -1000;
    w.u.Frames(3);
    EXPECT_FALSE(GameController::frozen) << "50 is not above 101 / 2";
    own.currentHealth = 51;
    w.u.Frames(1);
    EXPECT_TRUE(GameController::frozen);
}

TEST(BerserkerOpponent, CleaveStrikesTheFirstThreeHeroesTwice) {
    ArenaWorld w;
    auto* berserker = w.Opponent<PVPBerserker>("ArenaBerserker", 10);
    ArenaWorld::Stats(*berserker).damage = 40;
    // The routine runs until the lock is free, so both blows have landed; a look between them
    // would find 50 instead of 100.
    ASSERT_TRUE(w.RunToEnd(*berserker, berserker->Cleave()));
    for (int k = 0; k < 5; ++k) EXPECT_EQ(w.Lost(static_cast<size_t>(k)), k < 3 ? 100 : 0) << k;  // 2 x 1.25 x 40
}

// Levels 20 and 21 stand on either side of the limit, and the cooldown tells which of the two
// spells the berserker carries.
TEST(BerserkerOpponent, AboveLevelTwentyRageReplacesCleaveOnAnEightSecondCooldown) {
    ArenaWorld w;
    auto* low = w.Opponent<PVPBerserker>("ArenaBerserker", 20);
    auto* high = w.Opponent<PVPBerserker>("ArenaBerserker", 21, {2, 0, 3});
    EXPECT_EQ(high->cleaveCooldown, 8.0f);
    EXPECT_NE(low->cleaveCooldown, 8.0f);
    // Rage with a record armour of 25: its armour falls by 10 and its damage rises twice.
    PVPEnemyStats& s = ArenaWorld::Stats(*high);
    s.armor = 25;
    EnemyController& base = s;
    // The values in battle are set apart from the record, since Rage changes these and the test
    // needs known figures to return to.
    base.armor = 25;
    base.damage = 50;
    high->StartRoutine(high->PowerUp());
    w.u.Seconds(2.8f);
    // Both rises are reckoned from the unbuffed 50, 10 each; a second one reckoned from 60 would
    // give 72.
    EXPECT_EQ(base.damage, 70);  // 50 + 2 x 50 / 5
    EXPECT_EQ(base.armor, 15);
    w.u.Seconds(12.5f);  // six battle seconds
    // Both rises must be taken back: one left behind would show as 60.
    EXPECT_EQ(base.damage, 50);
    EXPECT_EQ(base.armor, 25);
}

// The two heals run one after the other in the same world, so their amounts add up. At level 10
// the knight goes from 400 to 471 and then to 507, while the healer gets only the group heal and
// ends at 536.
TEST(HealerOpponent, HealsScaleWithTheLevel) {
    struct Case {
        int32_t level, single, group;
    } cases[] = {{1, 61, 31}, {10, 71, 36}, {20, 83, 41}, {40, 106, 53}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ArenaWorld w;
        auto* healer = w.Opponent<PVPHealer>("ArenaPriest", c.level);
        auto* other = w.Opponent<PvpOpponent>("ArenaKnight", 1, {2, 0, 3});
        ArenaWorld::Stats(*healer).healing = 60;
        for (EnemyHealth* h : {&ArenaWorld::Health(*healer), &ArenaWorld::Health(*other)}) {
            // The room up to 1000 keeps every heal whole: the highest sum is 400 + 106 + 53 = 559.
            h->startingHealth = 1000;
            h->currentHealth = 500;
        }
        ArenaWorld::Health(*other).currentHealth = 400;  // the most hurt
        // The group is filled by hand, so the heals choose among exactly these two.
        healer->group = {healer->gameObject(), other->gameObject()};
        ASSERT_TRUE(w.RunToEnd(*healer, healer->SingleHeal()));
        EXPECT_EQ(ArenaWorld::Health(*other).currentHealth, 400 + c.single);
        EXPECT_EQ(ArenaWorld::Health(*healer).currentHealth, 500);
        ASSERT_TRUE(w.RunToEnd(*healer, healer->HealGroup()));
        EXPECT_EQ(ArenaWorld::Health(*other).currentHealth, 400 + c.single + c.group);
        EXPECT_EQ(ArenaWorld::Health(*healer).currentHealth, 500 + c.group);
    }
}

TEST(HealerOpponent, TheSingleHealGoesToTheMostHurtAndToTheEarlierOfEquals) {
    ArenaWorld w;
    auto* healer = w.Opponent<PVPHealer>("ArenaPriest", 1);
    auto* a = w.Opponent<PvpOpponent>("ArenaKnight", 1, {2, 0, 3});
    auto* b = w.Opponent<PvpOpponent>("ArenaMage", 1, {4, 0, 3});
    healer->group = {healer->gameObject(), a->gameObject(), b->gameObject()};
    EXPECT_EQ(healer->GetLowestHealth(), healer->gameObject()) << "nobody hurt: itself";
    // The same figures for both make a tie whether health is compared by amount or by share. The
    // knight comes first in the group and wins it, until one point less makes the mage the most
    // hurt.
    for (PvpOpponent* u : {a, b}) {
        ArenaWorld::Health(*u).startingHealth = 200;
        ArenaWorld::Health(*u).currentHealth = 100;
    }
    EXPECT_EQ(healer->GetLowestHealth(), a->gameObject());
    ArenaWorld::Health(*b).currentHealth = 99;
    EXPECT_EQ(healer->GetLowestHealth(), b->gameObject());
}

TEST(MageOpponent, FireballHitsAndBurnsAndShockSendsOneBoltPerHero) {
    struct Case {
        int32_t level, fireball, burn, bolt, bolts;
    } cases[] = {{1, 61, 20, 27, 1}, {20, 78, 26, 40, 3}, {40, 96, 32, 53, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        {
            // Each spell gets its own world, so the burn left by Fireball cannot add to the losses
            // counted for Shock.
            ArenaWorld w;
            auto* mage = w.Opponent<PVPMage>("ArenaMage", c.level);
            ArenaWorld::Stats(*mage).attackPower = 40;
            mage->StartRoutine(mage->Fireball());
            // Stops at the first loss instead of the end of the routine, so the hit is read before
            // the burn's ticks add to it.
            ASSERT_TRUE(w.u.FramesUntil([&] { return w.Lost(0) > 0; }, 60 * 5));
            EXPECT_EQ(w.Lost(0), c.fireball);
            BuffManager* burns = BuffManager::Of(*w.heroes[0]);
            ASSERT_TRUE(burns->HasBuff("DoT"));
            // The newest buff holds the amount of one tick, not the whole burn, so the expected
            // total is first split over its 4 seconds.
            EXPECT_EQ(burns->magnitude.back(), BuffManager::TickAmount(burns->timeBetweenTicks, c.burn, 4));
            w.u.Seconds(10.0f);  // the burn of 4 battle seconds
            EXPECT_GT(w.Lost(0), c.fireball);
            EXPECT_FALSE(burns->HasBuff("DoT"));
        }
        {
            ArenaWorld w;
            auto* mage = w.Opponent<PVPMage>("ArenaMage", c.level);
            ArenaWorld::Stats(*mage).attackPower = 40;
            ASSERT_TRUE(w.RunToEnd(*mage, mage->Shock()));
            // The lock may be free before the last bolt lands; the extra seconds let each one
            // count.
            w.u.Seconds(3.0f);
            for (int k = 0; k < 5; ++k) EXPECT_EQ(w.Lost(static_cast<size_t>(k)), k < c.bolts ? c.bolt : 0) << k;
        }
    }
}

// Opponent() aims the archer at the front hero, so a loss on hero 3 and none on hero 0 shows that
// the spell picks its own target by damage.
TEST(ArcherOpponent, AimedShotStunsTheHeroWithTheHighestDamage) {
    struct Case {
        int32_t level, shot, stun;
    } cases[] = {{1, 62, 1}, {20, 90, 2}, {40, 120, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ArenaWorld w;
        auto* archer = w.Opponent<PVPArcher>("ArenaArcher", c.level);
        ArenaWorld::Stats(*archer).damage = 30;
        w.heroes[3]->GetComponent<Character1Stats>()->damage = 99;
        ASSERT_TRUE(w.RunToEnd(*archer, archer->AimedShot()));
        EXPECT_EQ(w.Lost(3), c.shot);
        EXPECT_EQ(w.Lost(0), 0);
        BaseCharacterClass* hero = w.heroes[3]->GetComponent<BaseCharacterClass>();
        EXPECT_TRUE(hero->stunned);
        // The stun lasts its seconds of battle time, twice as long at the battle's half speed.
        w.u.Seconds(2.0f * static_cast<float>(c.stun) - 0.2f);
        EXPECT_TRUE(hero->stunned);
        w.u.Seconds(0.4f);
        EXPECT_FALSE(hero->stunned);
    }
}

TEST(ArcherOpponent, TheComboArrowAddsHalfAgain) {
    ArenaWorld w;
    auto* archer = w.Opponent<PVPArcher>("ArenaArcher", 1);
    ArenaWorld::Stats(*archer).damage = 30;
    ReadyForCombo(*archer);
    ASSERT_TRUE(w.RunToEnd(*archer, archer->AimedShot()));
    // The second arrow does 1.5 x 30 = 45. No hero's damage is raised here, so the tie goes to the
    // last of the line, the opposite of the healer's choice among equals.
    EXPECT_EQ(w.Lost(4), 62 + 45) << "equal damage: the later hero";
}

TEST(SharedCooldown, FillsOnlyWhileTheBattleRunsAndNeverBeyondItsLength) {
    ArenaWorld w;
    w.u.Frames(1);
    PvpHelper& h = *w.helper;
    EXPECT_TRUE(h.Ready()) << "the first spell may begin at once";
    h.Spend();
    BattleLock::Freeze();
    w.u.Seconds(5.0f);
    // Still zero after five seconds: a held lock stops the filling altogether.
    EXPECT_EQ(h.cooldownTimer, 0.0f);
    BattleLock::Unfreeze();
    w.u.Seconds(1.0f);
    EXPECT_FALSE(h.Ready()) << "battle time runs at half speed";
    w.u.Seconds(10.0f);
    // Exact equality, as the timer stops at its length; the 11 s since the lock was freed are 5.5
    // s of battle time.
    EXPECT_EQ(h.cooldownTimer, h.cooldown);
}

TEST(SharedCooldown, OfTwoOpponentsReadyInOneFrameOnlyTheFirstCasts) {
    ArenaWorld w;
    // The last argument leaves the knights' own turns on. The test starts no routine, so the lock
    // found below was taken by a knight itself.
    auto* first = w.Opponent<PVPKnight>("ArenaKnight", 5, {0, 0, 3}, false);
    auto* second = w.Opponent<PVPKnight>("ArenaKnight", 5, {2, 0, 3}, false);
    // Both knights' spells are ready from their first frame.
    EXPECT_TRUE(GameController::frozen);
    // A cast empties the caster's timer, while the second knight's stays full: it was ready but
    // found the battle locked.
    EXPECT_EQ(first->defendCooldownTimer, 0.0f);
    EXPECT_EQ(second->defendCooldownTimer, second->defendCooldown);
}
