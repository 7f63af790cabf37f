#include "frontend/TitleScreenController.hpp"

#include "core/GameController.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/InputField.hpp"

WorldLocal<Ref<TitleScreenController>> TitleScreenController::titleScreen;
WorldLocal<Ref<TogglePasswordHide>> TogglePasswordHide::toggleHide;
PB_STATIC_RESET([] {
    TitleScreenController::titleScreen.reset();
    TogglePasswordHide::toggleHide.reset();
});

REGISTER_COMPONENT(TitleScreenController) {
    t.Field("waitTime", &TitleScreenController::waitTime)
        .Field("continueButton", &TitleScreenController::continueButton)
        .Field("continueText", &TitleScreenController::continueText)
        .Method("EnableContinue", &TitleScreenController::EnableContinue);
}
REGISTER_COMPONENT(TogglePasswordHide) { t.Field("passField", &TogglePasswordHide::passField); }
REGISTER_COMPONENT(CloseBox) { t.Field("box", &CloseBox::box).Method("Close", &CloseBox::Close); }

void TitleScreenController::Awake() {
    titleScreen = this;
    if (continueButton) continueButton->gameObject()->SetActive(false);
}

void TitleScreenController::EnableContinue() { signInFinished_ = true; }

void TitleScreenController::Update() {
    if (!signInFinished_ || shown_) return;
    waited_ += world().deltaTime();
    if (waited_ < waitTime) return;
    shown_ = true;
    if (continueButton) {
        continueButton->gameObject()->SetActive(true);
        continueButton->interactable = true;
    }
    if (continueText) continueText->text = "Tap to Continue";
    if (GameController::gameController)
        if (GameObject* panel = GameController::gameController->loginPanel.get()) panel->SetActive(false);
}

void TogglePasswordHide::Awake() { toggleHide = this; }

void CloseBox::Close() {
    if (GameObject* b = box.get()) world().Destroy(b);
}
