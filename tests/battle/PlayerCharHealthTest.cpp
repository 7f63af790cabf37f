// The hero health component: hits, heals, the magic barrier, the floating numbers, the
// deferred fall, the revive, and the enemy death sequence on an enemy-tagged carrier.
#include <gtest/gtest.h>

#include "battle/MagicZone.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/ScrollingBattleText.hpp"
#include "core/BattleLock.hpp"
#include "heroes/Healer.hpp"
#include "tests/battle/UnitFixture.hpp"

using units_test::UnitWorld;

namespace {
// The floating texts standing in the world, in creation order.
std::vector<ScrollingBattleText*> Texts(World& w) { return w.FindObjectsOfType<ScrollingBattleText>(); }

// Fixture with a single hero of 100 health whose resistance of 50 turns a magic hit of 40 into 33,
// while physical hits land in full. Tests call TakeDamage() and then step frames, since the fall
// and the text of the floating numbers are only settled in a later frame.
struct HeroTest : ::testing::Test {
    UnitWorld u;
    GameObject* hero = nullptr;
    PlayerCharHealth* health = nullptr;
    void SetUp() override {
        hero = u.Hero(0, 100, 0, 50);
        health = &UnitWorld::HealthOf(hero);
        // The template for the floating numbers, which many tests count to see what the player is
        // shown.
        health->battleText = Prefab(u.w.content().FindTemplate("BattleText"));
        u.Frames(1);
    }
    // Puts up a full barrier with the given pool and returns it, already shielding the hero.
    // Choose the pool against 33, the size of the reduced magic hit: 100 absorbs it, 33 is used up
    // exactly and 20 lets 13 through.
    MagicZone* Barrier(int32_t pool) {
        GameObject* zone = u.w.CreateObject("Barrier");
        zone->tag = "MagicZone";
        auto* z = zone->AddComponent<MagicZone>();
        // Long enough that the barrier cannot run out by time during a test; only hits end it.
        z->maxDuration = 1000;
        z->maxHealth = z->currentHealth = pool;
        u.Frames(1);  // its first frame shields the side
        return z;
    }
};
}  // namespace

TEST_F(HeroTest, AHealIsClampedToTheMaximumAndFloatsInGreen) {
    health->currentHealth = 90;
    // Heals go through TakeDamage() as negative amounts. Here 90 + 50 = 140 is cut to the maximum
    // of 100.
    health->TakeDamage(-50, DamageType::Healing);
    EXPECT_EQ(health->currentHealth, 100);
    auto texts = Texts(u.w);
    ASSERT_EQ(texts.size(), 1u);
    // The number keeps the full amount of the heal, not the 10 points that were really gained. Its
    // sign is dropped only in the displayed text.
    EXPECT_EQ(texts[0]->hitAmount, -50);
    // The text component is filled in during the number's first frame, so it is read only after
    // this step.
    u.Frames(1);
    ASSERT_NE(texts[0]->tmPro.get(), nullptr);
    EXPECT_EQ(texts[0]->tmPro->text, "50");
    EXPECT_EQ(texts[0]->tmPro->color, Color::green());
}

TEST_F(HeroTest, AFallenHeroTakesNothingAndShowsNothing) {
    health->currentHealth = 0;
    // Health was set by hand, so it takes a frame check to notice the 0 and mark the hero dead.
    u.Frames(1);
    ASSERT_TRUE(health->dead);
    const size_t before = Texts(u.w).size();
    health->TakeDamage(-50, DamageType::Healing);
    health->TakeDamage(50, DamageType::Physical);
    EXPECT_EQ(health->currentHealth, 0);
    EXPECT_EQ(Texts(u.w).size(), before);
}

TEST_F(HeroTest, HitsStayWithinZeroAndTheMaximumAndFireHit) {
    health->TakeDamage(30, DamageType::Physical);
    EXPECT_EQ(health->currentHealth, 70);
    EXPECT_EQ(hero->GetComponent<Animator>()->TriggerCount("Hit"), 1);
    // 70 - 500 stops at 0 and does not go negative.
    health->TakeDamage(500, DamageType::Physical);
    EXPECT_EQ(health->currentHealth, 0);
    // At 0 no "Hit"; the fall waits for the frame check.
    EXPECT_EQ(hero->GetComponent<Animator>()->TriggerCount("Hit"), 1);
    EXPECT_FALSE(health->dead);
}

