#include "frontend/tutorial/TutorialWidgets.hpp"

#include <cmath>

#include "frontend/tutorial/TutorialManager.hpp"
#include "items/InventoryPage.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(ButtonBlocker) {
    t.Field("widthExpand", &ButtonBlocker::widthExpand).Field("heightExpand", &ButtonBlocker::heightExpand);
}
REGISTER_COMPONENT(TutorialPointer) { t.Field("startY", &TutorialPointer::startY); }
REGISTER_COMPONENT(TutorialDragHandler) { t.Field("hasMoved", &TutorialDragHandler::hasMoved); }
REGISTER_COMPONENT(TutorialButton) {
    t.Field("tutorialStage", &TutorialButton::tutorialStage).Method("OnButtonClick", &TutorialButton::OnButtonClick);
}
REGISTER_COMPONENT(UpgradeTutorialButton) {
    t.Field("upgradeTutorialStage", &UpgradeTutorialButton::upgradeTutorialStage)
        .Method("OnButtonClick", &UpgradeTutorialButton::OnButtonClick);
}
REGISTER_COMPONENT(OverrideTutorialButton) {
    t.Field("isATutorialButton", &OverrideTutorialButton::isATutorialButton)
        .Method("OnButtonClick", &OverrideTutorialButton::OnButtonClick);
}
REGISTER_COMPONENT(HideDuringTutorial) { t.Field("stageRevealed", &HideDuringTutorial::stageRevealed); }

namespace {
RectTransform* RectOf(const Ref<GameObject>& g) { return g ? g->GetComponent<RectTransform>() : nullptr; }

template <class Handler>
Button* Listen(Component& self, Ref<Button>& field, Handler handler) {
    Button* b = self.gameObject()->GetComponent<Button>();
    field = b;
    if (b) b->AddListener(std::move(handler));
    return b;
}
}  // namespace

// ---------------------------------------------------------------- blocker

void ButtonBlocker::Awake() {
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
    if (w >= 100) {
        if (self) self->sizeDelta.x = w;
        for (RectTransform* r : {RectOf(topSide), RectOf(bottomSide)})
            if (r) r->sizeDelta.x = w;
        if (RectTransform* r = RectOf(rightSide)) r->anchoredPosition = {w * 0.5f + r->sizeDelta.x * 0.5f, 0};
        if (RectTransform* r = RectOf(leftSide)) r->anchoredPosition = {-(w * 0.5f + r->sizeDelta.x * 0.5f), 0};
    }
    if (h >= 100) {
        if (self) self->sizeDelta.y = h;
        if (RectTransform* r = RectOf(topSide)) r->anchoredPosition = {0, h * 0.5f + r->sizeDelta.y * 0.5f};
        if (RectTransform* r = RectOf(bottomSide)) r->anchoredPosition = {0, -(h * 0.5f + r->sizeDelta.y * 0.5f)};
    }
}

// ---------------------------------------------------------------- pointer

void TutorialPointer::Start() {
    if (RectTransform* r = gameObject()->GetComponent<RectTransform>())
        startY = r->anchoredPosition.y;
    else
        startY = gameObject()->transform.position().y + 0.55f;
}

void TutorialPointer::Update() {
    // A triangle wave of the game clock, 0 up to 80 and back at 200 units a second.
    const float cycle = std::fmod(static_cast<float>(world().time()) * 200.0f, 160.0f);
    const float target = startY + (cycle <= 80.0f ? cycle : 160.0f - cycle);
    const float step = 200.0f * world().deltaTime();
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
    if (TutorialPointer* bob = p->GetComponent<TutorialPointer>()) bob->startY = at.y - 0.15f;
}

GameObject* WeaponSlot(World& world) {
    InventoryPage* page = world.FindObjectOfType<InventoryPage>(true);
    if (!page || page->equipmentSlots.empty()) return nullptr;
    EquipmentSlot* slot = page->equipmentSlots.front().get();
    return slot ? slot->gameObject() : nullptr;
}
}  // namespace

void TutorialDragHandler::Start() {
    if (const TutorialManager* tm = TutorialManager::tm.get(); tm && tm->upgradeTutorialStage > 2) world().Destroy(this);
}

void TutorialDragHandler::OnDrag(const PointerEventData&) {
    const TutorialManager* tm = TutorialManager::tm.get();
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

void TutorialButton::Start() {
    Listen(*this, button, [self = Ref<TutorialButton>(this)] {
        if (TutorialButton* b = self.get()) b->OnButtonClick();
    });
    if (const TutorialManager* tm = TutorialManager::tm.get(); tm && tutorialStage < tm->tutorialStage)
        world().Destroy(this);
}

void TutorialButton::OnButtonClick() {
    if (!enabled()) return;
    if (TutorialManager* tm = TutorialManager::tm.get(); tm && tm->tutorialStage == tutorialStage) tm->TutorialButtonClicked();
}

void UpgradeTutorialButton::Start() {
    Listen(*this, button, [self = Ref<UpgradeTutorialButton>(this)] {
        if (UpgradeTutorialButton* b = self.get()) b->OnButtonClick();
    });
    if (const TutorialManager* tm = TutorialManager::tm.get(); tm && upgradeTutorialStage < tm->upgradeTutorialStage)
        world().Destroy(this);
}

void UpgradeTutorialButton::OnButtonClick() {
    if (!enabled()) return;
    TutorialManager* tm = TutorialManager::tm.get();
    if (tm && tm->startUpgradeTutorial && tm->upgradeTutorialStage == upgradeTutorialStage) tm->UpgradeTutorialButtonClicked();
}

void OverrideTutorialButton::Start() {
    if (const TutorialManager* tm = TutorialManager::tm.get(); tm && tm->upgradeTutorialStage > 5) {
        world().Destroy(this);
        return;
    }
    Listen(*this, button, [self = Ref<OverrideTutorialButton>(this)] {
        if (OverrideTutorialButton* b = self.get()) b->OnButtonClick();
    });
}

void OverrideTutorialButton::OnButtonClick() {
    TutorialManager* tm = TutorialManager::tm.get();
    if (!enabled() || !tm || tm->upgradeTutorialStage != 4) return;
    if (GameObject* layer = tm->gameObject()->GetChild(0))
        if (Canvas* c = layer->GetComponent<Canvas>()) c->SetEnabled(true);
    if (isATutorialButton) tm->UpgradeTutorialButtonClicked();
}

void HideDuringTutorial::Start() {
    thisObject = gameObject();
    const TutorialManager* tm = TutorialManager::tm.get();
    if (tm && tm->tutorialStage < stageRevealed) gameObject()->SetActive(false);
}

void HideDuringTutorial::Update() {
    const TutorialManager* tm = TutorialManager::tm.get();
    if (tm && tm->tutorialStage >= stageRevealed) {
        gameObject()->SetActive(true);
        world().Destroy(this);
    }
}
