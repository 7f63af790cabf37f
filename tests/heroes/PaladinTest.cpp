// The Paladin: Holy Sword's strike, execute bonus and self-heal, Protect's armour and its move
// to the front, Magic Barrier raising and taking over its side's zone.
#include <gtest/gtest.h>

#include "battle/MagicZone.hpp"
#include "heroes/Paladin.hpp"
#include "platform/engine/Registry.hpp"
#include "tests/heroes/MeleeFixture.hpp"

using namespace melee_test;

namespace {

// Returns null for a hero without a Paladin component, and the tests dereference the result
// unchecked, so pass it heroes made as "Paladin".
Paladin* Of(GameObject* hero) { return hero->GetComponent<Paladin>(); }

// Gathers the live zones by tag and skips a tagged object that has no MagicZone. The pointers are
// raw: a recast destroys the old zone, so the list has to be fetched again after each cast.
std::vector<MagicZone*> Zones(World& w) {
    std::vector<MagicZone*> out;
    for (GameObject* o : w.FindGameObjectsWithTag("MagicZone"))
        if (auto* z = o->GetComponent<MagicZone>()) out.push_back(z);
    return out;
}

}  // namespace

// The strike is damage x 1.25 x multiplier, rounded, and half as much again against a low target:
// 40 gives 50, or 75 when low. The heal is half the strike with the fraction dropped, so 75 gives
// 37. It follows the full strike and not the health actually removed: the target with 10 left
// still yields 70 from a strike of 141.
TEST(PaladinNumbers, HolySwordStrikeExecuteBonusAndSelfHeal) {
    struct Case {
        int32_t damage;
        float multiplier;
        int32_t targetMax, targetNow;
        int32_t strike, heal;
    };
    const Case cases[] = {
        {40, 1.0f, 100, 50, 50, 25},
        {40, 1.0f, 100, 29, 75, 37},
        {50, 1.5f, 100, 10, 141, 70},   // round(93.75) = 94, round(141.0)
        {40, 1.0f, 100, 30, 75, 37},    // 0.3f x 100 is slightly above 30: low
        {40, 1.0f, 1000, 300, 50, 25},  // 0.3f x 1000 is exactly 300: not low
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.damage << " " << c.targetNow << "/" << c.targetMax);
        HeroBattle b;
        GameObject* hero = ReadyHero(b, "Paladin");
        hero->GetComponent<Character1Stats>()->damage = c.damage;
        hero->GetComponent<PlayerCharHealth>()->currentHealth = 300;
        Of(hero)->holySwordMultiplier = c.multiplier;
        GameObject* enemy = b.Target({0, 0, 3}, c.targetMax);
        b.Frames(1);
        enemy->GetComponent<EnemyHealth>()->currentHealth = c.targetNow;
        // Asked before the cast, while the target still has the health of the row; the strike
        // itself changes the health that decides on the bonus.
        EXPECT_EQ(Of(hero)->HolySwordDamage(enemy), c.strike);
        Cast(hero, 26);
        // The cast may destroy the enemy. The Ref turns false then, so the raw pointer is read
        // below only while the object still exists.
        Ref<GameObject> struck = enemy;
        EXPECT_NEAR(SecondsUntilUnlocked(b), 2.6f, kLengthTolerance);
        // A felled enemy leaves the field.
        if (struck)
            EXPECT_EQ(HeroBattle::Health(enemy), c.targetNow - c.strike);
        else
            EXPECT_LE(c.targetNow - c.strike, 0);
        EXPECT_EQ(HeroBattle::Health(hero), 300 + c.heal);
    }
}

// With no target the damage is still the plain 20 x 1.25 = 25, without the low-health bonus, but
// the cast neither strikes nor heals. It also ends sooner, after 1.8 s instead of 2.6 s, and must
// still release the lock.
TEST(Paladin, HolySwordWithoutATargetStrikesAndHealsNothing) {
    HeroBattle b;
    GameObject* hero = ReadyHero(b, "Paladin");
    hero->GetComponent<PlayerCharHealth>()->currentHealth = 300;
    EXPECT_EQ(Of(hero)->HolySwordDamage(nullptr), 25);
    Cast(hero, 26);
    EXPECT_NEAR(SecondsUntilUnlocked(b), 1.8f, kLengthTolerance);
    EXPECT_EQ(HeroBattle::Health(hero), 300);
}

