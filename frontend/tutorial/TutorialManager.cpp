/*
 * Drives two scripted step sequences, a main one and an equipment one, each held as a stage number
 * that picks a row from the pop-up table. A scene load, an OK press, a roster selection or the bag
 * page opening or closing clears the widgets on show, and BuildRow turns the row for the current
 * stage into a text box, pointers, a screen mask with a hole and an OK button. Both sequences
 * share one set of widget lists and one mask, so rebuilding one means rebuilding both. Steps that
 * belong to a place or to a number of cleared levels are raised in OnSceneLoaded, the others
 * through StepDone.
 */
#include "frontend/tutorial/TutorialManager.hpp"

#include <algorithm>

#include "battle/BattleManager.hpp"
#include "battle/SpellBarManager.hpp"
#include "core/BattleLock.hpp"
#include "core/GameController.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "core/PlayerRecordChecks.hpp"
#include "core/SceneIndex.hpp"
#include "frontend/tutorial/TutorialPopups.hpp"
#include "frontend/tutorial/TutorialWidgets.hpp"
#include "battle/Character1Stats.hpp"
#include "items/Equipment.hpp"
#include "items/Inventory.hpp"
#include "items/InventoryPage.hpp"
#include "items/MenuPages.hpp"
#include "items/ToolTip.hpp"
#include "party/FormationSlot.hpp"
#include "party/ListFrame.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Effects.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/Listeners.hpp"
#include "platform/ui/Ui.hpp"

WorldLocal<Ref<TutorialManager>> TutorialManager::tm;
PB_STATIC_RESET([] { TutorialManager::tm.reset(); });

namespace {
// The battle and the units reach the world's tutorial through its link.
[[maybe_unused]] const bool kLinkSet = TutorialLink::SetFinder([](World& w) -> TutorialLink* {
    // The tutorial pointer is kept per world, so the world asked about is made the current one
    // before tm is read.
    World::Scope scope(w);
    return TutorialManager::tm.get();
});
}  // namespace

REGISTER_COMPONENT(TutorialManager) {
    using T = TutorialManager;
    t.Field("tutorialStage", &T::tutorialStage, {0, T::kFinished})
        .Doc("The step the main tutorial starts from (0 to 42, 42 finished); the player record replaces it.")
        .Field("upgradeTutorialStage", &T::upgradeTutorialStage, {0, T::kUpgradeFinished})
        .Doc("The step the equipment tutorial starts from (0 to 7, 7 finished); the player record replaces it.")
        .Field("tutorialCanvas", &T::tutorialCanvas)
        .Doc("The layer the tutorial's pop-ups, pointers and OK buttons are placed in.")
        .Field("storyDialoguePanel", &T::storyDialoguePanel)
        .Doc("The story dialogue panel, hidden when the tutorial starts.")
        .Field("tutorialDialogue", &T::tutorialDialogue)
        .Doc("The template of a tutorial pop-up box.")
        .Field("pointer", &T::pointer)
        .Doc("The template of the pointing hand on the interface.")
        .Field("worldSpacePointer", &T::worldSpacePointer)
        .Doc("The template of the pointer shown over a unit in the battle.")
        .Field("okButton", &T::okButton)
        .Doc("The template of the OK button that advances a tutorial step.")
        .Field("buttonBlocker", &T::buttonBlocker)
        .Doc("The screen mask with one hole that lets only the pointed-at control be pressed.")
        .Field("tutorialMode", &T::tutorialMode)
        .Doc("A scripted tutorial battle runs: no target cursor and no spell descriptions.")
        .Field("tutorialSword", &T::tutorialSword)
        .Doc("The tutorial sword's item template; not read, since the swords given are made by Item ID.")
        .Method("TutorialButtonClicked", &T::TutorialButtonClicked)
        .Method("UpgradeTutorialButtonClicked", &T::UpgradeTutorialButtonClicked)
        .Method("UnlockHardMode", &T::UnlockHardMode)
        .Method("GameOverAdvice", &T::GameOverAdvice);
}

