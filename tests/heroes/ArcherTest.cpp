// The Archer's spells: Aimed Shot at the strongest foe with its stun, Rapid Fire's volley over
// every enemy, Take Cover's step back and heal, the combo arrows and the receivers.
#include <gtest/gtest.h>

#include "heroes/Archer.hpp"
#include "heroes/ArrowParticleController.hpp"
#include "tests/heroes/RangedFixture.hpp"

using namespace ranged_test;

namespace {

// Damage 20 (a combo arrow of 30).
struct ArcherBattle : RangedBattle {
    explicit ArcherBattle(int enemyCount = 3) : RangedBattle("Archer", enemyCount) {}
    Archer* archer() { return As<Archer>(); }
    bool Stunned(GameObject* enemy) { return BuffManager::Of(*enemy)->HasBuff("Stun"); }
    void Damages(std::initializer_list<int32_t> d) {
        size_t i = 0;
        for (int32_t v : d) enemies[i++]->GetComponent<EnemyController>()->damage = v;
    }
    // Runs on until every arrow has landed or faded.
    void Settle() { Seconds(5.0f); }
};

}  // namespace

TEST(ArcherSpells, ShotNumbersInSinglePrecisionWithHalvesToEven) {
    struct Case {
        int32_t damage;
        float multiplier;
        int32_t aimed, stun, rapid, heal;
    };
    const Case cases[] = {
        {20, 1.0f, 30, 1, 2, 10},
        {20, 1.5f, 45, 2, 3, 15},       // stun nearest(2.25)
        {20, 2.0f, 60, 4, 4, 20},
        {20, Points(3), 39, 2, 3, 13},  // 30 x 1.3 is just under 39; 1.69; 2.6; 13
        {15, 1.0f, 22, 1, 1, 8},        // 22.5 goes to 22; 15 / 8 = 1; 7.5 goes to 8
        {25, 1.0f, 38, 1, 3, 12},       // 37.5 goes to 38; 12.5 goes to 12
        {20, Points(7), 51, 3, 3, 17},  // stun nearest(2.89)
    };
    for (const Case& c : cases) {
        ArcherBattle b;
        b.hero->GetComponent<Character1Stats>()->damage = c.damage;
        Archer* a = b.archer();
        a->aimedShotMultiplier = a->scatterShotMultiplier = a->takeCoverMultiplier = c.multiplier;
        EXPECT_EQ(a->AimedShotDamage(), c.aimed) << c.damage << " x " << c.multiplier;
        EXPECT_EQ(a->AimedShotStun(), c.stun) << c.damage << " x " << c.multiplier;
        EXPECT_EQ(a->ScatterShotDamage(), c.rapid) << c.damage << " x " << c.multiplier;
        EXPECT_EQ(a->TakeCoverHeal(), c.heal) << c.damage << " x " << c.multiplier;
    }
}

TEST(ArcherSpells, AimedShotStrikesTheStrongestFoeAndStunsIt) {
    ArcherBattle b;
    b.Damages({5, 9, 9});  // equal ratings: the later one
    b.Ready(b.enemies[0], false);
    EXPECT_NEAR(b.Cast(8), 1.0f + 0.1f + 0.2f + 1.6f + 1.0f, 0.05f);
    EXPECT_EQ(b.archer()->spellTarget.get(), b.enemies[2]);
    b.Settle();
    EXPECT_EQ(b.Lost(), (std::vector<int32_t>{0, 0, 30}));
    EXPECT_EQ(b.unit()->swingTimer > 0.0f, true);
}

TEST(ArcherSpells, AimedShotsComboArrowFollowsTheChosenFoe) {
    ArcherBattle b;
    b.Damages({9, 1, 1});
    b.Ready(b.enemies[2], true);
    World::Scope scope(*b.world);
    b.archer()->StartSpell(8, {}, {});
    ASSERT_TRUE(b.FramesUntil([&] { return b.Copies("AimedShotArrow").size() == 2; }, 600));
    auto* combo = b.Copies("AimedShotArrow")[1]->GetComponent<ArrowParticleController>();
    EXPECT_EQ(combo->damage, 30);
    EXPECT_EQ(combo->stunDuration, 0);  // the template's
    b.Frames(1);
    EXPECT_EQ(combo->target.get(), b.enemies[0]);
    EXPECT_EQ(b.unit()->swingTimer, 0.0f);
    ASSERT_TRUE(b.FramesUntil([] { return !GameController::frozen; }));
    b.Settle();
    EXPECT_EQ(b.Lost(), (std::vector<int32_t>{30 + 30, 0, 0}));
}

