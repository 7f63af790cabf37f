#pragma once
// The main menu's queue panel for online matches. Alone in a room, the player sees the time in
// the queue; when a second player comes, the room's creator has 15 s to accept the match, which
// loads the online versus battle on both peers through the join object. Leaving, letting the
// window run out or losing the connection gives up the room.
#include <string>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/WorldLocal.hpp"

class Text;

class MultiplayerQueueDisplay : public Component {
public:
    static WorldLocal<Ref<MultiplayerQueueDisplay>> mqd;

    // Child 0 carries the text, child 1 holds the accept button (its child 0) and the leave
    // button (its child 1).
    Ref<GameObject> panel;
    bool versus = false;  // the mode of the last join; recorded only
    Ref<Text> displayText;
    Ref<GameObject> syncJoinRPCObject;
    bool playerIsAfk = false;
    float timer = 0;

    static constexpr float kAcceptSeconds = 15.0f;

    void Start() override;
    void Update() override;

    void StartQueue();
    void MatchFound();
    void JoinMatchOnClick();
    void LeaveQueue();
    void instantiateSyncJoinObject();

    // "In Queue for Net Battle 01:15" after 75 s.
    static std::string QueueText(float seconds);
    // "A Match has been found!\n15" down to "00".
    static std::string AcceptText(float secondsSinceFound);

private:
    GameObject* AcceptButton() const;
    void ScalePanel(float scale);
};
