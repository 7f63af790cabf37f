// Heroes in an online battle: the owner decides the swing and every peer plays it through
// "AutoAttackRPC"; the copies follow the owner's target and numbers from the hero stream.
#include <gtest/gtest.h>

#include "heroes/Character1.hpp"
#include "heroes/Mage.hpp"
#include "platform/services/InProcessRoom.hpp"
#include "platform/services/NetworkView.hpp"
#include "tests/heroes/HeroFixture.hpp"

using namespace hero_test;

namespace {

class OnlineHeroes : public ::testing::Test, protected HeroPeers {
protected:
    OnlineHeroes() : TwoPeers(VersusPeer, 1, 2) {}
    void SetUp() override { ASSERT_TRUE(Join()); }
    static GameObject* Spawn(HeroBattle& p, const std::string& templ, Vector3 at) { return SpawnOnline(p, templ, at); }
};

}  // namespace

TEST_F(OnlineHeroes, TheOwnersSwingPlaysOnBothPeersAgainstEachPeersCopyOfTheTarget) {
    GameObject* knight = Spawn(a, "Knight", {0, 0, -4});
    GameObject* monk = Spawn(b, "Monk", {0, 0, 3});
    Step(2);
    GameObject* monkOnA = Copy(a, monk);
    GameObject* knightOnB = Copy(b, knight);
    ASSERT_TRUE(monkOnA && knightOnB);
    a.bm->target = monkOnA;
    Step(30);  // the streams carry the target and the numbers across
    EXPECT_EQ(HeroBattle::Unit(knight)->photonIDOfTarget, ViewId(monk));
    EXPECT_EQ(HeroBattle::Unit(knightOnB)->target.get(), monk);
    EXPECT_EQ(knightOnB->GetComponent<Character1Stats>()->damage, 20);

    HeroBattle::Unit(knight)->swingTimer = 4.0f;
    for (int i = 0; i < 120 && HeroBattle::Health(monk) == 500; ++i) Step();
    // Randomized damage is off: magnitude 0, each peer's copy strikes with its own damage.
    EXPECT_EQ(HeroBattle::Health(monk), 480);
    Step(60);
    EXPECT_EQ(HeroBattle::Health(monkOnA), 480);
    EXPECT_EQ(HeroBattle::Unit(knight)->anim->TriggerCount("Attack"), 1);
    EXPECT_EQ(HeroBattle::Unit(knightOnB)->anim->TriggerCount("Attack"), 1);
    EXPECT_FALSE(Frozen(a));
    EXPECT_FALSE(Frozen(b));
}

TEST_F(OnlineHeroes, WithRandomizedDamageTheOwnersRollTravelsWithTheCall) {
    a.gc->useRandomizedDamage = true;
    GameObject* knight = Spawn(a, "Knight", {0, 0, -4});
    GameObject* monk = Spawn(b, "Monk", {0, 0, 3});
    Step(2);
    a.bm->target = Copy(a, monk);
    Step(30);
    HeroBattle::Unit(knight)->swingTimer = 4.0f;
    for (int i = 0; i < 120 && HeroBattle::Health(monk) == 500; ++i) Step();
    int32_t dealt = 500 - HeroBattle::Health(monk);
    // round(uniform [0.9, 1.1] x 20); the versus hit is not spread again.
    EXPECT_GE(dealt, 18);
    EXPECT_LE(dealt, 22);
    Step(60);
    EXPECT_EQ(HeroBattle::Health(Copy(a, monk)), HeroBattle::Health(monk));
}

TEST_F(OnlineHeroes, ACopyWhoseTimerIsFullStartsNothingAndTakesNoLock) {
    // Only the owner's call starts a swing; a copy's full timer must not hold the other peer's
    // battle (the owner's streams are off here, so the copy's timer stays full).
    Room(a).serializationRate = 0;
    for (const char* cls : {"Mage", "Knight", "Archer"}) {
        SCOPED_TRACE(cls);
        GameObject* hero = Spawn(a, cls, {0, 0, -4});
        Step(2);
        GameObject* copy = Copy(b, hero);
        ASSERT_TRUE(copy);
        GameObject* enemy = b.Target();
        Step(1);
        ASSERT_EQ(HeroBattle::Unit(copy)->target.get(), enemy);
        HeroBattle::Unit(copy)->swingTimer = 4.5f;
        Step(30);
        EXPECT_FALSE(Frozen(b));
        EXPECT_EQ(HeroBattle::Health(enemy), 1000);
        EXPECT_NEAR(HeroBattle::Unit(copy)->swingTimer, 4.5f + 30 * kFrame * 0.5f, 1e-4f);
        b.bm->target = {};
        Room(a).NetworkDestroy(hero);
        Step(2);
    }
}

