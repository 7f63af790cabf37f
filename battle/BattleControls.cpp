/*
 * Drives the buttons around a battle: pausing, stepping the game speed, switching auto-casting,
 * swapping the target, and leaving, retrying, replaying or moving on from a fight. Most controls
 * find their button in Start and attach a click handler, which then acts on shared state: the
 * battle manager singleton, the GameController and the world's timeScale. The chosen speed is kept
 * in the static GameController::gameSpeed, apart from timeScale, so a pause can be undone. Replay
 * and next fight keep one order: record the result, save the heroes, then load, because recording
 * reads the battle and scene being left.
 */
#include "battle/BattleControls.hpp"

#include <string>

#include "battle/BattleManager.hpp"
#include "battle/LootBag.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "core/SceneIndex.hpp"
#include "core/StoryLink.hpp"
#include "core/TutorialLink.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Listeners.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(PauseButton) {
    t.Field("pauseMenu", &PauseButton::pauseMenu).Doc("The pause menu the button opens and closes.")
        .Field("button", &PauseButton::button).Doc("The button that pauses; its own Button when left empty.");
    t.Method("OnButtonClick", &PauseButton::OnButtonClick);
}
REGISTER_COMPONENT(BattleSpeedButton) {
    t.Field("button", &BattleSpeedButton::button)
            .Doc("The button that steps the game speed; its own Button when left empty.")
        .Field("current", &BattleSpeedButton::current)
            .Doc("The game speed shown at start; taken from the player's speed.")
        .Field("gameSpeed", &BattleSpeedButton::gameSpeed).Doc("The game speed last chosen with this button.");
    t.Method("OnButtonClick", &BattleSpeedButton::OnButtonClick);
}
REGISTER_COMPONENT(AutoSpellsButton) {
    t.Field("button", &AutoSpellsButton::button)
            .Doc("The button that switches auto-casting; its own Button when left empty.");
    t.Method("OnButtonClick", &AutoSpellsButton::OnButtonClick).Method("SetText", &AutoSpellsButton::SetText);
}
REGISTER_COMPONENT(TargetingButton) {
    t.Field("stunnedIndicator", &TargetingButton::stunnedIndicator)
            .Doc("Object the battle shows while no other target can be chosen.");
    t.Method("Click", &TargetingButton::Click);
}
REGISTER_COMPONENT(QuitBattle) {
    t.Field("button", &QuitBattle::button)
            .Doc("The button that leaves the battle for the main menu; its own Button when left empty.")
        .Field("bm", &QuitBattle::bm)
            .Doc("The battle manager whose waiting box the button removes; found by its tag when the button starts.");
    t.Method("OnButtonClick", &QuitBattle::OnButtonClick);
}
REGISTER_COMPONENT(RetryFightButton) { t.Method("ReLoadScene", &RetryFightButton::ReLoadScene); }
REGISTER_COMPONENT(ReplayFightButton) {
    t.Field("button", &ReplayFightButton::button)
            .Doc("The button that replays the fight; its own Button when left empty.")
        .Field("hasBeenWarned", &ReplayFightButton::hasBeenWarned).Doc("The full-bag warning has been shown once.");
    t.Method("ReLoadScene", &ReplayFightButton::ReLoadScene);
}
REGISTER_COMPONENT(NextFightButton) {
    t.Field("button", &NextFightButton::button)
            .Doc("The button that goes on to the next fight; its own Button when left empty.");
    t.Method("OnButtonClick", &NextFightButton::OnButtonClick);
}

