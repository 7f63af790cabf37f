// The Berserker: Berserk's strike and recoil, Cleave's two sweeps over the first three enemies,
// Rage's stacks, the quicker auto attack, the spell start and the remote receivers.
#include <gtest/gtest.h>

#include "heroes/Berserker.hpp"
#include "platform/engine/Registry.hpp"
#include "tests/heroes/MeleeFixture.hpp"

using namespace melee_test;

namespace {

// The result is dereferenced unchecked at the call sites, so a hero passed in must carry a
// Berserker component.
Berserker* Of(GameObject* hero) { return hero->GetComponent<Berserker>(); }

}  // namespace

// Recoil is three tenths of the starting health after the game's health factor is divided out: 300
// / 2 = 150, and three tenths of that is 45. The berserk part is attack power times multiplier,
// rounded to nearest: 40 x 1.4 = 56. The spell multiplier leaves the recoil alone, as the last
// row's 150 shows.
TEST(BerserkerNumbers, BerserkRecoilAndDamage) {
    struct Case {
        int32_t maxHealth;
        float healthFactor;
        int32_t attackPower;
        float multiplier;
        int32_t recoil, berserk;
    };
    const Case cases[] = {
        {300, 1.0f, 10, 1.0f, 90, 10},    // three tenths of 300
        {300, 2.0f, 10, 1.0f, 45, 10},    // before the game's health multiplier
        {301, 1.0f, 15, 1.5f, 90, 22},    // 90.3 -> 90; 22.5 -> 22 (halves to even)
        {350, 1.0f, 13, 1.5f, 105, 20},   // 19.5 -> 20
        {500, 1.0f, 40, PointsMultiplier(4), 150, 56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxHealth);
        HeroBattle b;
        b.gc->multiplyPlayerHealthBy = c.healthFactor;
        GameObject* hero = ReadyScaledHero(b, "Berserker", &Character1Stats::attackPower, c.attackPower,
                                           &Berserker::berserkMultiplier, c.multiplier);
        hero->GetComponent<PlayerCharHealth>()->startingHealth = c.maxHealth;
        EXPECT_EQ(Of(hero)->Recoil(), c.recoil);
        EXPECT_EQ(Of(hero)->BerserkDamage(), c.berserk);
    }
}

// Stacks step up at multipliers of 1.4 and 2.0, and the duration is 3 x multiplier rounded to
// nearest. The armour loss is armour / 2.5 and does not grow with the points: 40 armour at 10
// points still gives 16.
TEST(BerserkerNumbers, RageStacksDurationAndArmourLossBySpellPoints) {
    struct Case {
        int points;
        int32_t armor;
        int32_t stacks, duration, armorLoss;
    };
    const Case cases[] = {
        {0, 25, 1, 3, 10},
        {3, 16, 1, 4, 6},    // round(3.9); 6.4 -> 6
        {4, 15, 2, 4, 6},    // 1 + 0.1f x 4 passes >= 1.4f; round(4.2)
        {9, 4, 2, 6, 2},     // round(5.7); 1.6 -> 2
        {10, 40, 3, 6, 16},  // exactly 2.0: the third stack
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        HeroBattle b;
        GameObject* hero = ReadyScaledHero(b, "Berserker", &Character1Stats::armor, c.armor, &Berserker::rageMultiplier,
                                           PointsMultiplier(c.points));
        EXPECT_EQ(Of(hero)->RageStacks(), c.stacks);
        EXPECT_EQ(Of(hero)->RageDuration(), c.duration);
        EXPECT_EQ(Of(hero)->RageArmorLoss(), c.armorLoss);
    }
}