namespace {
// The smallest side of a hole made to fit a control, in the layer's units, so that a small button
// still leaves room for a tap.
constexpr float kMinHole = 100.0f;

// Searches from the newest entry back and skips references whose object is already gone, so the
// result is the latest widget still alive, or nullptr when there is none.
GameObject* Last(const std::vector<Ref<GameObject>>& list) {
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (GameObject* g = it->get()) return g;
    return nullptr;
}

// The scale is set to one whatever scale the template or its new parent left on the copy; an
// object without a RectTransform keeps its position and gets only the scale.
void Place(GameObject* g, Vector2 position) {
    if (!g) return;
    if (RectTransform* r = g->GetComponent<RectTransform>()) r->anchoredPosition = position;
    g->transform.localScale = {1, 1, 1};
}

// A copy of shape in the tutorial layer at position, kept with the live widgets of its kind;
// nullptr when the shape or the layer is missing.
GameObject* AddWidget(TutorialManager& tm, const Prefab& shape, Vector2 position, std::vector<Ref<GameObject>>& kind) {
    if (!shape || !tm.tutorialCanvas) return nullptr;
    GameObject* g = tm.world().Instantiate(shape, tm.tutorialCanvas.get());
    Place(g, position);
    // Each widget must be entered in one of the lists, since DestroyInstances finds what it
    // removes only through them.
    kind.push_back(g);
    return g;
}

// A control in a canvas that is switched off is not on the screen, whatever its place.
bool InHiddenCanvas(const GameObject* g) {
    // The walk starts at the control itself and goes up to the root: one disabled Canvas at any
    // level is enough. A null control gives false, which is why OnScreen tests for null first.
    for (; g; g = g->parent())
        if (const Canvas* c = g->GetComponent<Canvas>(); c && !c->enabled()) return true;
    return false;
}

bool OnScreen(const GameObject* g) { return g && g->activeInHierarchy() && !InHiddenCanvas(g); }

// Shrinks a text's font until it fits its box.
void BestFit(Text& text, Vector2 box) {
    // Goes down two points at a time, measuring before each step: a text of 20 that first fits at
    // 16 is measured at 20, 18 and 16. At 12 or below it stops even if the text is still too
    // large, so the loop ends for any box.
    while (text.fontSize > 12) {
        const Vector2 need = ui::TextPreferredSize(text, box.x);
        if (need.y <= box.y && need.x <= box.x) break;
        text.fontSize -= 2;
    }
}
// The text of a pop-up keeps clear of the OK button placed over the box's lower edge: the
// text's rect ends above the button, and the box grows upward (its lower edge stays where the
// button is) until the text fits, or the text shrinks when the row asks it to fit its box.
void KeepTextClearOfOk(GameObject* box, const GameObject* ok, bool bestFit) {
    Text* text = box ? box->GetComponentInChildren<Text>(true) : nullptr;
    RectTransform* boxRect = box ? box->GetComponent<RectTransform>() : nullptr;
    RectTransform* textRect = text ? text->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!textRect || !boxRect || !ok) return;
    constexpr float kGap = 6.0f;
    // All three rectangles are taken before anything is resized, because the sums below need the
    // positions as they were laid out.
    const Rect b = ComputeRect(box), k = ComputeRect(ok), t = ComputeRect(text->gameObject());
    // The button is in the way only if it overlaps the box sideways and its lower edge lies below
    // the top of the text; a button placed beside or above the text changes nothing.
    const bool below = k.x < b.x + b.width && b.x < k.x + k.width && k.y < t.y + t.height;
    // The text's lower edge must rise to 6 units above the button's top. With the text starting at
    // 100 and a button from 80 to 120, the raise is 120 + 6 - 100 = 26; a text that is already
    // clear gives a negative number, which becomes 0.
    const float raise = below ? std::max(0.0f, k.y + k.height + kGap - t.y) : 0.0f;
    textRect->sizeDelta.y -= raise;
    // Taking the raise off the height and moving the centre up by half of it lifts the lower edge
    // by the full raise and leaves the upper edge in place, given a pivot at the centre.
    textRect->anchoredPosition.y += raise * 0.5f;
    const float room = t.height - raise;
    if (bestFit) {
        BestFit(*text, {t.width, room});
        return;
    }
    const float need = ui::TextPreferredSize(*text, t.width).y;
    if (need <= room) return;
    // Grows the box by what is lacking and shifts it by half of that, which keeps the lower edge
    // still. A text 120 high raised by 26 has room for 94; if it needs 110, the box gains 16 and
    // moves up 8.
    boxRect->sizeDelta.y += need - room;
    boxRect->anchoredPosition.y += (need - room) * 0.5f;
}
}  // namespace

// The tutorial canvas is the first child; the blocker sits under it.
CHILD_CONTRACT(TutorialManager, "0/BlockerMask/ButtonBlocker", "ButtonBlocker");

