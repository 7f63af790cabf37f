// The enemy health component: hits and heals, the low-health and phase-2 flags, and the death
// sequence with its rewards, loot, achievements, targeting row and the ways a body ends.
#include <gtest/gtest.h>

#include "battle/ScrollingBattleText.hpp"
#include "battle/EnemyHealth.hpp"
#include "tests/battle/UnitFixture.hpp"

using units_test::UnitWorld;

namespace {
// A bare enemy unit: an enemy component and its health, no turn of its own.
GameObject* Dummy(UnitWorld& u, const std::string& name, int32_t maxHealth, int32_t armor = 0, int32_t resist = 0) {
    GameObject* e = u.w.CreateObject(name);
    e->tag = "Enemy";
    e->AddComponent<Animator>();
    auto* c = e->AddComponent<EnemyController>();
    c->armor = armor;
    c->resist = resist;
    auto* h = e->AddComponent<EnemyHealth>();
    h->startingHealth = maxHealth;
    h->battleText = Prefab(u.w.content().FindTemplate("BattleText"));
    GameObject* frame = u.w.CreateObject("HealthFrame", e);
    frame->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    u.bm->targets.push_back(e);
    return e;
}

Prefab Template(UnitWorld& u, const std::string& name) { return Prefab(u.w.content().FindTemplate(name)); }
}  // namespace

TEST(EnemyHit, AHealIsCappedShownInGreenAndStillFiresHit) {
    UnitWorld u;
    GameObject* e = Dummy(u, "Target", 100);
    u.Frames(1);
    auto& h = UnitWorld::EnemyHealthOf(e);
    h.currentHealth = 90;
    h.TakeDamage(-30, DamageType::Healing, false);
    EXPECT_EQ(h.currentHealth, 100);
    EXPECT_EQ(e->GetComponent<Animator>()->TriggerCount("Hit"), 1);
    auto texts = u.w.FindObjectsOfType<ScrollingBattleText>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->hitAmount, -30);
    u.Frames(1);
    EXPECT_EQ(texts[0]->tmPro->text, "30");
    EXPECT_EQ(texts[0]->tmPro->color, Color::green());
}

TEST(EnemyHit, HealthFlagsFollowTheThresholds) {
    // Thresholds 30 % (low) and 50 % (phase 2) of 1000; each row is one hit or heal.
    struct Step {
        int32_t amount;
        int32_t health;
        bool low;
        bool phase2;
    };
    const Step steps[] = {
        {600, 400, false, true},  // below the phase-2 mark only
        {150, 250, true, true},   // below both
        {-350, 600, false, true}, // a heal above both: phase 2 stays set
        {-400, 1000, false, true},
    };
    UnitWorld u;
    GameObject* e = Dummy(u, "Boss", 1000);
    auto* c = e->GetComponent<EnemyController>();
    c->lowHealthPercentThreshold = 30;
    c->phase2HealthPercentThreshold = 50;
    u.Frames(1);
    auto& h = UnitWorld::EnemyHealthOf(e);
    for (const Step& s : steps) {
        h.TakeDamage(s.amount, s.amount < 0 ? DamageType::Healing : DamageType::Berserk, false);
        EXPECT_EQ(h.currentHealth, s.health);
        EXPECT_EQ(c->lowHealth, s.low) << "at " << s.health;
        EXPECT_EQ(c->phase2, s.phase2) << "at " << s.health;
    }
}

TEST(EnemyHit, BelowTheLowMarkPhase2IsClearedAndTestedAgain) {
    // Low mark 50 %, phase-2 mark 30 %: at 40 % the unit is low and not in phase 2.
    UnitWorld u;
    GameObject* e = Dummy(u, "Boss", 1000);
    auto* c = e->GetComponent<EnemyController>();
    c->lowHealthPercentThreshold = 50;
    c->phase2HealthPercentThreshold = 30;
    c->phase2 = true;
    u.Frames(1);
    UnitWorld::EnemyHealthOf(e).TakeDamage(600, DamageType::Berserk, false);
    EXPECT_TRUE(c->lowHealth);
    EXPECT_FALSE(c->phase2);
}

