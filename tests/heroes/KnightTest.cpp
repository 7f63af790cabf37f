// The Knight's spells: Bash (targets by spell points, falloff, crits, multipliers and the stun
// roll), Defend (the swap to the front and the armour buff) and Blessing (a buff on every
// standing member once), offline and through the remote calls of an online battle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/SpellAnnouncer.hpp"
#include "flow/BattleFlow.hpp"
#include "heroes/Character1.hpp"
#include "heroes/TankSwap.hpp"
#include "platform/engine/Random.hpp"
#include "platform/services/NetworkView.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/heroes/HeroFixture.hpp"
#include "tests/support/BattleObjects.hpp"

using namespace hero_test;

namespace {

// A battle with the Knight as the only party member, a row of enemies and the spell banner in
// place. Tests set the Knight's numbers, start a spell with Cast, let RunUntilFree play it out,
// and then read the damage with Lost.
struct KnightField {
    HeroBattle b;
    GameObject* knight = nullptr;
    Character1* k = nullptr;
    std::vector<GameObject*> enemies;
    SpellAnnouncer* banner = nullptr;

    // The seed goes to the battle's random generator, so a test can repeat a series of rolls. With
    // an enemy count of 0 the battle simply has no target.
    explicit KnightField(int enemyCount = 1, uint64_t seed = 11) : b(seed) {
        World::Scope scope(*b.world);
        banner = test_support::AddSpellBanner(*b.world);
        knight = b.Hero("Knight", {0, 0, -4});
        k = knight->GetComponent<Character1>();
        b.bm->party = {Ref<GameObject>(knight)};
        // The enemies stand 2 units apart in the order in which Bash counts them, so index 0 is
        // the target and higher indices take the falloff.
        for (int i = 0; i < enemyCount; ++i) enemies.push_back(b.Enemy({2.0f * static_cast<float>(i), 0, 3}));
        if (!enemies.empty()) b.bm->target = enemies[0];
        b.Frames(1);
        // Cleared after the first frame, so whatever that frame added to the timer is gone and the
        // test starts from exactly zero.
        k->swingTimer = 0.0f;  // out of the combo window unless a test puts it there
    }
    Character1Stats& Stats() const { return *knight->GetComponent<Character1Stats>(); }
    // Enemies start with 1000 health, so this is the damage taken so far. The index must be below
    // the number of enemies.
    int32_t Lost(size_t i) const { return 1000 - HeroBattle::Health(enemies[i]); }
    // The routine runs on the Knight's own component. Spells started through flow::FindSpell run
    // on the game controller instead, which matters when the Knight is removed.
    void Cast(Routine r) { k->StartRoutine(std::move(r)); }
    // Scaled seconds until the battle's lock is free again.
    float RunUntilFree() {
        // Counts frames at 60 to the second. The cap of 3600 ends the wait after a minute, so a
        // lock that is never released shows up as a wrong time and not as a hanging test. If the
        // lock is already free, the result is 0.
        int frames = 0;
        while (GameController::frozen && frames < 3600) {
            b.Frames(1);
            ++frames;
        }
        return static_cast<float>(frames) / 60.0f;
    }
};

// Twenty flags, one for each possible target index. The length matters online, where a receiver
// drops an array that does not have exactly 20 entries.
std::vector<bool> NoCrits() { return std::vector<bool>(20, false); }

}  // namespace

// ---------------------------------------------------------------- Bash

TEST(KnightBash, TheTargetCountGrowsWithTheSpellPoints) {
    // The index is the number of points: a second target comes with the first point, a third with
    // four, a fourth with six and a fifth with seven. After that the count stays at five.
    const int32_t expected[] = {1, 2, 2, 2, 3, 3, 4, 5, 5, 5};
    KnightField f(0);
    for (int points = 0; points < 10; ++points) {
        // The points are not stored as such but read back from the multiplier, 0.1 for each point
        // above 1, so 1.3 stands for three points.
        f.k->stunMultiplier = 1.0f + 0.1f * static_cast<float>(points);
        EXPECT_EQ(f.k->BashTargetCount(), expected[points]) << points << " points";
    }
}

