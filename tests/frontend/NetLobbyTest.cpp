// The main menu's online lobby between two games on the in-process room service: the connect
// checks and the nickname, the first player to join waits in the queue, the second finds the
// room, the first accepts and both load the online versus battle; a match that is left or not
// accepted in time is called off on both.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/SyncJoinRPC.hpp"
#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "core/SceneIndex.hpp"
#include "frontend/MultiplayerQueueDisplay.hpp"
#include "frontend/NetworkConnectionManager.hpp"
#include "platform/services/InProcessRoom.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/support/CodeBox.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/OnlinePlayer.hpp"
#include "tests/support/ReturningPlayer.hpp"

using namespace online_player;

namespace {

struct NetLobby : TwoPlayers {
    // Both online, then Ann in the queue and Bob in her room.
    void Meet() {
        ann->GoOnline("Ann");
        bob->GoOnline("Bob");
        Frames(2);
        ASSERT_TRUE(ann->Shown(kLobby + "NetBattleMenu"));
        ASSERT_TRUE(bob->Shown(kLobby + "NetBattleMenu"));
        ASSERT_TRUE(ann->Click(kJoin));
        Frames(3);
        ASSERT_TRUE(ann->room().inRoom());
        ASSERT_TRUE(bob->Click(kJoin));
        Frames(2);
        ASSERT_TRUE(bob->room().inRoom());
        ASSERT_EQ(bob->room().roomName(), ann->room().roomName());
    }
};

}  // namespace