void TutorialManager::Awake() {
    tm = this;
    if (GameObject* panel = storyDialoguePanel.get()) panel->SetActive(false);
    // References set in the content come first; the child lookups are only the fallback, and they
    // depend on the canvas being the first child.
    if (!tutorialCanvas) tutorialCanvas = gameObject()->GetChild(0);
    if (!buttonBlocker)
        if (GameObject* layer = tutorialCanvas.get()) buttonBlocker = layer->Find("BlockerMask/ButtonBlocker");
    if (GameObject* b = buttonBlocker.get()) b->SetActive(false);
}

GameObject* TutorialManager::dialogueInstance() const { return Last(dialogueInstances); }
GameObject* TutorialManager::pointerInstance() const { return Last(pointerInstances); }
GameObject* TutorialManager::pointer2Instance() const { return Last(pointer2Instances); }
GameObject* TutorialManager::buttonInstance() const { return Last(buttonInstances); }

// The pointer leads into the table component, so it is valid only as long as that component lives.
// Inactive children are searched too, and nullptr means there is no table.
const std::vector<TutorialPopupRow>* TutorialManager::Rows() const {
    const TutorialPopupTable* table = gameObject()->GetComponentInChildren<TutorialPopupTable>(true);
    return table ? &table->rows : nullptr;
}

// ---------------------------------------------------------------- scene-load gating

void TutorialManager::OnSceneLoaded(int buildIndex) {
    // The last scene's step is cleared before any row is built, otherwise the widgets built below
    // would be removed along with the old ones.
    ClearStep();
    scene = buildIndex;
    const PartyManager* pm = PartyManager::pm.get();
    const int32_t cleared = pm ? pm->levelsCleared : 0;
    const bool map = buildIndex == scenes::kWorldMap;
    const TutorialPopupTable* table = gameObject()->GetComponentInChildren<TutorialPopupTable>(true);
    auto loadRow = [&](bool equipment, int32_t stage) {
        if (const TutorialPopupRow* row = table ? table->Find(equipment, stage, "load") : nullptr) BuildRow(*row);
    };

    if (tutorialStage == 0 && map) loadRow(false, 0);
    if (tutorialStage == 12 && map) loadRow(false, 12);
    // The stage is raised by the load itself, without a press: arriving on the map at 14 moves to
    // 15 and shows that step.
    if (tutorialStage == 14 && map) TutorialButtonClicked();
    if (tutorialStage == 15 && buildIndex == scenes::kMainMenu) {
        // The party menu's step belongs to the map: the next map load shows it again.
        tutorialStage = 14;
    } else {
        // Each of these loads moves on by one step, but the two tests run in turn and the second
        // sees the stage the first has raised. With 30 levels cleared, a map load at stage 36 goes
        // to 37 here and on to 38 in the next line, and only the pop-up of 38 stays.
        if (map && cleared >= 20 && tutorialStage >= 34 && tutorialStage <= 36) TutorialButtonClicked();
        if (map && cleared >= 30 && (tutorialStage == 37 || tutorialStage == 38)) TutorialButtonClicked();
    }
    if (tutorialStage == 40 && cleared >= 40) TutorialButtonClicked();

    // While the equipment stage is still 0, every map load comes through here again. The row is
    // shown anew, and the gift routine ends at once if the swords were given before.
    if (upgradeTutorialStage == 0 && cleared >= 2 && map) {
        StartRoutine(GiveTutorialItems());
        startUpgradeTutorial = true;
        loadRow(true, 0);
    } else if (startUpgradeTutorial && table) {
        // An equipment step under way is taken up again on the bag page, or points the way there.
        BuildEquipmentStep(*table);
    }
}

void TutorialManager::RecordLoaded() {
    // Stage 0 is left out because the map load starts it, and 7 because it is finished. Once the
    // flag is set, a second call does nothing, so the step on show is not rebuilt.
    if (upgradeTutorialStage >= 1 && upgradeTutorialStage <= 6 && !startUpgradeTutorial) {
        startUpgradeTutorial = true;
        ClearStep();
        StartNextDialogue();
    }
}

void TutorialManager::RecruitHired() {
    // When the hire happens in another scene nothing moves here; the stage stays at 14 and the
    // next map load raises it.
    if (tutorialStage == 14 && world().activeSceneIndex() == scenes::kWorldMap) TutorialButtonClicked();
}

// ---------------------------------------------------------------- advances

static_assert(TutorialManager::kFinished == record_range::kMaxTutorialStage &&
                  TutorialManager::kUpgradeFinished == record_range::kMaxUpgradeTutorialStage,
              "the tutorials' last steps are the player record's bounds");

