/*
 * Turns a tap on the back control into a question or a departure. While the battle is undecided,
 * OnButtonClick opens a confirm box whose button calls Leave; otherwise it calls Leave itself.
 * Leave first settles the result, online or offline, then brings the heroes' state back and loads
 * the return scene last.
 */
#include "frontend/BackToMenuButton.hpp"

#include "battle/BattleControls.hpp"
#include "battle/BattleManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "core/SceneIndex.hpp"
#include "frontend/MenuBoxes.hpp"
#include "frontend/OwnControl.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Room.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Listeners.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(BackToMenuButton) {
    t.Field("button", &BackToMenuButton::button)
        .Doc("The button whose tap leaves the battle; empty means the button on this object.")
        .Method("OnButtonClick", &BackToMenuButton::OnButtonClick)
        .Method("Leave", &BackToMenuButton::Leave);
}

namespace {
// A party in which no hero has a PlayerCharHealth gives false, so an empty party is not taken for
// a beaten one and an incomplete battle still asks.
bool AllHeroesDown(const BattleManager& m) {
    bool anyHero = false;
    for (const Ref<GameObject>& r : m.party)
        if (GameObject* hero = r.get())
            if (auto* health = hero->GetComponent<PlayerCharHealth>()) {
                if (!health->dead) return false;
                anyHero = true;
            }
    return anyHero;
}
}  // namespace

int BackToMenuButton::ReturnScene(int buildIndex, bool exploreMode) {
    return scenes::ReturnAfterBattle(buildIndex, exploreMode);
}

int32_t BackToMenuButton::CampaignStageOf(int buildIndex) {
    // Only the forty campaign stages move levelsCleared; everything above them (the challenge
    // stages among them) would push it past the last stage.
    if (buildIndex < scenes::kFirstStage || buildIndex > scenes::kLastStage) return 0;
    // Build indices run four ahead of the stage numbers: within the two bounds, index 12 is stage
    // 8.
    return buildIndex - 4;
}

void BackToMenuButton::Awake() {
    bm = world().FindObjectOfType<BattleManager>();
    ListenToControl(this, button, &BackToMenuButton::OnButtonClick);
}

bool BackToMenuButton::BattleInProgress() const {
    // Without a battle manager there is no fight to lose, so the tap leaves at once.
    const BattleManager* m = bm.get();
    return m && !m->complete && !AllHeroesDown(*m);
}

void BackToMenuButton::OnButtonClick() {
    if (confirmBox) return;  // the question is already on screen
    if (BattleInProgress()) {
        AskFirst();
        return;
    }
    Leave();
}

FIELD_CHILD_CONTRACT(GameController, "confirmBoxPrefab", "1", "Text");
FIELD_CHILD_CONTRACT(GameController, "confirmBoxPrefab", "2/0", "Button");

void BackToMenuButton::AskFirst() {
    GameController* gc = GameController::gameController.get();
    Canvas* canvas = CanvasOf(gameObject());
    if (!gc || !gc->confirmBoxPrefab || !canvas) {
        // With no way to ask, the player stays in the fight rather than lose it unasked.
        world().services().Log("Cannot ask before leaving the battle: no confirm box or canvas");
        return;
    }
    GameObject* box = menubox::Open(world(), gc->confirmBoxPrefab, canvas->gameObject(),
                                       "Leave the battle? This fight will not count.", 0);
    confirmBox = box;
    // The box hangs on the canvas and not on this control, so its listener is tied to this
    // component's lifetime.
    if (Button* b = menubox::ButtonOf(box, 0)) b->AddListener(WhileAlive(this, &BackToMenuButton::Leave));
}

void BackToMenuButton::Leave() {
    const int scene = world().activeSceneIndex();
    BattleManager* m = bm.get();
    GameController* gc = GameController::gameController.get();
    PartyManager* pm = PartyManager::pm.get();
    if (m && m->online()) {
        // The end is settled while the room is still connected; the disconnect has to come after
        // it.
        m->SettleTheEnd();
        world().services().room().Disconnect();
    } else {
        // Only a won battle is a clear.
        battlecontrols::RecordBattleEnd(world());
    }
    if (gc) {
        gc->CopyBackRoster();
        gc->inCombat = false;
    } else if (pm) {
        pm->GetPartyStats();
    }
    // The time scale belongs to the world, so a speed set during the battle would otherwise carry
    // over into the next scene.
    world().timeScale = 1.0f;
    world().LoadScene(ReturnScene(scene, gc && gc->useExploreMode));
}
