// Online battles between two peers of the in-process room service: the ready reports and the
// delayed start, the versus targets and result, and where each peer creates its own heroes.
#include <gtest/gtest.h>

#include "battle/BattleManager.hpp"
#include "battle/SyncJoinRPC.hpp"
#include "core/BattleLock.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "platform/services/InProcessRoom.hpp"
#include "platform/services/NetworkView.hpp"
#include "core/SceneIndex.hpp"
#include "tests/battle/BattleFixture.hpp"
#include "tests/support/TwoPeers.hpp"

using namespace battle_test;

namespace {

// Runs two battle worlds, a as actor 1 and b as actor 2, joined through one in-process room. Setup
// joins them and creates a join object on each peer; tests then add versus managers, either bare
// or through Begin, which also reports ready. Calls go out through a NetworkView inside the
// calling peer's World::Scope, and the worlds must be stepped before their effects are read on the
// other side. Objects belong to one world, so a test finds the other peer's counterpart with Copy.
class OnlineBattle : public ::testing::Test, protected two_peers::TwoPeers<BattleWorld> {
protected:
    OnlineBattle()
        : TwoPeers([](InProcessRoomHub& room, uint64_t seed) {
              return std::make_unique<BattleWorld>(scenes::kVersusBattle, seed, &room);
          }, 1, 2) {}

    void SetUp() override {
        ASSERT_TRUE(Join());
        // The tests rely on these numbers: actor 1 maps to player1Ready and to the slot markers,
        // actor 2 to player2Ready and the enemy spawn points.
        ASSERT_EQ(Room(a).localActorNumber(), 1);
        ASSERT_EQ(Room(b).localActorNumber(), 2);
        // Each peer's join object, made in the menu's queue.
        joinA = NetworkCreate(a, SyncJoinRPC::kTemplate, {});
        joinB = NetworkCreate(b, SyncJoinRPC::kTemplate, {});
        ASSERT_TRUE(joinA && joinB);
        Step(2);
    }
    GameObject* joinA = nullptr;
    GameObject* joinB = nullptr;
    // The reported actor is separate from the peer that sends the call, which lets a test report
    // on behalf of the other player.
    static void Ready(BattleWorld& p, GameObject* join, int32_t actor) {
        World::Scope scope(*p.world);
        join->GetComponent<NetworkView>()->Rpc("PlayerIsReadyRPC", actor);
    }
    // The versus scene's battle manager, with the same scene view on both peers.
    static BattleManager* VersusManager(BattleWorld& p) {
        World::Scope scope(*p.world);
        BattleManager* m = p.Manager();
        m->pvpBattle = true;
        // The id has to match on both peers, because a call sent through one manager's view is
        // routed by it to the manager on the other.
        m->gameObject()->AddComponent<NetworkView>()->viewId = 5;
        m->flyInTextLeft = p.Banner("FlyInTextLeft");
        m->flyInTextRight = p.Banner("FlyInTextRight");
        return m;
    }
    // The battle scene has loaded on that peer: its manager reports ready.
    static BattleManager* Begin(BattleWorld& p) {
        BattleManager* m = VersusManager(p);
        World::Scope scope(*p.world);
        // The battle is held before it begins, so a test can see the start release it.
        BattleLock::Freeze();
        m->BeginBattle();
        return m;
    }
    static GameObject* NetworkHero(BattleWorld& p, Vector3 at) { return NetworkCreate(p, "NetKnight", at); }
};

}  // namespace