TEST_F(HeroTest, TheBarrierAbsorbsAMagicHitSmallerThanItsPool) {
    MagicZone* zone = Barrier(100);
    ASSERT_TRUE(health->magicShielded);
    const size_t before = Texts(u.w).size();
    health->TakeDamage(40, DamageType::Magic);  // 33 after resistance 50
    // The pool pays for the hit after resistance: 100 - 33 = 67.
    EXPECT_EQ(zone->currentHealth, 67);
    EXPECT_EQ(health->currentHealth, 100);
    auto texts = Texts(u.w);
    ASSERT_EQ(texts.size(), before + 1);  // "Absorb", and no damage number
    EXPECT_TRUE(texts.back()->absorb);
    u.Frames(1);
    EXPECT_EQ(texts.back()->tmPro->text, "Absorb");
}

TEST_F(HeroTest, AHitEqualToThePoolEmptiesItAndTheNextPassesInFull) {
    MagicZone* zone = Barrier(33);
    const size_t before = Texts(u.w).size();
    health->TakeDamage(40, DamageType::Magic);  // 33: exactly the pool
    EXPECT_EQ(zone->currentHealth, 0);
    EXPECT_EQ(health->currentHealth, 100);
    EXPECT_EQ(Texts(u.w).size(), before);  // no "Absorb", no number
    // A pool of 0 stays until the next hit, which removes it and passes in full.
    health->TakeDamage(40, DamageType::Magic);
    // The emptied barrier takes nothing off this hit: 100 - 33 = 67.
    EXPECT_EQ(health->currentHealth, 67);
    EXPECT_FALSE(health->magicShielded);
    u.Frames(1);
    EXPECT_EQ(u.w.FindWithTag("MagicZone"), nullptr);
}

TEST_F(HeroTest, OnlyWhatPassesTheBarrierIsShown) {
    Barrier(20);
    health->TakeDamage(40, DamageType::Magic);  // 33 against a pool of 20
    // 33 - 20 = 13 gets through, so health is 100 - 13 = 87, and the floating number shows the 13
    // and not the 33.
    EXPECT_EQ(health->currentHealth, 87);
    auto texts = Texts(u.w);
    ASSERT_FALSE(texts.empty());
    EXPECT_FALSE(texts.back()->absorb);
    EXPECT_EQ(texts.back()->hitAmount, 13);
}

// A Berserk hit that reaches 0 sets suicide, and that mark outlives the heal: the hero stands at
// 80 health and still falls in the first frame after the lock opens. The next test shows the
// opposite for an ordinary hit.
TEST_F(HeroTest, ABerserkRecoilToExactlyZeroDownsTheHeroEvenIfHealed) {
    health->currentHealth = 10;
    BattleLock::Freeze();
    health->TakeDamage(10, DamageType::Berserk);
    EXPECT_TRUE(health->suicide);
    health->TakeDamage(-80, DamageType::Healing);
    EXPECT_EQ(health->currentHealth, 80);
    u.Frames(3);
    EXPECT_FALSE(health->dead);  // frozen: not yet
    BattleLock::Unfreeze();
    u.Frames(1);
    EXPECT_TRUE(health->dead);
}

// An ordinary hit to 0 leaves no mark. The frame check waits for the lock and then looks at the
// health of that moment, 20, so the hero stays up.
TEST_F(HeroTest, AHealBeforeTheFreezeEndsSavesAHeroAtZero) {
    BattleLock::Freeze();
    health->TakeDamage(100, DamageType::Physical);
    ASSERT_EQ(health->currentHealth, 0);
    u.Frames(5);
    EXPECT_FALSE(health->dead);
    health->TakeDamage(-20, DamageType::Healing);
    BattleLock::Unfreeze();
    u.Frames(2);
    EXPECT_FALSE(health->dead);
}