TEST_F(OnlineHeroes, AStreamedTargetThatNamesNoObjectIsRefusedAndTheNextGoodOneIsFollowed) {
    GameObject* knight = Spawn(a, "Knight", {0, 0, -4});
    GameObject* monk = Spawn(b, "Monk", {0, 0, 3});
    Step(2);
    GameObject* knightOnB = Copy(b, knight);
    HeroBattle::Unit(knight)->photonIDOfTarget = 4242;  // nothing has that id
    Step(30);
    // Every such stream is refused with its sender named; the copy keeps what it had.
    size_t refused = 0;
    for (const auto& line : b.world->services().logLines)
        if (line.find("refused the hero stream from actor 1") != std::string::npos &&
            line.find("4242 that names nothing") != std::string::npos)
            ++refused;
    EXPECT_GT(refused, 0u);
    EXPECT_EQ(HeroBattle::Unit(knightOnB)->photonIDOfTarget, 0);
    EXPECT_FALSE(HeroBattle::Unit(knightOnB)->target);
    a.bm->target = Copy(a, monk);
    Step(30);
    EXPECT_EQ(HeroBattle::Unit(knightOnB)->target.get(), monk);
}

TEST_F(OnlineHeroes, VersusEnemiesAreTheOtherPeersHeroes) {
    GameObject* knight = Spawn(a, "Knight", {0, 0, -4});
    GameObject* mage = Spawn(a, "Mage", {2, 0, -4});
    GameObject* monk = Spawn(b, "Monk", {0, 0, 3});
    Step(2);
    auto names = [](const std::vector<GameObject*>& list) {
        std::vector<int32_t> ids;
        for (GameObject* g : list) ids.push_back(ViewId(g));
        return ids;
    };
    {
        World::Scope scope(*a.world);
        EXPECT_EQ(names(HeroBattle::Unit(knight)->PvpEnemies()), std::vector<int32_t>{ViewId(monk)});
        // Seen from a copy of the other side, this peer's own heroes are the enemies.
        EXPECT_EQ(names(HeroBattle::Unit(Copy(a, monk))->PvpEnemies()),
                  (std::vector<int32_t>{ViewId(knight), ViewId(mage)}));
        // A fallen hero (its component disabled) is no longer listed.
        HeroBattle::Unit(Copy(a, monk))->SetEnabled(false);
        EXPECT_TRUE(HeroBattle::Unit(knight)->PvpEnemies().empty());
    }
}

TEST_F(OnlineHeroes, TheSecondPlayersHeroesStepInFromTheOtherSide) {
    GameObject* knight = Spawn(a, "Knight", {0, 0, -4});
    GameObject* monk = Spawn(b, "Monk", {0, 0, 3});
    Step(2);
    World::Scope scope(*b.world);
    b.bm->target = Copy(b, knight);
    Step(2);
    EXPECT_EQ(HeroBattle::Unit(monk)->StepInPosition(), Vector3(0, 0, -3));
}

TEST_F(OnlineHeroes, AVersusBattleCreatesNothingButHeroesOverTheNetwork) {
    GameObject* boss = NetworkCreate(b, "FinalBoss", {0, 0, 3});
    ASSERT_TRUE(boss) << "b makes its own copy";
    GameObject* knight = Spawn(b, "Knight", {0, 0, 4});
    Step(2);
    EXPECT_EQ(Copy(a, boss), nullptr);
    EXPECT_NE(Copy(a, knight), nullptr);
    bool logged = false;
    for (const auto& line : a.world->services().logLines)
        logged = logged || line.find("refused the creation of 'FinalBoss' from actor 2: a versus battle creates heroes and the pause synchroniser only") !=
                               std::string::npos;
    EXPECT_TRUE(logged);
}