TEST(EnemyDeath, RewardsRowAndEffectRunOnceAndTheBodyGoesAfterATenthOfASecond) {
    UnitWorld u;
    GameObject* front = Dummy(u, "Front", 50);
    GameObject* second = Dummy(u, "Second", 50);
    GameObject* third = Dummy(u, "Third", 50);
    auto& h = UnitWorld::EnemyHealthOf(front);
    h.goldToDrop = 12;
    h.experiencePoints = 5;
    h.deathEffect = Template(u, "WolfDeath");
    u.Frames(1);
    h.TakeDamage(80, DamageType::Berserk, false);
    EXPECT_TRUE(h.dead);
    EXPECT_EQ(h.currentHealth, 0);
    EXPECT_EQ(u.gc->goldThisBattle, 12);
    EXPECT_EQ(u.gc->expThisBattle, 5);
    EXPECT_EQ(u.pm->enemiesDowned, 1.0f);
    EXPECT_EQ(u.bm->enemyCount, 98);
    // Entry 0 still stood when the rule ran: entries 1 and 2 may now be chosen.
    EXPECT_TRUE(second->GetComponent<EnemyController>()->targetable);
    EXPECT_TRUE(third->GetComponent<EnemyController>()->targetable);
    EXPECT_NE(u.w.Find("WolfDeath(Clone)"), nullptr);
    // A fallen unit still takes hits; its death does not run twice.
    h.TakeDamage(10, DamageType::Berserk, false);
    EXPECT_EQ(u.gc->goldThisBattle, 12);
    EXPECT_EQ(u.bm->enemyCount, 98);
    u.Frames(1);
    EXPECT_NE(u.w.Find("Front"), nullptr);
    u.Seconds(0.15f);
    EXPECT_EQ(u.w.Find("Front"), nullptr);
}

TEST(EnemyDeath, ADeathAnimationLeavesAnInertBody) {
    UnitWorld u;
    GameObject* e = Dummy(u, "Golem", 10);
    UnitWorld::EnemyHealthOf(e).useDeathAnimation = true;
    u.Frames(1);
    UnitWorld::EnemyHealthOf(e).TakeDamage(10, DamageType::Berserk, false);
    u.Seconds(0.5f);
    ASSERT_NE(u.w.Find("Golem"), nullptr);
    EXPECT_EQ(e->tag, "Untagged");
    EXPECT_FALSE(e->GetComponent<EnemyController>()->enabled());
    EXPECT_FALSE(e->GetChild(0)->GetComponent<Canvas>()->enabled());
    EXPECT_EQ(e->GetComponent<Animator>()->TriggerCount("Death"), 1);
}

TEST(EnemyDeath, LootRollsFillTheBattlesListUpToFourItems) {
    UnitWorld u;
    Prefab item = Template(u, "PounceHit");  // any template stands in for an item here
    std::vector<GameObject*> bosses;
    for (int i = 0; i < 3; ++i) {
        GameObject* e = Dummy(u, "Boss" + std::to_string(i), 10);
        auto& h = UnitWorld::EnemyHealthOf(e);
        h.lootChance = 99;  // every try drops while there is room
        h.bossDrops = 1;    // two tries each
        h.drops = {item};
        bosses.push_back(e);
    }
    u.Frames(1);
    auto itemTexts = [&] {
        int n = 0;
        for (auto* t : u.w.FindObjectsOfType<ScrollingBattleText>())
            if (t->comboText && t->itemText) ++n;
        return n;
    };
    UnitWorld::EnemyHealthOf(bosses[0]).TakeDamage(10, DamageType::Berserk, false);
    EXPECT_EQ(u.loot->loot.size(), 2u);
    EXPECT_EQ(itemTexts(), 2);
    UnitWorld::EnemyHealthOf(bosses[1]).TakeDamage(10, DamageType::Berserk, false);
    EXPECT_EQ(u.loot->loot.size(), 4u);
    // The list is full: further successful rolls add nothing and show no "Item!".
    UnitWorld::EnemyHealthOf(bosses[2]).TakeDamage(10, DamageType::Berserk, false);
    EXPECT_EQ(u.loot->loot.size(), 4u);
    EXPECT_EQ(itemTexts(), 4);
}