TEST(KnightBash, EachFurtherTargetTakesAFifthOfTheBashLess) {
    // Seven points: D = round(1.7 x 30) = 51 on five targets; the sixth is not struck.
    KnightField f(6);
    f.Stats().damage = 30;
    f.k->stunMultiplier = 1.7f;
    // An empty multiplier list leaves the damage unscaled, as a factor of 1 would.
    f.Cast(f.k->Stun(NoCrits(), {}));
    // Checked before any frame has been played: starting the routine already runs it up to its
    // first wait, and by then the name is shown and the lock is taken.
    EXPECT_EQ(f.banner->spellText->text, "Bash");
    EXPECT_TRUE(GameController::frozen);
    // The tolerance is a little more than one frame (1/60 s), since the time is counted in whole
    // frames.
    EXPECT_NEAR(f.RunUntilFree(), 2.6f, 0.02f);
    // A fifth of 51 is 10.2, so the rounded amounts taken off are 10, 20, 31 and 41, which leave
    // 41, 31, 20 and 10. The sixth enemy is past the limit of five targets.
    const int32_t expected[] = {51, 41, 31, 20, 10, 0};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(f.Lost(i), expected[i]) << "target " << i;
    EXPECT_EQ(f.k->stunDuration, 1);
}

TEST(KnightBash, WithNoPointsOnlyTheFirstEnemyTakesTheKnightsDamage) {
    KnightField f(3);
    f.Cast(f.k->Stun(NoCrits(), {}));
    f.RunUntilFree();
    // The multiplier is still 1, so there is a single target and the damage is 1 x 20.
    EXPECT_EQ(f.Lost(0), 20);
    EXPECT_EQ(f.Lost(1), 0);
    EXPECT_EQ(f.Lost(2), 0);
}

TEST(KnightBash, ACritAndTheCastsMultipliersScaleEachTargetsShare) {
    // The crit doubles the base before the falloff is taken off: 2 x 51 - 10 = 92 and not 2 x 41 =
    // 82. The cast's multiplier comes last, on the result: 92 x 0.9 = 82.8, which rounds to 83. A
    // crit at index 5 falls on nobody, because this field has two enemies.
    struct Case {
        size_t crit;       // the target with the crit flag
        float multiplier;  // of every target
        int32_t first, second;
    };
    // D = 51; crit factor 2: 102 - 10 = 92 on the second target.
    const Case cases[] = {
        {1, 1.0f, 51, 92},
        {0, 1.0f, 102, 41},
        {5, 1.1f, 56, 45},   // 56.1 and 45.1
        {1, 0.9f, 46, 83},   // 45.9 and 82.8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "crit " << c.crit << " multiplier " << c.multiplier);
        KnightField f(2);
        f.Stats().damage = 30;
        f.k->stunMultiplier = 1.7f;
        std::vector<bool> crits = NoCrits();
        // Flags are matched to targets by index, so this marks one place in the row and leaves the
        // others plain.
        crits[c.crit] = true;
        f.Cast(f.k->Stun(crits, std::vector<float>(20, c.multiplier)));
        f.RunUntilFree();
        EXPECT_EQ(f.Lost(0), c.first);
        EXPECT_EQ(f.Lost(1), c.second);
    }
}

// Each struck target is stunned when its roll of 1 to 99 is 51 or more.
TEST(KnightBash, TheStunRollStunsOnFiftyOneAndAbove) {
    for (uint64_t seed : {3u, 11u, 29u, 57u}) {
        SCOPED_TRACE(seed);
        KnightField f(5, seed);
        // Eight points strike all five enemies, so each seed checks five rolls.
        f.k->stunMultiplier = 1.8f;
        f.Cast(f.k->Stun(NoCrits(), {}));
        // The rolls come in the frame of the hit; nothing else draws while the spell holds the lock.
        Random before = f.b.world->random();
        // Copies the generator ahead of each frame. When the first damage shows, the copy still
        // holds the state from just before the hit frame, so drawing from it repeats the rolls the
        // spell made.
        while (f.Lost(0) == 0) {
            before = f.b.world->random();
            f.b.Frames(1);
        }
        for (size_t i = 0; i < 5; ++i) {
            // Draws exactly once for each target and in target order, as the spell does. Skipping
            // or adding a draw would shift all later rolls and compare them with the wrong
            // enemies.
            const bool stunned = before.RangeInclusive(1, 99) >= 51;
            EXPECT_EQ(f.enemies[i]->GetComponent<EnemyController>()->stunned, stunned) << "target " << i;
            EXPECT_EQ(BuffManager::Of(*f.enemies[i])->HasBuff("Stun"), stunned);
        }
        f.RunUntilFree();
    }
}

TEST(KnightBash, WithoutATargetNothingIsStruckAndTheSpellIsShorter) {
    KnightField f(2);
    f.b.bm->target = Ref<GameObject>();
    f.b.Frames(1);
    f.k->lightningEffect = true;
    f.Cast(f.k->Stun(NoCrits(), {}));
    // A cast that strikes ends after 2.6 s; without a target it ends 0.8 s sooner.
    EXPECT_NEAR(f.RunUntilFree(), 1.8f, 0.02f);
    EXPECT_EQ(f.Lost(0), 0);
    // The lightning flag was set for this cast, yet no buff of any kind may land when nothing is
    // struck.
    for (GameObject* e : f.enemies) EXPECT_TRUE(BuffManager::Of(*e)->currentBuffs.empty());
}