// Inside the window the spell's 25 is followed by a combo strike of 20 + 20 / 2 = 30, which leaves
// 945 and adds 0.8 s to the cast. The follow-up uses up the swing timer and has to bring both the
// hero and the camera back.
TEST(Paladin, HolySwordInTheComboWindowFollowsUp) {
    HeroBattle b;
    const auto [hero, enemy] = ReadyDuel(b, "Paladin", 2.8f);
    Cast(hero, 26);
    // Read before any time passes: the camera is already in Focus when the cast call returns.
    EXPECT_EQ(b.camera->cameraMode, CameraModes::Focus);
    EXPECT_NEAR(SecondsUntilUnlocked(b), 3.4f, kLengthTolerance);
    EXPECT_EQ(HeroBattle::Health(enemy), 1000 - 25 - 30);
    EXPECT_EQ(Of(hero)->swingTimer, 0.0f);
    EXPECT_EQ(hero->transform.position(), Vector3(0, 0, -4));
    EXPECT_EQ(b.camera->cameraMode, CameraModes::Manual);
}

TEST(Paladin, ASpellOutsideTheComboWindowLeavesTheSwingTimer) {
    HeroBattle b;
    GameObject* hero = ReadyHero(b, "Paladin", {0, 0, -4}, 1.5f);
    b.bm->target = b.Enemy();
    b.Frames(1);
    // Read after the free frame, which may itself move the timer. The exact comparison below
    // therefore covers just the locked cast, during which the timer must stand still.
    float before = Of(hero)->swingTimer;
    Cast(hero, 26);
    SecondsUntilUnlocked(b);
    EXPECT_EQ(Of(hero)->swingTimer, before);
}

// The bonus has two stages, one at the start of the cast and a larger one that stays. The expected
// values fit the multiplier counting twice: 10 x 1.5 x 1.5 = 22.5 goes to the even 22, and 30 x
// 1.5 x 1.5 = 67.5 to the even 68.
TEST(PaladinNumbers, ProtectArmourBonuses) {
    struct Case {
        float multiplier;
        int32_t first, buff;
    };
    const Case cases[] = {{1.0f, 10, 30}, {1.5f, 22, 68}, {PointsMultiplier(3), 17, 51}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multiplier);
        HeroBattle b;
        GameObject* hero = ReadyHero(b, "Paladin");
        Of(hero)->protectMultiplier = c.multiplier;
        BuffManager* buffs = BuffManager::Of(*hero);
        ASSERT_NE(buffs, nullptr);
        EXPECT_EQ(buffs->bonusArmor, 0) << "no bonus at creation";
        Cast(hero, 27);
        // This has to come before the wait below, because the first-stage bonus is replaced by the
        // lasting one before the lock is released.
        EXPECT_EQ(buffs->bonusArmor, c.first);
        EXPECT_NEAR(SecondsUntilUnlocked(b), 3.1f, kLengthTolerance);
        EXPECT_EQ(buffs->bonusArmor, c.buff) << "kept for the rest of the battle";
        EXPECT_EQ(hero->GetComponent<Character1Stats>()->armor, c.buff) << "the defend buff";
        EXPECT_EQ(Of(hero)->anim->TriggerCount("Defend"), 1);
    }
}

