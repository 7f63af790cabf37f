// The wolf's abilities: the Howl and its enrage, the Ice Cleave, and the boss's Pounce and
// Pack Hunter, with the timers that choose among them.
#include <gtest/gtest.h>

#include "battle/BuffManager.hpp"
#include "enemies/Wolf.hpp"
#include "tests/battle/UnitFixture.hpp"
#include "tests/enemies/EnemyFixture.hpp"

using units_test::UnitWorld;

namespace {
// A wolf whose first frame has run, with every timer held at 0 so a test starts its actions
// by hand (or by filling a timer).
Wolf* QuietWolf(UnitWorld& u, const std::string& name, int32_t lvl = 1, Vector3 at = {0, 0, 3}) {
    using W = Wolf;
    // With the three timers parked, a test that fills one of them sees that ability start and no
    // other.
    return test_support::Quiet(enemy_test::Quiet<W>(u, name, lvl, at), {{&W::spellTimer, &W::spellCooldown},
                                                                         {&W::spell2Timer, &W::spell2Cooldown},
                                                                         {&W::spell3Timer, &W::spell3Cooldown}});
}

// The boss wolf facing one sturdy hero, its second ability's timer full and due next frame.
Wolf* BossWithItsSecondAbilityDue(UnitWorld& u) {
    GameObject* hero = u.Hero(0, 10000);
    Wolf* w = QuietWolf(u, "DarkWolfBoss");
    w->target = hero;
    // This comes after QuietWolf, which sets the far periods and would overwrite it.
    w->spell2Cooldown = 1.0f;
    w->spell2Timer = 1.0f;
    return w;
}

void RunUntilFree(UnitWorld& u) {
    // One frame is stepped before the lock is looked at, so an action that a full timer starts in
    // that frame is waited for too.
    u.Frames(1);
    // The limit is 1200 frames, or 20 s. A failed ASSERT returns from this helper alone, so the
    // calling test goes on after it.
    ASSERT_TRUE(u.FramesUntil([] { return !GameController::frozen; }, 1200));
}

int CountNamed(World& w, const std::string& name) {
    int n = 0;
    // Objects already marked for destruction may still be in the list, so they are left out of the
    // count.
    for (auto& o : w.objects())
        if (o->name == name && !o->destroyPending()) ++n;
    return n;
}
}  // namespace

TEST(WolfHowl, AWeakWolfGainsFourAStrongOneAFifthOfItsDamage) {
    struct Case {
        int32_t damage;
        int32_t during;
        int32_t bonus;
    };
    // The bonus is a fifth of the damage but at least 4: 19 / 5 = 3 is raised to 4, 20 / 5 = 4
    // needs no raising, and 30 / 5 = 6.
    const Case cases[] = {{7, 11, 4}, {19, 23, 4}, {20, 24, 4}, {30, 36, 6}};
    for (const Case& c : cases) {
        UnitWorld u;
        u.Hero(0, 1000);
        Wolf* w = QuietWolf(u, "Wolf");
        w->damage = c.damage;
        // The routine runs to its first wait inside this call, so lock, banner and camera are
        // already set on the next lines.
        w->StartRoutine(w->BoostAttack());
        EXPECT_TRUE(GameController::frozen);
        EXPECT_EQ(u.banner->spellText->text, "Howl");
        EXPECT_EQ(u.cam->cameraMode, CameraModes::Focus);
        EXPECT_EQ(u.cam->camTarget.get(), w->gameObject());
        RunUntilFree(u);
        EXPECT_EQ(w->damage, c.during) << c.damage;
        // The buff manager keeps the amount that was added, apart from the wolf's damage.
        EXPECT_EQ(BuffManager::Of(*w->gameObject())->bonusDamage, c.bonus) << c.damage;
        EXPECT_EQ(u.cam->cameraMode, CameraModes::Manual);
        EXPECT_EQ(w->GetComponent<Animator>()->TriggerCount("Howl"), 1);
        // The enrage lasts 3 battle seconds (6 s) of free time.
        u.Seconds(6.1f);
        EXPECT_EQ(w->damage, c.damage);
    }
}

TEST(WolfHowl, ASecondHowlReusesTheBonusWorkedOutFirst) {
    UnitWorld u;
    u.Hero(0, 1000);
    Wolf* w = QuietWolf(u, "Wolf");
    w->damage = 30;
    w->StartRoutine(w->BoostAttack());
    RunUntilFree(u);
    EXPECT_EQ(w->damage, 36);
    w->StartRoutine(w->BoostAttack());
    RunUntilFree(u);
    // A fifth of the raised 36 would be 7 and give 43; 42 shows that the 6 from the first howl is
    // used again.
    EXPECT_EQ(w->damage, 42);  // +6 again, stacked
}