TEST_F(OnlineBattle, BattleStartsTwoSecondsAfterBothPlayersAreReady) {
    BattleManager* ma = Begin(a);
    Step(10);
    EXPECT_TRUE(ma->player1Ready);
    EXPECT_FALSE(ma->player2Ready);
    EXPECT_FALSE(ma->startNetworkBattle);
    // The second peer's scene comes later: the first report waited for its battle manager.
    BattleManager* mb = Begin(b);
    // Stepping only until both managers have started lets the frame count below run from the start
    // itself, not from a guess at how long the reports take.
    for (int i = 0; i < 10 && !(ma->startNetworkBattle && mb->startNetworkBattle); ++i) Step();
    for (BattleManager* m : {ma, mb}) {
        EXPECT_TRUE(m->player1Ready);
        EXPECT_TRUE(m->player2Ready);
        EXPECT_TRUE(m->startNetworkBattle);
    }
    // 115 frames are about 1.92 s, just short of the 2 s delay; the 10 more below bring it to
    // about 2.08 s.
    Step(115);
    EXPECT_FALSE(a.gc->bm) << "the party comes 2 s after the start";
    EXPECT_TRUE(Frozen(a));
    Step(10);
    for (BattleWorld* p : {&a, &b}) {
        EXPECT_TRUE(p->gc->bm);
        EXPECT_TRUE(p->gc->inCombat);
        EXPECT_FALSE(Frozen(*p));
    }
    EXPECT_EQ(ma->waveNumber, 1);
    EXPECT_TRUE(ma->flyInTextLeft->GetComponent<Animator>()->GetBool("Playing"));
    EXPECT_TRUE(a.world->FindGameObjectsWithTag("Enemy").empty()) << "a versus battle has no waves";
}

TEST_F(OnlineBattle, OpponentsHeroesBecomeTheTargetsTwoSecondsLater) {
    GameObject* own = NetworkHero(a, {0, 0, -3});
    GameObject* theirs = NetworkHero(b, {0, 0, 3});
    ASSERT_TRUE(own && theirs);
    BattleManager* ma = Begin(a);
    Begin(b);
    // A few frames for the ready reports, 120 for the 2 s start delay, 120 for the 2 s before
    // targets are sought, and a few to spare.
    Step(4 + 120 + 120 + 4);
    GameObject* theirsOnA = Copy(a, theirs);
    ASSERT_TRUE(theirsOnA);
    // Only b's hero counts as a target on a; a's own hero is in the world too and must be left
    // out.
    ASSERT_EQ(ma->targets.size(), 1u);
    EXPECT_EQ(ma->targets[0].get(), theirsOnA);
    EXPECT_TRUE(a.Logged("Found all players... "));
    EXPECT_TRUE(a.Logged(theirsOnA->name + " Is Mine"));
    EXPECT_TRUE(a.Logged("Finished finding targets."));
}

TEST_F(OnlineBattle, FallenSideLosesAndTheOtherWinsFiveHundredGold) {
    BattleManager* ma = VersusManager(a);
    BattleManager* mb = VersusManager(b);
    Step();
    {
        World::Scope scope(*b.world);
        // No heroes were created, so b has nobody standing and its claim to have fallen is
        // accepted. The gold goes to a, the side that did not send it.
        mb->GetComponent<NetworkView>()->Rpc("PvpBattleCompleteRPC");
    }
    Step(2);
    EXPECT_TRUE(ma->complete);
    EXPECT_TRUE(mb->complete);
    EXPECT_EQ(a.gc->goldThisBattle, 500);
    EXPECT_EQ(b.gc->goldThisBattle, 0);
    Step(70);
    // The left banner on either peer shows that peer's own result, so the same child reads
    // differently on a and b.
    EXPECT_EQ(ma->flyInTextLeft->GetChild(2)->GetComponent<Text>()->text, "WIN!");
    EXPECT_EQ(mb->flyInTextLeft->GetChild(2)->GetComponent<Text>()->text, "LOSE");
}

TEST_F(OnlineBattle, EachPeerCreatesItsOwnHeroesWhereItsActorStands) {
    BattleManager* ma = VersusManager(a);
    BattleManager* mb = VersusManager(b);
    for (BattleWorld* p : {&a, &b}) {
        World::Scope scope(*p->world);
        // The knight template is swapped for the networked one, so the party hero gets a view and
        // a copy on the other peer.
        p->pm->knight = p->TemplateOf("NetKnight");
        RosterEntry e = p->pm->entry(1);
        e.charClass = "Knight";
        e.unitID = 11;
        // One unit id and four empty slots make one hero per peer, which is why a ends up with two
        // objects tagged Player: its own and the copy of b's.
        p->gc->formation5Man = {11, 0, 0, 0, 0};
        p->gc->BattleStart();
    }
    Step(3);
    GameObject* first = ma->party[0].get();
    GameObject* second = mb->party[0].get();
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->GetComponent<NetworkView>()->IsMine());
    EXPECT_TRUE(second->GetComponent<NetworkView>()->IsMine());
    // Both peers show the first player's party on the slot markers and the second player's on
    // the enemy spawn points, turned to face the other side.
    for (BattleWorld* p : {&a, &b}) {
        GameObject* f = Copy(*p, first);
        GameObject* s = Copy(*p, second);
        ASSERT_TRUE(f && s);
        EXPECT_EQ(f->transform.position(), p->gc->slotPositions5Man[0]->transform.position());
        // The spawn point is taken from the manager of the peer being checked, since positions are
        // compared within one world.
        EXPECT_EQ(s->transform.position(), (p == &a ? ma : mb)->positions[0]->transform.position());
        EXPECT_NEAR(s->transform.eulerAngles().y, 180.0f, 1e-3f);
    }
    EXPECT_EQ(a.world->FindGameObjectsWithTag("Player").size(), 2u) << "each peer made one hero";
}

