// The enemy base: which hero an enemy attacks, the enemy state stream, the speech bubble and
// the base hooks.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "battle/EnemyController.hpp"
#include "platform/services/NetworkView.hpp"
#include "tests/battle/UnitFixture.hpp"

using units_test::UnitWorld;

namespace {
// A party whose slots in `standing` stand; the other slots of 0..4 hold fallen heroes.
struct TargetWorld {
    UnitWorld u;
    // The index is the party slot. Fallen heroes stay in the list, so a wrong pick of one shows up
    // as its slot and not as -1.
    std::vector<GameObject*> heroes;
    EnemyController* enemy = nullptr;
    // Each slot gets a hero first and those not in `standing` then fall, so the party has no gaps.
    // The seed fixes the world's random stream and with it each coin.
    explicit TargetWorld(std::set<int> standing, int slots = 5, uint64_t seed = 11) : u(seed) {
        for (int i = 0; i < slots; ++i) {
            GameObject* h = u.Hero(i);
            heroes.push_back(h);
            if (!standing.count(i)) {
                UnitWorld::Fall(h);
            }
        }
        enemy = u.w.CreateObject("Enemy")->AddComponent<EnemyController>();
    }
    int Slot(GameObject* g) const {
        for (size_t i = 0; i < heroes.size(); ++i)
            if (heroes[i] == g) return static_cast<int>(i);
        // A null target ends here too, so -1 in the tables means that nobody was picked.
        return -1;
    }
    // The coin the next PickTarget draws: heads is a 1 from [1, 3).
    bool NextCoinIsHeads() {
        // Drawing from a copy leaves the world's generator where it was, so PickTarget gets this
        // same coin. Call this before PickTarget, which moves the stream on.
        Random copy = u.w.random();
        return copy.Range(1, 3) == 1;
    }
};
}  // namespace

TEST(EnemyTargetChoice, TheFrontHeroFirstElseACoinBetweenPairsBehindIt) {
    struct Case {
        std::set<int> standing;
        int heads;
        int tails;
    };
    // Each row gives the standing slots, then the slot expected on heads and on tails. Two
    // standing heroes do not always share a coin: {1, 4} splits between 1 and 4, but {2, 4} gives
    // 2 on both faces.
    const Case cases[] = {
        {{0, 1, 2, 3, 4}, 0, 0}, {{1, 2, 3, 4}, 1, 2}, {{2, 3, 4}, 2, 3}, {{1, 4}, 1, 4},
        {{3, 4}, 3, 4},          {{2, 4}, 2, 2},       {{4}, 4, 4},       {{}, -1, -1},
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            // A new world for each seed makes the coin that world's next draw, so the seeds and
            // not earlier picks decide the face.
            TargetWorld t(c.standing, 5, seed);
            const bool heads = t.NextCoinIsHeads();
            const int got = t.Slot(t.enemy->PickTarget());
            EXPECT_EQ(got, heads ? c.heads : c.tails) << "seed " << seed;
            seen.insert(got);
        }
        // Both faces of the coin came up over the seeds.
        EXPECT_EQ(seen.size(), c.heads == c.tails ? 1u : 2u);
    }
}

TEST(EnemyTargetChoice, TheCoinIsDrawnEvenWhenTheFrontHeroStands) {
    TargetWorld t({0, 1, 2});
    // The copy makes the one draw PickTarget should make. If PickTarget skipped the coin or drew
    // twice, the next bits would differ, and later random results would depend on who stands in
    // front.
    Random expected = t.u.w.random();
    expected.Range(1, 3);
    EXPECT_EQ(t.Slot(t.enemy->PickTarget()), 0);
    EXPECT_EQ(t.u.w.random().NextBits(), expected.NextBits());
}

TEST(EnemyTargetChoice, AHeroWhoseComponentIsOffOrAnEmptySlotDoesNotStand) {
    TargetWorld t({0, 1});
    t.heroes[0]->GetComponent<BaseCharacterClass>()->SetEnabled(false);  // alive, but not acting
    t.u.bm->party[2] = {};
    EXPECT_EQ(t.Slot(t.enemy->PickTarget()), 1);
    // A formation shorter than five is read as empty beyond its end.
    t.u.bm->party.resize(1);
    // Slot 0 is the one entry left and its component is still off. Hero 1 stands, but is no longer
    // in the party.
    EXPECT_EQ(t.enemy->PickTarget(), nullptr);
}

TEST(EnemyTargetChoice, TenHeroFightsPickUniformlyInTheFirstGroupWithAMember) {
    // Slots 6 to 9 stand as well, so their absence from the counts shows that a later group is not
    // reached while an earlier one has a member.
    TargetWorld t({2, 3, 4, 5, 6, 7, 8, 9}, 10);
    t.u.bm->tenManBoss = true;
    std::map<int, int> counts;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) counts[t.Slot(t.enemy->PickTarget())]++;
    ASSERT_EQ(counts.size(), 4u);
    for (int slot : {2, 3, 4, 5}) {
        // 4000 draws over four slots give about 1000 each with a standard deviation near 27, so a
        // margin of 150 leaves room for chance but not for a skewed pick.
        EXPECT_GT(counts[slot], draws / 4 - 150) << slot;
        EXPECT_LT(counts[slot], draws / 4 + 150) << slot;
    }
    // Group membership reads the hero component alone; none at all gives none.
    for (GameObject* h : t.heroes) h->GetComponent<BaseCharacterClass>()->SetEnabled(false);
    EXPECT_EQ(t.enemy->PickTarget(), nullptr);
}