// Slot 0 of the party is the front. The Paladin trades places with whoever stands there, and the
// middle member is there to tell an exchange from a shift of the whole line. Party slot, bar frame
// and start position must change together, or a hero would walk home to a place that is no longer
// its own.
TEST(Paladin, ProtectBringsThePaladinToTheFrontOfTheFormation) {
    HeroBattle b;
    GameObject* front = ReadyHero(b, "Knight", {0, 0, -4});
    GameObject* middle = ReadyHero(b, "Monk", {2, 0, -5});
    GameObject* paladin = ReadyHero(b, "Paladin", {4, 0, -6});
    b.bm->party = {front, middle, paladin};
    GameObject* frames[3] = {b.world->CreateObject("Frame1"), b.world->CreateObject("Frame2"),
                             b.world->CreateObject("Frame3")};
    // Empty objects are enough here, since the test compares which frame sits in which slot and
    // nothing else.
    for (int i = 0; i < 3; ++i) b.bar->Frame(i) = frames[i];
    Cast(paladin, 27);
    EXPECT_NEAR(SecondsUntilUnlocked(b), 3.4f, kLengthTolerance) << "0.3 s more for the swap";
    EXPECT_EQ(b.bm->party[0].get(), paladin);
    EXPECT_EQ(b.bm->party[2].get(), front);
    EXPECT_EQ(b.bar->Frame(0).get(), frames[2]);
    EXPECT_EQ(b.bar->Frame(2).get(), frames[0]);
    EXPECT_EQ(Of(paladin)->startPosition, Vector3(0, 0, -4));
    EXPECT_EQ(HeroBattle::Unit(front)->startPosition, Vector3(4, 0, -6));
    // The start positions are already exchanged at this point; the extra second gives the Paladin
    // time to reach its new one.
    b.Seconds(1.0f);
    EXPECT_EQ(paladin->transform.position(), Vector3(0, 0, -4));
}

// The Paladin already holds slot 0, so the cast keeps its plain 3.1 s without the 0.3 s of the
// swap.
TEST(Paladin, ProtectFromTheFrontSwapsNothing) {
    HeroBattle b;
    GameObject* paladin = ReadyHero(b, "Paladin", {0, 0, -4});
    GameObject* behind = ReadyHero(b, "Monk", {2, 0, -5});
    b.bm->party = {paladin, behind};
    Cast(paladin, 27);
    EXPECT_NEAR(SecondsUntilUnlocked(b), 3.1f, kLengthTolerance);
    EXPECT_EQ(b.bm->party[0].get(), paladin);
    EXPECT_EQ(Of(paladin)->startPosition, Vector3(0, 0, -4));
}

// Protect does no damage of its own, so the enemy loses just the combo's 30. The follow-up adds
// 0.7 s to the 3.1 s.
TEST(Paladin, ProtectInTheComboWindowFollowsUp) {
    HeroBattle b;
    const auto [hero, enemy] = ReadyDuel(b, "Paladin", 3.0f);
    Cast(hero, 27);
    EXPECT_NEAR(SecondsUntilUnlocked(b), 3.8f, kLengthTolerance);
    EXPECT_EQ(HeroBattle::Health(enemy), 1000 - 30);
    EXPECT_EQ(Of(hero)->swingTimer, 0.0f);
}

// The shield is 0.4 of maximum health times the multiplier: 500 gives 200, 300 with a multiplier
// of 1.5, and 505 gives 202.
TEST(PaladinNumbers, MagicBarrierAmount) {
    // Maximum health, multiplier, shield.
    const ScaledCase cases[] = {{500, 1.0f, 200}, {500, 1.5f, 300}, {250, 1.0f, 100}, {505, 1.0f, 202}};
    for (const ScaledCase& c : cases) {
        SCOPED_TRACE(c.stat);
        HeroBattle b;
        GameObject* hero = ReadyScaledHero(b, "Paladin", &PlayerCharHealth::startingHealth, c.stat,
                                           &Paladin::magicBarrierMultiplier, c.multiplier);
        EXPECT_EQ(Of(hero)->BarrierAmount(), c.amount);
    }
}

TEST(Paladin, MagicBarrierRaisesAZoneThatShieldsTheSide) {
    HeroBattle b;
    GameObject* hero = ReadyHero(b, "Paladin");
    GameObject* ally = ReadyHero(b, "Monk", {2, 0, -5});
    Cast(hero, 28);
    EXPECT_NEAR(SecondsUntilUnlocked(b), 3.1f, kLengthTolerance);
    std::vector<MagicZone*> zones = Zones(*b.world);
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zones[0]->currentHealth, 200);
    EXPECT_EQ(zones[0]->maxHealth, 200);
    EXPECT_EQ(zones[0]->caster.get(), hero);
    EXPECT_TRUE(ally->GetComponent<PlayerCharHealth>()->magicShielded);
    EXPECT_TRUE(hero->GetComponent<PlayerCharHealth>()->magicShielded);
}

