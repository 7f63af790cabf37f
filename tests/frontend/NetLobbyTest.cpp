// The main menu's net battle lobby between two games on the in-process room service: the first
// player to join waits in the queue, the second finds the room, the first accepts and both load
// the online versus battle; a match that is left or not accepted in time is called off on both.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/PartyManager.hpp"
#include "core/SceneIndex.hpp"
#include "frontend/NetBattleLobby.hpp"
#include "platform/services/InProcessRoom.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/support/CodeBox.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/ReturningPlayer.hpp"

namespace {

const std::string kLobby = "Canvas/NetBattle/";

// One game at the main menu, with the five stages that open online play behind it.
struct Player {
    GameWorld w;
    explicit Player(InProcessRoomHub& hub, uint64_t seed) : w(seed) {
        World::Scope scope(*w);
        w->services().SetRoom(hub.CreateClient(*w));
        w->LoadSceneNow("TitleScreen");
        w.Frames(1);
        PartyManager::pm->levelsCleared = 5;
        AsReturningPlayer();
        w->LoadSceneNow(scenes::kMainMenu);
        w.Frames(2);
        code_box::Reveal(w, "SwitchWireDuelsR52");
    }
    RoomClient& room() { return w->services().room(); }
    GameObject* Find(const std::string& path) { return w->Find(path); }
    bool Shown(const std::string& path) {
        GameObject* g = Find(path);
        return g && g->activeInHierarchy();
    }
    std::string TextOf(const std::string& path) { return Find(path)->GetComponent<Text>()->text; }
    std::string Status() { return Shown("Canvas/NetStatus") ? TextOf("Canvas/NetStatus") : ""; }
    std::string QueueText() { return TextOf(kLobby + "QueuePanel/Text"); }
    NetBattleLobby* lobby() { return Find("Canvas/NetBattle")->GetComponent<NetBattleLobby>(); }
    bool Click(const std::string& path) {
        World::Scope scope(*w);
        return ui::ClickPath(*w, path);
    }
};

struct NetLobby : ::testing::Test {
    InProcessRoomHub hub;
    std::unique_ptr<Player> ann, bob;

    void SetUp() override {
        ann = std::make_unique<Player>(hub, 1);
        bob = std::make_unique<Player>(hub, 2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ann->w.Frames(1);
            bob->w.Frames(1);
        }
    }
    // Both online, then Ann in the queue and Bob in her room.
    void Meet() {
        ASSERT_TRUE(ann->Click("Canvas/OnlineButton"));
        ASSERT_TRUE(bob->Click("Canvas/OnlineButton"));
        Frames(2);
        ASSERT_TRUE(ann->Shown(kLobby + "NetBattleMenu"));
        ASSERT_TRUE(bob->Shown(kLobby + "NetBattleMenu"));
        ASSERT_TRUE(ann->Click(kLobby + "NetBattleMenu/JoinButton"));
        Frames(2);
        ASSERT_TRUE(ann->room().inRoom());
        ASSERT_TRUE(bob->Click(kLobby + "NetBattleMenu/JoinButton"));
        Frames(2);
        ASSERT_TRUE(bob->room().inRoom());
        ASSERT_EQ(bob->room().roomName(), ann->room().roomName());
    }
};

}  // namespace

TEST(NetLobbyTexts, TheQueueClockAndTheAcceptCountdown) {
    EXPECT_EQ(NetBattleLobby::QueueText(0), "In Queue for Net Battle 00:00");
    EXPECT_EQ(NetBattleLobby::QueueText(75), "In Queue for Net Battle 01:15");
    EXPECT_EQ(NetBattleLobby::QueueText(9.5f), "In Queue for Net Battle 00:10");
    EXPECT_EQ(NetBattleLobby::QueueText(600), "In Queue for Net Battle 10:00");
    EXPECT_EQ(NetBattleLobby::AcceptText(0), "A Match has been found!\n15");
    EXPECT_EQ(NetBattleLobby::AcceptText(6), "A Match has been found!\n09");
    EXPECT_EQ(NetBattleLobby::AcceptText(15), "A Match has been found!\n00");
}