TEST(KnightBash, AnEnemyRemovedDuringTheWindUpIsSkipped) {
    KnightField f(3);
    f.k->stunMultiplier = 1.7f;
    f.Stats().damage = 30;
    f.Cast(f.k->Stun(NoCrits(), {}));
    // Half a second in, the spell has begun but the hit has not landed yet.
    f.b.Seconds(0.5f);
    f.b.world->Destroy(f.enemies[1]);
    f.RunUntilFree();
    EXPECT_EQ(f.Lost(0), 51);
    // The third enemy takes 51 - 20 = 31. If the list closed up after the removal, it would be
    // second and take 41.
    EXPECT_EQ(f.Lost(2), 31);  // keeps its place in the list
}

TEST(KnightBash, InTheComboWindowTheKnightStrikesAgainAndItsSwingStartsOver) {
    KnightField f(1);
    // At 70 percent of the swing time the Knight is inside the combo window, so the spell is
    // followed by an extra strike.
    f.k->swingTimer = 0.7f * f.Stats().swingTime;
    f.Cast(f.k->Stun(NoCrits(), {}));
    EXPECT_EQ(f.b.camera->cameraMode, CameraModes::Focus);
    // The extra strike adds 0.8 s to the 2.6 s of a plain Bash.
    EXPECT_NEAR(f.RunUntilFree(), 3.4f, 0.02f);
    EXPECT_EQ(f.Lost(0), 20 + 30);  // Bash, then damage + damage / 2
    // Left alone, the timer would stand at 70 percent of the swing or more, so a value near zero
    // shows that the strike began a new swing.
    EXPECT_LT(f.k->swingTimer, 0.1f);
    EXPECT_EQ(f.b.camera->cameraMode, CameraModes::Manual);
}

TEST(KnightBash, TheUltimateStartsBashOnTheGameControllerAndKeepsTheLock) {
    KnightField f(1);
    // Set before the spell starts, because with this flag on, Bash must leave the lock taken at
    // its end.
    f.b.gc->ulting = true;
    flow::FindSpell(*f.b.gc, f.knight);
    // A little longer than the 2.6 s Bash needs, so the spell is over and the lock is still held
    // only because of the ultimate.
    f.b.Seconds(2.7f);
    EXPECT_EQ(f.Lost(0), 20);
    EXPECT_TRUE(GameController::frozen);  // the ultimate releases it
    f.b.gc->ulting = false;
}

TEST(KnightBash, AKnightRemovedMidSpellGivesTheLockBack) {
    KnightField f(1);
    flow::FindSpell(*f.b.gc, f.knight);  // runs on the game controller, not on the Knight
    f.b.Seconds(0.5f);
    // Without this check the test could pass on a spell that never took the lock.
    ASSERT_TRUE(GameController::frozen);
    f.b.world->Destroy(f.knight);
    // Two seconds after the start an undisturbed Bash would still hold the lock until 2.6 s, so a
    // free lock here comes from the removal and not from the spell's normal end.
    f.b.Seconds(1.5f);
    EXPECT_FALSE(GameController::frozen);
    EXPECT_EQ(f.Lost(0), 0);
}

// ---------------------------------------------------------------- Defend