// The remainder is added to a full new barrier: 50 + 200 = 250. The old zone is replaced and not
// refilled, so one zone remains and the hero must not lose its shield when the old one goes.
TEST(Paladin, ASecondBarrierTakesOverWhatIsLeftOfTheFirst) {
    HeroBattle b;
    GameObject* hero = ReadyHero(b, "Paladin");
    Cast(hero, 28);
    SecondsUntilUnlocked(b);
    ASSERT_EQ(Zones(*b.world).size(), 1u);
    MagicZone* first = Zones(*b.world)[0];
    first->currentHealth = 50;
    // Taken before the recast, because the raw pointer to the first zone must not be followed once
    // that zone is destroyed.
    Ref<GameObject> old = first->gameObject();
    Cast(hero, 28);
    SecondsUntilUnlocked(b);
    EXPECT_FALSE(old) << "the old zone is gone";
    std::vector<MagicZone*> zones = Zones(*b.world);
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zones[0]->currentHealth, 250);
    EXPECT_TRUE(hero->GetComponent<PlayerCharHealth>()->magicShielded);
}

TEST(Paladin, StartSpellRunsItsThreeSpellsAndReceiversCheckTheArrays) {
    HeroBattle b;
    GameObject* hero = ReadyHero(b, "Paladin");
    for (int32_t id : {1, 4, 11, 29}) EXPECT_FALSE(Of(hero)->StartSpell(id, {}, {})) << id;
    ExpectReceiversCheckTheRolls(b, hero, {"HolySwordRPC", "DefendRPC", "MagicZoneRPC"}, 19);
}

// The destination is set once, while combat is off. The hero keeps it and sets out as soon as
// combat is on, without a new order.
TEST(Paladin, OutOfCombatThePaladinDoesNotEvenWalk) {
    HeroBattle b;
    GameObject* hero = ReadyHero(b, "Paladin");
    b.gc->inCombat = false;
    Of(hero)->targetPos = {0, 0, 0};
    b.Frames(10);
    EXPECT_EQ(hero->transform.position(), Vector3(0, 0, -4));
    b.gc->inCombat = true;
    b.Frames(10);
    EXPECT_NE(hero->transform.position(), Vector3(0, 0, -4));
}

TEST(MeleeUltimate, EachMeleeClassCastsItsSignatureSpellFromTheGameController) {
    HeroBattle b;
    GameObject* berserker = b.Hero("Berserker", {0, 0, -4});
    GameObject* paladin = b.Hero("Paladin", {2, 0, -4});
    GameObject* monk = b.Hero("Monk", {4, 0, -4});
    GameObject* enemy = b.Enemy();
    b.bm->party = {berserker, paladin, monk};
    b.bm->target = enemy;
    b.Frames(1);
    // With empty timers no auto attack and no combo strike can add to the damage counted below.
    for (GameObject* hero : {berserker, paladin, monk}) HeroBattle::Unit(hero)->swingTimer = 0.0f;
    b.gc->StartUltimate();
    b.Seconds(4.5f);
    EXPECT_TRUE(Locked()) << "the ultimate holds the battle to its end";
    // Berserk 150 + 10 and Holy Sword 25; no recoil during the ultimate.
    EXPECT_EQ(HeroBattle::Health(enemy), 1000 - 160 - 25);
    EXPECT_EQ(HeroBattle::Health(berserker), 500);
    for (GameObject* hero : {berserker, paladin, monk})
        EXPECT_EQ(Count(BuffManager::Of(*hero)->currentBuffs, "Enrage"), 1) << hero->name << ": Acuity";
    // Together with the check at 4.5 s this bounds the whole ultimate: it lets go between 4.5 s
    // and 5.5 s after its start.
    EXPECT_LT(SecondsUntilUnlocked(b), 1.0f);
}

// Each row holds the spell, whether it is cast in the combo window, the seconds until the lock is
// free and the damage to the enemy. Holy Sword with its combo is 25 + 30 = 55; the other two
// spells deal nothing but the combo's 30.
TEST(PaladinNumbers, SpellLengthsAndComboFollowUps) {
    // Damage 20: Holy Sword round(25.0); the combo strikes 20 + 10.
    const SpellCase cases[] = {
        {26, false, 2.6f, 25}, {26, true, 3.4f, 55}, {27, false, 3.1f, 0},
        {27, true, 3.8f, 30},  {28, false, 3.1f, 0}, {28, true, 3.8f, 30},
    };
    for (const SpellCase& c : cases) ExpectCast("Paladin", c);
}
