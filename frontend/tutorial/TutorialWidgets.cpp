/*
 * Runs the tutorial's on-screen pieces: the mask with a hole, the bobbing pointer, the sword's
 * drag hint, and the controls that advance or wait for a step. The mask and the pointer work from
 * their own fields each frame and never ask the tutorial manager anything. The other components
 * read their step from the shared TutorialManager::tm and check that it exists before using it.
 * Step controls compare their own number with the manager's, both when they start and when they
 * are pressed. The drag handler moves the manager's live pointer and resets its base height, which
 * the pointer's own frame step then follows.
 */
#include "frontend/tutorial/TutorialWidgets.hpp"

#include <cmath>

#include "frontend/OwnControl.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "items/InventoryPage.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(ButtonBlocker) {
    t.Field("widthExpand", &ButtonBlocker::widthExpand)
        .Doc("The hole's width in the tutorial layer's units; below 100 leaves the sideways layout as it is.")
        .Field("heightExpand", &ButtonBlocker::heightExpand)
        .Doc("The hole's height in the tutorial layer's units; below 100 leaves the up-down layout as it is.");
}
REGISTER_COMPONENT(TutorialPointer) {
    t.Field("startY", &TutorialPointer::startY)
        .Doc("The height the pointer bobs up from; set from its own place when it starts.");
}
REGISTER_COMPONENT(TutorialDragHandler) {
    t.Field("hasMoved", &TutorialDragHandler::hasMoved)
        .Doc("Set once the drag pointer has left the sword for the weapon slot; it then runs back to the sword.");
}
REGISTER_COMPONENT(TutorialButton) {
    t.Field("tutorialStage", &TutorialButton::tutorialStage)
        .Doc("The main tutorial step at which pressing this control advances the tutorial.")
        .Method("OnButtonClick", &TutorialButton::OnButtonClick);
}
REGISTER_COMPONENT(UpgradeTutorialButton) {
    t.Field("upgradeTutorialStage", &UpgradeTutorialButton::upgradeTutorialStage)
        .Doc("The equipment tutorial step at which pressing this control advances it.")
        .Method("OnButtonClick", &UpgradeTutorialButton::OnButtonClick);
}
REGISTER_COMPONENT(OverrideTutorialButton) {
    t.Field("isATutorialButton", &OverrideTutorialButton::isATutorialButton)
        .Doc("Pressing the control at equipment step 4 also completes that step.")
        .Method("OnButtonClick", &OverrideTutorialButton::OnButtonClick);
}
REGISTER_COMPONENT(HideDuringTutorial) {
    t.Field("stageRevealed", &HideDuringTutorial::stageRevealed)
        .Doc("The main tutorial step from which the object is shown.");
}

namespace {
// Gives nullptr for an empty reference as well as for an object without a RectTransform, so Apply
// can skip a side that is missing.
RectTransform* RectOf(const Ref<GameObject>& g) { return g ? g->GetComponent<RectTransform>() : nullptr; }
}  // namespace

// ---------------------------------------------------------------- blocker

// The right, left, top and bottom sides, in that order.
CHILD_CONTRACT(ButtonBlocker, "3", "");

void ButtonBlocker::Awake() {
    // The sides are known by child order alone, so reordering the blocker's children would put
    // panels on the wrong side of the hole. Until this has run, the four references are empty and
    // Apply changes only the blocker's own size.
    rightSide = gameObject()->GetChild(0);
    leftSide = gameObject()->GetChild(1);
    topSide = gameObject()->GetChild(2);
    bottomSide = gameObject()->GetChild(3);
}

void ButtonBlocker::Update() { Apply(); }