// The stage is passed by reference, so one routine serves both sequences and each keeps its own
// upper bound.
void TutorialManager::TutorialButtonClicked() { StepDone(tutorialStage, kFinished); }

void TutorialManager::UpgradeTutorialButtonClicked() { StepDone(upgradeTutorialStage, kUpgradeFinished); }

void TutorialManager::StepDone(int32_t& stage, int32_t last) {
    // The mask is hidden before the next row is built, since that row may open it again at a new
    // place; hiding it afterwards would take away the new step's hole.
    HideBlocker();
    // A click past the last step stays there: the player record takes no step beyond it.
    stage = std::min(stage + 1, last);
    ClearStep();
    StartNextDialogue();
    BattleLock::Unfreeze();
}

// The mask is not part of this: StepDone and BagPageShownOrHidden hide it themselves beforehand.
void TutorialManager::ClearStep() {
    DestroyInstances();
    HoldSellButton(false);
}

void TutorialManager::BagPageShownOrHidden() {
    if (!startUpgradeTutorial || upgradeTutorialStage < 1 || upgradeTutorialStage >= kUpgradeFinished) return;
    HideBlocker();
    ClearStep();
    // The stage is unchanged. ClearStep has also removed the main tutorial's widgets, so both
    // sequences are built again and not just the equipment step.
    StartNextDialogue();
}

// The search takes in inactive pages, so a closed page is found as well; OnScreen then decides
// whether it is really visible.
bool TutorialManager::BagPageShown() const {
    const InventoryPage* page = world().FindObjectOfType<InventoryPage>(true);
    return page && OnScreen(page->gameObject());
}

void TutorialManager::BuildEquipmentStep(const TutorialPopupTable& table) {
    // A stage without a row shows nothing at all, not even the pointer to the bag.
    const TutorialPopupRow* row = table.Find(true, upgradeTutorialStage);
    if (!row) return;
    // The equipment steps are done on the bag page: they show while it is open. Elsewhere a
    // pointer stands over the control that opens it, where this screen has one; the map has no
    // bag page, so there the step waits for the player's next visit to the main menu.
    if (BagPageShown()) {
        BuildRow(*row);
        return;
    }
    const OpenInventoryButton* opener = world().FindObjectOfType<OpenInventoryButton>();
    if (opener && OnScreen(opener->gameObject()))
        ShowPointer(LocalCentreOf(opener->gameObject()) + Vector2{0, TutorialDragHandler::kAbove});
}

void TutorialManager::StartNextDialogue() {
    const TutorialPopupTable* table = gameObject()->GetComponentInChildren<TutorialPopupTable>(true);
    if (!table) {
        world().services().Log("Tutorial: no pop-up table");
        return;
    }
    // The store's step promises the gold for a first recruit and lets the player choose the
    // class, and the first stage pays far less than any class costs: the wallet is brought up
    // to the dearest of the four classes open from the start once the step shows, so each
    // choice the text offers can be paid for.
    if (tutorialStage == 13)
        if (MoneyManager* money = MoneyManager::mm.get())
            if (const PartyManager* pm = PartyManager::pm.get()) {
                const int32_t dearest = std::max({pm->knightPrice, pm->priestPrice, pm->berserkerPrice, pm->magePrice});
                // Only the gap is paid in. With prices of 100, 150, 200 and 120 and 60 gold in
                // hand, 140 is added; a wallet of 200 or more is left alone, so showing the step
                // again adds nothing unless gold was spent in between.
                if (money->currentGold < dearest) money->AddMoney(dearest - money->currentGold);
            }
    // The main row is built first, so when both sequences have one, dialogueInstance() returns the
    // equipment box as the latest.
    if (const TutorialPopupRow* row = table->Find(false, tutorialStage)) BuildRow(*row);
    if (startUpgradeTutorial) BuildEquipmentStep(*table);
}

void TutorialManager::GameOverAdvice() {
    const TutorialPopupTable* table = gameObject()->GetComponentInChildren<TutorialPopupTable>(true);
    // The 0 is part of the row's key in the table and not a test of the current stage. Nothing is
    // cleared first, so the advice joins whatever is already on show.
    if (const TutorialPopupRow* row = table ? table->Find(false, 0, "gameOver") : nullptr) BuildRow(*row);
}

void TutorialManager::UnlockHardMode() {
    // Removes the first notice and its OK button without touching the stage; the stage moves only
    // when the OK button of the row built here is pressed.
    DestroyInstances();
    const TutorialPopupTable* table = gameObject()->GetComponentInChildren<TutorialPopupTable>(true);
    if (const TutorialPopupRow* row = table ? table->Find(false, 33, "hardMode") : nullptr) BuildRow(*row);
}

