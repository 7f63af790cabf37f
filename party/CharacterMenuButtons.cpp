#include "party/CharacterMenuButtons.hpp"

#include "core/GameController.hpp"
#include "core/MainCamera.hpp"
#include "core/PartyManager.hpp"
#include "party/SortPartyListButton.hpp"
#include "party/SpinWithMouse.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(ShowMenuButton) {
    t.Field("overlayCanvas", &ShowMenuButton::overlayCanvas).Method("OnButtonClick", &ShowMenuButton::OnButtonClick);
}
REGISTER_COMPONENT(EnableMainCanvas) {
    t.Field("mainCanvasLink", &EnableMainCanvas::mainCanvasLink)
        .Method("OnButtonClick", &EnableMainCanvas::OnButtonClick);
}
REGISTER_COMPONENT(MenuLineup) { t.Field("statsReadout", &MenuLineup::statsReadout); }

namespace {
template <class T>
void Bind(T* self, Ref<Button>& button, void (T::*handler)()) {
    button = self->template GetComponent<Button>();
    if (Button* b = button.get()) {
        Ref<T> ref(self);
        b->AddListener([ref, handler] {
            if (T* s = ref.get()) (s->*handler)();
        });
    }
}

void SetCanvas(GameObject* object, bool on) {
    if (Canvas* c = object ? object->GetComponent<Canvas>() : nullptr) c->SetEnabled(on);
}

GameObject* BattleOverlay(World& w) {
    GameObject* bm = w.FindWithTag("BattleManager");
    return bm ? bm->GetChild(0) : nullptr;
}

void SetCameraMode(World& w, CameraModes mode) {
    if (w.activeSceneIndex() != 1) return;
    if (MainCamera* cam = w.FindObjectOfType<MainCamera>(true)) cam->cameraMode = mode;
}
}  // namespace

void ShowMenuButton::Start() {
    Bind(this, button, &ShowMenuButton::OnButtonClick);
    if (!overlayCanvas.get()) overlayCanvas = BattleOverlay(world());
}

void ShowMenuButton::OnButtonClick() {
    World& w = world();
    SetCanvas(overlayCanvas.get(), false);
    if (GameController* gc = GameController::gameController.get()) SetCanvas(gc->pbCanvas.get(), false);
    SetCanvas(w.FindWithTag("Menu"), true);
    SetCameraMode(w, CameraModes::CharMenu);
    if (auto* sort = w.FindObjectOfType<SortPartyListButton>(true)) sort->Sort();
}

void EnableMainCanvas::Start() {
    mainMenu = world().activeSceneIndex() == 1;
    Bind(this, button, &EnableMainCanvas::OnButtonClick);
}

void EnableMainCanvas::OnButtonClick() {
    World& w = world();
    if (GameController* gc = GameController::gameController.get()) SetCanvas(gc->pbCanvas.get(), true);
    SetCanvas(mainCanvasLink.get() ? mainCanvasLink.get() : BattleOverlay(w), true);
    SetCanvas(w.FindWithTag("Menu"), false);
    if (mainMenu) SetCameraMode(w, CameraModes::Lineup);
}

void MenuLineup::Start() {
    GameController* gc = GameController::gameController.get();
    if (!gc) return;
    gc->menuSlotPositions.clear();
    for (GameObject* marker : gameObject()->children()) gc->menuSlotPositions.push_back(marker);
    if (PartyManager* pm = PartyManager::pm.get()) pm->GiveFreeKnight();
    gc->SpawnMenuCharacters();
    // Every lineup hero turns under the player's drag and shows its readout when the camera
    // comes to it.
    for (int n = 1; n <= 10; ++n) {
        GameObject* hero = gc->partySlot(n).get();
        if (!hero || hero->GetComponent<SpinWithMouse>()) continue;
        hero->AddComponent<SpinWithMouse>()->statsReadout = statsReadout;
    }
    if (MainCamera* cam = world().FindObjectOfType<MainCamera>(true))
        cam->onShowStats = [](GameObject& hero) {
            if (auto* spin = hero.GetComponent<SpinWithMouse>()) spin->ShowStats();
        };
}