// ---- a cheating peer: b's calls, checked by the peer that receives them

TEST_F(OnlineBattle, AReadyReportForTheOtherPlayerIsRefused) {
    BattleManager* ma = VersusManager(a);
    BattleManager* mb = VersusManager(b);
    Step();
    // b sends player 1's number. The report must take effect on neither peer, the sender included.
    Ready(b, joinB, 1);
    Step(2);
    EXPECT_FALSE(ma->player1Ready);
    EXPECT_FALSE(mb->player1Ready);
    EXPECT_TRUE(a.Logged("refused PlayerIsReadyRPC from actor 2"));
    // The same peer with its own number is accepted, so the refusal above came from the mismatch
    // and not from b as a sender.
    Ready(b, joinB, 2);
    Step(2);
    EXPECT_TRUE(ma->player2Ready);
}

TEST_F(OnlineBattle, TheReadyReportsTheirRepeatsAndNumbersNoPlayerHas) {
    struct Case {
        const char* what;
        std::vector<int32_t> local;  // reports run on peer a alone, as the peer's own code would
        bool p1, p2;
    } cases[] = {
        {"actor 1", {1}, true, false},
        {"actor 2", {2}, false, true},
        {"repeated", {1, 1, 1}, true, false},
        {"no such player", {0, 3, -1}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World::Scope scope(*a.world);
        BattleManager* m = VersusManager(a);
        auto* join = joinA->GetComponent<SyncJoinRPC>();
        // The method is called directly and not through the view, so the report stays on peer a
        // and its handling of the numbers is tested by itself.
        for (int32_t actor : c.local) join->PlayerIsReadyRPC(actor);
        a.world->Step(two_peers::kFrame);
        EXPECT_EQ(m->player1Ready, c.p1);
        EXPECT_EQ(m->player2Ready, c.p2);
        // Removing the manager and stepping gives the next case a fresh one with both flags false,
        // and leaves no old manager for a report to reach.
        a.world->Destroy(m->gameObject());
        a.world->Step(two_peers::kFrame);
    }
}

TEST_F(OnlineBattle, AReportBeforeTheBattleManagerWaitsInStepsOfAFifthOfASecond) {
    // b is still in the menu: no battle manager there yet.
    Ready(a, joinA, 1);
    Step(30);
    BattleManager* mb = VersusManager(b);
    EXPECT_FALSE(mb->player1Ready);
    // One polling interval plus a frame: at 0.2 s that is 12 + 1 = 13 frames, enough for a poll to
    // fall inside wherever the wait stood when the manager appeared.
    Step(static_cast<int>(SyncJoinRPC::kReadyPollSeconds * 60.0f) + 1);
    EXPECT_TRUE(mb->player1Ready);
}

TEST_F(OnlineBattle, OnlyTheMasterLoadsTheBattleForBoth) {
    {
        World::Scope scope(*b.world);
        joinB->GetComponent<NetworkView>()->Rpc("LoadNetworkedSceneRPC");
    }
    Step(3);
    EXPECT_TRUE(a.Logged("refused LoadNetworkedSceneRPC from actor 2"));
    EXPECT_FALSE(a.world->sceneLoadPending());
    {
        World::Scope scope(*a.world);
        // Scene syncing is switched on for both rooms before the master's call, and both peers are
        // then expected in the versus scene.
        Room(a).automaticallySyncScene = Room(b).automaticallySyncScene = true;
        joinA->GetComponent<NetworkView>()->Rpc("LoadNetworkedSceneRPC");
    }
    Step(3);
    EXPECT_EQ(a.world->activeSceneIndex(), scenes::kVersusBattle);
    EXPECT_EQ(b.world->activeSceneIndex(), scenes::kVersusBattle);
    EXPECT_TRUE(Copy(b, joinA)) << "the join objects outlive the load";
}

TEST_F(OnlineBattle, AJoinObjectGoesWhenItsPeerLeavesTheService) {
    // The id is read while the object still exists; after the disconnect joinA may no longer be
    // followed.
    const int32_t id = ViewId(joinA);
    // Makes sure b had the copy to begin with, or its absence later would prove nothing.
    ASSERT_TRUE(Room(b).FindView(id));
    {
        World::Scope scope(*a.world);
        Room(a).Disconnect();
    }
    Step(3);
    EXPECT_FALSE(Room(b).FindView(id)) << "the service removed the leaver's object";
    int onA = 0;
    {
        World::Scope scope(*a.world);
        onA = static_cast<int>(a.world->FindObjectsOfType<SyncJoinRPC>().size());
    }
    EXPECT_EQ(onA, 0) << "a peer off the service keeps no join object";
}

TEST_F(OnlineBattle, OnlyAFallenSideEndsTheBattleAndOnlyOnce) {
    BattleManager* ma = VersusManager(a);
    BattleManager* mb = VersusManager(b);
    // Only a gets a hero, so a's claim to have fallen is false while the same claim from b is
    // true.
    GameObject* own = NetworkHero(a, {0, 0, -3});
    ASSERT_TRUE(own);
    Step(2);
    // a's Knight stands: a may not claim to have fallen.
    {
        World::Scope scope(*a.world);
        ma->GetComponent<NetworkView>()->Rpc("PvpBattleCompleteRPC");
    }
    Step(2);
    EXPECT_FALSE(ma->complete);
    EXPECT_FALSE(mb->complete);
    EXPECT_TRUE(b.Logged("refused PvpBattleCompleteRPC from actor 1"));
    // b has no hero standing: its end plays once; a second claim is refused.
    {
        World::Scope scope(*b.world);
        // Two claims go out in the same step. The first ends the battle and the second is refused,
        // so a's gold is 500 and not 1000.
        mb->GetComponent<NetworkView>()->Rpc("PvpBattleCompleteRPC");
        mb->GetComponent<NetworkView>()->Rpc("PvpBattleCompleteRPC");
    }
    Step(2);
    EXPECT_TRUE(ma->complete);
    EXPECT_EQ(a.gc->goldThisBattle, 500);
    EXPECT_TRUE(a.Logged("the battle is over already"));
}

TEST_F(OnlineBattle, AFallenHeroRisesOnlyThroughAPriestOfItsSide) {
    VersusManager(a);
    VersusManager(b);
    GameObject* theirs = NetworkHero(b, {0, 0, 3});
    ASSERT_TRUE(theirs);
    Step(2);
    GameObject* copy = Copy(a, theirs);
    ASSERT_TRUE(copy);
    // The hero is down to 0 on both peers, as a hit that every peer replays leaves it.
    for (GameObject* h : {theirs, copy}) h->GetComponent<PlayerCharHealth>()->currentHealth = 0;
    {
        World::Scope scope(*b.world);
        theirs->GetComponent<NetworkView>()->Rpc("DeathRPC");
    }
    Step(2);
    // The death must have been accepted on the copy first, otherwise the checks after the revival
    // call would not show that it was refused.
    ASSERT_TRUE(copy->GetComponent<PlayerCharHealth>()->dead);
    {
        World::Scope scope(*b.world);
        // b owns this hero, but its side has only the one NetKnight and no priest, so owning the
        // hero is not enough to raise it on either peer.
        theirs->GetComponent<NetworkView>()->Rpc("UnDeathRPC");
    }
    Step(2);
    EXPECT_TRUE(copy->GetComponent<PlayerCharHealth>()->dead);
    EXPECT_TRUE(theirs->GetComponent<PlayerCharHealth>()->dead);
    EXPECT_TRUE(a.Logged("refused UnDeathRPC from actor 2"));
}