// ---------------------------------------------------------------- widgets

GameObject* TutorialManager::CreateTutorialDialogue(const std::string& dialogue, Vector2 position, Vector2 widthHeight) {
    GameObject* box = AddWidget(*this, tutorialDialogue, position, dialogueInstances);
    if (!box) return nullptr;
    if (RectTransform* r = box->GetComponent<RectTransform>()) r->sizeDelta = widthHeight;
    if (Text* text = box->GetComponentInChildren<Text>(true)) text->text = dialogue;
    return box;
}

GameObject* TutorialManager::ShowPointer(Vector2 position) {
    return AddWidget(*this, pointer, position, pointerInstances);
}

GameObject* TutorialManager::ShowPointer2(Vector2 position) {
    // Uses the same template as ShowPointer but a list of its own, so that pointerInstance() still
    // returns the first hand when a step shows two.
    return AddWidget(*this, pointer, position, pointer2Instances);
}

GameObject* TutorialManager::ShowWorldSpacePointer(GameObject* parent) {
    if (!parent || !tutorialCanvas) return nullptr;
    // Our pointer over a unit is a layer pointer at the screen point above its head.
    Camera* camera = Camera::Main(world());
    Vector2 screen;
    if (!camera || !camera->WorldToScreenPoint(parent->transform.position() + Vector3{0, 2.68f, 0}, screen)) return nullptr;
    // Screen points count from the corner and the layer from its centre, so half the canvas is
    // taken off: on a canvas of 1000 by 600, the point 700, 400 becomes 200, 100. The point is
    // worked out once, when the pointer is made.
    const Vector2 half = ui::ScreenCanvasSize() * 0.5f;
    return AddWidget(*this, worldSpacePointer ? worldSpacePointer : pointer, screen - half, pointerInstances);
}

GameObject* TutorialManager::ShowOKButton(Vector2 position, bool upgradeTutorial) {
    GameObject* b = AddWidget(*this, okButton, position, buttonInstances);
    if (!b) return nullptr;
    TutorialButton* main = b->GetComponent<TutorialButton>();
    UpgradeTutorialButton* equipment = b->GetComponent<UpgradeTutorialButton>();
    // The template may carry a button component for each sequence. Exactly one of the two is
    // enabled, so a press advances only the sequence that asked for the button, and each is given
    // the stage it was made for.
    if (main) {
        main->tutorialStage = tutorialStage;
        main->SetEnabled(!upgradeTutorial);
    }
    if (equipment) {
        equipment->upgradeTutorialStage = upgradeTutorialStage;
        equipment->SetEnabled(upgradeTutorial);
    }
    return b;
}

void TutorialManager::ShowButtonBlockerScreenSpaceCamera(Vector2 focus, float widthX, float heightX) {
    GameObject* b = buttonBlocker.get();
    if (!b) return;
    b->SetActive(true);
    if (RectTransform* r = b->GetComponent<RectTransform>()) r->anchoredPosition = focus;
    if (ButtonBlocker* bb = b->GetComponent<ButtonBlocker>()) {
        // Both sizes must be set before Apply, which works from them.
        bb->widthExpand = widthX;
        bb->heightExpand = heightX;
        bb->Apply();
    }
    if (SimpleUIAnimationOne* grow = b->GetComponent<SimpleUIAnimationOne>(); grow && grow->enabled()) grow->Restart();
}

void TutorialManager::HideBlocker() {
    GameObject* b = buttonBlocker.get();
    if (!b) return;
    // Turns the growing animation back on, so a row that switched it off does so for its own step
    // only.
    SetGrowIn(true);
    b->SetActive(false);
}

void TutorialManager::SetGrowIn(bool on) {
    GameObject* b = buttonBlocker.get();
    if (SimpleUIAnimationOne* grow = b ? b->GetComponent<SimpleUIAnimationOne>() : nullptr) {
        grow->SetEnabled(on);
        // Switching the animation off could leave the mask at a scale part of the way through, so
        // it is set to full size at once.
        if (!on) b->transform.localScale = grow->fullSize;
    }
}

void TutorialManager::DestroyInstances() {
    for (auto* list : {&dialogueInstances, &pointerInstances, &buttonInstances, &pointer2Instances}) {
        for (const Ref<GameObject>& r : *list)
            if (GameObject* g = r.get()) world().Destroy(g);
        list->clear();
    }
}