namespace {
// Only the campaign's stages count towards levelsCleared; a challenge stage (best time only)
// would push it past the last stage.
constexpr int32_t kLastCampaignStage = 40;

// Both ends count: stages 27, 28 and 29 give true, 26 and 30 give false, and so does a world
// without a TutorialLink. The auto-cast button uses the same test to start switched off.
bool TutorialStartsAtSpeedOne(World& world) {
    TutorialLink* tm = TutorialLink::Of(world);
    return tm && tm->tutorialStage >= 27 && tm->tutorialStage <= 29;
}

// Null when there is no battle manager, so callers test the result before using it.
BattleManager* Battle() { return BattleManager::bm.get(); }

// False without a battle manager, so the controls then behave as they do offline.
bool OnlineBattle() {
    BattleManager* m = Battle();
    return m && m->online();
}

bool VersusBattle() {
    BattleManager* m = Battle();
    return m && m->pvpBattle;
}

// The control's own button, else the one on its object.
Button* ButtonOf(Component& control, const Ref<Button>& button) {
    if (Button* b = button.get()) return b;
    return control.GetComponent<Button>();
}

// Every scene load a control starts runs at normal speed.
void LoadAtNormalSpeed(World& world, int buildIndex) {
    // GameController::gameSpeed is left alone: a battle fought at 3 loads at 1, and the speed
    // button's Start in the next scene applies the 3 again, unless the tutorial or an online
    // battle forces 1.
    world.timeScale = 1.0f;
    world.LoadScene(buildIndex);
}

// Saves equipment, bag, roster and record together, and leaves combat.
void KeepTheHeroes(World& world) {
    loot_bag::SaveAll(world);
    if (GameController* gc = GameController::gameController.get()) gc->inCombat = false;
}
}  // namespace

namespace battlecontrols {
Text* LabelOf(const GameObject& control) { return control.GetComponentInChildren<Text>(true); }

// One survivor is enough: with four of five heroes dead the battle is still won, with all five
// dead it is not. Party entries whose object is gone or has no PlayerCharHealth are skipped, and
// if none remain, the complete flag alone decides.
bool BattleWon(World& world) {
    (void)world;
    BattleManager* m = Battle();
    if (!m || !m->complete) return false;
    // A completion over a fallen party is no win.
    bool anyHero = false, anyAlive = false;
    for (const Ref<GameObject>& r : m->party)
        if (GameObject* hero = r.get())
            if (auto* health = hero->GetComponent<PlayerCharHealth>()) {
                anyHero = true;
                anyAlive |= !health->dead;
            }
    return !anyHero || anyAlive;
}

// Campaign and challenge scenes share one offset, so a build index of 10 inside either range gives
// stage 6. Any other scene gives -1, which the stage > 0 test in RecordBattleEnd rejects.
int32_t StageNumberOf(int buildIndex) {
    const bool campaign = buildIndex >= scenes::kFirstStage && buildIndex <= scenes::kLastStage;
    const bool challenge = buildIndex >= scenes::kFirstChallenge && buildIndex <= scenes::kLastChallenge;
    return campaign || challenge ? buildIndex - 4 : -1;
}

void RecordBattleEnd(World& world) {
    // Settling comes ahead of the early return below, so it also happens for a lost battle, and
    // BattleWon judges the state it leaves behind.
    if (BattleManager* m = BattleManager::bm.get()) m->SettleTheEnd();
    PartyManager* pm = PartyManager::pm.get();
    GameController* gc = GameController::gameController.get();
    if (!pm || (gc && gc->tenManBossFight) || !BattleWon(world)) return;
    const int scene = world.activeSceneIndex();
    // The arenas are recognised by scene and handled first, so they count for the arena level and
    // never reach the stage record. Without a GameController the level passed is 0.
    if (scene == scenes::kFiveHeroArena || scene == scenes::kTenHeroArena) {
        pm->ArenaLevelCleared(gc ? gc->pvpLevel : 0);
    } else if (!VersusBattle()) {
        // Stage 40 is still recorded; 41 and the -1 of a scene that is no stage are not.
        if (int32_t stage = StageNumberOf(scene); stage > 0 && stage <= kLastCampaignStage) pm->LevelCleared(stage);
    }
}
}  // namespace battlecontrols

// ---------------------------------------------------------------- pause

void PauseButton::Start() {
    if (Button* b = ButtonOf(*this, button)) {
        // The button found is stored back, so the field names the one in use even when it was left
        // empty.
        button = b;
        b->AddListener(WhileAlive(this, &PauseButton::OnButtonClick));
    }
}