TEST(EnemyDeath, ALootChanceOfZeroOrAnEmptyDropListNeverDrops) {
    UnitWorld u;
    GameObject* a = Dummy(u, "A", 10);
    UnitWorld::EnemyHealthOf(a).lootChance = 0;
    UnitWorld::EnemyHealthOf(a).bossDrops = 20;
    UnitWorld::EnemyHealthOf(a).drops = {Template(u, "PounceHit")};
    GameObject* b = Dummy(u, "B", 10);
    UnitWorld::EnemyHealthOf(b).lootChance = 99;
    u.Frames(1);
    UnitWorld::EnemyHealthOf(a).TakeDamage(10, DamageType::Berserk, false);
    UnitWorld::EnemyHealthOf(b).TakeDamage(10, DamageType::Berserk, false);
    EXPECT_TRUE(u.loot->loot.empty());
}

TEST(EnemyDeath, BossKillsEarnTheirTitles) {
    struct Case {
        const char* name;
        float clock;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {"DarkWolfBoss(Clone)", 300, {"Alpha Wolf"}},
        {"Garuda(Clone)", 60.0f, {"Garuda", "Too Fast"}},
        {"Garuda(Clone)", 60.1f, {"Garuda"}},
        {"SkullSamurai(Clone)", 10, {"Skull Samurai"}},
        {"Undead_Dragon(Clone)", 120.0f, {"Bone Dragon", "Slayer"}},
        {"Undead_Dragon(Clone)", 121.0f, {"Bone Dragon"}},
        {"10 Man Undead_Dragon(Clone)", 500, {"Bone Dragon (10 man)", "Epic"}},
        {"FinalBoss(Clone)", 10, {"Final Boss"}},
        {"Wolf(Clone)", 10, {}},
    };
    for (const Case& c : cases) {
        UnitWorld u;
        GameObject* e = Dummy(u, c.name, 10);
        u.bm->fightTimer = c.clock;
        u.Frames(1);
        u.bm->fightTimer = c.clock;
        UnitWorld::EnemyHealthOf(e).TakeDamage(10, DamageType::Berserk, false);
        EXPECT_EQ(u.am->earned, c.titles) << c.name << " at " << c.clock;
    }
}

TEST(EnemyDeath, ATransformationHandsOverWithoutRewards) {
    UnitWorld u;
    GameObject* hero = u.Hero(0);
    GameObject* e = Dummy(u, "Shapeshifter", 10);
    auto& h = UnitWorld::EnemyHealthOf(e);
    h.hasTransformation = true;
    h.goldToDrop = 50;
    u.Frames(1);
    auto* hc = hero->GetComponent<BaseCharacterClass>();
    hc->startPosition = {0, 0, -3};
    hc->targetPos = {0, 0, 2};
    h.TakeDamage(10, DamageType::Berserk, false);
    EXPECT_TRUE(h.dead);
    EXPECT_EQ(u.gc->goldThisBattle, 0);
    EXPECT_EQ(u.bm->enemyCount, 99);
    EXPECT_EQ(hc->targetPos, hc->startPosition);
    const auto& log = u.w.services().logLines;
    EXPECT_NE(std::find(log.begin(), log.end(), "Transformation Coroutine was not overridden"), log.end());
    u.Seconds(0.5f);
    EXPECT_NE(u.w.Find("Shapeshifter"), nullptr);  // the transformed boss brings its own end
}