TEST(KnightDefend, TheKnightSwapsToTheFrontAndRaisesItsArmourForSixBattleSeconds) {
    KnightField f(1);
    GameObject* front = f.b.Hero("Monk", {-2, 0, -4});
    GameObject* middle = f.b.Hero("Priest", {2, 0, -4});
    // The Knight stands in the last slot, so the swap exchanges slots 0 and 2 and the Priest in
    // the middle keeps its place.
    f.b.bm->party = {Ref<GameObject>(front), Ref<GameObject>(middle), Ref<GameObject>(f.knight)};
    f.b.Frames(1);
    GameObject* frames[3];
    // Puts a new frame into the bar and remembers it under its old slot, so the checks after the
    // swap can tell which frame moved where.
    for (int i = 0; i < 3; ++i) f.b.bar->Frame(i) = frames[i] = f.b.world->CreateObject("Frame");
    f.k->defendMultiplier = 1.2f;
    f.Stats().armor = 30;

    f.Cast(f.k->Defend({}));
    EXPECT_EQ(f.banner->spellText->text, "Defend");
    EXPECT_NEAR(f.RunUntilFree(), 3.4f, 0.02f);  // 3.1 and the swap's 0.3

    EXPECT_EQ(f.b.bm->party[0].get(), f.knight);
    EXPECT_EQ(f.b.bm->party[2].get(), front);
    // The frames on the bar have to follow the party order, or a hero's health would be shown in
    // another hero's slot.
    EXPECT_EQ(f.b.bar->frame1.get(), frames[2]);
    EXPECT_EQ(f.b.bar->frame3.get(), frames[0]);
    // The start position changes along with the current one: the Knight takes over the place at
    // (-2, 0, -4) where the Monk stood.
    EXPECT_EQ(f.k->startPosition, Vector3(-2, 0, -4));
    EXPECT_EQ(f.knight->transform.position(), Vector3(-2, 0, -4));
    // round(1.44 x 15) = 22, kept for every later defend buff on the Knight.
    BuffManager* buffs = BuffManager::Of(*f.knight);
    EXPECT_EQ(buffs->bonusArmor, 22);
    EXPECT_EQ(buffs->currentBuffs, std::vector<std::string>{"Defend"});
    // The buff is added to the armour the Knight already has: 30 + 22 = 52.
    EXPECT_EQ(f.Stats().armor, 52);
    f.b.bm->target = Ref<GameObject>();  // no auto attack holds the battle meanwhile
    // A battle second lasts 2 s here, so six of them are over after 12 s and the armour must be
    // back to exactly 30.
    f.b.Seconds(12.1f);
    EXPECT_EQ(f.Stats().armor, 30);
}

TEST(KnightDefend, AKnightAlreadyInFrontSwapsNothingAndSkipsTheWait) {
    KnightField f(1);
    GameObject* other = f.b.Hero("Monk", {2, 0, -4});
    f.b.bm->party = {Ref<GameObject>(f.knight), Ref<GameObject>(other)};
    f.b.Frames(1);
    f.Cast(f.k->Defend({}));
    // The 0.3 s for the swap are left out when there is nothing to swap.
    EXPECT_NEAR(f.RunUntilFree(), 3.1f, 0.02f);
    EXPECT_EQ(f.b.bm->party[0].get(), f.knight);
    EXPECT_EQ(f.Stats().armor, 15);  // round(1 x 15) on armour 0
}

TEST(KnightDefend, InTheComboWindowTheKnightStrikesAfterTheBuff) {
    KnightField f(1);
    f.k->swingTimer = 0.9f * f.Stats().swingTime;
    f.Cast(f.k->Defend({}));
    // The strike adds 0.7 s to the 3.1 s of a Defend without a swap.
    EXPECT_NEAR(f.RunUntilFree(), 3.8f, 0.02f);
    // Defend itself does no damage, so the whole loss is the combo strike: 20 + 20 / 2 = 30.
    EXPECT_EQ(f.Lost(0), 30);
    EXPECT_TRUE(BuffManager::Of(*f.knight)->HasBuff("Defend"));
}

// ---------------------------------------------------------------- Blessing

TEST(KnightBlessing, TheKnightAndTheStandingMembersBehindTheFrontSlotGetABuff) {
    // Front, middle and last slot: the buffs depend on whether the Knight is in front, not on how
    // far back it stands.
    for (int knightSlot : {0, 2, 4}) {
        SCOPED_TRACE(knightSlot);
        KnightField f(1);
        std::vector<GameObject*> others;
        const char* classes[] = {"Monk", "Priest", "Mage", "Archer"};
        for (int i = 0; i < 4; ++i) others.push_back(f.b.Hero(classes[i], {2.0f * static_cast<float>(i + 1), 0, -4}));
        std::vector<Ref<GameObject>> party;
        for (GameObject* o : others) party.emplace_back(o);
        // Inserting moves the others back without changing their order. For slot 2 the party is
        // Monk, Priest, Knight, Mage, Archer.
        party.insert(party.begin() + knightSlot, Ref<GameObject>(f.knight));
        f.b.bm->party = party;
        f.b.Frames(1);
        // The last hero of the formation has fallen.
        GameObject* fallen = others[3];
        fallen->GetComponent<PlayerCharHealth>()->dead = true;
        // The fallen hero is marked dead and its unit is switched off, but it stays in the party,
        // so Blessing has to pass over it by itself.
        HeroBattle::Unit(fallen)->SetEnabled(false);

        f.Cast(f.k->Blessing());
        EXPECT_EQ(f.banner->spellText->text, "Blessing");
        EXPECT_NEAR(f.RunUntilFree(), 3.1f, 0.02f);
        using Buffs = std::vector<std::string>;
        // The list keeps one entry for each buff applied, so a second Defend appears as a second
        // name and does not merge with the first.
        const Buffs one{"Defend"}, two{"Defend", "Defend"};
        // In front the Knight covers everyone once; further back it buffs itself twice and the
        // hero in front not at all.
        EXPECT_EQ(BuffManager::Of(*f.knight)->currentBuffs, knightSlot == 0 ? one : two);
        for (int i = 0; i < 3; ++i) {
            // The Monk is the first of the others, so it holds the front slot whenever the Knight
            // does not.
            const bool inFront = knightSlot != 0 && i == 0;
            EXPECT_EQ(BuffManager::Of(*others[static_cast<size_t>(i)])->currentBuffs, inFront ? Buffs{} : one)
                << classes[i];
        }
        EXPECT_TRUE(BuffManager::Of(*fallen)->currentBuffs.empty());
        // Blessing's buff lasts 5 battle seconds (no auto attack holds the battle meanwhile).
        f.b.bm->target = Ref<GameObject>();
        // Five battle seconds come to 10 s, counted from the release of the lock: the buff is
        // still there at 9.9 s and gone at 10.1 s.
        f.b.Seconds(9.9f);
        EXPECT_TRUE(BuffManager::Of(*f.knight)->HasBuff("Defend"));
        f.b.Seconds(0.2f);
        EXPECT_FALSE(BuffManager::Of(*f.knight)->HasBuff("Defend"));
    }
}