TEST(WolfHowl, TheHowlReleasesTheLockEvenWhileTheUltimateRuns) {
    UnitWorld u;
    u.Hero(0, 1000);
    Wolf* w = QuietWolf(u, "Wolf");
    // The flag stays set throughout, and the howl still frees the lock at its end, unlike the Ice
    // Cleave.
    u.gc->ulting = true;
    w->StartRoutine(w->BoostAttack());
    RunUntilFree(u);
    EXPECT_FALSE(GameController::frozen);
}

TEST(WolfIceCleave, BoltsOfAQuarterHitEveryStandingHeroInSlotOrderWithTheirOwnStunRolls) {
    UnitWorld u;
    GameObject* heroes[5];
    for (int i = 0; i < 5; ++i) heroes[i] = u.Hero(i, 1000, 0, 0);
    Wolf* w = QuietWolf(u, "Wolf");
    // With slots 1, 2 and 4 down, the two heroes left are not neighbours, so the search has to
    // pass over gaps in the row.
    for (int i : {1, 2, 4}) UnitWorld::HealthOf(heroes[i]).dead = true;
    w->boostAttack = Prefab();
    w->iceCleave = Prefab(u.w.content().FindTemplate("IceCleaveBolt"));
    w->damage = 30;  // bolts of 7
    w->target = heroes[0];
    // The two stun draws come after the hits, one per hero, in slot order.
    w->StartRoutine(w->IceCleave());
    // At 1.5 s there is one bolt for each of the two standing heroes, and neither has landed.
    u.Seconds(1.5f);
    EXPECT_EQ(u.cam->cameraMode, CameraModes::SpellView);
    EXPECT_EQ(CountNamed(u.w, "IceCleaveBolt(Clone)"), 2);
    u.Seconds(0.79f);
    // The generator is copied just before the hits, so the copy gives the same numbers the wolf is
    // about to draw without using them up. Another draw made between this point and the stun rolls
    // would break the match.
    Random draws = u.w.random();
    // A roll of 76 or more stuns. The copy is read in slot order, hero 0 and then hero 3, as the
    // wolf does.
    const bool stun0 = draws.RangeInclusive(1, 99) >= 76;
    const bool stun3 = draws.RangeInclusive(1, 99) >= 76;
    RunUntilFree(u);
    // 30 / 4 = 7 in whole numbers, so 1000 becomes 993.
    EXPECT_EQ(UnitWorld::HealthOf(heroes[0]).currentHealth, 993);
    EXPECT_EQ(UnitWorld::HealthOf(heroes[3]).currentHealth, 993);
    EXPECT_EQ(UnitWorld::HealthOf(heroes[2]).currentHealth, 1000);
    EXPECT_EQ(BuffManager::Of(*heroes[0])->HasBuff("Stun"), stun0);
    EXPECT_EQ(BuffManager::Of(*heroes[3])->HasBuff("Stun"), stun3);
    EXPECT_EQ(w->boltTargets.size(), 2u);
}

TEST(WolfIceCleave, TheStunTakesAboutOneCastInFour) {
    // 76..99 of 1..99: 24 in 99.
    UnitWorld u;
    // The hero needs enough health to stand through 300 casts.
    GameObject* hero = u.Hero(0, 1000000);
    Wolf* w = QuietWolf(u, "Wolf");
    w->target = hero;
    int stuns = 0;
    const int casts = 300;
    for (int i = 0; i < casts; ++i) {
        BuffManager* buffs = BuffManager::Of(*hero);
        // Buffs are cleared before each cast, or a stun left from an earlier one would be counted
        // again.
        buffs->KillAllBuffs();
        u.Frames(1);
        w->StartRoutine(w->IceCleave());
        RunUntilFree(u);
        if (buffs->HasBuff("Stun")) ++stuns;
    }
    // 300 * 24 / 99 is 72 in whole numbers, so 48 to 96 stuns pass. The standard deviation is
    // about 7.4, which makes the margin of 25 more than three of them.
    EXPECT_GT(stuns, casts * 24 / 99 - 25);
    EXPECT_LT(stuns, casts * 24 / 99 + 25);
}

TEST(WolfIceCleave, AWeakWolfsBoltsDoOne) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 100);
    Wolf* w = QuietWolf(u, "Wolf");
    w->damage = 7;  // 7 / 4 = 1
    w->target = hero;
    w->StartRoutine(w->IceCleave());
    RunUntilFree(u);
    EXPECT_EQ(UnitWorld::HealthOf(hero).currentHealth, 99);
}