void PauseButton::OnButtonClick() {
    // During a cutscene the click is ignored altogether, so it neither opens nor closes the menu.
    if (StoryLink* sm = StoryLink::Of(world()); sm && sm->waitForCutscene) return;
    GameObject* menu = pauseMenu.get();
    // The menu's own active state tells whether this click closes or opens it; no separate paused
    // flag has to be kept in step.
    if (menu && menu->activeSelf()) {
        // Resuming returns to the chosen speed, not to 1: a battle paused at x3 goes on at x3.
        world().timeScale = GameController::gameSpeed;
        menu->SetActive(false);
        return;
    }
    // Online, the menu opens but time runs on, since stopping this peer's clock would not stop the
    // others.
    if (!OnlineBattle()) world().timeScale = 0.0f;
    if (menu) menu->SetActive(true);
}

// ---------------------------------------------------------------- speed

void BattleSpeedButton::Start() {
    if (Button* b = ButtonOf(*this, button)) {
        button = b;
        b->AddListener(WhileAlive(this, &BattleSpeedButton::OnButtonClick));
    }
    const bool online = OnlineBattle();
    // This must come before the static is copied into current, or the label and timeScale would
    // take the speed of an earlier battle.
    if (TutorialStartsAtSpeedOne(world()) || online) GameController::gameSpeed = 1.0f;
    current = GameController::gameSpeed;
    ShowSpeed(current);
    world().timeScale = current;
    // Hiding comes last, so the forced speed of 1 has already been applied although the button is
    // not offered online.
    if (online) gameObject()->SetActive(false);
}

void BattleSpeedButton::OnButtonClick() {
    // Paused, or in the slow motion after a wave's last kill.
    if (world().timeScale <= 0.4f) return;
    const float now = world().timeScale;
    GameController* gc = GameController::gameController.get();
    const bool allow10 = gc && gc->allow10xSpeed;
    // 1 is the fallback: 10, or any speed other than 1, 2 and 3, steps back to it. The cycle is 1,
    // 2, 3, 1, or 1, 2, 3, 10, 1 where 10x is allowed. Comparing floats exactly works here because
    // the button only sets whole numbers.
    int32_t next = 1;
    if (now == 1.0f) next = 2;
    else if (now == 2.0f) next = 3;
    else if (now == 3.0f) next = allow10 ? 10 : 1;
    world().timeScale = static_cast<float>(next);
    // This is the button's own field; the static set below is the one the pause button resumes
    // from.
    gameSpeed = next;
    GameController::gameSpeed = static_cast<float>(next);
    ShowSpeed(static_cast<float>(next));
}

void BattleSpeedButton::ShowSpeed(float speed) {
    // Rounding to an integer first gives "x2"; std::to_string on the float would give "x2.000000".
    if (Text* label = battlecontrols::LabelOf(*gameObject())) label->text = "x" + std::to_string(RoundToInt(speed));
}

// ---------------------------------------------------------------- auto-cast

void AutoSpellsButton::Start() {
    GameController* gc = GameController::gameController.get();
    // The parent is hidden, which takes along whatever else sits under it. A missing
    // GameController counts as not allowed.
    if (!gc || !gc->allowAutoBattle)
        if (GameObject* parent = gameObject()->parent()) parent->SetActive(false);
    if (Button* b = ButtonOf(*this, button)) {
        button = b;
        b->AddListener(WhileAlive(this, &AutoSpellsButton::OnButtonClick));
    }
    // Switched off before SetText, so the first label already shows the tutorial's state.
    if (gc && TutorialStartsAtSpeedOne(world())) gc->autoSpells = false;
    SetText();
}

void AutoSpellsButton::SetText() {
    GameController* gc = GameController::gameController.get();
    if (Text* label = battlecontrols::LabelOf(*gameObject()))
        label->text = gc && gc->autoSpells ? "Auto On" : "Auto Off";
}

void AutoSpellsButton::OnButtonClick() {
    if (GameController* gc = GameController::gameController.get()) gc->autoSpells = !gc->autoSpells;
    // The label is rebuilt from the flag rather than toggled itself, so the two cannot drift
    // apart.
    SetText();
}

// ---------------------------------------------------------------- target swap

void TargetingButton::Start() {
    if (Button* b = GetComponent<Button>())
        b->AddListener(WhileAlive(this, &TargetingButton::Click));
}

void TargetingButton::Click() {
    if (BattleManager* m = Battle()) m->SwapTargetButton();
}