// ---------------------------------------------------------------- starting the spells

TEST(KnightSpells, TheSpellBarStartsBashDefendAndBlessingByTheirIds) {
    struct Case {
        int32_t id;
        bool starts;
        const char* name;
    };
    // Blessing's id does not follow on from the other two. The last two rows are ids this Knight
    // does not start: the call returns false, shows no name and leaves the lock free.
    const Case cases[] = {{0, true, "Bash"}, {1, true, "Defend"}, {12, true, "Blessing"}, {2, false, ""}, {27, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        KnightField f(1);
        // Emptied first, so a name found afterwards was written by this call and an empty text
        // means that nothing started.
        f.banner->spellText->text.clear();
        EXPECT_EQ(f.k->StartSpell(c.id, NoCrits(), std::vector<float>(20, 1.0f)), c.starts);
        EXPECT_EQ(f.banner->spellText->text, c.name);
        EXPECT_EQ(GameController::frozen, c.starts);
        f.RunUntilFree();
    }
}

// ---------------------------------------------------------------- online

namespace {

// Two peers of a versus battle: peer A owns the Knight and the hero in front of it; peer B owns
// the opposing hero, which the Knight strikes.
class KnightOnline : public ::testing::Test, protected HeroPeers {
protected:
    // The last letter says in which peer's world the object lives, not who owns it: knightB is b's
    // copy of a's Knight, and foeA is a's copy of b's Priest.
    GameObject* knightA = nullptr;
    GameObject* knightB = nullptr;
    GameObject* frontA = nullptr;
    GameObject* frontB = nullptr;
    GameObject* foeA = nullptr;
    GameObject* foeB = nullptr;

    KnightOnline() : TwoPeers(VersusPeer, 1, 2) {}

    void SetUp() override {
        ASSERT_TRUE(Join());
        frontA = SpawnOnline(a, "Monk", {-2, 0, -4});
        knightA = SpawnOnline(a, "Knight", {0, 0, -4});
        foeB = SpawnOnline(b, "Priest", {0, 0, 4});
        // A spawned hero has to reach the other peer before its copy can be looked up there.
        Step();
        knightB = Copy(b, knightA);
        frontB = Copy(b, frontA);
        foeA = Copy(a, foeB);
        ASSERT_TRUE(knightB && frontB && foeA);
        HeroBattle::Statistics(knightB);
        HeroBattle::Statistics(frontB);
        HeroBattle::Statistics(foeA);
        // A's own formation; B sees A's heroes as its targets.
        a.bm->party = {Ref<GameObject>(frontA), Ref<GameObject>(knightA)};
        a.bm->target = foeA;
        // The same two heroes in the same order as in a's party. Defend has to swap both lists
        // alike, or the peers would disagree on who stands in front.
        b.bm->targets = {Ref<GameObject>(frontB), Ref<GameObject>(knightB)};
        b.bm->party = {Ref<GameObject>(foeB)};
        Step();
        // Cleared on the owner and on the copy, because each peer plays the spell itself and a
        // combo strike on only one side would make the health values differ.
        for (GameObject* k : {knightA, knightB}) HeroBattle::Unit(k)->swingTimer = 0.0f;
    }
    void RunUntilFree() {
        // Waits until both peers are free, for at most 600 steps. If nothing started it returns at
        // once, so it can also follow a call that was refused.
        for (int i = 0; i < 600 && (Frozen(a) || Frozen(b)); ++i) Step();
    }
    // Calls from a's Knight, the way its owner would. The arrays are used only as far as the call
    // takes them: StunRPC gets both, DefendRPC only the multipliers and BlessingRPC neither.
    void Send(const std::string& call, std::vector<bool> crits, std::vector<float> multipliers) {
        World::Scope scope(*a.world);
        NetworkView* view = knightA->GetComponent<NetworkView>();
        if (call == "StunRPC") view->Rpc(call, crits, multipliers);
        else if (call == "DefendRPC") view->Rpc(call, multipliers);
        else view->Rpc(call);
    }
};

}  // namespace

TEST_F(KnightOnline, BashStrikesTheOpponentsHeroTheSameOnBothPeers) {
    std::vector<bool> crits = NoCrits();
    crits[0] = true;
    std::vector<float> multipliers(20, 1.0f);
    Send("StunRPC", crits, multipliers);
    // Gives the call time to arrive, so that both locks are taken before the wait for their
    // release begins.
    Step(2);
    EXPECT_TRUE(Frozen(a));
    EXPECT_TRUE(Frozen(b));
    RunUntilFree();
    // round(crit 2 x 20) on the opposing Priest, on both peers.
    EXPECT_EQ(HeroBattle::Health(foeA), 500 - 40);
    EXPECT_EQ(HeroBattle::Health(foeB), 500 - 40);
    // Whether the stun lands is a matter of the roll, so the test asks only that both peers come
    // to the same answer.
    EXPECT_EQ(BuffManager::Of(*foeA)->HasBuff("Stun"), BuffManager::Of(*foeB)->HasBuff("Stun"));
}

TEST_F(KnightOnline, TheStunsOfABashAgreeOnBothPeers) {
    for (int cast = 0; cast < 6; ++cast) {
        std::vector<float> multipliers(20, 1.0f);
        // Each cast carries a different first multiplier, from 0.9 up to 1.05, so the six casts do
        // not all send the same values.
        multipliers[0] = 0.9f + 0.03f * static_cast<float>(cast);
        Send("StunRPC", NoCrits(), multipliers);
        Step(2);
        RunUntilFree();
        EXPECT_EQ(BuffManager::Of(*foeA)->HasBuff("Stun"), BuffManager::Of(*foeB)->HasBuff("Stun")) << cast;
        // Without this pause a stun left from one cast would still count in the comparison after
        // the next.
        Step(400);  // every stun over
    }
    // A difference in any of the six casts would still show in the totals here.
    EXPECT_EQ(HeroBattle::Health(foeA), HeroBattle::Health(foeB));
}

TEST_F(KnightOnline, DefendMovesTheKnightToTheFrontOnBothPeers) {
    Send("DefendRPC", {}, std::vector<float>(20, 1.0f));
    Step(2);
    RunUntilFree();
    // The owner's formation ...
    EXPECT_EQ(a.bm->party[0].get(), knightA);
    EXPECT_EQ(a.bm->party[1].get(), frontA);
    // ... and the other peer's targets, where the Knight is now the one to tap.
    EXPECT_EQ(b.bm->targets[0].get(), knightB);
    EXPECT_EQ(b.bm->targets[1].get(), frontB);
    // Only the hero in front can be tapped, so the swap has to move this flag along with the list.
    EXPECT_TRUE(HeroBattle::Unit(knightB)->targetable);
    EXPECT_FALSE(HeroBattle::Unit(frontB)->targetable);
    EXPECT_EQ(HeroBattle::Unit(knightA)->startPosition, HeroBattle::Unit(knightB)->startPosition);
    EXPECT_EQ(knightA->GetComponent<Character1Stats>()->armor, knightB->GetComponent<Character1Stats>()->armor);
    // The Knight starts with armour 0, and a multiplier of 1 gives round(1 x 15) = 15.
    EXPECT_EQ(knightA->GetComponent<Character1Stats>()->armor, 15);
}

TEST_F(KnightOnline, BlessingBuffsTheOwnersPartyOnBothPeers) {
    Send("BlessingRPC", {}, {});
    Step(2);
    RunUntilFree();
    // Everyone on the owner's side has exactly one buff although the Knight stands behind the
    // Monk. This differs from the offline spell, where a Knight further back buffs itself twice
    // and leaves out the front.
    for (GameObject* ally : {knightA, knightB, frontA, frontB})
        EXPECT_EQ(BuffManager::Of(*ally)->currentBuffs, std::vector<std::string>{"Defend"}) << ally->name;
    // The other peer's own formation is the opponent's side: no buff there.
    EXPECT_TRUE(BuffManager::Of(*foeA)->currentBuffs.empty());
    EXPECT_TRUE(BuffManager::Of(*foeB)->currentBuffs.empty());
}

TEST_F(KnightOnline, AReceiverDropsArraysOfTheWrongLength) {
    struct Case {
        const char* call;
        size_t crits;
        size_t multipliers;
    };
    // Exactly 20 entries are accepted: one too few, one too many and none at all are each tried.
    // DefendRPC sends no flags, so its rows vary only the multipliers.
    const Case cases[] = {{"StunRPC", 19, 20}, {"StunRPC", 20, 21}, {"StunRPC", 0, 0}, {"DefendRPC", 0, 19}, {"DefendRPC", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.call << " " << c.crits << "/" << c.multipliers);
        Send(c.call, std::vector<bool>(c.crits, false), std::vector<float>(c.multipliers, 1.0f));
        Step(3);
        // The sender's own peer drops the call as well. If only the receiver did, a would play a
        // spell that b never saw.
        EXPECT_FALSE(Frozen(a));
        EXPECT_FALSE(Frozen(b));
    }
    EXPECT_EQ(HeroBattle::Health(foeA), 500);
}

TEST_F(KnightOnline, AReceivedMultiplierOutsideTheRollsRangeIsClamped) {
    {
        World::Scope scope(*a.world);
        a.gc->useRandomizedDamage = true;
    }
    {
        World::Scope scope(*b.world);
        // The setting is switched on for each peer separately, since each has its own game
        // controller and works out the damage itself.
        b.gc->useRandomizedDamage = true;
    }
    Send("StunRPC", NoCrits(), std::vector<float>(20, 5.0f));
    Step(2);
    RunUntilFree();
    // The factor of 5 is cut to 1.1, the top of the roll, so the hit does 22 and not 100.
    EXPECT_EQ(HeroBattle::Health(foeA), 500 - 22);  // 20 x 1.1
    EXPECT_EQ(HeroBattle::Health(foeB), 500 - 22);
}

// ---- a cheating owner: what a's Knight sends, b checks against what it knows of the Knight

namespace {
// Counts lines, not occurrences, and covers everything logged since the world was made. Tests that
// make several attempts therefore compare with the count taken before each one.
size_t LinesWith(HeroBattle& p, const std::string& part) {
    size_t n = 0;
    for (const auto& line : p.world->services().logLines)
        if (line.find(part) != std::string::npos) ++n;
    return n;
}
}  // namespace

TEST_F(KnightOnline, SixBashesInOneFrameFromTheOwnerPlayOnce) {
    // All six leave in the same step, before the first can take the lock on either peer.
    for (int i = 0; i < 6; ++i) Send("StunRPC", NoCrits(), std::vector<float>(20, 1.0f));
    Step(2);
    RunUntilFree();
    // One of the six is played and the other five leave a line each. The sender's peer refuses
    // them too, so both healths drop by a single Bash.
    EXPECT_EQ(LinesWith(b, "refused StunRPC from actor 1"), 5u);
    EXPECT_EQ(LinesWith(a, "refused StunRPC from actor 1"), 5u);
    EXPECT_EQ(HeroBattle::Health(foeB), 500 - 20);
    EXPECT_EQ(HeroBattle::Health(foeA), 500 - 20);
}

TEST_F(KnightOnline, AutoAttacksPastTheKnightsReachAreRefused) {
    struct Case {
        const char* what;
        bool crit;
        int32_t magnitude;
    } cases[] = {
        {"INT32_MAX one-shots", false, INT32_MAX},
        {"a negative one heals", false, -50},
        {"INT32_MIN overflows the health", false, INT32_MIN},
        {"twice the roll's top", false, 45},
    };
    // Below the maximum on purpose: at full health the negative magnitude could heal nothing and
    // the case would prove little.
    foeB->GetComponent<PlayerCharHealth>()->currentHealth = 400;
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t before = LinesWith(b, "refused AutoAttackRPC from actor 1");
        {
            World::Scope scope(*a.world);
            knightA->GetComponent<NetworkView>()->Rpc("AutoAttackRPC", c.crit, c.magnitude);
        }
        Step(2);
        RunUntilFree();
        EXPECT_EQ(HeroBattle::Health(foeB), 400);
        // Exactly one new line for each attempt shows that the call arrived and was turned down,
        // and was not simply lost on the way.
        EXPECT_EQ(LinesWith(b, "refused AutoAttackRPC from actor 1"), before + 1);
    }
    // What the Knight can roll still strikes; the crit it claims is not its to choose: a Knight
    // without crit chance strikes plainly on every peer.
    {
        World::Scope scope(*a.world);
        // 22 is the highest plain roll, 20 x 1.1. The crit claimed here would make it 44 if it
        // were believed.
        knightA->GetComponent<NetworkView>()->Rpc("AutoAttackRPC", true, int32_t{22});
    }
    Step(2);
    RunUntilFree();
    EXPECT_EQ(HeroBattle::Health(foeB), 400 - 22);
    EXPECT_EQ(HeroBattle::Health(foeA), HeroBattle::Health(foeB));
}