void ButtonBlocker::Apply() {
    RectTransform* self = gameObject()->GetComponent<RectTransform>();
    const float w = widthExpand;
    const float h = heightExpand;
    // With centred pivots, half the hole plus half the panel puts the panel's inner edge on the
    // border. For w = 200 and a right panel 1000 wide the centre goes to 100 + 500 = 600, and its
    // inner edge to 600 - 500 = 100. The top and bottom panels take the hole's width so that they
    // meet the side panels.
    if (w >= 100) {
        if (self) self->sizeDelta.x = w;
        for (RectTransform* r : {RectOf(topSide), RectOf(bottomSide)})
            if (r) r->sizeDelta.x = w;
        if (RectTransform* r = RectOf(rightSide)) r->anchoredPosition = {w * 0.5f + r->sizeDelta.x * 0.5f, 0};
        if (RectTransform* r = RectOf(leftSide)) r->anchoredPosition = {-(w * 0.5f + r->sizeDelta.x * 0.5f), 0};
    }
    // The side panels are not resized to this height; they keep their own, and so it is their size
    // that has to cover the corners above and below the hole.
    if (h >= 100) {
        if (self) self->sizeDelta.y = h;
        if (RectTransform* r = RectOf(topSide)) r->anchoredPosition = {0, h * 0.5f + r->sizeDelta.y * 0.5f};
        if (RectTransform* r = RectOf(bottomSide)) r->anchoredPosition = {0, -(h * 0.5f + r->sizeDelta.y * 0.5f)};
    }
}

// ---------------------------------------------------------------- pointer

void TutorialPointer::Start() {
    // The base height is read once, so code that moves the pointer later must set startY too, as
    // MovePointer does; otherwise the bob draws it back to the old height.
    if (RectTransform* r = gameObject()->GetComponent<RectTransform>())
        startY = r->anchoredPosition.y;
    else
        startY = gameObject()->transform.position().y + 0.55f;
}

void TutorialPointer::Update() {
    // A triangle wave of the game clock, 0 up to 80 and back at 200 units a second.
    const float cycle = std::fmod(static_cast<float>(world().time()) * 200.0f, 160.0f);
    // One full bob takes 160 / 200 = 0.8 seconds. At 0.5 seconds the cycle is 100, past the peak,
    // so the target is startY + 160 - 100 = startY + 60 on the way down.
    const float target = startY + (cycle <= 80.0f ? cycle : 160.0f - cycle);
    const float step = 200.0f * world().deltaTime();
    // Goes at most one step towards the target and stops on it without overshooting. A pointer
    // that starts far from the wave therefore glides to it: a frame of 0.02 seconds moves it 4
    // units at most.
    auto toward = [&](float y) { return y < target ? std::min(target, y + step) : std::max(target, y - step); };
    if (RectTransform* r = gameObject()->GetComponent<RectTransform>()) {
        r->anchoredPosition.y = toward(r->anchoredPosition.y);
    } else {
        Vector3 p = gameObject()->transform.position();
        p.y = toward(p.y);
        gameObject()->transform.SetPosition(p);
    }
}

// ---------------------------------------------------------------- the sword's drag

namespace {
// The live pointer goes to a spot of the tutorial layer and bobs from there.
void MovePointer(const TutorialManager& tm, Vector2 at) {
    GameObject* p = tm.pointerInstance();
    RectTransform* r = p ? p->GetComponent<RectTransform>() : nullptr;
    if (!r) return;
    r->anchoredPosition = at;
    // The base follows the new spot, or the next frames would pull the pointer back towards its
    // former height.
    if (TutorialPointer* bob = p->GetComponent<TutorialPointer>()) bob->startY = at.y - 0.15f;
}

GameObject* WeaponSlot(World& world) {
    InventoryPage* page = world.FindObjectOfType<InventoryPage>(true);
    // The first equipment slot is taken to be the weapon's, so this depends on the order of the
    // page's slot list.
    if (!page || page->equipmentSlots.empty()) return nullptr;
    EquipmentSlot* slot = page->equipmentSlots.front().get();
    return slot ? slot->gameObject() : nullptr;
}
}  // namespace

void TutorialDragHandler::Start() {
    // Once the equipment tutorial is past step 2 the sword needs no drag hint, so the handler
    // removes itself. Without a manager it stays, and its drag events do nothing.
    if (const TutorialManager* tm = TutorialManager::tm.get(); tm && tm->upgradeTutorialStage > 2) world().Destroy(this);
}

