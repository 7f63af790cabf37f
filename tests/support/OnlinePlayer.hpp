#pragma once
// One game at the main menu with the five stages that open online play behind it and the
// online code typed, a peer of the test's in-process room service; the lobby's widgets by path
// and the steps a player takes to go online.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/SyncJoinRPC.hpp"
#include "core/PartyManager.hpp"
#include "core/SceneIndex.hpp"
#include "frontend/MultiplayerQueueDisplay.hpp"
#include "frontend/NetworkConnectionManager.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "platform/services/InProcessRoom.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/support/CodeBox.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/ReturningPlayer.hpp"

namespace online_player {

inline const std::string kLobby = "Canvas/NetBattle/";
inline const std::string kAccept = kLobby + "QueuePanel/Buttons/AcceptButton";
inline const std::string kLeave = kLobby + "QueuePanel/Buttons/LeaveButton";
inline const std::string kJoin = kLobby + "NetBattleMenu/JoinButton";

// One game at the main menu, with the five stages that open online play behind it and the
// online code typed.
struct Player {
    GameWorld w;
    Player(InProcessRoomHub& hub, uint64_t seed, int32_t cleared = 5) : w(seed) {
        World::Scope scope(*w);
        w->services().SetRoom(hub.CreateClient(*w));
        w->LoadSceneNow("TitleScreen");
        w.Frames(1);
        PartyManager::pm->levelsCleared = cleared;
        AsReturningPlayer();
        TutorialManager::tm->tutorialStage = 42;  // the tutorial is behind them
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
    NetworkConnectionManager* ncm() {
        World::Scope scope(*w);
        return NetworkConnectionManager::ncm.get();
    }
    MultiplayerQueueDisplay* mqd() {
        World::Scope scope(*w);
        return MultiplayerQueueDisplay::mqd.get();
    }
    bool Click(const std::string& path) {
        World::Scope scope(*w);
        return ui::ClickPath(*w, path);
    }
    // The nickname typed into the entry and the edit ended, as a player does.
    void Nickname(const std::string& name) {
        World::Scope scope(*w);
        auto* field = Find(kLobby + "NicknameEntry/Input")->GetComponent<InputField>();
        ASSERT_TRUE(field->gameObject()->activeInHierarchy());
        field->ActivateInputField();
        ASSERT_TRUE(ui::TypeText(*w, name));
        ASSERT_TRUE(ui::PressEditKey(*w, ui::EditKey::Enter));
    }
    // The Online button, a nickname when it asks for one, and the connection.
    void GoOnline(const std::string& name) {
        ASSERT_TRUE(Click("Canvas/OnlineButton"));
        w.Frames(1);
        if (Shown(kLobby + "NicknameEntry")) Nickname(name);
        w.Frames(2);
    }
    int JoinObjects() {
        World::Scope scope(*w);
        return static_cast<int>(w->FindObjectsOfType<SyncJoinRPC>().size());
    }
};

// Ann and Bob, each in a game of their own, on one in-process room service; a frame steps both.
struct TwoPlayers : ::testing::Test {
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
};

}  // namespace online_player
