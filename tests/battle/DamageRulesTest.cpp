// The reductions of both health components, in single precision with halves to even, and the
// random spread in front of them.
#include <gtest/gtest.h>

#include "battle/PlayerCharHealth.hpp"
#include "battle/EnemyHealth.hpp"
#include "platform/services/InProcessRoom.hpp"
#include "platform/services/Services.hpp"
#include "tests/battle/UnitFixture.hpp"

using units_test::UnitWorld;

namespace {
enum class Side { Hero, Enemy };
// Some rows also set the stat that the damage kind must ignore, to prove it is not read: a
// physical hit of 10 on a hero with resistance 300 still gives 10.
struct ReductionCase {
    Side side;
    const char* what;
    int32_t amount;
    DamageType type;
    int32_t armor;
    int32_t resist;
    int32_t expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReductionCase. Without it a failing row is printed as raw bytes.
void PrintTo(const ReductionCase& c, std::ostream* os) {
    *os << (c.side == Side::Hero ? "hero: " : "enemy: ") << c.what;
}

// One table for both health components: a hero's rule and an enemy's differ in their factors.
class DamageReduction : public ::testing::TestWithParam<ReductionCase> {};
}  // namespace

TEST_P(DamageReduction, MatchesTheRule) {
    const ReductionCase& c = GetParam();
    // Reduce is called on the class, without a unit or a world, so the result depends on the row
    // alone and no random spread enters.
    const int32_t got = c.side == Side::Hero ? PlayerCharHealth::Reduce(c.amount, c.type, c.armor, c.resist)
                                             : EnemyHealth::Reduce(c.amount, c.type, c.armor, c.resist);
    EXPECT_EQ(got, c.expected);
}

constexpr Side kHero = Side::Hero;
constexpr Side kEnemy = Side::Enemy;

// For the kinds a side reduces, factor times amount is rounded, then held at 1 or more: 0.835 x 40
// = 33.4 gives 33, while resistance 150 takes an enemy's factor below 0 and gives 1. Kinds that
// pass through skip that floor, so a heal of -50 stays negative. Berserk is where the sides part:
// armour 100 cuts a hero's 10 to 3, an enemy takes all 40.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamageReduction,
    ::testing::Values(
        ReductionCase{kHero, "physical, no armour", 10, DamageType::Physical, 0, 0, 10},
        ReductionCase{kHero, "physical, armour 100: 0.34 x 10", 10, DamageType::Physical, 100, 0, 3},
        ReductionCase{kHero, "physical, armour 200: factor below 0 gives 1", 10, DamageType::Physical, 200, 0, 1},
        // 0.34 x 25 is 8.50000095 in single precision: 9, where exact arithmetic (or a fused
        // multiply-add) gives 8.5 and so 8.
        ReductionCase{kHero, "physical, single precision decides a half", 25, DamageType::Physical, 100, 0, 9},
        ReductionCase{kHero, "physical ignores resistance", 10, DamageType::Physical, 0, 300, 10},
        ReductionCase{kHero, "magic, resistance 50: 0.835 x 40", 40, DamageType::Magic, 0, 50, 33},
        ReductionCase{kHero, "magic ignores armour", 40, DamageType::Magic, 500, 0, 40},
        ReductionCase{kHero, "magic, huge resistance gives 1", 40, DamageType::Magic, 0, 1000, 1},
        ReductionCase{kHero, "berserk meets armour like physical", 10, DamageType::Berserk, 100, 0, 3},
        ReductionCase{kHero, "a zero hit still does 1", 0, DamageType::Physical, 0, 0, 1},
        ReductionCase{kHero, "healing is not reduced", -50, DamageType::Healing, 100, 100, -50},
        ReductionCase{kHero, "an unknown kind is not reduced", 12, static_cast<DamageType>(7), 100, 100, 12},
        ReductionCase{kEnemy, "physical 100 on armour 50", 100, DamageType::Physical, 50, 0, 67},
        ReductionCase{kEnemy, "physical, single precision decides a half", 25, DamageType::Physical, 100, 0, 9},
        ReductionCase{kEnemy, "magic 40 on armour 50, resistance 10: 0.735 x 40", 40, DamageType::Magic, 50, 10, 29},
        ReductionCase{kEnemy, "magic, halves go to the even neighbour (2.5)", 5, DamageType::Magic, 0, 50, 2},
        ReductionCase{kEnemy, "magic, halves go to the even neighbour (3.5)", 7, DamageType::Magic, 0, 50, 4},
        // 0.7 x 15 is 10.500001 in single precision.
        ReductionCase{kEnemy, "magic, single precision decides a half", 15, DamageType::Magic, 0, 30, 11},
        ReductionCase{kEnemy, "magic beyond full resistance gives 1", 40, DamageType::Magic, 0, 150, 1},
        ReductionCase{kEnemy, "berserk passes unreduced", 40, DamageType::Berserk, 50, 50, 40},
        ReductionCase{kEnemy, "healing passes unreduced", -30, DamageType::Healing, 50, 50, -30}));