TEST(ArcherSpells, RapidFireSpreadsItsArrowsOverEveryEnemy) {
    ArcherBattle b;
    b.Ready(b.enemies[1], false);
    EXPECT_NEAR(b.Cast(9), 1.0f + 0.2f + 1.6f + 2.0f, 0.05f);
    b.Settle();
    // Twelve arrows of nearest(1 x 20 / 8) = 2 spread over the three enemies (spent arrows
    // leave the volley, so the later ones may turn to another enemy).
    std::vector<int32_t> lost = b.Lost();
    EXPECT_EQ(lost[0] + lost[1] + lost[2], 12 * 2);
    for (int32_t l : lost) {
        EXPECT_GT(l, 0);
        EXPECT_EQ(l % 2, 0);
    }
}

TEST(ArcherSpells, RapidFiresComboArrowTakesTheBattlesTargetWithoutAChosenFoe) {
    ArcherBattle b;
    b.Ready(b.enemies[1], true);
    b.Cast(9);
    b.Settle();
    std::vector<int32_t> lost = b.Lost();
    EXPECT_EQ(lost[0] + lost[1] + lost[2], 12 * 2 + 30);
    EXPECT_GE(lost[1], 30);
}

TEST(ArcherSpells, WithoutATargetNoArrowLeaves) {
    for (UntargetedCase c : {UntargetedCase{8, 2.0f}, UntargetedCase{9, 3.0f}})
        ExpectNothingLeaves("Archer", c, {"AimedShotArrow", "RapidFireVolley"});
}

TEST(ArcherSpells, OnlineEveryArrowTakesTheFirstRoll) {
    ArcherBattle b;
    b.bm->coopBattle = true;
    b.Damages({1, 9, 1});
    b.Ready(b.enemies[1], true);
    std::vector<float> rolls(20, 1.0f);
    rolls[0] = 1.1f;
    rolls[6] = 0.9f;
    b.Cast(8, rolls);
    b.Settle();
    // nearest(1.1 x 30) twice.
    EXPECT_EQ(b.Lost(), (std::vector<int32_t>{0, 33 + 33, 0}));
}

// ---------------------------------------------------------------- Take Cover

namespace {

// Heroes in roster entries 1..n (the Archer in `archerEntry`, Knights elsewhere), also in the
// formation in that order, standing one behind the other.
struct Party {
    ArcherBattle& b;
    std::vector<GameObject*> heroes;  // by entry - 1
    Party(ArcherBattle& battle, int count, int archerEntry) : b(battle) {
        b.bm->party.assign(5, Ref<GameObject>());
        for (int n = 1; n <= count; ++n) {
            GameObject* h = n == archerEntry ? b.hero : b.Hero("Knight", {static_cast<float>(n), 0, -4});
            if (n == archerEntry) {
                Vector3 place{static_cast<float>(n), 0, -4};
                h->transform.SetPosition(place);
                HeroBattle::Unit(h)->startPosition = HeroBattle::Unit(h)->targetPos = place;
            }
            heroes.push_back(h);
            b.gc->partySlot(n) = h;
            b.bm->party[static_cast<size_t>(n - 1)] = h;
        }
        b.Frames(1);
    }
    void Down(int entry) { heroes[static_cast<size_t>(entry - 1)]->GetComponent<PlayerCharHealth>()->dead = true; }
    int EntryOf(GameObject* g) const {
        for (size_t k = 0; k < heroes.size(); ++k)
            if (heroes[k] == g) return static_cast<int>(k) + 1;
        return 0;
    }
};

}  // namespace

TEST(ArcherTakeCover, TheHeroBehindIsTwoEntriesBackThenOneThenTheFourthForTheFifth) {
    struct Case {
        int count, archer;
        std::vector<int> down;
        int behind;  // entry, 0 for nobody
    };
    const Case cases[] = {
        {5, 1, {}, 3},
        {5, 1, {3}, 0},  // entry 2 is not tried
        {5, 5, {}, 4},
        {5, 5, {4}, 0},
        {5, 4, {}, 5},
        {3, 3, {}, 0},  // the last of three
        {3, 2, {}, 3},
        {3, 2, {3}, 0},
    };
    for (const Case& c : cases) {
        ArcherBattle b;
        Party party(b, c.count, c.archer);
        for (int d : c.down) party.Down(d);
        World::Scope scope(*b.world);
        EXPECT_EQ(party.EntryOf(b.archer()->PersonBehindMe()), c.behind) << c.count << " heroes, archer " << c.archer;
    }
}

