/*
 * Runs the queue panel from waiting, through a found match, to accepting or leaving. StartQueue
 * opens the panel and creates the networked object that later carries the accept call; MatchFound
 * then swaps the waiting clock for a countdown. Update drives both phases from one timer, choosing
 * by the connection manager's waitingInQueue flag and this object's playerIsAfk. JoinMatchOnClick
 * and LeaveQueue both end the cycle by clearing those flags, the timer and the panel.
 */
#include "frontend/MultiplayerQueueDisplay.hpp"

#include <cmath>
#include <cstdio>

#include "battle/SyncJoinRPC.hpp"
#include "frontend/NetworkConnectionManager.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/NetworkView.hpp"
#include "platform/services/Room.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Listeners.hpp"
#include "platform/ui/Ui.hpp"

// Empty until a display's Start has run; a display that starts later in the same world replaces
// the earlier one.
WorldLocal<Ref<MultiplayerQueueDisplay>> MultiplayerQueueDisplay::mqd;
PB_STATIC_RESET([] { MultiplayerQueueDisplay::mqd.reset(); });

REGISTER_COMPONENT(MultiplayerQueueDisplay) {
    using M = MultiplayerQueueDisplay;
    t.Field("panel", &M::panel)
        .Doc("The queue panel: child 0 its text, child 1 the accept button (its child 0) and the leave button.")
        .Method("JoinMatchOnClick", &M::JoinMatchOnClick)
        .Method("LeaveQueue", &M::LeaveQueue);
}

// The panel's text, and the accept and leave buttons under its child 1.
FIELD_CHILD_CONTRACT(MultiplayerQueueDisplay, "panel", "0", "Text");
FIELD_CHILD_CONTRACT(MultiplayerQueueDisplay, "panel", "1/0", "Button");
FIELD_CHILD_CONTRACT(MultiplayerQueueDisplay, "panel", "1/1", "Button");

namespace {
// Pads to at least two digits without cutting longer numbers: 7 gives "07" and 125 gives "125".
std::string TwoDigits(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", value);
    return buf;
}

GameObject* ChildAt(GameObject* g, size_t a, size_t b) {
    GameObject* c = g ? g->GetChild(a) : nullptr;
    return c ? c->GetChild(b) : nullptr;
}
}  // namespace

// For 75.4 seconds the minutes are 1 and the rest is floor(15.4 + 0.5) = 15, giving "01:15"; at
// 75.5 it turns to "01:16".
std::string MultiplayerQueueDisplay::QueueText(float seconds) {
    const int minutes = static_cast<int>(std::floor(seconds / 60.0f));
    // The seconds of the clock with halves rounded up.
    const int rest = static_cast<int>(std::floor(std::fmod(seconds, 60.0f) + 0.5f));
    return "In Queue for Net Battle " + TwoDigits(minutes) + ":" + TwoDigits(rest);
}

// Counts down: the full kAcceptSeconds at 0 seconds since the match was found, and "00" once less
// than half a second remains.
std::string MultiplayerQueueDisplay::AcceptText(float secondsSinceFound) {
    return "A Match has been found!\n" + TwoDigits(RoundToInt(kAcceptSeconds - secondsSinceFound));
}

void MultiplayerQueueDisplay::Start() {
    mqd = this;
    GameObject* p = panel.get();
    if (GameObject* text = p ? p->GetChild(0) : nullptr) displayText = text->GetComponent<Text>();
    if (GameObject* accept = ChildAt(p, 1, 0))
        if (auto* b = accept->GetComponent<Button>()) b->AddListener(WhileAlive(this, &MultiplayerQueueDisplay::JoinMatchOnClick));
    if (GameObject* leave = ChildAt(p, 1, 1))
        if (auto* b = leave->GetComponent<Button>()) b->AddListener(WhileAlive(this, &MultiplayerQueueDisplay::LeaveQueue));
}