// ---------------------------------------------------------------- quit and retry

void QuitBattle::Start() {
    if (GameObject* holder = world().FindWithTag("BattleManager")) bm = holder->GetComponent<BattleManager>();
    if (Button* b = ButtonOf(*this, button)) {
        button = b;
        b->AddListener(WhileAlive(this, &QuitBattle::OnButtonClick));
    }
}

// Leaving this way records no result and does not call KeepTheHeroes, unlike replay and next
// fight. Only a versus battle drops the room connection here.
void QuitBattle::OnButtonClick() {
    BattleManager* m = bm.get();
    if (m)
        if (GameObject* box = m->messageBox.get()) world().Destroy(box);
    RoomClient& room = world().services().room();
    if (room.connected() && m && m->pvpBattle) room.Disconnect();
    if (GameController* gc = GameController::gameController.get()) gc->inCombat = false;
    LoadAtNormalSpeed(world(), scenes::kMainMenu);
}

void RetryFightButton::Start() {
    if (VersusBattle() && world().services().room().connected()) gameObject()->SetActive(false);
}

// Starts the same scene again with no record and no save, whatever the outcome was.
void RetryFightButton::ReLoadScene() { LoadAtNormalSpeed(world(), world().activeSceneIndex()); }

// ---------------------------------------------------------------- replay and next fight

void ReplayFightButton::Start() {
    const int scene = world().activeSceneIndex();
    if (world().services().room().connected() || scene == scenes::kCoopBattle || scene == scenes::kVersusBattle ||
        scene == scenes::kExploreMode) {
        // Hiding does not end Start: the listener below is attached all the same.
        gameObject()->SetActive(false);
    }
    if (Button* b = ButtonOf(*this, button)) {
        button = b;
        b->AddListener(WhileAlive(this, &ReplayFightButton::ReLoadScene));
    }
}

void ReplayFightButton::ReLoadScene() {
    // The first click with a full bag only warns and stays in the scene. hasBeenWarned then
    // remains set, so a second click replays even if the bag is still full.
    if (loot_bag::BagFull(world()) && !hasBeenWarned) {
        if (GameController* gc = GameController::gameController.get()) gc->CreateSimpleMessage("Inventory is full.");
        hasBeenWarned = true;
        return;
    }
    const int scene = world().activeSceneIndex();
    // Only a won battle counts as a clear; a lost one replays without a record.
    battlecontrols::RecordBattleEnd(world());
    KeepTheHeroes(world());
    LoadAtNormalSpeed(world(), scene);
}

void NextFightButton::Start() {
    // The online battles have no next fight of their own; everywhere else the next build index
    // is fought next, unless the game has no scene there (after the last challenge): a button
    // that could only fail is not offered.
    const int scene = world().activeSceneIndex();
    if (scene == scenes::kCoopBattle || scene == scenes::kVersusBattle || !world().content().FindScene(scene + 1))
        gameObject()->SetActive(false);
    if (Button* b = ButtonOf(*this, button)) {
        button = b;
        b->AddListener(WhileAlive(this, &NextFightButton::OnButtonClick));
    }
}

void NextFightButton::OnButtonClick() {
    const int scene = world().activeSceneIndex();
    battlecontrols::RecordBattleEnd(world());
    KeepTheHeroes(world());
    // Start hid the button where scene + 1 does not exist, so no further check is made here.
    LoadAtNormalSpeed(world(), scene + 1);
}

// ---------------------------------------------------------------- result buttons

REGISTER_COMPONENT(BattleResultControls) {}

CHILD_CONTRACT(BattleResultControls, "0", "");

// Runs on the parent and switches its first child, so the check goes on each frame while the
// buttons are hidden. They show only when the battle is complete and its fight controls have been
// put away, and without a battle manager they stay hidden.
void BattleResultControls::Update() {
    GameObject* buttons = gameObject()->GetChild(0);
    if (!buttons) return;
    BattleManager* m = Battle();
    const bool show = m && m->complete && m->fightControlsPutAway;
    // SetActive is called only on a change, not every frame.
    if (buttons->activeSelf() != show) buttons->SetActive(show);
}
