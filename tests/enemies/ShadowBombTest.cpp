// The shadow bomb: its fuse and sinking, Self Destruct on every living hero of the roster,
// and its death by its own blast.
#include <gtest/gtest.h>

#include "battle/BuffManager.hpp"
#include "enemies/ShadowBomb.hpp"
#include "tests/enemies/CasterFixture.hpp"

using units_test::UnitWorld;

namespace {
// Spawns a bomb and runs its first frame. The fuse length is set before that frame, because the
// bomb may already blast in it when the fuse is 0.
ShadowBomb* Bomb(UnitWorld& u, int32_t lvl = 1, float fuse = 5, Vector3 at = {0, 4, 3}) {
    GameObject* g = u.Enemy("ShadowBomb", lvl, at);
    auto* b = g->GetComponent<ShadowBomb>();
    b->swingTime = fuse;
    u.Frames(1);
    return b;
}

// The frame (from the bomb's first) at which the blast began; -1 if it did not.
int FramesToBlast(UnitWorld& u, ShadowBomb* b, int limit = 2000) {
    // The flag is read after every single frame, so the count is exact to one frame; the limit
    // ends the loop for a bomb that does not blast.
    for (int f = 1; f <= limit; ++f) {
        u.Frames(1);
        if (b->hasExploded) return f;
    }
    return -1;
}
}  // namespace

// Damage is 5 x level and armour equals the level, so level 12 gives 60 and 12. Health and
// experience are the same at all three levels.
TEST(ShadowBombScaling, DamageIsFiveALevelAndTheTemplatesHealthAndExperienceStay) {
    struct Case {
        int32_t level, damage, armor;
    };
    const Case cases[] = {{1, 5, 1}, {12, 60, 12}, {40, 200, 40}};
    for (const Case& c : cases) {
        UnitWorld u;
        u.gc->multiplyPlayerHealthBy = 3.0f;  // not read
        ShadowBomb* b = Bomb(u, c.level);
        EXPECT_EQ(b->damage, c.damage);
        EXPECT_EQ(b->armor, c.armor);
        const auto& health = UnitWorld::EnemyHealthOf(b->gameObject());
        EXPECT_EQ(health.startingHealth, 80);
        EXPECT_EQ(health.experiencePoints, 5);
        EXPECT_EQ(b->levelText->text, std::to_string(c.level));
    }
}

TEST(ShadowBombFuse, FiveBattleSecondsLastTenSecondsAndTheBombIsDownAfterEight) {
    UnitWorld u;
    u.Hero(0, 1000);
    ShadowBomb* b = Bomb(u, 1, 5, {0, 4, 3});
    u.Seconds(4);
    // The bomb sinks half a unit a second: from 4 to 2 after 4 s and to the ground after 8 s,
    // where it stays.
    EXPECT_NEAR(b->gameObject()->transform.position().y, 2.0f, 0.05f);
    u.Seconds(4);
    EXPECT_NEAR(b->gameObject()->transform.position().y, 0.0f, 0.01f);
    EXPECT_FALSE(b->hasExploded);
    const int more = FramesToBlast(u, b);
    // The fuse of 5 battle seconds lasts 10 s. Eight have passed, so 2 s or 120 frames remain.
    EXPECT_NEAR(more, 120, 2);
    EXPECT_EQ(u.banner->spellText->text, "Self Destruct");
}

TEST(ShadowBombFuse, AStunHoldsTheFuseAndTheSinking) {
    UnitWorld u;
    u.Hero(0, 1000);
    ShadowBomb* b = Bomb(u, 1, 5, {0, 4, 3});
    u.Seconds(2);
    const float fuse = b->fuseTimer;
    const float height = b->gameObject()->transform.position().y;
    BuffManager* buffs = BuffManager::Of(*b->gameObject());
    ASSERT_NE(buffs, nullptr);
    // The stun of 2 battle seconds lasts 4 s: it still holds at 3 s and is over at 4.2 s, when the
    // fuse moves on from where it stopped.
    b->StartRoutine(buffs->Stun(2, b->gameObject()));
    u.Seconds(3);
    EXPECT_TRUE(b->stunned);
    EXPECT_FLOAT_EQ(b->fuseTimer, fuse);
    EXPECT_NEAR(b->gameObject()->transform.position().y, height, 0.01f);
    u.Seconds(1.2f);
    EXPECT_FALSE(b->stunned);
    EXPECT_GT(b->fuseTimer, fuse);
}

