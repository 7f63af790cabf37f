/*
 * Moves the player from one scene to another when a button asks for it. A battle load first passes
 * the formation checks and then the inventory check; a full inventory puts up a confirm box, and
 * the requested level waits in selectedLevel until its button is pressed. Other loads go straight
 * through, after leaving the network room if the current battle is a pvp or coop one. Both routes
 * end in ShowAndLoad, which restores normal time before the load. A separate component clears the
 * controller's ten-man boss flag when it starts.
 */
#include "flow/SceneLoading.hpp"

#include <numeric>

#include "battle/BattleManager.hpp"
#include "core/GameController.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "items/Inventory.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Listeners.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(LoadBattleScene) {
    t.Field("useLoadingScreen", &LoadBattleScene::useLoadingScreen)
        .Doc("Whether the loading screen is shown while the battle loads.")
        .Field("loadingScreen", &LoadBattleScene::loadingScreen)
        .Doc("The loading screen shown while the battle loads.")
        .Field("checkFormation5", &LoadBattleScene::checkFormation5)
        .Doc("Whether a stage after the fifteenth starts only once the five-hero formation is set.")
        .Field("checkFormation10", &LoadBattleScene::checkFormation10)
        .Doc("Whether the battle starts only once the ten-hero formation is set.")
        .Method("LoadScene", &LoadBattleScene::LoadScene)
        .Method("ConfirmedLoadScene", &LoadBattleScene::ConfirmedLoadScene);
}
REGISTER_COMPONENT(LoadSceneOnClick) {
    t.Field("useLoadingScreen", &LoadSceneOnClick::useLoadingScreen)
        .Doc("Whether the loading screen is shown while the scene loads.")
        .Field("loadingScreen", &LoadSceneOnClick::loadingScreen)
        .Doc("The loading screen shown while the scene loads.")
        .Method("LoadScene", &LoadSceneOnClick::LoadScene);
}
REGISTER_COMPONENT(ResetBools) {}
// LoadBattleScene::ConfirmDialogue looks for this component three parents above its button; a
// holder with no prefab set makes it fall back to the controller's template.
REGISTER_COMPONENT(PrefabHolder) {
    t.Field("prefab", &PrefabHolder::prefab)
        .Doc("The template the buttons beneath this object make.");
}

namespace {
// A loaded record fills empty places with zeros, so a list can have entries and still hold no
// hero: ten zeros sum to 0 and count as missing, while 0, 0, 7, 0, 0 sums to 7 and counts as set.
// One hero is therefore enough. The int64_t start value keeps the sum from overflowing 32 bits.
bool FormationMissing(const std::vector<int32_t>& formation) {
    return formation.empty() || std::accumulate(formation.begin(), formation.end(), int64_t{0}) == 0;
}

// The time scale is reset first so that a scene left while paused or sped up does not pass its
// speed on. A loading screen that is unset or gone is skipped and the load still happens.
void ShowAndLoad(World& world, bool useLoadingScreen, const Ref<GameObject>& loadingScreen, int level) {
    world.timeScale = 1.0f;
    if (useLoadingScreen)
        if (GameObject* screen = loadingScreen.get()) screen->SetActive(true);
    world.LoadScene(level);
}

void Message(World& world, const std::string& text) {
    if (GameController* gc = GameController::gameController.get())
        gc->CreateSimpleMessage(text);
    else
        world.services().Log(text);
}
}  // namespace

void LoadBattleScene::LoadScene(int level) {
    GameController* gc = GameController::gameController.get();
    // Without a tutorial manager the tutorial counts as done.
    int stage = TutorialManager::tm ? TutorialManager::tm->tutorialStage : 42;
    // Stage 15 still passes without a formation and 16 is the first to need one; the fallback of
    // 42 therefore keeps the check on. Without a controller the formation counts as missing.
    if (checkFormation5 && stage > 15 && (!gc || FormationMissing(gc->formation5Man))) {
        Message(world(), "No party formation set. Please set it in the menu.");
        return;
    }
    if (checkFormation10 && (!gc || FormationMissing(gc->formation10Man))) {
        Message(world(), "No 10 man formation set. Please set it in the menu.");
        return;
    }
    // Asked last, so the confirm box appears only for a load that nothing else blocks. With no
    // inventory in the scene the load goes ahead.
    if (GameObject* bag = world().FindWithTag("Inventory"))
        if (Inventory* inv = bag->GetComponent<Inventory>(); inv && inv->InventoryIsFull()) {
            selectedLevel = level;
            ConfirmDialogue();
            return;
        }
    ShowAndLoad(world(), useLoadingScreen, loadingScreen, level);
}

// The battle overlay canvas is the battle manager's first child.
TAG_CHILD_CONTRACT("BattleManager", "0", "");

void LoadBattleScene::ConfirmDialogue() {
    // The confirm-box template comes from the holder three levels above this button.
    GameObject* holderObject = gameObject();
    // The walk stops early at the root, leaving a null holder.
    for (int i = 0; i < 3 && holderObject; ++i) holderObject = holderObject->parent();
    PrefabHolder* holder = holderObject ? holderObject->GetComponent<PrefabHolder>() : nullptr;
    confirmBoxPrefab = holder ? holder->prefab : Prefab();
    if (!confirmBoxPrefab && GameController::gameController) confirmBoxPrefab = GameController::gameController->confirmBoxPrefab;
    GameObject* anchor = world().FindWithTag("BattleManager");
    GameObject* parent = anchor && anchor->GetChild(0) ? anchor->GetChild(0) : FindMessageParent(world());
    if (!confirmBoxPrefab || !parent) {
        // No way to ask: keep the player where they are rather than load past a full bag.
        world().services().Log("Cannot ask about the full bag: no confirm box or canvas in this scene");
        return;
    }
    GameObject* b = world().Instantiate(confirmBoxPrefab, parent);
    box = b;
    // A step of 0.1 against its own forward axis: facing along +z at z = 5, the box moves to 4.9.
    b->transform.SetPosition(b->transform.position() - b->transform.forward() * 0.1f);
    if (Button* button = b->GetComponentInChildren<Button>(true)) {
        confirmButton = button;
        button->AddListener(WhileAlive(this, &LoadBattleScene::ConfirmedLoadScene));
    }
    if (Text* label = b->GetComponentInChildren<Text>(true)) label->text = "Inventory is full. Continue?";
}

// Takes no level, so LoadScene must have stored one before this runs. The checks are not repeated,
// which is what lets the player continue with a full inventory.
void LoadBattleScene::ConfirmedLoadScene() { ShowAndLoad(world(), useLoadingScreen, loadingScreen, selectedLevel); }

void LoadSceneOnClick::LoadScene(int level) {
    // The room is left before the load, while the battle manager that tells the battle's kind can
    // still be found.
    if (GameObject* bmObject = world().FindWithTag("BattleManager"))
        if (BattleManager* battle = bmObject->GetComponent<BattleManager>(); battle && (battle->pvpBattle || battle->coopBattle))
            world().services().room().Disconnect();
    ShowAndLoad(world(), useLoadingScreen, loadingScreen, level);
}

void ResetBools::Start() {
    if (GameController* gc = GameController::gameController.get()) gc->tenManBossFight = false;
}