// The recoil counts twice: it is added to the blow on the enemy and also taken from the Berserker,
// so 90 + 10 lands on the target while the hero loses 90.
TEST(Berserker, BerserkStrikesForRecoilPlusDamageAndTakesTheRecoilItself) {
    HeroBattle b;
    GameObject* hero = ReadyHero(b, "Berserker");
    // Both values are set because they play different parts: the recoil is worked out from the
    // starting health, while the loss comes off the current health.
    hero->GetComponent<PlayerCharHealth>()->startingHealth = 300;
    hero->GetComponent<PlayerCharHealth>()->currentHealth = 300;
    GameObject* enemy = b.Target();
    b.Frames(1);
    Cast(hero, 4);
    EXPECT_TRUE(Locked());
    // SecondsUntilUnlocked also runs the battle forward, so the health checks below see the
    // finished spell. Moving them above this call would read the state before the strike.
    EXPECT_NEAR(SecondsUntilUnlocked(b), 3.6f, kLengthTolerance);
    EXPECT_EQ(HeroBattle::Health(enemy), 1000 - (90 + 10));
    EXPECT_EQ(HeroBattle::Health(hero), 300 - 90);
    EXPECT_EQ(Of(hero)->anim->TriggerCount("1SwordAttack"), 1);
    EXPECT_EQ(Of(hero)->targetPos, Of(hero)->startPosition) << "it walks back";
    EXPECT_EQ(b.camera->cameraMode, CameraModes::Manual);
}

TEST(Berserker, BerserkRecoilMeetsTheBerserkersArmour) {
    HeroBattle b;
    GameObject* hero = ReadyHero(b, "Berserker");
    auto* health = hero->GetComponent<PlayerCharHealth>();
    health->startingHealth = health->currentHealth = 300;
    hero->GetComponent<Character1Stats>()->armor = 50;
    b.bm->target = b.Enemy();
    b.Frames(1);
    Cast(hero, 4);
    SecondsUntilUnlocked(b);
    // The expected loss goes through the game's own Reduce with the Berserk damage type and the 50
    // armour, so this checks that the raw recoil of 90 takes the armour path without fixing the
    // reduced number here.
    EXPECT_EQ(health->currentHealth, 300 - PlayerCharHealth::Reduce(90, DamageType::Berserk, 50, 0));
}

TEST(Berserker, ABerserkerWhoseHealthIsAtMostTheRecoilFallsAndStaysWhereItStruck) {
    HeroBattle b;
    GameObject* hero = ReadyHero(b, "Berserker");
    auto* health = hero->GetComponent<PlayerCharHealth>();
    health->startingHealth = 300;
    // Exactly the recoil, three tenths of 300, so this is the boundary: health equal to the recoil
    // already counts as a fall.
    health->currentHealth = 90;
    b.bm->target = b.Enemy();
    b.Frames(1);
    Cast(hero, 4);
    SecondsUntilUnlocked(b);
    // Either flag is accepted, because the test asks that the hero falls and not which of the two
    // states it has reached when the lock opens.
    EXPECT_TRUE(health->suicide || health->dead);
    EXPECT_GE(Of(hero)->anim->TriggerCount("Death"), 1);
    EXPECT_NE(Of(hero)->targetPos, Of(hero)->startPosition);
}

// An enemy stands in the battle but is not made its target, so the spells must not pick one
// themselves. They still take and release the lock, sooner than with a target: 2.5 s against 3.6 s
// for Berserk, 2.0 s against 2.8 s for Cleave.
TEST(Berserker, BerserkAndCleaveWithoutATargetStrikeNothingAndTakeNoRecoil) {
    struct Case {
        const char* spell;
        int32_t id;
        float seconds;
    };
    const Case cases[] = {{"Berserk", 4, 2.5f}, {"Cleave", 5, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spell);
        HeroBattle b;
        GameObject* hero = ReadyHero(b, "Berserker");
        GameObject* enemy = b.Enemy();
        Cast(hero, c.id);
        EXPECT_NEAR(SecondsUntilUnlocked(b), c.seconds, kLengthTolerance);
        EXPECT_EQ(HeroBattle::Health(enemy), 1000);
        EXPECT_EQ(HeroBattle::Health(hero), 500);
    }
}