TEST(ArcherTakeCover, TheSwapTradesFormationPlacesAndFramesButNeverRosterEntries) {
    ArcherBattle b;
    Party party(b, 5, 1);
    GameObject* frames[5];
    for (int k = 0; k < 5; ++k) {
        frames[k] = b.world->CreateObject("Frame" + std::to_string(k));
        b.bar->Frame(k) = frames[k];
    }
    GameObject* behind = party.heroes[2];
    b.Ready(nullptr, false);
    b.Cast(20);
    // Places in the battle: the Archer stands where entry 3 stood, and the other way round.
    EXPECT_EQ(b.unit()->startPosition, (Vector3{3, 0, -4}));
    EXPECT_EQ(HeroBattle::Unit(behind)->startPosition, (Vector3{1, 0, -4}));
    EXPECT_EQ(b.bm->party[0].get(), behind);
    EXPECT_EQ(b.bm->party[2].get(), b.hero);
    EXPECT_EQ(b.bar->Frame(0).get(), frames[2]);
    EXPECT_EQ(b.bar->Frame(2).get(), frames[0]);
    // The roster entries stay, so the copy-back after the battle keeps the roster's order.
    EXPECT_EQ(b.gc->partySlot(1).get(), b.hero);
    EXPECT_EQ(b.gc->partySlot(3).get(), behind);
    // The enemies aim by the formation: the hero who stepped up takes the front's blows, as
    // the exchange of the two heroes' places means.
    {
        World::Scope scope(*b.world);
        auto* enemy = b.enemies[0]->GetComponent<EnemyController>();
        ASSERT_NE(enemy, nullptr);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(enemy->PickTarget(), behind);
    }
    b.Seconds(1.0f);
    EXPECT_EQ(b.hero->transform.position(), (Vector3{3, 0, -4}));
}

TEST(ArcherTakeCover, AnArcherOutsideTheFirstFiveEntriesOnlyTradesPositions) {
    ArcherBattle b;
    Party party(b, 3, 0);  // three Knights; the Archer is on no entry
    b.hero->transform.SetPosition({9, 0, -4});
    World::Scope scope(*b.world);
    b.archer()->TankSwap();
    EXPECT_EQ(b.unit()->targetPos, (Vector3{2, 0, -4}));  // the list's second member
    EXPECT_EQ(b.bm->party[1].get(), party.heroes[1]);
}

TEST(ArcherTakeCover, TheHealOverTimeRunsOnTheArcherAndTheComboArrowFlies) {
    ArcherBattle b;
    b.Ready(b.enemies[0], true);
    auto* health = b.hero->GetComponent<PlayerCharHealth>();
    health->currentHealth = 400;
    EXPECT_NEAR(b.Cast(20), 0.5f + 0.2f + 0.5f + 0.4f, 0.05f);
    EXPECT_TRUE(BuffManager::Of(*b.hero)->HasBuff("DoT"));
    EXPECT_EQ(b.unit()->swingTimer, 0.0f);
    b.Settle();
    EXPECT_GT(health->currentHealth, 400);
    EXPECT_EQ(b.Lost()[0], 30);
}

TEST(ArcherTakeCover, OnlineTheCallPlaysTheSpellWithoutTheStepBack) {
    ArcherBattle b;
    b.bm->coopBattle = true;
    Party party(b, 5, 1);
    b.Ready(nullptr, false);
    World::Scope scope(*b.world);
    ASSERT_EQ(InvokeRpc(*b.hero, "TakeCoverRPC", nlohmann::json::array({std::vector<float>(20, 1.0f)})), "");
    EXPECT_TRUE(GameController::frozen);
    ASSERT_TRUE(b.FramesUntil([] { return !GameController::frozen; }));
    EXPECT_TRUE(BuffManager::Of(*b.hero)->HasBuff("DoT"));
    EXPECT_EQ(b.bm->party[0].get(), b.hero);
    EXPECT_EQ(b.unit()->startPosition, (Vector3{1, 0, -4}));
}

TEST(ArcherSpells, EachReceiverPlaysItsOwnSpellAndDropsAMalformedCall) {
    struct Case {
        const char* receiver;
        const char* effect;
    };
    for (Case c : {Case{"AimedShotRPC", "AimedShotArrow"}, Case{"ScatterShotRPC", "RapidFireVolley"}}) {
        ArcherBattle b;
        b.Ready(b.enemies[0], false);
        World::Scope scope(*b.world);
        EXPECT_EQ(InvokeRpc(*b.hero, c.receiver, nlohmann::json::array({std::vector<float>{}})), "");
        EXPECT_FALSE(GameController::frozen);
        EXPECT_EQ(InvokeRpc(*b.hero, c.receiver, nlohmann::json::array({std::vector<float>(20, 1.0f)})), "");
        EXPECT_TRUE(b.FramesUntil([&] { return !b.Copies(c.effect).empty(); }, 600)) << c.effect;
    }
}