TEST(NetLobbyTexts, TheQueueClockTheAcceptPromptAndTheJoinersCountdown) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {MultiplayerQueueDisplay::QueueText(0), "In Queue for Net Battle 00:00"},
        {MultiplayerQueueDisplay::QueueText(75), "In Queue for Net Battle 01:15"},
        {MultiplayerQueueDisplay::QueueText(9.5f), "In Queue for Net Battle 00:10"},
        {MultiplayerQueueDisplay::QueueText(600), "In Queue for Net Battle 10:00"},
        {MultiplayerQueueDisplay::AcceptText(0), "A Match has been found!\n15"},
        {MultiplayerQueueDisplay::AcceptText(6), "A Match has been found!\n09"},
        {MultiplayerQueueDisplay::AcceptText(15), "A Match has been found!\n00"},
        {NetworkConnectionManager::CountdownText(0), "Waiting for the opponent to accept.\n15"},
        {NetworkConnectionManager::CountdownText(14), "Waiting for the opponent to accept.\n01"},
        {NetworkConnectionManager::PlayerCountText(2), "Players in PvP Lobby:\n2"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST_F(NetLobby, TheSecondPlayerJoinsTheOpenRoomAndTheAcceptedMatchLoadsTheBattleOnBoth) {
    ann->GoOnline("Ann");
    bob->GoOnline("Bob");
    Frames(2);
    EXPECT_EQ(bob->TextOf(kLobby + "PeopleOnline"), "Players in PvP Lobby:\n2");
    EXPECT_TRUE(bob->Shown(kLobby + "PeopleOnline"));
    EXPECT_FALSE(ann->Shown("Canvas/Buttons")) << "the net battle menu takes the main menu's place";
    EXPECT_FALSE(ann->Shown("Canvas/OnlineButton"));
    EXPECT_EQ(ann->room().nickname(), "Ann");
    // Ann is first: a room of her own and the queue.
    ASSERT_TRUE(ann->Click(kJoin));
    Frames(3);
    EXPECT_TRUE(ann->room().inRoom());
    EXPECT_TRUE(ann->room().isMasterClient());
    EXPECT_TRUE(ann->ncm()->waitingInQueue);
    EXPECT_FALSE(ann->Shown(kLobby + "NetBattleMenu"));
    EXPECT_TRUE(ann->Shown("Canvas/Buttons")) << "queueing brings the main menu back";
    EXPECT_TRUE(ann->Shown(kLobby + "QueuePanel"));
    EXPECT_FALSE(ann->Shown(kAccept));
    EXPECT_EQ(ann->JoinObjects(), 1);
    Frames(60 * 3);
    EXPECT_EQ(ann->QueueText(), "In Queue for Net Battle 00:03");
    // Bob joins her open room and waits for her answer.
    ASSERT_TRUE(bob->Click(kJoin));
    Frames(2);
    ASSERT_TRUE(bob->room().inRoom());
    EXPECT_EQ(bob->room().roomName(), ann->room().roomName());
    EXPECT_EQ(bob->room().localActorNumber(), 2);
    EXPECT_FALSE(bob->room().isMasterClient());
    EXPECT_EQ(bob->Status(), "Waiting for the opponent to accept.\n15");
    EXPECT_FALSE(bob->Shown(kLobby + "QueuePanel"));
    EXPECT_EQ(bob->JoinObjects(), 2) << "his own and his copy of Ann's";
    EXPECT_TRUE(ann->Shown(kAccept));
    EXPECT_TRUE(ann->ncm()->waitingForAfkCheck);
    EXPECT_EQ(ann->Find(kLobby + "QueuePanel")->transform.localScale.x, 1.3f);
    EXPECT_EQ(ann->QueueText(), "A Match has been found!\n15");
    Frames(60 * 2);
    EXPECT_EQ(bob->Status(), "Waiting for the opponent to accept.\n13");
    // Ann accepts: both games load the online versus battle.
    ASSERT_TRUE(ann->Click(kAccept));
    EXPECT_EQ(ann->Find(kLobby + "QueuePanel")->transform.localScale.x, 0.9f);
    for (int f = 0; f < 30 && (ann->w->activeSceneIndex() != scenes::kVersusBattle ||
                               bob->w->activeSceneIndex() != scenes::kVersusBattle);
         ++f)
        Frames(1);
    EXPECT_EQ(ann->w->activeSceneIndex(), scenes::kVersusBattle);
    EXPECT_EQ(bob->w->activeSceneIndex(), scenes::kVersusBattle);
    EXPECT_TRUE(ann->room().inRoom() && bob->room().inRoom()) << "still together in the room";
    EXPECT_EQ(ann->JoinObjects(), 2) << "the join objects came along";
    // Bob's countdown runs out in the battle and does nothing there.
    Frames(60 * 14);
    EXPECT_TRUE(bob->room().connected());
}

TEST_F(NetLobby, TheCreatorLeavingIsToldToTheSecondPlayerWhoReadsItForTwoSecondsDeparture) {
    Meet();
    ASSERT_TRUE(ann->mqd()->playerIsAfk);
    ASSERT_TRUE(ann->Click(kLeave));
    Frames(3);
    EXPECT_FALSE(ann->room().connected());
    EXPECT_FALSE(ann->Shown(kLobby + "QueuePanel"));
    EXPECT_EQ(ann->JoinObjects(), 0);
    // The master role came to Bob: the match is off.
    EXPECT_EQ(bob->Status(), "Opponent cancelled the match.");
    EXPECT_FALSE(bob->room().connected());
    EXPECT_FALSE(bob->ncm()->waitingForOpponent);
    // His countdown stops writing over it (it would replace it within the second).
    Frames(60 + 30);
    EXPECT_EQ(bob->Status(), "Opponent cancelled the match.");
    Frames(40);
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
    EXPECT_FALSE(ann->room().connected());
    EXPECT_FALSE(bob->room().connected());
    EXPECT_FALSE(ann->mqd()->playerIsAfk);
    EXPECT_FALSE(bob->ncm()->waitingForOpponent);
    EXPECT_FALSE(ann->Shown(kLobby + "QueuePanel"));
    EXPECT_EQ(ann->w->activeSceneIndex(), scenes::kMainMenu);
    EXPECT_EQ(bob->w->activeSceneIndex(), scenes::kMainMenu);
}

// Between two machines the joiner's countdown ends before the creator's window, which opened a
// moment later: the joiner is told the match is off either way, for 2 s.
TEST_F(NetLobby, AJoinerWhoseCountdownEndsFirstIsToldTheMatchWasCancelledDeparture) {
    Meet();
    // Only Bob's game runs on: his countdown ends while Ann's window is still open.
    for (int f = 0; f < 60 * 15 + 30 && bob->room().connected(); ++f) bob->w.Frames(1);
    ASSERT_FALSE(bob->room().connected());
    EXPECT_TRUE(ann->room().connected()) << "Ann's window has not ended";
    EXPECT_EQ(bob->Status(), "Opponent cancelled the match.");
    EXPECT_EQ(bob->w->activeSceneIndex(), scenes::kMainMenu);
    bob->w.Frames(60 * 2 + 5);
    EXPECT_EQ(bob->Status(), "") << "the status line hides itself after 2 s";
}

TEST_F(NetLobby, LeavingTheQueueDisconnectsAndQueueingAgainMakesANewJoinObject) {
    ann->GoOnline("Ann");
    ASSERT_TRUE(ann->Click(kJoin));
    Frames(3);
    ASSERT_TRUE(ann->Shown(kLobby + "QueuePanel"));
    GameObject* first = ann->mqd()->syncJoinRPCObject.get();
    ASSERT_TRUE(first);
    ASSERT_TRUE(ann->Click(kLeave));
    Frames(2);
    EXPECT_FALSE(ann->room().connected());
    EXPECT_FALSE(ann->Shown(kLobby + "QueuePanel"));
    EXPECT_FALSE(ann->Shown(kLobby + "NetBattleMenu"));
    EXPECT_TRUE(ann->Shown("Canvas/OnlineButton"));
    EXPECT_EQ(ann->JoinObjects(), 0);
    // The nickname is kept for the run: the next connect asks for none.
    ann->GoOnline("unused");
    EXPECT_EQ(ann->room().nickname(), "Ann");
    ASSERT_TRUE(ann->Click(kJoin));
    Frames(3);
    EXPECT_EQ(ann->JoinObjects(), 1);
    // Bob finds Ann's new room.
    bob->GoOnline("Bob");
    ASSERT_TRUE(bob->Click(kJoin));
    Frames(3);
    EXPECT_EQ(bob->room().roomName(), ann->room().roomName());
}

TEST_F(NetLobby, TheConnectChecksInTheirOrder) {
    struct Case {
        const char* what;
        std::function<void(Player&)> set;
        const char* message;  // the message box, or none
        bool asksForName;
        bool connects;
    } cases[] = {
        {"an old version", [](Player&) { GameController::gameController->wrongGameVersion = true; },
         "Please update game to play online.", false, false},
        {"a match pending", [](Player& p) { p.ncm()->waitingForAfkCheck = true; }, "You are already waiting for a battle.",
         false, false},
        {"four stages", [](Player&) { PartyManager::pm->levelsCleared = 4; }, nullptr, false, false},
        {"no nickname yet", [](Player&) {}, nullptr, true, false},
        {"a nickname", [](Player& p) { p.ncm()->username = "Cy"; }, nullptr, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InProcessRoomHub own;
        Player p(own, 9);
        {
            World::Scope scope(*p.w);
            c.set(p);
        }
        ASSERT_TRUE(p.Click("Canvas/OnlineButton"));
        std::vector<std::string> messages = code_box::CloseMessages(p.w);
        EXPECT_EQ(messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_EQ(p.Shown(kLobby + "NicknameEntry"), c.asksForName);
        p.w.Frames(2);
        EXPECT_EQ(p.room().connected(), c.connects);
    }
}

TEST_F(NetLobby, AnEmptyNicknameAsksAgainAndANewRunAsksAfresh) {
    ASSERT_TRUE(ann->Click("Canvas/OnlineButton"));
    ann->w.Frames(1);
    {
        World::Scope scope(*ann->w);
        auto* field = ann->Find(kLobby + "NicknameEntry/Input")->GetComponent<InputField>();
        field->ActivateInputField();
        ASSERT_TRUE(ui::PressEditKey(*ann->w, ui::EditKey::Enter));
    }
    ann->w.Frames(2);
    EXPECT_FALSE(ann->room().connected());
    EXPECT_TRUE(ann->Shown(kLobby + "NicknameEntry")) << "the empty name brings the entry back";
    ann->Nickname("Ann");
    ann->w.Frames(2);
    EXPECT_TRUE(ann->room().connected());
    // Another run of the game knows no nickname.
    EXPECT_EQ(bob->ncm()->username, "");
    ASSERT_TRUE(bob->Click("Canvas/OnlineButton"));
    bob->w.Frames(1);
    EXPECT_TRUE(bob->Shown(kLobby + "NicknameEntry"));
}

TEST_F(NetLobby, TheJoinButtonsAreBoundOnEachShowingButJoinOncePerTap) {
    ann->GoOnline("Ann");
    Button* join = ann->Find(kJoin)->GetComponent<Button>();
    const size_t bound = join->listenerCount();
    ASSERT_TRUE(ann->ncm()->listenersAreAssigned);
    for (int round = 0; round < 3; ++round) {
        ann->ncm()->Disconnect();
        ann->w.Frames(2);
        EXPECT_FALSE(ann->ncm()->listenersAreAssigned) << "hidden, the menu is bound again when it shows";
        ann->GoOnline("Ann");
        EXPECT_TRUE(ann->Shown(kLobby + "NetBattleMenu"));
        EXPECT_TRUE(ann->ncm()->listenersAreAssigned);
    }
    EXPECT_EQ(join->listenerCount(), bound) << "one binding of the manager per button";
    ASSERT_TRUE(ann->Click(kLobby + "NetBattleMenu/VersusButton"));
    EXPECT_TRUE(ann->ncm()->versus);
    Frames(3);
    EXPECT_TRUE(ann->room().inRoom());
    EXPECT_TRUE(ann->ncm()->waitingInQueue);
}

TEST_F(NetLobby, BackInTheMainMenuTheMenusCopyHandsItsWidgetsToTheFirstManagerDeparture) {
    ann->GoOnline("Ann");
    NetworkConnectionManager* first = ann->ncm();
    ASSERT_TRUE(ann->room().connected());
    {
        World::Scope scope(*ann->w);
        ann->w->LoadSceneNow(scenes::kMainMenu);
    }
    ann->w.Frames(2);
    // The menu's copy sleeps until the code wakes it (the first manager's object is awake
    // already; waking only that one would leave this menu's widgets to nobody).
    code_box::Reveal(ann->w, "SwitchWireDuelsR52");
    ann->w.Frames(2);
    EXPECT_EQ(ann->ncm(), first);
    int managers = 0;
    {
        World::Scope scope(*ann->w);
        managers = static_cast<int>(ann->w->FindObjectsOfType<NetworkConnectionManager>(true).size());
    }
    EXPECT_EQ(managers, 1) << "the copy removed itself";
    EXPECT_TRUE(ann->room().connected()) << "the connection and the flags are unchanged";
    EXPECT_EQ(first->netBattleMenu.get(), ann->Find(kLobby + "NetBattleMenu"));
    EXPECT_TRUE(ann->Shown(kLobby + "NetBattleMenu"));
    ASSERT_TRUE(ann->Click(kJoin));
    Frames(3);
    EXPECT_TRUE(ann->room().inRoom());
    EXPECT_TRUE(ann->Shown(kLobby + "QueuePanel"));
}