// The follow-up adds 1.3 s to the plain 3.6 s and a second blow of 30, and it uses up the swing
// timer. The camera is checked straight after the cast, before the battle runs on.
TEST(Berserker, BerserkInTheComboWindowFollowsUpAndEmptiesTheSwingTimer) {
    HeroBattle b;
    const auto [hero, enemy] = ReadyDuel(b, "Berserker", 2.8f);
    Cast(hero, 4);
    EXPECT_EQ(b.camera->cameraMode, CameraModes::Focus);
    EXPECT_EQ(b.camera->camTarget.get(), hero);
    EXPECT_NEAR(SecondsUntilUnlocked(b), 4.9f, kLengthTolerance);
    // 150 + 10, then the combo damage 20 + 20 / 2.
    EXPECT_EQ(HeroBattle::Health(enemy), 1000 - 160 - 30);
    EXPECT_EQ(Of(hero)->swingTimer, 0.0f);
}

// The enemy still loses the full 160, so the recoil's 150 stays in the strike even though the
// Berserker does not pay it.
TEST(Berserker, DuringTheUltimateBerserkTakesNoRecoilAndKeepsTheLock) {
    HeroBattle b;
    const auto [hero, enemy] = ReadyDuel(b, "Berserker");
    b.gc->ulting = true;
    // The ultimate hosts the routine on the game controller.
    b.gc->StartRoutine(Of(hero)->BerserkingAttack({}));
    // A fixed run, longer than the plain spell's 3.6 s, because the lock is expected to stay
    // closed and waiting for it to open would not work here.
    b.Seconds(4.0f);
    EXPECT_EQ(HeroBattle::Health(enemy), 1000 - 160);
    EXPECT_EQ(HeroBattle::Health(hero), 500);
    EXPECT_TRUE(Locked()) << "the ultimate releases the lock itself";
}

// The game controller runs the routine, so destroying the hero does not stop it. The routine has
// to notice that its owner is gone, end without touching it and leave the battle unlocked.
TEST(Berserker, ASpellHostedElsewhereEndsQuietlyWhenTheBerserkerIsGone) {
    HeroBattle b;
    GameObject* hero = ReadyHero(b, "Berserker");
    b.bm->target = b.Enemy();
    b.Frames(1);
    b.gc->StartRoutine(Of(hero)->BerserkingAttack({}));
    b.Frames(10);
    b.world->Destroy(hero);
    b.Seconds(4.0f);
    EXPECT_FALSE(Locked());
}

TEST(Berserker, CleaveHitsTheFirstThreeEnemiesTwiceAndNeverAFourth) {
    HeroBattle b;
    GameObject* hero = ReadyHero(b, "Berserker");
    // 20 x 1.3 = 26 for one sweep, so two sweeps take 52 from an enemy and leave 948.
    Of(hero)->cleaveMultiplier = 1.3f;  // K = 26
    std::vector<GameObject*> enemies;
    for (int i = 0; i < 4; ++i) enemies.push_back(b.Enemy({static_cast<float>(i) * 2.0f, 0, 3}));
    b.bm->target = enemies[0];
    b.Frames(1);
    Cast(hero, 5);
    EXPECT_NEAR(SecondsUntilUnlocked(b), 2.8f, kLengthTolerance);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(HeroBattle::Health(enemies[i]), 1000 - 2 * 26) << i;
    EXPECT_EQ(HeroBattle::Health(enemies[3]), 1000);
    // All four still carry the tag, so the fourth was spared by the limit of three and not because
    // it was missing from the battle.
    EXPECT_EQ(b.world->FindGameObjectsWithTag("Enemy").size(), 4u);
    EXPECT_NE(b.world->Find("SliceHit(Clone)"), nullptr);
}