Vector2 TutorialManager::BlockerFocus() const {
    const GameObject* b = buttonBlocker.get();
    const RectTransform* r = b ? b->GetComponent<RectTransform>() : nullptr;
    return r ? r->anchoredPosition : Vector2{};
}

bool TutorialManager::BlockerShown() const {
    const GameObject* b = buttonBlocker.get();
    return b && b->activeInHierarchy();
}

// For a canvas of 1920 by 1080 and a control centred at 1500, 200, the result is 540, -340. A null
// control gives 0, 0, the centre of the layer.
Vector2 TutorialManager::LocalCentreOf(const GameObject* control) {
    if (!control) return {};
    return ComputeRect(control).center() - ui::ScreenCanvasSize() * 0.5f;
}

// Each side is widened on its own: a control of 40 by 160 gets a hole of 100 by 160, and a null
// control one of 100 by 100.
Vector2 TutorialManager::FittingHoleOf(const GameObject* control) {
    const Rect r = control ? ComputeRect(control) : Rect{};
    return {std::max(kMinHole, r.width), std::max(kMinHole, r.height)};
}

Routine TutorialManager::DelayedPointer(Ref<GameObject> target) {
    co_await Wait(0.3);
    // The target is held by a Ref because it may be destroyed during the wait, in which case no
    // pointer is made.
    if (GameObject* g = target.get()) ShowPointer(LocalCentreOf(g) + Vector2{0, TutorialDragHandler::kAbove});
}

Routine TutorialManager::DelayedButtonBlocker(Ref<GameObject> focus, float widthX, float heightX) {
    co_await Wait(0.1);
    // The stage is checked after the wait: if the player has moved on in that tenth of a second,
    // the mask must not close over the next step.
    if (upgradeTutorialStage != 2) co_return;
    if (GameObject* g = focus.get()) ShowButtonBlockerScreenSpaceCamera(LocalCentreOf(g), widthX, heightX);
}

// ---------------------------------------------------------------- items

Routine TutorialManager::GiveTutorialItems() {
    PartyManager* pm = PartyManager::pm.get();
    // The gift comes once per record, and only into a bag with room for both swords.
    if (!pm || pm->tutorialSwordsGiven || giftRunning_) co_return;
    // Set before the first wait. Another map load can start this routine again while it is still
    // waiting, and without the flag the swords would be given twice.
    giftRunning_ = true;
    co_await Wait(0.3);
    int given = 0;
    for (int n = 0; n < 2; ++n) {
        if (Inventory::BagIsFull(world())) break;
        if (Inventory::GiveItem(world(), kTutorialSwordID)) ++given;
        if (n == 0) {
            co_await Wait(0.2);
            GameObject* bagObject = world().FindWithTag("Inventory");
            if (Inventory* bag = bagObject ? bagObject->GetComponent<Inventory>() : nullptr; bag && !bag->items.empty()) {
                // The sword just given is taken to be the last item in the bag. It is remembered
                // so that the pop-up can point at it, and TutorialSword then adds its drag
                // companion.
                tutorialSword1 = bag->items.back();
                TutorialSword();
            }
        }
    }
    giftRunning_ = false;
    // With nothing given, the record is not marked, so a later map load at equipment stage 0 tries
    // again.
    if (given == 0) {
        world().services().Log("Tutorial: the bag is full; the tutorial swords wait for room");
        co_return;
    }
    pm->tutorialSwordsGiven = true;
    Inventory::SaveAll(world());
}

GameObject* TutorialManager::TutorialSword() {
    if (!tutorialSword1) {
        // After a restart the sword is the first of its kind in the bag.
        GameObject* bagObject = world().FindWithTag("Inventory");
        if (const Inventory* bag = bagObject ? bagObject->GetComponent<Inventory>() : nullptr)
            for (GameObject* item : bag->GetInventoryItems())
                if (const Equipment* e = item->GetComponent<Equipment>(); e && e->itemID == kTutorialSwordID) {
                    tutorialSword1 = item;
                    break;
                }
    }
    GameObject* sword = tutorialSword1.get();
    // The companion is added once, and only up to stage 2; asking for the sword in a later step
    // returns it without adding one.
    if (sword && upgradeTutorialStage <= 2 && !sword->GetComponent<TutorialDragHandler>())
        sword->AddComponent<TutorialDragHandler>();
    return sword;
}

// ---------------------------------------------------------------- row effects