TEST(WolfIceCleave, WithoutATargetTheCleaveReleasesAfterItsOpening) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 100);
    Wolf* w = QuietWolf(u, "Wolf");
    w->target = {};
    // Clearing the target is not enough while a hero stands whom the wolf could pick instead.
    UnitWorld::Fall(hero);
    w->StartRoutine(w->IceCleave());
    // The opening lasts 1 s, so the lock is still held at 0.9 s and free at 1.1 s. The attack
    // animation belongs to the part after it and is not triggered.
    u.Seconds(0.9f);
    EXPECT_TRUE(GameController::frozen);
    u.Seconds(0.2f);
    EXPECT_FALSE(GameController::frozen);
    EXPECT_EQ(w->GetComponent<Animator>()->TriggerCount("Slice Attack"), 0);
}

TEST(WolfIceCleave, WhileTheUltimateRunsTheCleaveLeavesLockAndCameraToIt) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 100);
    Wolf* w = QuietWolf(u, "Wolf");
    w->target = hero;
    u.gc->ulting = true;
    w->StartRoutine(w->IceCleave());
    u.Seconds(5.0f);
    // With the ultimate's flag set, the cleave ends without unfreezing or moving the camera back
    // to Manual.
    EXPECT_TRUE(GameController::frozen);
    EXPECT_EQ(u.cam->cameraMode, CameraModes::SpellView);
}

TEST(WolfPounce, HalfTheDamageToEveryHeroFromTheMiddleOfTheField) {
    UnitWorld u;
    GameObject* a = u.Hero(0, 100, 0, 0, 1, {-1, 0, -3});
    GameObject* b = u.Hero(2, 100, 0, 0, 1, {1, 0, -3});
    Wolf* w = QuietWolf(u, "DarkWolfBoss");
    w->damage = 7;  // 7 / 2 = 3
    w->target = a;
    // The camera starts from a known mode, so a change made by the Pounce would show at the end.
    u.cam->cameraMode = CameraModes::Manual;
    w->StartRoutine(w->Pounce());
    EXPECT_EQ(u.banner->spellText->text, "Pounce");
    u.Seconds(1.5f);
    // The wolf heads for a fixed point between the sides, not for its target, who stands at x =
    // -1.
    EXPECT_EQ(w->targetPos, (Vector3{0, 0, 0.5f}));
    RunUntilFree(u);
    EXPECT_EQ(UnitWorld::HealthOf(a).currentHealth, 97);
    EXPECT_EQ(UnitWorld::HealthOf(b).currentHealth, 97);
    // One hit effect appears for each hero struck.
    EXPECT_EQ(CountNamed(u.w, "PounceHit(Clone)"), 2);
    // By the time the lock is free, the wolf's goal is its own starting place again.
    EXPECT_EQ(w->targetPos, w->startPosition);
    EXPECT_EQ(u.cam->cameraMode, CameraModes::Manual);  // the Pounce leaves the camera alone
}

TEST(WolfAbilities, TheBossUsesThePounceAsItsSecondAbilityNeverASecondCleave) {
    UnitWorld u;
    // The boss carries a cleave template too, so the banner shows which of the two the second
    // timer picks.
    Wolf* w = BossWithItsSecondAbilityDue(u);
    u.Frames(1);
    EXPECT_EQ(u.banner->spellText->text, "Pounce");
    // The timer is reset in the frame that starts the ability, not when it ends.
    EXPECT_EQ(w->spell2Timer, 0.0f);
}

TEST(WolfAbilities, AnOrdinaryWolfWithBothTemplatesCleavesAsItsSecondAbility) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 10000);
    Wolf* w = QuietWolf(u, "Wolf");
    // The wolf keeps its howl for the first timer, so the added cleave moves to the second.
    w->iceCleave = Prefab(u.w.content().FindTemplate("IceCleaveBolt"));
    w->target = hero;
    w->spell2Cooldown = 1.0f;
    w->spell2Timer = 1.0f;
    u.Frames(1);
    EXPECT_EQ(u.banner->spellText->text, "Ice Cleave");
}