TEST(Berserker, CleaveSkipsAListedEnemyThatIsGoneByTheStrikes) {
    HeroBattle b;
    GameObject* hero = ReadyHero(b, "Berserker");
    GameObject* first = b.Enemy({0, 0, 3});
    GameObject* second = b.Enemy({2, 0, 3});
    GameObject* third = b.Enemy({4, 0, 3});
    b.bm->target = first;
    b.Frames(1);
    Cast(hero, 5);
    // Destroyed after the cast has begun but before the sweeps land. The third enemy must still
    // take both hits of 20, so a gap in the list may not end the sweep early.
    b.world->Destroy(second);
    SecondsUntilUnlocked(b);
    EXPECT_EQ(HeroBattle::Health(first), 1000 - 40);
    EXPECT_EQ(HeroBattle::Health(third), 1000 - 40);
}

// Two sweeps of 20 and a combo blow of 30 take 70. The combo adds 0.3 s here against 1.3 s after
// Berserk, as there is no second approach to play.
TEST(Berserker, CleaveInTheComboWindowStrikesTheComboFromWhereItStands) {
    HeroBattle b;
    const auto [hero, enemy] = ReadyDuel(b, "Berserker", 3.0f);
    Cast(hero, 5);
    EXPECT_NEAR(SecondsUntilUnlocked(b), 3.1f, kLengthTolerance);
    EXPECT_EQ(HeroBattle::Health(enemy), 1000 - 2 * 20 - 30);
    EXPECT_EQ(Of(hero)->swingTimer, 0.0f);
}

