// Every boss keeps one set of combat fields, the base's: a status stun stops its timers, a
// push on its swing timer (an icicle's) delays its attack, an Enrage raises the damage its
// attack deals, and the enemy stream carries the swing timer and damage the boss fights by.
// A stunned boss still casts a spell whose timer was full, once the lock is free.
#include <gtest/gtest.h>

#include "battle/BuffManager.hpp"
#include "bosses/BlindSwordsman.hpp"
#include "bosses/EvilGirlBoss.hpp"
#include "bosses/Falker.hpp"
#include "bosses/Garuda.hpp"
#include "bosses/MagicKnightBoss.hpp"
#include "bosses/Sandwyrm.hpp"
#include "bosses/SkullSamurai.hpp"
#include "bosses/UndeadDragon.hpp"
#include "core/BattleLock.hpp"
#include "battle/EnemyHealth.hpp"
#include "platform/services/NetworkView.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/bosses/BossFixture.hpp"

using namespace boss_test;

namespace {
const char* const kBosses[] = {"SandWyrm",       "Undead_Dragon", "10 Man Undead_Dragon", "Garuda",  "BlindSwordsman",
                               "EvilGirl",       "SkullSamurai",  "Falker",               "FinalBoss"};

// A boss with its spells held back and a swing period of 4 battle seconds.
EnemyTurn* Ready(UnitWorld& u, const char* name) {
    EnemyTurn* e = Quiet<EnemyTurn>(u, name, 1, {0, 0, 2});
    if (auto* s = dynamic_cast<Sandwyrm*>(e)) s->spellCooldown = s->spell2Cooldown = s->minionCooldown = 1000;
    if (auto* d = dynamic_cast<UndeadDragon*>(e)) d->spellCooldown = d->spell2Cooldown = d->flameBuffCooldown = 1000;
    if (auto* g = dynamic_cast<Garuda*>(e)) g->golemShieldCooldown = g->earthquakeCooldown = g->windCleaveCooldown = 1000;
    HoldBackStorySpells(e);
    e->swingTime = 4;
    e->swingTimer = 0;
    return e;
}
}  // namespace

TEST(BossFields, AStatusStunHoldsTheSwingTimerOfEveryBoss) {
    for (const char* name : kBosses) {
        SCOPED_TRACE(name);
        UnitWorld u;
        u.Hero(0, 100000, 0, 0, 1, {0, 0, -1});
        ExpectAStunHoldsTheSwing(u, Ready(u, name));
    }
}

TEST(BossFields, APushOnTheSwingTimerDelaysTheAttackAndEnrageRaisesItsHit) {
    for (const char* name : kBosses) {
        SCOPED_TRACE(name);
        UnitWorld u;
        GameObject* hero = u.Hero(0, 100000, 0, 0, 1, {0, 0, -1});
        const int lost = EnragedHitAfterAPush(u, Ready(u, name), hero);
        // One attack of the enraged damage (equal levels, no armour), the Garuda's lightning
        // point aside; the Skull Samurai's attack is two such hits.
        const int hits = std::string(name) == "SkullSamurai" ? 2 : 1;
        EXPECT_TRUE(lost == 24 * hits || lost == 25) << lost;
    }
}

TEST(BossFields, TheEnemyStreamCarriesTheFieldsTheBossFightsBy) {
    for (const char* name : kBosses) {
        SCOPED_TRACE(name);
        UnitWorld u;
        u.Hero(0, 100000);
        EnemyTurn* e = Ready(u, name);
        EnemyController* base = e;
        base->swingTimer = 1.5f;
        base->damage = 77;
        base->armor = 33;
        ViewStream out;
        base->OnSerializeView(out, true);
        EnemyTurn* copy = Ready(u, name);
        ViewStream in(out.values(), 1);
        static_cast<EnemyController*>(copy)->OnSerializeView(in, false);
        EXPECT_EQ(copy->swingTimer, 1.5f);
        EXPECT_EQ(copy->damage, 77);
        EXPECT_EQ(copy->armor, 33);
        EXPECT_EQ(copy->AutoAttackDamage(copy->level), 77);
    }
}

// Kept as the rules say: the stun stops the timers, not the casting of a spell already due.
TEST(BossFields, AStunnedBossStillCastsASpellThatWasDueOnceTheLockIsFree) {
    struct Case {
        const char* name;
        const char* spell;
    };
    const Case cases[] = {{"SandWyrm", "Weakness"}, {"Undead_Dragon", "Enrage"}, {"Garuda", "Wind Cleave"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitWorld u;
        GameObject* hero = u.Hero(0, 100000, 0, 0, 1, {0, 0, -1});
        EnemyTurn* e = Ready(u, c.name);
        e->target = hero;
        BuffManager* buffs = BuffManager::Of(*e->gameObject());
        e->StartRoutine(buffs->Stun(20, e->gameObject()));
        // The lock is held by someone else while the spell falls due.
        BattleLock::Freeze();
        if (auto* s = dynamic_cast<Sandwyrm*>(e)) s->spellTimer = s->spellCooldown;
        if (auto* d = dynamic_cast<UndeadDragon*>(e)) d->flameBuffTimer = d->flameBuffCooldown;
        if (auto* g = dynamic_cast<Garuda*>(e)) g->windCleaveTimer = g->windCleaveCooldown;
        u.Frames(5);
        EXPECT_EQ(u.banner->spellText->text, "");
        const float swing = e->swingTimer;
        BattleLock::Unfreeze();
        u.Frames(1);
        EXPECT_TRUE(e->stunned);
        EXPECT_EQ(u.banner->spellText->text, c.spell);
        EXPECT_EQ(e->swingTimer, swing);  // the swing stays still
    }
}

// The walk goal, home spot and level label a boss reads are the base's: the enemy-side tank
// swap writes the base's walk goal and the boss walks there; the base's level label shows its
// level.
TEST(BossFields, TheBaseWalkGoalAndLevelLabelAreTheBosss) {
    for (const char* name : kBosses) {
        SCOPED_TRACE(name);
        UnitWorld u;
        u.Hero(0, 100000, 0, 0, 1, {0, 0, -1});
        EnemyTurn* e = Ready(u, name);
        EnemyController* base = e;
        const Vector3 from = e->gameObject()->transform.position();
        base->targetPos = from + Vector3{0, 0, 2};
        u.Seconds(1.0f);
        EXPECT_EQ(e->gameObject()->transform.position(), (from + Vector3{0, 0, 2}));
        ASSERT_NE(base->levelText.get(), nullptr);
        EXPECT_EQ(base->levelText->text, std::to_string(base->level));
    }
}