TEST(WolfAbilities, TheTimersFollowTheTemplatesTheWolfCarries) {
    struct Case {
        bool howl, cleave, boss;
        bool first, second, third;
    };
    // A single template, howl or cleave, uses the first timer; the second runs when both are
    // there. The third also needs the boss.
    const Case cases[] = {
        {false, false, false, false, false, false}, {true, false, false, true, false, false},
        {false, true, false, true, false, false},   {true, true, false, true, true, false},
        {true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        UnitWorld u;
        u.Hero(0, 10000);
        Wolf* w = QuietWolf(u, c.boss ? "DarkWolfBoss" : "Wolf");
        // The third timer advances just while the boss is the one enemy left, so the count is set
        // to 1 in each case.
        u.bm->enemyCount = 1;  // alone on the field
        // The templates are swapped after the wolf's first frame, so the timers must follow what
        // it carries now, not what it spawned with.
        w->boostAttack = c.howl ? Prefab(u.w.content().FindTemplate("HowlAura")) : Prefab();
        w->iceCleave = c.cleave ? Prefab(u.w.content().FindTemplate("IceCleaveBolt")) : Prefab();
        u.Seconds(2.0f);  // 1 battle second
        // One battle second should bring a running timer to about 1; 0.9 leaves room for rounding,
        // and a stopped timer stays at 0.
        EXPECT_EQ(w->spellTimer > 0.9f, c.first);
        EXPECT_EQ(w->spell2Timer > 0.9f, c.second);
        EXPECT_EQ(w->spell3Timer > 0.9f, c.third);
    }
}

TEST(WolfAbilities, WithoutATargetAFullFirstTimerWaits) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 100);
    Wolf* w = QuietWolf(u, "Wolf");
    UnitWorld::Fall(hero);
    w->target = {};
    w->spellCooldown = 1.0f;
    w->spellTimer = 1.0f;
    // The full timer is kept, not reset, so the ability is still due once a target appears.
    u.Frames(10);
    EXPECT_FALSE(GameController::frozen);
    EXPECT_GE(w->spellTimer, 1.0f);
}

TEST(WolfPackHunter, TheBossCallsItsPackOnlyOnceItStandsAlone) {
    UnitWorld u;
    u.Hero(0, 10000);
    Wolf* w = QuietWolf(u, "DarkWolfBoss", 1, {0, 0, 6});
    // Without howl and cleave the first two timers stand still, so nothing else takes the lock or
    // changes the banner.
    w->boostAttack = Prefab();
    w->iceCleave = Prefab();
    w->spell3Cooldown = 2.0f;
    u.bm->enemyCount = 2;
    // 10 s are 5 battle seconds, more than twice the period of 2, so a timer that ran with two
    // enemies standing would have fired.
    u.Seconds(10.0f);
    EXPECT_EQ(w->spell3Timer, 0.0f);  // does not advance while others stand
    u.bm->enemyCount = 1;
    u.Seconds(4.1f);  // 2 battle seconds
    EXPECT_TRUE(GameController::frozen);
    EXPECT_EQ(u.banner->spellText->text, "Pack Hunter");
}

namespace {
// A boss wolf alone on the field at entry `entry` of the target list (the entries before it
// hold fallen enemies that are gone), with the two front spawn points.
struct PackBattle {
    UnitWorld u;
    GameObject* hero = nullptr;
    Wolf* boss = nullptr;
    GameObject* p0 = nullptr;
    GameObject* p1 = nullptr;
    // Builds the field, runs the whole Pack Hunter and returns once the lock is free, so a test
    // starts with the pack already standing. Spawn points and target list are set up before the
    // routine starts, because it reads them.
    explicit PackBattle(size_t entry) {
        hero = u.Hero(0, 100000);
        p0 = u.w.CreateObject("Position0");
        p0->transform.SetPosition({0, 0, 3});
        p1 = u.w.CreateObject("Position1");
        p1->transform.SetPosition({-3, 0, 4.5f});
        u.bm->positions = {p0, p1};
        u.bm->targets.clear();
        boss = QuietWolf(u, "DarkWolfBoss", 4, {0, 0, 6});
        // The list is rebuilt after the boss has spawned, with empty entries in front of it: entry
        // 4 gives five entries with the boss last.
        u.bm->targets.assign(entry + 1, Ref<GameObject>());
        u.bm->targets[entry] = boss->gameObject();
        boss->boostAttack = Prefab();
        boss->iceCleave = Prefab();
        // The boss is level 4, so a pack at level 2 shows that this field is used and not the
        // boss's own level.
        boss->minionLevel = 2;
        u.bm->enemyCount = 1;
        u.bm->target = boss->gameObject();
        boss->target = hero;
        boss->StartRoutine(boss->PackHunter());
        RunUntilFree(u);
    }
    // An index past the end gives null, the same as an entry whose enemy is gone.
    GameObject* Entry(size_t i) { return i < u.bm->targets.size() ? u.bm->targets[i].get() : nullptr; }
    void Kill(GameObject* wolf) {
        UnitWorld::EnemyHealthOf(wolf).TakeDamage(100000, DamageType::Berserk);
        // The two frames let the death be worked through before a test reads the count and the
        // targetable flags.
        u.Frames(2);
    }
};
}  // namespace