TEST_F(HeroTest, AHeroAtZeroDuringAnActionFallsInTheFirstFreeFrame) {
    BattleLock::Freeze();
    health->TakeDamage(100, DamageType::Physical);
    u.Frames(30);
    EXPECT_FALSE(health->dead);
    BattleLock::Unfreeze();
    u.Frames(1);
    EXPECT_TRUE(health->dead);
    // The fall disables the hero's class, statistics and collider; UnDeath() has to enable the
    // same three again.
    EXPECT_FALSE(hero->GetComponent<BaseCharacterClass>()->enabled());
    EXPECT_FALSE(hero->GetComponent<Character1Stats>()->enabled());
    EXPECT_FALSE(hero->GetComponent<Collider>()->enabled());
    EXPECT_EQ(hero->GetComponent<Animator>()->TriggerCount("Death"), 1);
    // The health canvas goes 2 s later.
    Canvas* canvas = hero->GetChild(2)->GetComponent<Canvas>();
    // 1.9 s and then 0.2 s more step over the 2 s limit from both sides.
    u.Seconds(1.9f);
    EXPECT_TRUE(canvas->enabled());
    u.Seconds(0.2f);
    EXPECT_FALSE(canvas->enabled());
}

TEST_F(HeroTest, TheFallEndsTheHerosStatusEffects) {
    u.Hero(1);  // someone still stands: no game over freezes the battle
    BuffManager* buffs = BuffManager::Of(*hero);
    ASSERT_NE(buffs, nullptr);
    auto* hc = hero->GetComponent<BaseCharacterClass>();
    hero->GetComponent<Character1Stats>()->damage = 10;
    // The buff is checked without a frame in between, so the routine must apply it as soon as it
    // starts: 10 damage raised by 20 percent is 12.
    u.gc->StartRoutine(buffs->Enrage(20, hero));
    ASSERT_TRUE(buffs->HasBuff("Enrage"));
    EXPECT_EQ(hero->GetComponent<Character1Stats>()->damage, 12);
    health->TakeDamage(100, DamageType::Physical);
    u.Frames(1);  // falls; the effects end at the next free frame
    u.Frames(1);
    EXPECT_FALSE(buffs->HasBuff("Enrage"));
    // Ending the effect also takes back its bonus, from 12 to 10.
    EXPECT_EQ(hero->GetComponent<Character1Stats>()->damage, 10);
    EXPECT_FALSE(hc->enabled());
}

TEST_F(HeroTest, TheReviveRestoresTheHeroWithoutHealingIt) {
    health->TakeDamage(100, DamageType::Physical);
    u.Frames(1);
    ASSERT_TRUE(health->dead);
    health->UnDeath();
    EXPECT_FALSE(health->dead);
    // UnDeath() leaves health at 0. The test heals before it steps another frame, because the
    // frame check brings down a hero found at 0.
    EXPECT_EQ(health->currentHealth, 0);
    EXPECT_TRUE(hero->GetComponent<BaseCharacterClass>()->enabled());
    EXPECT_TRUE(hero->GetComponent<Character1Stats>()->enabled());
    EXPECT_TRUE(hero->GetComponent<Collider>()->enabled());
    EXPECT_EQ(hero->GetComponent<Animator>()->TriggerCount("Revive"), 1);
    // The reviver heals right after; a revive of a standing hero does nothing.
    health->TakeDamage(-40, DamageType::Healing);
    EXPECT_EQ(health->currentHealth, 40);
    health->UnDeath();
    EXPECT_EQ(hero->GetComponent<Animator>()->TriggerCount("Revive"), 1);
}

TEST(HeroFall, APriestsFallAndReviveMoveTheResurrectionCount) {
    UnitWorld u;
    GameObject* priest = u.Hero(0);
    // The priest's hero component in place of the plain one.
    priest->GetComponent<BaseCharacterClass>()->SetEnabled(false);
    u.w.Destroy(priest->GetComponent<BaseCharacterClass>());
    // Lets the removal finish, so that the Healer added next is the only hero class found on the
    // object.
    u.Frames(1);
    auto* healer = priest->AddComponent<Healer>();
    healer->SetEnabled(false);  // passive: no turn of its own
    // The priest's own unused resurrection has to match the count of 1 set below: the fall takes
    // it out of the count and the revive puts it back.
    healer->canStillRessurect = true;
    u.bm->priestRessurectionsAvailable = 1;
    auto& health = UnitWorld::HealthOf(priest);
    health.Death();
    EXPECT_EQ(u.bm->priestRessurectionsAvailable, 0);
    health.UnDeath();
    EXPECT_EQ(u.bm->priestRessurectionsAvailable, 1);
}