TEST(EnemyStateStream, SixValuesInOrderAndTheLevelLabelFollows) {
    UnitWorld u;
    GameObject* wolf = u.Enemy("Wolf", 3);
    u.Frames(1);
    auto* c = wolf->GetComponent<EnemyController>();
    auto& h = UnitWorld::EnemyHealthOf(wolf);
    c->swingTimer = 1.25f;
    h.currentHealth = 17;
    ViewStream out;
    c->OnSerializeView(out, true);
    ASSERT_EQ(out.size(), 6u);
    // The reader takes values by position: swing timer, current health, starting health, level,
    // damage, armour. Writer and reader must change together.
    const std::vector<StreamValue> expected = {1.25f, int32_t{17}, h.startingHealth, int32_t{3}, c->damage, c->armor};
    EXPECT_EQ(out.values(), expected);

    // Another peer's copy takes them over.
    GameObject* copy = u.Enemy("Wolf", 1);
    u.Frames(1);
    ViewStream in(out.values(), 1);
    copy->GetComponent<EnemyController>()->OnSerializeView(in, false);
    auto* cc = copy->GetComponent<EnemyController>();
    EXPECT_EQ(cc->swingTimer, 1.25f);
    EXPECT_EQ(UnitWorld::EnemyHealthOf(copy).currentHealth, 17);
    EXPECT_EQ(UnitWorld::EnemyHealthOf(copy).startingHealth, h.startingHealth);
    EXPECT_EQ(cc->level, 3);
    EXPECT_EQ(cc->damage, c->damage);
    EXPECT_EQ(cc->armor, c->armor);
    EXPECT_EQ(cc->levelText->text, "3");
}

TEST(EnemyStateStream, AStreamOutOfStepChangesNothing) {
    UnitWorld u;
    GameObject* wolf = u.Enemy("Wolf", 2);
    u.Frames(1);
    auto* c = wolf->GetComponent<EnemyController>();
    const int32_t damage = c->damage;
    // Three values where six are due. A reader that applied them one by one would already have set
    // current health to 5, so the stream must be checked before anything is stored.
    ViewStream in({1.0f, int32_t{5}, 2.0f}, 1);
    c->OnSerializeView(in, false);
    EXPECT_EQ(c->level, 2);
    EXPECT_EQ(c->damage, damage);
    EXPECT_NE(UnitWorld::EnemyHealthOf(wolf).currentHealth, 5);
}

TEST(EnemySpeech, TheBubbleStaysThreeSecondsOfRealTimeAtAnySpeed) {
    UnitWorld u;
    GameObject* wolf = u.Enemy("Wolf");
    u.Frames(1);
    auto* c = wolf->GetComponent<EnemyController>();
    GameObject* box = c->dialogueBox.get();
    ASSERT_NE(box, nullptr);
    GameObject* panel = box->parent()->GetChild(0);
    u.w.timeScale = 3;
    c->StartRoutine(c->PlayDialogue("Grr."));
    // 1 s of scaled time: a third of a second of real time.
    u.Frames(19);
    EXPECT_FALSE(box->activeSelf());
    u.Frames(2);
    ASSERT_TRUE(box->activeSelf());
    EXPECT_EQ(box->GetChild(0)->GetComponent<Text>()->text, "Grr.");
    // The panel is hidden by its alpha and not switched off. Child 2 also stays active and loses
    // just the image on its first child, so restoring it takes a different step from the other
    // children.
    EXPECT_EQ(panel->GetComponent<Image>()->color.a, 0.0f);
    EXPECT_FALSE(panel->GetChild(0)->activeSelf());
    EXPECT_TRUE(panel->GetChild(2)->activeSelf());
    EXPECT_FALSE(panel->GetChild(2)->GetChild(0)->GetComponent<Image>()->enabled());
    // 3 s of real time later (180 frames) it is gone again and the panel is back.
    u.Frames(178);
    EXPECT_TRUE(box->activeSelf());
    u.Frames(3);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_EQ(panel->GetComponent<Image>()->color.a, 1.0f);
    for (size_t i : {0, 1, 3, 4}) EXPECT_TRUE(panel->GetChild(i)->activeSelf()) << i;
    EXPECT_TRUE(panel->GetChild(2)->GetChild(0)->GetComponent<Image>()->enabled());
}

TEST(EnemyHooks, TheBaseTransformationOnlyLogsAndEnds) {
    UnitWorld u;
    auto* c = u.w.CreateObject("Enemy")->AddComponent<EnemyController>();
    RoutineHandle r = c->StartRoutine(c->Transformation());
    const auto& log = u.w.services().logLines;
    // No frame has run yet, so the line proves that StartRoutine itself runs the routine's first
    // stretch.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Transformation Coroutine was not overridden"), 1);
    u.Frames(2);
    EXPECT_FALSE(u.w.IsRunning(r));
    c->Stunned(3.0f);  // nothing in the base
}