TEST(WolfPackHunter, ThePackTakesTheTwoFrontEntriesAtTheFrontSpawnPoints) {
    PackBattle b(0);
    GameObject* first = b.Entry(0);
    GameObject* second = b.Entry(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->name, "PackWolf(Clone)");
    EXPECT_EQ(first->transform.position(), b.p0->transform.position());
    EXPECT_EQ(second->transform.position(), b.p1->transform.position());
    auto* m0 = first->GetComponent<Wolf>();
    auto* m1 = second->GetComponent<Wolf>();
    EXPECT_EQ(m0->level, 2);
    EXPECT_EQ(m1->level, 2);
    EXPECT_EQ(m0->targetingSlot, 0);
    EXPECT_EQ(m1->targetingSlot, 1);
    // Just the wolf in entry 0 can be targeted at first; the second wolf and the boss wait behind
    // it.
    EXPECT_TRUE(m0->targetable);
    EXPECT_FALSE(m1->targetable);
    EXPECT_FALSE(b.boss->targetable);
    // The boss was the heroes' target before the call, so the pack's arrival moves their target to
    // the first wolf.
    EXPECT_EQ(b.u.bm->target.get(), first);
    // The boss and two pack wolves make 3.
    EXPECT_EQ(b.u.bm->enemyCount, 3);
    EXPECT_EQ(b.u.bm->current, 0);
    EXPECT_EQ(b.boss->GetComponent<Animator>()->TriggerCount("Howl"), 1);
}

TEST(WolfPackHunter, ABossPushedOutOfTheFrontEntriesKeepsAnEntryTheRowRuleReaches) {
    // The boss stood at entry 0: the pack takes it, so the boss moves behind the pack, to
    // entry 2, which the next-row rule opens when the first wolf falls.
    PackBattle b(0);
    EXPECT_EQ(b.Entry(2), b.boss->gameObject());
    // One death at entry 0 opens entries 1 and 2 together, so the second wolf and the boss can be
    // targeted at the same time.
    b.Kill(b.Entry(0));
    EXPECT_TRUE(b.Entry(1)->GetComponent<Wolf>()->targetable);
    EXPECT_TRUE(b.boss->targetable);
}

TEST(WolfPackHunter, ABossOutOfTheRowRulesReachIsTargetableAgainOnceItsPackIsDown) {
    // At entry 4 no death of entry 0 or 1 reaches the boss through the next-row rule.
    PackBattle b(4);
    GameObject* first = b.Entry(0);
    GameObject* second = b.Entry(1);
    b.Kill(first);
    EXPECT_FALSE(b.boss->targetable);  // one wolf of the pack still stands
    b.Kill(second);
    // Here the boss opens because the whole pack is down, not through its place in the list.
    EXPECT_TRUE(b.boss->targetable);
    EXPECT_EQ(b.u.bm->enemyCount, 1);
    // Alone again: the third timer runs once more.
    const float before = b.boss->spell3Timer;
    // 1 s is half a battle second, far short of the parked period, so the timer grows without
    // starting another Pack Hunter.
    b.u.Seconds(1.0f);
    EXPECT_GT(b.boss->spell3Timer, before);
}

TEST(WolfPackHunter, TheBattleFallsBackToTheBossOnceThePackIsGone) {
    PackBattle b(0);
    b.Kill(b.Entry(0));
    b.Kill(b.Entry(1));
    // The pack's bodies go; the heroes' target falls back along the list to the boss.
    ASSERT_TRUE(b.u.FramesUntil([&] { return b.u.bm->target.get() == b.boss->gameObject(); }, 120));
}

TEST(WolfAbilities, AFullSecondTimerWaitsWhileAnotherActionHoldsTheBattle) {
    UnitWorld u;
    Wolf* w = BossWithItsSecondAbilityDue(u);
    BattleLock::Freeze();  // a hero's spell plays
    // The second timer is already full, but a held lock keeps the Pounce from starting and the
    // timer from being reset.
    u.Frames(5);
    EXPECT_NE(u.banner->spellText->text, "Pounce");
    EXPECT_GE(w->spell2Timer, 1.0f);
    // Once the action is over the pounce comes.
    BattleLock::Unfreeze();
    // A single free frame is enough, because the timer was kept full through the wait.
    u.Frames(1);
    EXPECT_EQ(u.banner->spellText->text, "Pounce");
    EXPECT_EQ(w->spell2Timer, 0.0f);
}