void TutorialManager::RaiseUltimateGauge() {
    // The gauge draws above the blocker while the ultimate is explained.
    GameObject* bar = world().FindWithTag("SpellBarManager");
    SpellBarManager* sb = bar ? bar->GetComponent<SpellBarManager>() : nullptr;
    GameObject* gauge = sb ? sb->ultBar.get() : nullptr;
    if (!gauge) return;
    Canvas* c = gauge->GetComponent<Canvas>();
    if (!c) c = gauge->AddComponent<Canvas>();
    c->overrideSorting = true;
    // Sorting one above the tutorial layer puts the gauge in front of the mask: a layer at 10
    // gives 11.
    if (const Canvas* layer = tutorialCanvas ? tutorialCanvas->GetComponent<Canvas>() : nullptr) c->sortingOrder = layer->sortingOrder + 1;
}

namespace {
GameObject* RosterListEntry(World& world, size_t n) {
    GameObject* list = world.FindWithTag("PartyList");
    return list ? list->GetChild(n) : nullptr;
}
}  // namespace

void TutorialManager::ListenToTheRecruit() {
    GameObject* entry = RosterListEntry(world(), 1);
    Button* b = entry ? entry->GetComponentInChildren<Button>(true) : nullptr;
    if (!b) {
        world().services().Log("Tutorial: no second roster entry to select");
        return;
    }
    // The listener stays with the entry; it acts only while the recruit is to be selected.
    b->AddListener([self = Ref<TutorialManager>(this)] {
        // The Ref makes the listener do nothing once the manager is gone. The stage test also
        // covers an entry that was given the listener twice: the first call moves 19 to 20, and
        // the second finds 20 and stops.
        if (TutorialManager* m = self.get(); m && m->tutorialStage == 19) m->TutorialButtonClicked();
    });
}

// The same routine locks and unlocks, so each control switched off by true is switched back on by
// false.
void TutorialManager::LockFirstRosterEntry(bool locked) {
    if (GameObject* entry = RosterListEntry(world(), 0)) {
        if (ListFrame* drag = entry->GetComponentInChildren<ListFrame>(true)) drag->SetEnabled(!locked);
        if (Button* b = entry->GetComponentInChildren<Button>(true)) b->interactable = !locked;
    }
    // The first five-slot holds the Knight: a tap there would empty it instead of filling slot 2.
    GameObject* menu = world().FindWithTag("Menu");
    if (!menu) return;
    for (FormationSlot* slot : menu->GetComponentsInChildren<FormationSlot>(true))
        if (!slot->tenMan && slot->gameObject()->siblingIndex() == 0) {
            if (Button* b = slot->GetComponent<Button>()) b->interactable = !locked;
            break;
        }
}

void TutorialManager::HoldSellButton(bool held) {
    // The flag is set before the button is looked for, so the hold is known through SellHeld()
    // even when no item box exists yet.
    sellHeld_ = held;
    GameObject* bagObject = world().FindWithTag("Inventory");
    const Inventory* bag = bagObject ? bagObject->GetComponent<Inventory>() : nullptr;
    GameObject* tip = bag ? bag->toolTip.get() : nullptr;
    SellItemButton* sell = tip ? tip->GetComponentInChildren<SellItemButton>(true) : nullptr;
    if (Button* b = sell ? sell->GetComponent<Button>() : nullptr) b->interactable = !held;
}

// ---------------------------------------------------------------- rows