void TutorialDragHandler::OnDrag(const PointerEventData&) {
    const TutorialManager* tm = TutorialManager::tm.get();
    // Drag events repeat while the finger moves, and the flag lets only the first one move the
    // pointer. It is set even if no slot was found, so the search is not repeated until OnEndDrag
    // clears it for the next drag.
    if (hasMoved || !tm) return;
    if (GameObject* slot = WeaponSlot(world())) MovePointer(*tm, TutorialManager::LocalCentreOf(slot) + Vector2{0, kAbove});
    hasMoved = true;
}

void TutorialDragHandler::OnEndDrag(const PointerEventData&) {
    // The drop has been taken (or refused) before the drag ends: the sword is where it stays.
    if (const TutorialManager* tm = TutorialManager::tm.get())
        MovePointer(*tm, TutorialManager::LocalCentreOf(gameObject()) + Vector2{0, kAbove});
    hasMoved = false;
}

// ---------------------------------------------------------------- buttons

namespace {
// A step button listens to its own button; one whose step the tutorial has passed goes.
template <class T>
void StartStepButton(T* self, int32_t step, int32_t TutorialManager::*reached) {
    // The member pointer picks which of the manager's two step counters applies, so both tutorials
    // share this code. Only a step strictly below the counter is passed: a button for step 5 stays
    // while the counter is 5 and goes if it is already 6.
    ListenToControl(self, self->button, &T::OnButtonClick);
    if (const TutorialManager* tm = TutorialManager::tm.get(); tm && step < tm->*reached) self->world().Destroy(self);
}
}  // namespace

void TutorialButton::Start() { StartStepButton(this, tutorialStage, &TutorialManager::tutorialStage); }

void TutorialButton::OnButtonClick() {
    if (!enabled()) return;
    // The passed-step test in Start runs once, so a button can outlive its step. The exact match
    // keeps presses before or after that step from counting.
    if (TutorialManager* tm = TutorialManager::tm.get(); tm && tm->tutorialStage == tutorialStage) tm->TutorialButtonClicked();
}

void UpgradeTutorialButton::Start() {
    StartStepButton(this, upgradeTutorialStage, &TutorialManager::upgradeTutorialStage);
}

void UpgradeTutorialButton::OnButtonClick() {
    if (!enabled()) return;
    TutorialManager* tm = TutorialManager::tm.get();
    // A matching step is not enough here: the equipment tutorial must also have been started.
    if (tm && tm->startUpgradeTutorial && tm->upgradeTutorialStage == upgradeTutorialStage) tm->UpgradeTutorialButtonClicked();
}

void OverrideTutorialButton::Start() {
    // Returns before listening, so a control whose part is over gets no click handler.
    if (const TutorialManager* tm = TutorialManager::tm.get(); tm && tm->upgradeTutorialStage > 5) {
        world().Destroy(this);
        return;
    }
    ListenToControl(this, button, &OverrideTutorialButton::OnButtonClick);
}

CHILD_CONTRACT(TutorialManager, "0", "");

void OverrideTutorialButton::OnButtonClick() {
    TutorialManager* tm = TutorialManager::tm.get();
    if (!enabled() || !tm || tm->upgradeTutorialStage != 4) return;
    // The layer is the manager's first child, and its canvas is switched on before the step is
    // completed. A control with isATutorialButton false only brings the layer back and leaves the
    // step at 4.
    if (GameObject* layer = tm->gameObject()->GetChild(0))
        if (Canvas* c = layer->GetComponent<Canvas>()) c->SetEnabled(true);
    if (isATutorialButton) tm->UpgradeTutorialButtonClicked();
}

void HideDuringTutorial::Start() {
    thisObject = gameObject();
    const TutorialManager* tm = TutorialManager::tm.get();
    // Without a manager the object stays as it was. With stageRevealed at 10, step 9 hides it and
    // step 10 does not; Update tests the exact opposite, so the two never disagree about a step.
    if (tm && tm->tutorialStage < stageRevealed) gameObject()->SetActive(false);
}

void HideDuringTutorial::Update() {
    const TutorialManager* tm = TutorialManager::tm.get();
    if (tm && tm->tutorialStage >= stageRevealed) {
        gameObject()->SetActive(true);
        world().Destroy(this);
    }
}
