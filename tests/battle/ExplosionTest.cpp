// The magic projectile's riders and the on-hit passives it hands on, and the lightning strike's
// amount.
#include <gtest/gtest.h>

#include "battle/Explosion.hpp"
#include "core/SceneIndex.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/battle/StageRun.hpp"
#include "tests/heroes/HeroFixture.hpp"
#include "tests/support/GameWorld.hpp"

using namespace hero_test;

namespace {

// A bolt a unit in front of the target and a little above it.
Explosion* Bolt(HeroBattle& b, GameObject* target, int32_t damage) {
    return hero_test::Bolt(b, target->transform.position() + Vector3(0, 0.25f, -1), target, damage);
}

BuffManager& BuffsOf(GameObject* unit) { return *BuffManager::Of(*unit); }

// Counts the instances of the status text template whose first child shows exactly this word. The
// "(Clone)" in the name tells an instance from other objects, and an object without a child or
// without a Text is passed over.
int WordCount(HeroBattle& b, const std::string& word) {
    int n = 0;
    for (const auto& o : b.world->objects())
        if (o->name == "StatusText(Clone)")
            if (GameObject* label = o->GetChild(0))
                if (auto* t = label->GetComponent<Text>(); t && t->text == word) ++n;
    return n;
}

}  // namespace

TEST(ExplosionRiders, WithoutRidersTheBoltOnlyDealsItsDamage) {
    HeroBattle b;
    GameObject* enemy = b.Enemy();
    b.Frames(1);
    Explosion* bolt = Bolt(b, enemy, 30);
    // The health and the buffs mean nothing before the hit, so a bolt that does not explode in
    // time ends the test here.
    ASSERT_TRUE(b.FramesUntil([&] { return bolt->hasExploded; }));
    EXPECT_EQ(HeroBattle::Health(enemy), 970);
    EXPECT_TRUE(BuffsOf(enemy).currentBuffs.empty());
}

TEST(ExplosionRiders, ABurnAndAStunRiderOnAnImmuneEnemyBurnAndShowImmune) {
    HeroBattle b;
    GameObject* enemy = b.Enemy();
    enemy->GetComponent<EnemyController>()->stunImmune = true;
    BuffsOf(enemy).statusText = Prefab(b.world->content().FindTemplate("StatusText"));
    b.Frames(1);
    Explosion* bolt = Bolt(b, enemy, 10);
    bolt->dot = 20;
    bolt->dotDuration = 4;
    bolt->stunDuration = 2;
    ASSERT_TRUE(b.FramesUntil([&] { return bolt->hasExploded; }));
    EXPECT_EQ(BuffsOf(enemy).currentBuffs, std::vector<std::string>{"DoT"});
    // 20 over 4 gives ticks of 2 by the same sum as for the passives below: round(0.5 x 5) is
    // round(2.5), and the half goes to the even number.
    EXPECT_EQ(BuffsOf(enemy).magnitude, std::vector<int32_t>{2});
    EXPECT_FALSE(enemy->GetComponent<EnemyController>()->stunned);
    EXPECT_EQ(WordCount(b, "Immune"), 1);
    // The burn outlives the projectile, which is gone a second after the hit.
    Ref<GameObject> shot = bolt->gameObject();
    b.Seconds(1.1f);
    EXPECT_FALSE(shot);
    // Longer than the burn's 4 seconds, so no tick is still to come when the health is read: 10
    // from the hit and 7 ticks of 2 leave 976.
    b.Seconds(8.0f);
    EXPECT_EQ(HeroBattle::Health(enemy), 1000 - 10 - 7 * 2);
}

TEST(ExplosionRiders, ABurnRiderOnAHeroTicksThroughItsHeroHealth) {
    HeroBattle b;
    GameObject* hero = b.Hero("Knight", {0, 0, 1});
    HeroBattle::Unit(hero)->SetEnabled(false);  // stands still
    b.Frames(1);
    Explosion* bolt = Bolt(b, hero, 40);
    bolt->dot = 8;
    bolt->dotDuration = 2;
    ASSERT_TRUE(b.FramesUntil([&] { return bolt->hasExploded; }));
    EXPECT_EQ(HeroBattle::Health(hero), 460);
    b.Seconds(4.1f);
    EXPECT_EQ(HeroBattle::Health(hero), 460 - 3 * 2);
}

// The caster's passives: a burn on the struck unit, a heal over time on the caster.
TEST(ExplosionRiders, TheCastersBurnAndSoothingPassivesFollowTheHit) {
    HeroBattle b;
    GameObject* mage = b.Hero("Mage");
    GameObject* enemy = b.Enemy();
    b.Frames(1);
    BaseCharacterClass* caster = HeroBattle::Unit(mage);
    caster->dotOnHitEffect = true;
    caster->soothingEffect = true;
    caster->onHitEffectDamage = 12;
    Explosion* bolt = Bolt(b, enemy, 10);
    // The passives are set on the caster, and this link is how the bolt reaches them. The bolt's
    // own riders stay unset, so both buffs below come from the passives alone.
    bolt->baseChar = caster;
    ASSERT_TRUE(b.FramesUntil([&] { return bolt->hasExploded; }));
    EXPECT_EQ(BuffsOf(enemy).currentBuffs, std::vector<std::string>{"DoT"});
    EXPECT_EQ(BuffsOf(enemy).magnitude, std::vector<int32_t>{2});  // 12 over 4: round(0.5 x 3)
    // The heal goes by the same buff name as the burn, and only the negative magnitude tells them
    // apart. It is worked out from the hit's 10, not from the burn's 12: round(0.5 x -5) is -2.
    EXPECT_EQ(BuffsOf(mage).currentBuffs, std::vector<std::string>{"DoT"});
    EXPECT_EQ(BuffsOf(mage).magnitude, std::vector<int32_t>{-2});  // -10 over 2
}

TEST(LightningAmount, FivePercentOfTheBaseAttackPowerAndAtLeastOneOnAnEnemy) {
    struct Case {
        int32_t attackPower;
        int32_t dealt;
    };
    // 5 % of 30 is 1.5 and gives 2, of 50 is 2.5 and gives 2, of 70 is 3.5 and gives 4: halves go
    // to the even number. 5 % of 10 is 0.5, which would round to 0, so that case shows the least
    // amount of 1.
    const Case cases[] = {{30, 2}, {10, 1}, {100, 5}, {50, 2}, {70, 4}};
    for (const Case& c : cases) {
        HeroBattle b;
        GameObject* knight = b.Hero("Knight");
        GameObject* enemy = b.Enemy();
        b.Frames(1);
        // The strike is a routine that runs on the knight, so the battle is given 0.4 seconds
        // before the health is read.
        HeroBattle::Unit(knight)->StartRoutine(b.common->LightningOnHit(enemy, c.attackPower, 1));
        b.Seconds(0.4f);
        EXPECT_EQ(1000 - HeroBattle::Health(enemy), c.dealt) << c.attackPower;
    }
}

// Every battle scene builds the battle field, which carries the shared spell effects.
TEST(CommonSpells, ABattleSceneHasTheSharedSpellEffects) {
    GameWorld w;
    stage_run::EnterTitle(*w, [&w] { w.Frames(1); });
    w->LoadSceneNow(scenes::Stage(1));
    CommonSpellsManager* shared = CommonSpellsManager::CSmanager.get();
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(shared->lightningOnHitPrefab);
}