void TutorialManager::BuildRow(const TutorialPopupRow& row) {
    GameController* gc = GameController::gameController.get();
    PartyManager* pm = PartyManager::pm.get();

    std::string text = row.text;
    auto substitute = [&](const std::string& key, const std::string& value) {
        // The search goes on after the inserted value, not at its start, so a value that contains
        // the key itself cannot keep the loop running for ever.
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    };
    // A missing hero, or one without stats, gives an empty name, so the placeholder vanishes from
    // the text and is not shown raw.
    auto nameOf = [](const Ref<GameObject>& hero) {
        const Character1Stats* s = hero ? hero->GetComponent<Character1Stats>() : nullptr;
        return s ? s->characterName : std::string();
    };
    substitute("{char2class}", pm ? pm->char2class : std::string());
    substitute("{name1}", gc ? nameOf(gc->party1) : std::string());
    substitute("{name2}", gc ? nameOf(gc->party2) : std::string());

    // These effects run before any widget is made. Two further names, unlockHardMode and frozen,
    // are looked for at the end, once the OK button and the rest of the step are in place.
    for (const std::string& e : row.effects) {
        if (e == "tutorialMode") tutorialMode = true;
        if (e == "allowAutoBattle" && gc) gc->allowAutoBattle = true;
        if (e == "ultBarAbove") RaiseUltimateGauge();
        if (e == "recruitListener") ListenToTheRecruit();
        if (e == "lockFirstEntry" || e == "unlockFirstEntry") LockFirstRosterEntry(e == "lockFirstEntry");
        if (e == "holdSell") HoldSellButton(true);
    }
    // Must come before the mask is shown, because showing it restarts the animation only if it is
    // enabled. A row that leaves this unset keeps the present setting.
    if (row.growIn) SetGrowIn(*row.growIn);

    GameObject* box = CreateTutorialDialogue(text, row.at, row.size);
    if (Text* t = box ? box->GetComponentInChildren<Text>(true) : nullptr) {
        if (row.upperCentre) t->alignment = TextAnchor::UpperCenter;
        // First fit, to the whole box; if an OK button takes up part of it, KeepTextClearOfOk fits
        // the text again to the smaller room.
        if (row.bestFit) BestFit(*t, row.size);
    }

    auto target = [&](const std::string& name) -> GameObject* {
        if (name == "popup") return box;
        if (name == "tutorialSword") return TutorialSword();
        return FindTutorialTarget(world(), name);
    };

    // The blocker first: pointers may be placed at its hole.
    bool blockerPlaced = false;
    if (row.blocker) {
        const TutorialBlockerSpec& b = *row.blocker;
        if (b.place.fixed) {
            ShowButtonBlockerScreenSpaceCamera(b.place.at, b.size.x, b.size.y);
            blockerPlaced = true;
        } else if (GameObject* g = target(b.place.target); g && !InHiddenCanvas(g)) {
            // A hole over a control whose canvas is off would leave nothing within reach.
            const Vector2 hole = b.size.x > 0 ? b.size : FittingHoleOf(g);
            // A delayed mask does not count as placed, since its position is not known yet; a
            // pointer that aims at the mask is then left out.
            if (b.delayed) {
                StartRoutine(DelayedButtonBlocker(g, hole.x, hole.y));
            } else {
                ShowButtonBlockerScreenSpaceCamera(LocalCentreOf(g) + b.place.offset, hole.x, hole.y);
                blockerPlaced = true;
            }
        }
    }

    auto pointerAt = [&](const TutorialPointerSpec& p, bool second) {
        GameObject* made = nullptr;
        if (p.place.fixed) {
            made = second ? ShowPointer2(p.place.at) : ShowPointer(p.place.at);
        } else if (p.place.target == "blocker") {
            if (blockerPlaced) made = ShowPointer(BlockerFocus() + p.place.offset);
        } else if (GameObject* g = target(p.place.target)) {
            if (p.delayed)
                StartRoutine(DelayedPointer(g));
            else
                made = second ? ShowPointer2(LocalCentreOf(g) + p.place.offset) : ShowPointer(LocalCentreOf(g) + p.place.offset);
        }
        // A turned pointer points the other way.
        if (made) made->transform.localRotation = Quaternion::Euler({0, 0, p.turned ? 180.0f : 0.0f});
    };
    if (row.pointer) pointerAt(*row.pointer, false);
    if (row.pointer2) pointerAt(*row.pointer2, true);
    // Here the mask served only to give the pointers their place, so it is hidden once they are
    // set.
    if (row.blocker && row.blocker->onlyForPointer) HideBlocker();

    if (row.worldPointer == "party1" && gc) ShowWorldSpacePointer(gc->party1.get());
    if (row.worldPointer == "party2" && gc) ShowWorldSpacePointer(gc->party2.get());
    if (row.worldPointer == "firstTarget")
        if (BattleManager* bm = BattleManager::bm.get(); bm && !bm->targets.empty()) ShowWorldSpacePointer(bm->targets[0].get());

    if (row.ok) {
        GameObject* ok = ShowOKButton(*row.ok, row.equipment);
        KeepTextClearOfOk(box, ok, row.bestFit);
        const bool hardMode = std::find(row.effects.begin(), row.effects.end(), "unlockHardMode") != row.effects.end();
        if (ok && hardMode) {
            // This OK button must not advance the stage. Its usual component is switched off and a
            // press opens the hard-mode notice in its place, whose own OK button then does the
            // advancing.
            if (TutorialButton* t = ok->GetComponent<TutorialButton>()) t->SetEnabled(false);
            if (Button* b = ok->GetComponent<Button>())
                b->AddListener(WhileAlive(this, &TutorialManager::UnlockHardMode));
        }
    }
    if (std::find(row.effects.begin(), row.effects.end(), "frozen") != row.effects.end()) BattleLock::Freeze();
}