TEST(ShadowBombFuse, APushOfTheCommonSwingTimerDoesNotDelayTheBlast) {
    // The fuse is the bomb's own timer: a hero's push of an enemy's swing never reaches it.
    UnitWorld u;
    u.Hero(0, 1000);
    ShadowBomb* b = Bomb(u, 1, 5);
    u.Seconds(6);
    b->EnemyController::swingTimer -= 1.0f;
    // Six seconds burn 3 of the 5 battle seconds, which leaves 2, or 240 frames. A push that
    // reached the fuse would add another 120.
    EXPECT_NEAR(FramesToBlast(u, b), 4 * 60, 3);
    EXPECT_FLOAT_EQ(b->EnemyController::swingTimer, -1.0f);
}

TEST(ShadowBombBlast, EveryLivingHeroOfTheRosterTakesItsDamageAndTheBombDiesOfItsOwnBlast) {
    UnitWorld u;
    GameObject* a = u.Hero(0, 1000);
    GameObject* b2 = u.Hero(1, 1000);
    GameObject* c = u.Hero(2, 1000);
    GameObject* fallen = u.Hero(3, 1000);
    // Roster entry 1 is empty; entries do not follow the formation.
    caster_test::SetRoster(*u.gc, {nullptr, c, a, fallen, nullptr, nullptr, b2});
    ShadowBomb* bomb = Bomb(u, 40, 0.5f);
    // The reference turns empty when the bomb is destroyed, which the last line relies on; a raw
    // pointer could not tell.
    Ref<GameObject> bombObject = bomb->gameObject();
    // This hero keeps its roster entry and its full health, so only the dead flag can keep the
    // blast away from it.
    UnitWorld::HealthOf(fallen).dead = true;
    // A sturdy bomb: twice its health through its defences (1 - (50 x 0.33 % + 30 %) passes)
    // still ends it.
    bomb->resist = 30;
    bomb->armor = 50;
    auto& health = UnitWorld::EnemyHealthOf(bomb->gameObject());
    // The defences let 53.5 % through: 2 x 100000 x 0.535 = 107000, more than the bomb's health.
    health.startingHealth = health.currentHealth = 100000;
    ASSERT_GT(FramesToBlast(u, bomb), 0);
    EXPECT_TRUE(GameController::frozen);
    EXPECT_EQ(u.cam->cameraMode, CameraModes::Focus);
    // The blast lands 1 s after it begins and costs each hero 5 x 40 = 200. The lock is held for
    // another half second.
    u.Seconds(1.05f);
    EXPECT_EQ(caster_test::CountNamed(u.w, "ShadowExplosion(Clone)"), 1);
    for (GameObject* h : {a, b2, c}) EXPECT_EQ(UnitWorld::HealthOf(h).currentHealth, 800);
    EXPECT_EQ(UnitWorld::HealthOf(fallen).currentHealth, 1000);
    const int held = caster_test::FramesHeld(u);
    EXPECT_NEAR(held, 30, 3);
    // The health has to be read here, while the dead bomb still exists; half a second later the
    // object is gone.
    EXPECT_TRUE(health.dead);
    EXPECT_EQ(health.currentHealth, 0);
    u.Seconds(0.5f);
    EXPECT_FALSE(bombObject);
}