TEST(HeroFall, ThePartyDefeatTestRunsOncePerFallenHeroAndTheLastStartsTheGameOver) {
    UnitWorld u;
    GameObject* a = u.Hero(0);
    GameObject* b = u.Hero(3);
    u.gc->gameOverScreen = Prefab(u.w.content().FindTemplate("SimpleMessage"));
    u.Frames(1);
    UnitWorld::HealthOf(a).TakeDamage(500, DamageType::Physical);
    u.Frames(1);
    EXPECT_TRUE(UnitWorld::HealthOf(a).dead);
    EXPECT_FALSE(GameController::frozen);  // one hero still stands
    UnitWorld::HealthOf(b).TakeDamage(500, DamageType::Physical);
    u.Frames(1);
    EXPECT_TRUE(GameController::frozen);
    EXPECT_FALSE(u.gc->inCombat);
    // The battle freezes at once, but the game over screen comes later, so it must not exist yet.
    EXPECT_EQ(u.w.Find("SimpleMessage(Clone)"), nullptr);
    u.Seconds(4.1f);
    EXPECT_NE(u.w.Find("SimpleMessage(Clone)"), nullptr);
    EXPECT_TRUE(u.gc->firstGameOver);
}

TEST(HeroHit, AHitIsRoutedToTheHealthTheTargetCarries) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 100);
    GameObject* wolf = u.Enemy("Wolf");
    u.Frames(1);
    // A hero target takes the hit on its hero health, an enemy on its enemy health.
    EXPECT_TRUE(HitUnit(hero, 25, DamageType::Magic));
    EXPECT_EQ(UnitWorld::HealthOf(hero).currentHealth, 75);
    const int32_t wolfBefore = UnitWorld::EnemyHealthOf(wolf).currentHealth;
    // Amounts are subtracted whatever their sign, so a positive 5 lowers the wolf's health even
    // with the Healing type.
    EXPECT_TRUE(HitUnit(wolf, 5, DamageType::Healing));
    EXPECT_EQ(UnitWorld::EnemyHealthOf(wolf).currentHealth, std::min(wolfBefore - 5, wolfBefore));
    // A target that is gone (or about to be) is skipped without touching anything.
    Ref<GameObject> gone = wolf;
    u.w.Destroy(wolf);
    // The Ref is tried twice, right after Destroy() and again a frame later; HitUnit() must refuse
    // it both times.
    EXPECT_FALSE(HitUnit(gone.get(), 25, DamageType::Magic));
    u.Frames(1);
    EXPECT_FALSE(HitUnit(gone.get(), 25, DamageType::Magic));
    EXPECT_FALSE(HitUnit(nullptr, 25, DamageType::Magic));
    // An object that exists but carries no health component is refused as well.
    EXPECT_FALSE(HitUnit(u.w.CreateObject("Rock"), 25, DamageType::Magic));
}

TEST(EnemyCarrier, AnEnemyTaggedCarrierUsesEnemyArmourAndDiesAtOnce) {
    UnitWorld u;
    GameObject* unit = u.w.CreateObject("ArenaHero");
    // The tag is set before the component's first frame, after which the component reports itself
    // as an enemy.
    unit->tag = "Enemy";
    auto* ec = unit->AddComponent<EnemyController>();
    ec->armor = 50;
    auto* health = unit->AddComponent<PlayerCharHealth>();
    health->startingHealth = 100;
    health->goldToDrop = 7;
    health->experiencePoints = 3;
    u.bm->targets.push_back(unit);
    u.Frames(1);
    ASSERT_TRUE(health->enemy);
    health->TakeDamage(100, DamageType::Physical);  // 0.67 x 100
    // 100 - 67 = 33 is left, so the second hit of 67 is enough to kill.
    EXPECT_EQ(health->currentHealth, 33);
    // Taken before the killing hit, because the test checks that the counter grows by one and not
    // its absolute value.
    const int32_t downed = static_cast<int32_t>(u.pm->enemiesDowned);
    health->TakeDamage(100, DamageType::Physical);
    EXPECT_TRUE(health->dead);  // at once, not at the frame check
    EXPECT_EQ(static_cast<int32_t>(u.pm->enemiesDowned), downed + 1);
    EXPECT_EQ(u.gc->goldThisBattle, 7);
    u.Seconds(0.2f);
    EXPECT_EQ(u.w.Find("ArenaHero"), nullptr);
}