GameObject* MultiplayerQueueDisplay::AcceptButton() const { return ChildAt(panel.get(), 1, 0); }

void MultiplayerQueueDisplay::ScalePanel(float scale) {
    if (GameObject* p = panel.get()) p->transform.localScale = {scale, scale, scale};
}

void MultiplayerQueueDisplay::instantiateSyncJoinObject() {
    syncJoinRPCObject =
        world().services().room().NetworkInstantiate(SyncJoinRPC::kTemplate, Vector3::zero(), Quaternion::identity());
}

// The accept button stays hidden until MatchFound shows it, while the leave button is left as it
// is.
void MultiplayerQueueDisplay::StartQueue() {
    if (GameObject* p = panel.get()) p->SetActive(true);
    if (GameObject* accept = AcceptButton()) accept->SetActive(false);
    instantiateSyncJoinObject();
}

void MultiplayerQueueDisplay::MatchFound() {
    if (GameObject* accept = AcceptButton()) accept->SetActive(true);
    if (Text* t = displayText.get()) t->text = "A Match has been found!";
    // The timer has been counting time in the queue, so it must restart for the accept countdown.
    timer = 0;
    if (NetworkConnectionManager* ncm = NetworkConnectionManager::ncm.get()) {
        ncm->waitingInQueue = false;
        ncm->waitingForAfkCheck = true;
    }
    // The player counts as away until accepting; this flag is also what keeps the countdown in
    // Update running.
    playerIsAfk = true;
    ScalePanel(1.3f);
}

void MultiplayerQueueDisplay::JoinMatchOnClick() {
    if (NetworkConnectionManager* ncm = NetworkConnectionManager::ncm.get()) {
        ncm->waitingInQueue = false;
        ncm->waitingForAfkCheck = false;
    }
    RoomClient& room = world().services().room();
    // Set before the RPC is sent, so the setting is already in place when the scene load is
    // requested.
    room.automaticallySyncScene = true;
    if (GameObject* join = syncJoinRPCObject.get())
        if (auto* view = join->GetComponent<NetworkView>()) view->Rpc("LoadNetworkedSceneRPC");
    if (GameObject* p = panel.get()) p->SetActive(false);
    timer = 0;
    playerIsAfk = false;
    ScalePanel(0.9f);
}

// Reached from the leave button, from a lost connection and from a countdown that ran out. The
// flags are cleared before Disconnect, so the next Update finds neither phase running and does not
// leave a second time.
void MultiplayerQueueDisplay::LeaveQueue() {
    if (NetworkConnectionManager* ncm = NetworkConnectionManager::ncm.get()) {
        ncm->waitingInQueue = false;
        ncm->waitingForAfkCheck = false;
        ncm->Disconnect();
    }
    // Only this peer's copy: the service removes it from the other peer.
    if (GameObject* join = syncJoinRPCObject.get()) world().Destroy(join);
    syncJoinRPCObject = {};
    timer = 0;
    playerIsAfk = false;
    ScalePanel(0.9f);
    if (GameObject* p = panel.get()) p->SetActive(false);
}

void MultiplayerQueueDisplay::Update() {
    NetworkConnectionManager* ncm = NetworkConnectionManager::ncm.get();
    if (!ncm) return;
    RoomClient& room = world().services().room();
    // A lost connection matters only while queued or counting down; after accepting, both flags
    // are false and this is passed over.
    if (!room.connected() && (ncm->waitingInQueue || playerIsAfk)) {
        LeaveQueue();
        return;
    }
    if (ncm->waitingInQueue) {
        timer += world().deltaTime();
        if (Text* t = displayText.get()) t->text = QueueText(timer);
    } else if (playerIsAfk) {
        timer += world().deltaTime();
        if (Text* t = displayText.get()) t->text = AcceptText(timer);
        // The text is set first, so the label already reads "00" when the time runs out and the
        // player is taken out of the queue.
        if (timer > kAcceptSeconds) LeaveQueue();
    }
}