TEST(Berserker, RageStartsItsEnrageStacksForTheRoundedDuration) {
    struct Case {
        int points;
        int stacks;
        float duration;
    };
    const Case cases[] = {{0, 1, 3.0f}, {4, 2, 4.0f}, {10, 3, 6.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        HeroBattle b;
        GameObject* hero = ReadyHero(b, "Berserker");
        Of(hero)->rageMultiplier = PointsMultiplier(c.points);
        hero->GetComponent<Character1Stats>()->armor = 25;
        Cast(hero, 14);
        // The effect is looked for in the middle of the cast. These 0.6 s are added back to the
        // measured time below, so the whole length still compares with 3.2 s.
        b.Seconds(0.6f);
        EXPECT_TRUE(HasChildNamed(hero, "PowerUpSpell(Clone)")) << "the effect rides on the Berserker";
        EXPECT_NEAR(0.6f + SecondsUntilUnlocked(b), 3.2f, kLengthTolerance);
        BuffManager* buffs = BuffManager::Of(*hero);
        ASSERT_NE(buffs, nullptr);
        EXPECT_EQ(Count(buffs->currentBuffs, "Enrage"), c.stacks);
        // currentBuffs and buffDurations run in parallel, so the index of a name also finds its
        // duration. Enrage and Weaken must share the same one.
        for (size_t i = 0; i < buffs->currentBuffs.size(); ++i)
            if (buffs->currentBuffs[i] == "Enrage" || buffs->currentBuffs[i] == "Weaken") {
                EXPECT_EQ(buffs->buffDurations[i], c.duration);
            }
        // One Weaken however many Enrage stacks start, so the armour loss stays at 10 even with
        // three stacks.
        EXPECT_EQ(Count(buffs->currentBuffs, "Weaken"), 1);
        EXPECT_EQ(buffs->armorLost, 10) << "25 / 2.5";
    }
}

// The follow-up lengthens Rage from 3.2 s to 3.9 s. Here the enemy need only be hurt; the exact 36
// is checked in the table of spell lengths.
TEST(Berserker, RageInTheComboWindowWithATargetStrikesTheCombo) {
    HeroBattle b;
    const auto [hero, enemy] = ReadyDuel(b, "Berserker", 3.0f);
    Cast(hero, 14);
    EXPECT_NEAR(SecondsUntilUnlocked(b), 3.9f, kLengthTolerance);
    EXPECT_EQ(HeroBattle::Unit(hero)->swingTimer, 0.0f);
    EXPECT_LT(HeroBattle::Health(enemy), 1000);
    EXPECT_EQ(hero->transform.position(), Vector3(0, 0, -4)) << "placed home at once";
}

TEST(Berserker, TheAutoAttackSwingsOnceForItsDamageAndWalksBack) {
    HeroBattle b;
    const auto [hero, enemy] = ReadyDuel(b, "Berserker");
    // A full swing timer is what sets off the auto attack: no spell is cast, and one frame later
    // the attack is under way.
    HeroBattle::Unit(hero)->swingTimer = 4.0f;
    b.Frames(1);
    EXPECT_NEAR(SecondsUntilUnlocked(b), 0.8f, kLengthTolerance);
    EXPECT_EQ(HeroBattle::Health(enemy), 980);
    EXPECT_EQ(Of(hero)->anim->TriggerCount("1SwordAttack"), 1);
    EXPECT_EQ(Of(hero)->targetPos, Of(hero)->startPosition);
    EXPECT_NE(b.world->Find("PhysicalHit(Clone)"), nullptr);
}

// The return value tells the caller whether the id belongs to this hero. A refused id must not
// take the lock, since no routine would follow to release it.
TEST(Berserker, StartSpellRunsItsThreeSpellsAndNothingElse) {
    HeroBattle b;
    GameObject* hero = ReadyHero(b, "Berserker");
    for (int32_t id : {0, 1, 10, 26, 99}) EXPECT_FALSE(Of(hero)->StartSpell(id, {}, {})) << id;
    EXPECT_FALSE(Locked());
    for (int32_t id : {4, 5, 14}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(Of(hero)->StartSpell(id, {}, {}));
        EXPECT_TRUE(Locked());
        // Plays the spell to its end, so that the next id starts from an open lock and the check
        // above cannot pass on the previous spell's lock.
        SecondsUntilUnlocked(b);
    }
}

TEST(Berserker, ReceiversDropACallWhoseArraysHaveTheWrongLength) {
    HeroBattle b;
    GameObject* hero = ReadyHero(b, "Berserker");
    ExpectReceiversCheckTheRolls(b, hero, {"BerserkingAttackRPC", "CleaveRPC"}, 3);
    // Rage's receiver takes no rolls, so an empty argument list is a complete call and must start
    // the spell.
    EXPECT_EQ(InvokeRpc(*hero, "PowerUpRPC", nlohmann::json::array()), "");
    EXPECT_TRUE(Locked());
}

TEST(BerserkerNumbers, SpellLengthsAndComboFollowUps) {
    // Damage 20, attack power 10, 500 health: Berserk 150 + 10; Cleave hits twice for 20; the
    // combo strikes 20 + 10, after Rage 24 + 12 (one Enrage of a fifth of the damage).
    const SpellCase cases[] = {
        {4, false, 3.6f, 160}, {4, true, 4.9f, 190}, {5, false, 2.8f, 40},
        {5, true, 3.1f, 70},   {14, false, 3.2f, 0}, {14, true, 3.9f, 36},
    };
    // A row gives the spell id, whether it is cast in the combo window, the seconds until the lock
    // opens and the health the enemy loses.
    for (const SpellCase& c : cases) ExpectCast("Berserker", c);
}

TEST(Berserker, BerserkWhoseTargetVanishesDuringTheSwingTakesNoRecoil) {
    HeroBattle b;
    const auto [hero, enemy] = ReadyDuel(b, "Berserker");
    Cast(hero, 4);
    // Halfway through the 3.6 s spell, before the blow lands. The recoil is therefore tied to the
    // strike itself and not to the cast.
    b.Seconds(1.8f);  // stepping in
    b.world->Destroy(enemy);
    b.bm->target = {};
    SecondsUntilUnlocked(b);
    EXPECT_EQ(HeroBattle::Health(hero), 500) << "no strike, no recoil";
    EXPECT_FALSE(hero->GetComponent<PlayerCharHealth>()->suicide);
}