TEST(DamageSpread, AppliesToEveryKindBeforeTheReduction) {
    // Armour 100 would turn 1000 into 340 exactly; with the spread the hit lands on
    // round(r x 1000) reduced, r in [0.9, 1.1].
    UnitWorld u;
    u.gc->useRandomizedDamage = true;
    // Twenty hits of at most 374 take 7480, so with 100000 health no hit is cut short by the hero
    // falling.
    GameObject* hero = u.Hero(0, 100000, 100);
    u.Frames(1);
    auto& health = UnitWorld::HealthOf(hero);
    // The range check alone would also pass with no spread at all. A single 340 is a fair result,
    // since 999, 1000 and 1001 all reduce to it, so one differing hit in twenty is enough.
    bool varied = false;
    for (int i = 0; i < 20; ++i) {
        const int32_t before = health.currentHealth;
        health.TakeDamage(1000, DamageType::Physical);
        const int32_t taken = before - health.currentHealth;
        // The bounds are the ends of the spread after armour: 900 x 0.34 = 306 and 1100 x 0.34 =
        // 374.
        EXPECT_GE(taken, 306);
        EXPECT_LE(taken, 374);
        varied = varied || taken != 340;
    }
    EXPECT_TRUE(varied);
    // Healing gets the spread too.
    health.currentHealth = 1000;
    // Armour 100 does not touch a heal, so the full 900 to 1100 is added to the 1000 set above.
    health.TakeDamage(-1000, DamageType::Healing);
    EXPECT_GE(health.currentHealth, 1900);
    EXPECT_LE(health.currentHealth, 2100);
}

TEST(DamageSpread, HeroesInAVersusBattleTakeTheAmountAsSent) {
    UnitWorld u;
    u.gc->useRandomizedDamage = true;
    u.bm->pvpBattle = true;
    GameObject* hero = u.Hero(0, 1000);
    u.Frames(1);
    // The random setting is on, yet five hits must take exactly 5 x 100 from 1000: the versus flag
    // has to win over it.
    for (int i = 0; i < 5; ++i) UnitWorld::HealthOf(hero).TakeDamage(100, DamageType::Physical);
    EXPECT_EQ(UnitWorld::HealthOf(hero).currentHealth, 500);
}

TEST(DamageSpread, EnemiesTakeTheAmountAsSentWhileTheRoomServiceIsConnected) {
    // Declared before the world so that it is destroyed after it, as the world's services hold a
    // client this hub created.
    InProcessRoomHub hub;
    UnitWorld u;
    u.w.services().SetRoom(hub.CreateClient(u.w));
    u.gc->useRandomizedDamage = true;
    GameObject* wolf = u.Enemy("Wolf");
    ASSERT_TRUE(u.w.services().room().Connect("Ann", "1.0"));
    u.Frames(2);
    ASSERT_TRUE(u.w.services().room().connected());
    auto& h = UnitWorld::EnemyHealthOf(wolf);
    h.startingHealth = h.currentHealth = 1000;
    // Berserk passes an enemy's reduction unchanged, so any loss other than 100 could come from
    // the spread alone.
    for (int i = 0; i < 5; ++i) h.TakeDamage(100, DamageType::Berserk, false);
    EXPECT_EQ(h.currentHealth, 500);
    // Offline the same hits spread.
    u.w.services().room().Disconnect();
    u.Frames(1);
    bool varied = false;
    // 500 health is left. Four hits of at most 110 take 440, so at least four are measured in full
    // before the wolf can reach zero.
    for (int i = 0; i < 5; ++i) {
        const int32_t before = h.currentHealth;
        h.TakeDamage(100, DamageType::Berserk, false);
        varied = varied || before - h.currentHealth != 100;
    }
    EXPECT_TRUE(varied);
}