TEST_F(NetLobby, TheSecondPlayerJoinsTheOpenRoomAndTheAcceptedMatchLoadsTheBattleOnBoth) {
    ASSERT_TRUE(ann->Click("Canvas/OnlineButton"));
    ASSERT_TRUE(bob->Click("Canvas/OnlineButton"));
    Frames(2);
    EXPECT_EQ(bob->Status(), "Players in PvP Lobby:\n2");
    // Ann is first: a room of her own and the queue.
    ASSERT_TRUE(ann->Click(kLobby + "NetBattleMenu/JoinButton"));
    Frames(2);
    EXPECT_TRUE(ann->room().inRoom());
    EXPECT_TRUE(ann->room().isMasterClient());
    EXPECT_FALSE(ann->Shown(kLobby + "NetBattleMenu"));
    EXPECT_TRUE(ann->Shown(kLobby + "QueuePanel"));
    EXPECT_FALSE(ann->Shown(kLobby + "QueuePanel/AcceptButton"));
    EXPECT_EQ(ann->QueueText(), "In Queue for Net Battle 00:00");
    Frames(60 * 3);
    EXPECT_EQ(ann->QueueText(), "In Queue for Net Battle 00:03");
    // Bob joins her open room and waits for her answer.
    ASSERT_TRUE(bob->Click(kLobby + "NetBattleMenu/JoinButton"));
    Frames(2);
    ASSERT_TRUE(bob->room().inRoom());
    EXPECT_EQ(bob->room().roomName(), ann->room().roomName());
    EXPECT_EQ(bob->room().localActorNumber(), 2);
    EXPECT_EQ(bob->Status(), "Waiting for the opponent to accept.\n15");
    EXPECT_FALSE(bob->Shown(kLobby + "QueuePanel"));
    EXPECT_TRUE(ann->Shown(kLobby + "QueuePanel/AcceptButton"));
    EXPECT_EQ(ann->QueueText(), "A Match has been found!\n15");
    Frames(60 * 2);
    EXPECT_EQ(bob->Status(), "Waiting for the opponent to accept.\n13");
    // Ann accepts: both games load the online versus battle.
    ASSERT_TRUE(ann->Click(kLobby + "QueuePanel/AcceptButton"));
    for (int f = 0; f < 30 && (ann->w->activeSceneIndex() != scenes::kVersusBattle ||
                               bob->w->activeSceneIndex() != scenes::kVersusBattle);
         ++f)
        Frames(1);
    EXPECT_EQ(ann->w->activeSceneIndex(), scenes::kVersusBattle);
    EXPECT_EQ(bob->w->activeSceneIndex(), scenes::kVersusBattle);
    EXPECT_TRUE(ann->room().inRoom() && bob->room().inRoom()) << "still together in the room";
}

TEST_F(NetLobby, TheCreatorLeavingTheMatchIsToldToTheSecondPlayer) {
    Meet();
    ASSERT_TRUE(ann->lobby()->playerIsAfk);
    ASSERT_TRUE(ann->Click(kLobby + "QueuePanel/LeaveButton"));
    Frames(3);
    EXPECT_FALSE(ann->room().connected());
    EXPECT_FALSE(ann->Shown(kLobby + "QueuePanel"));
    // The master role came to Bob: the match is off.
    EXPECT_EQ(bob->Status(), "Opponent cancelled the match.");
    EXPECT_FALSE(bob->room().connected());
    EXPECT_FALSE(bob->lobby()->waitingForOpponent);
    Frames(60 * 2 + 5);
    EXPECT_EQ(bob->Status(), "") << "the status line hides itself after 2 s";
    EXPECT_EQ(bob->w->activeSceneIndex(), scenes::kMainMenu);
}

TEST_F(NetLobby, AMatchNotAcceptedInTimeEndsForBoth) {
    Meet();
    Frames(60 * 14);
    EXPECT_TRUE(ann->room().connected() && bob->room().connected()) << "the window is still open";
    EXPECT_EQ(ann->QueueText(), "A Match has been found!\n01");
    EXPECT_EQ(bob->Status(), "Waiting for the opponent to accept.\n01");
    Frames(60 * 2);
    // Bob's countdown and Ann's window have both run out: each gave up the room.
    EXPECT_FALSE(ann->room().connected());
    EXPECT_FALSE(bob->room().connected());
    EXPECT_FALSE(ann->lobby()->playerIsAfk);
    EXPECT_FALSE(bob->lobby()->waitingForOpponent);
    EXPECT_FALSE(ann->Shown(kLobby + "QueuePanel"));
    EXPECT_EQ(ann->w->activeSceneIndex(), scenes::kMainMenu);
    EXPECT_EQ(bob->w->activeSceneIndex(), scenes::kMainMenu);
}

TEST_F(NetLobby, LeavingTheQueueDisconnectsAndTheNextPlayerOpensANewRoom) {
    ASSERT_TRUE(ann->Click("Canvas/OnlineButton"));
    Frames(2);
    ASSERT_TRUE(ann->Click(kLobby + "NetBattleMenu/JoinButton"));
    Frames(2);
    ASSERT_TRUE(ann->Shown(kLobby + "QueuePanel"));
    ASSERT_TRUE(ann->Click(kLobby + "QueuePanel/LeaveButton"));
    Frames(2);
    EXPECT_FALSE(ann->room().connected());
    EXPECT_FALSE(ann->Shown(kLobby + "QueuePanel"));
    EXPECT_FALSE(ann->Shown(kLobby + "NetBattleMenu"));
    // Bob finds no open room: he is the one who waits now.
    ASSERT_TRUE(bob->Click("Canvas/OnlineButton"));
    Frames(2);
    ASSERT_TRUE(bob->Click(kLobby + "NetBattleMenu/JoinButton"));
    Frames(2);
    EXPECT_TRUE(bob->room().isMasterClient());
    EXPECT_TRUE(bob->Shown(kLobby + "QueuePanel"));
    EXPECT_TRUE(bob->lobby()->waitingInQueue);
}