// A story enemy (its dialogue mark for story scene 4) that takes a deadly hit keeps one health.
// In its own scene it holds the battle for its line: locked, its "Dialogue" clip, the camera on
// it, untagged so nothing targets it, its body kept and its mark spent. In a later scene it
// falls like any enemy and the battle goes on.
TEST(EnemyDeath, AStoryEnemyKeepsOneHealthAndHoldsTheBattleOnlyInItsOwnScene) {
    struct Case {
        const char* what;
        int32_t storyScene;
        bool holds;
    };
    for (const Case& c : {Case{"its own scene", 4, true}, Case{"the scene after", 5, false}}) {
        SCOPED_TRACE(c.what);
        UnitWorld u;
        GameObject* e = Dummy(u, "Herald", 10);
        auto& h = UnitWorld::EnemyHealthOf(e);
        h.hasDialogue = true;
        h.storyStage = 4;
        u.sm->currentScene = c.storyScene;
        u.Frames(1);
        h.TakeDamage(30, DamageType::Berserk, false);
        EXPECT_EQ(h.currentHealth, 1);
        EXPECT_EQ(GameController::frozen, c.holds);
        EXPECT_EQ(e->GetComponent<Animator>()->TriggerCount("Dialogue"), c.holds ? 1 : 0);
        EXPECT_EQ(e->GetComponent<Animator>()->TriggerCount("Death"), c.holds ? 0 : 1);
        if (!c.holds) continue;
        EXPECT_TRUE(h.dead);
        EXPECT_FALSE(h.hasDialogue);
        EXPECT_EQ(u.cam->camTarget.get(), e);
        EXPECT_EQ(e->tag, "Untagged");
        u.Seconds(2.5f);
        EXPECT_EQ(h.currentHealth, 1);
        EXPECT_NE(u.w.Find("Herald"), nullptr);
    }
}

TEST(EnemyDeath, ACinematicDeathTakesEveryOtherEnemyWithIt) {
    UnitWorld u;
    GameObject* boss = Dummy(u, "Boss", 10);
    GameObject* adds[] = {Dummy(u, "AddA", 10), Dummy(u, "AddB", 10)};
    for (GameObject* a : adds) {
        UnitWorld::EnemyHealthOf(a).deathEffect = Template(u, "WolfDeath");
        UnitWorld::EnemyHealthOf(a).goldToDrop = 100;
    }
    auto& h = UnitWorld::EnemyHealthOf(boss);
    h.cinematicDeath = true;
    h.goldToDrop = 1;
    u.w.timeScale = 3;
    u.Frames(1);
    h.TakeDamage(10, DamageType::Berserk, false);
    EXPECT_EQ(u.w.timeScale, 1.0f);
    EXPECT_EQ(u.gc->goldThisBattle, 1);   // the others give nothing
    EXPECT_EQ(u.bm->enemyCount, 96);      // the boss and both others counted off
    EXPECT_EQ(u.w.FindObjectsOfType<ParticleSystem>().size(), 2u);
    EXPECT_EQ(boss->tag, "Untagged");
    u.Frames(1);
    EXPECT_EQ(u.w.Find("AddA"), nullptr);
    EXPECT_EQ(u.w.Find("AddB"), nullptr);
}

TEST(EnemyDeath, AStoryEnemysLineComesThreeSecondsLaterAndTheStorysBreakReleasesTheBattle) {
    UnitWorld u;
    GameObject* e = Dummy(u, "Herald", 10);
    auto& h = UnitWorld::EnemyHealthOf(e);
    h.hasDialogue = true;
    h.storyStage = 4;
    u.sm->currentScene = 4;
    u.sm->storyStage = 1;  // the battle resumed at the break on line 1
    u.sm->scenes.assign(5, {});
    u.sm->scenes[4] = {StoryDialogue(0, "Lydia", "Before the fight", CameraModes::Nullish), StoryDialogue(),
                       StoryDialogue(1, "Falker", "You have not seen the last of me", CameraModes::Nullish),
                       StoryDialogue()};
    u.Frames(1);
    h.TakeDamage(30, DamageType::Berserk, false);
    ASSERT_TRUE(GameController::frozen);
    u.Seconds(2.9f);
    EXPECT_FALSE(u.sm->peopleAreTalkingDammit);
    EXPECT_EQ(u.sm->storyStage, 1);
    u.Seconds(0.2f);
    EXPECT_TRUE(u.sm->peopleAreTalkingDammit) << "the line after the break shows";
    EXPECT_EQ(u.sm->storyStage, 2);
    EXPECT_TRUE(GameController::frozen);
    u.Seconds(2.0f);
    u.sm->ButtonPress();  // on to the break
    EXPECT_FALSE(u.sm->peopleAreTalkingDammit);
    EXPECT_FALSE(GameController::frozen) << "the battle is released";
}