TEST_F(KnightOnline, EveryPeerRollsTheSameCritsForTheOwnersAttacks) {
    // A sure crit whatever the owner claims, and the same series of rolls on both peers.
    for (GameObject* k : {knightA, knightB}) k->GetComponent<Character1Stats>()->critChance = 100.0f;
    {
        World::Scope scope(*a.world);
        // The owner claims no crit, so the doubled damage on both sides can come only from the
        // peers' own rolls.
        knightA->GetComponent<NetworkView>()->Rpc("AutoAttackRPC", false, int32_t{20});
    }
    Step(2);
    RunUntilFree();
    EXPECT_EQ(HeroBattle::Health(foeB), 500 - 40);  // crit x 2
    EXPECT_EQ(HeroBattle::Health(foeA), 500 - 40);
}

TEST_F(KnightOnline, AHeroStreamNoHeroCanSendLeavesTheCopyAsItWas) {
    const int32_t id = ViewId(knightA);
    const int32_t target = ViewId(foeB);
    // Builds a stream message by hand in the order in which a hero's values are sent. The
    // parameters are the values the cases tamper with; the rest stay at plausible numbers, so one
    // bad value is the only reason for a refusal.
    auto stream = [&](int32_t targetId, int32_t health, int32_t maxHealth, int32_t level, int32_t armor, int32_t speed,
                      float stun) {
        std::vector<StreamValue> v = {targetId, 0.0f, health, maxHealth, level, int32_t{20}, int32_t{10}, int32_t{7},
                                      armor, int32_t{0}, speed, stun, 1.0f};
        return RoomMessage{"stream", {{"viewId", id}, {"values", ViewStream::Encode(v)}}};
    };
    // Each row breaks a single value. The first two name a wrong target: a hero from the Knight's
    // own side, and an id that belongs to no object.
    struct Case {
        const char* what;
        RoomMessage message;
    } cases[] = {
        {"a target of its own side", stream(ViewId(frontA), 500, 500, 1, 0, 100, 1.0f)},
        {"a target that names nothing", stream(4242, 500, 500, 1, 0, 100, 1.0f)},
        {"health above its maximum", stream(target, 900, 500, 1, 0, 100, 1.0f)},
        {"a negative level", stream(target, 500, 500, -3, 0, 100, 1.0f)},
        {"a negative armour", stream(target, 500, 500, 1, -40, 100, 1.0f)},
        {"a negative speed", stream(target, 500, 500, 1, 0, -100, 1.0f)},
        {"a Bash multiplier of 1e30", stream(target, 500, 500, 1, 0, 100, 1e30f)},
    };
    Room(a).serializationRate = 0;  // only the crafted sends
    auto* copy = knightB->GetComponent<Character1>();
    auto* copyStats = knightB->GetComponent<Character1Stats>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t before = LinesWith(b, "refused the hero stream from actor 1");
        Room(a).SendRaw(c.message);
        Step();
        // One bad value rejects the whole message, so the valid values beside it must not reach
        // the copy either.
        EXPECT_EQ(LinesWith(b, "refused the hero stream from actor 1"), before + 1);
        EXPECT_EQ(copy->stunMultiplier, 1.0f);
        EXPECT_EQ(HeroBattle::Health(knightB), 500);
        EXPECT_EQ(copyStats->currentLevel, 1);
        EXPECT_EQ(copyStats->armor, 0);
        EXPECT_GE(copyStats->speed, 0);
    }
    // The Bash that followed the huge multiplier strikes with the Knight's own numbers.
    Send("StunRPC", NoCrits(), std::vector<float>(20, 1.0f));
    Step(2);
    RunUntilFree();
    // With a multiplier of 1 the hit is the plain 20. Had the huge one been taken over, this Bash
    // would have used it as its base.
    EXPECT_EQ(HeroBattle::Health(foeB), 500 - 20);
}