// The bomb hits itself for twice its current health, so it survives when less than half passes. At
// 40 % it loses 80 % of what it has: 1000, then 200, then 40.
TEST(ShadowBombBlast, ABombThatResistsMoreThanHalfOfItsBlastSurvivesAndBlastsAgain) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 1000);
    caster_test::SetRoster(*u.gc, {hero});
    ShadowBomb* bomb = Bomb(u, 40, 0.5f);
    bomb->armor = 0;
    bomb->resist = 60;  // the blast's 2 x 1000 magic passes at 40 %: 800
    auto& health = UnitWorld::EnemyHealthOf(bomb->gameObject());
    health.startingHealth = health.currentHealth = 1000;
    ASSERT_GT(FramesToBlast(u, bomb), 0);
    caster_test::FramesHeld(u);
    EXPECT_EQ(UnitWorld::HealthOf(hero).currentHealth, 800);
    EXPECT_FALSE(health.dead);
    EXPECT_EQ(health.currentHealth, 200);
    // Its fuse burns on: the second blast (2 x 200 at 40 %: 160) leaves it standing again.
    u.Seconds(1.2f);
    caster_test::FramesHeld(u);
    EXPECT_EQ(UnitWorld::HealthOf(hero).currentHealth, 600);
    EXPECT_EQ(health.currentHealth, 40);
}

TEST(ShadowBombBlast, WithNoHeroStandingTheWaitIsSkippedAndTheBombStillDies) {
    UnitWorld u;
    ShadowBomb* bomb = Bomb(u, 5, 0.0f);
    Ref<EnemyHealth> health = bomb->GetComponent<EnemyHealth>();
    // A fuse of 0 blasts in the first unlocked frame.
    EXPECT_TRUE(bomb->hasExploded);
    // The usual 90 frames shrink to 60, as the half second after the blast is left out when no
    // hero is hit.
    EXPECT_NEAR(caster_test::FramesHeld(u), 60, 2);
    // The bomb may be dead or already destroyed by now, so an empty reference counts as well.
    EXPECT_TRUE(!health || health->dead);
}

TEST(ShadowBombBlast, OfTwoBombsFilledInOneFrameTheSecondWaitsForTheLock) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 1000);
    caster_test::SetRoster(*u.gc, {hero});
    GameObject* g1 = u.Enemy("ShadowBomb", 2, {-1, 2, 3});
    GameObject* g2 = u.Enemy("ShadowBomb", 2, {1, 2, 3});
    g1->GetComponent<ShadowBomb>()->swingTime = 1;
    g2->GetComponent<ShadowBomb>()->swingTime = 1;
    u.Frames(1);
    ShadowBomb* first = g1->GetComponent<ShadowBomb>();
    ShadowBomb* second = g2->GetComponent<ShadowBomb>();
    // Both fuses fill in the same frame. The first bomb takes the lock, and the second finds it
    // held and has to wait.
    ASSERT_GT(FramesToBlast(u, first), 0);
    EXPECT_FALSE(second->hasExploded);
    // The first holds the lock 1.5 s; the second's fuse stands still meanwhile.
    u.Seconds(1.4f);
    EXPECT_FALSE(second->hasExploded);
    // A bomb of level 2 deals 10, so the health tells how many of the two have gone off.
    EXPECT_EQ(UnitWorld::HealthOf(hero).currentHealth, 990);
    ASSERT_GT(FramesToBlast(u, second), 0);
    u.Seconds(1.1f);
    EXPECT_EQ(UnitWorld::HealthOf(hero).currentHealth, 980);
}

// Three battle seconds would be over after 6 s, but the flag still stands after 10: the hook only
// sets it, and whoever calls it has to clear it. The fuse of 50 keeps the bomb whole meanwhile.
TEST(ShadowBombHook, TheStunHookSetsTheFlagAndKeepsNoDuration) {
    UnitWorld u;
    ShadowBomb* b = Bomb(u, 1, 50);
    b->Stunned(3);
    EXPECT_TRUE(b->stunned);
    u.Seconds(10);
    EXPECT_TRUE(b->stunned);
}
