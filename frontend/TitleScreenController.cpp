/*
 * Holds back the title screen's continue button until sign-in is over and a short wait has passed.
 * Awake hides the button, EnableContinue raises a flag, and Update counts the wait, reveals the
 * button once and starts the flashing prompt. CloseBox is separate and just destroys the box it is
 * given.
 */
#include "frontend/TitleScreenController.hpp"

#include "core/GameController.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/InputField.hpp"

WorldLocal<Ref<TitleScreenController>> TitleScreenController::titleScreen;
PB_STATIC_RESET([] { TitleScreenController::titleScreen.reset(); });

REGISTER_COMPONENT(TitleScreenController) {
    t.Field("waitTime", &TitleScreenController::waitTime)
        .Doc("Seconds the title screen waits after sign-in finishes before it offers to continue.")
        .Field("continueButton", &TitleScreenController::continueButton)
        .Doc("The continue button, hidden until the wait is over.")
        .Field("continueText", &TitleScreenController::continueText)
        .Doc("The continue button's label, which shows the flashing prompt.")
        .Method("EnableContinue", &TitleScreenController::EnableContinue);
}
REGISTER_COMPONENT(CloseBox) {
    t.Field("box", &CloseBox::box)
        .Doc("The message box this button closes.")
        .Method("Close", &CloseBox::Close);
}

void TitleScreenController::Awake() {
    titleScreen = this;
    if (continueButton) continueButton->gameObject()->SetActive(false);
}

// Only sets a flag, so repeated calls neither restart the wait nor show the button twice.
void TitleScreenController::EnableContinue() { signInFinished_ = true; }

void TitleScreenController::Update() {
    // shown_ makes the reveal below run once; without it every later frame would start another
    // FlashingText routine.
    if (!signInFinished_ || shown_) return;
    waited_ += world().deltaTime();
    // The wait ends on the first frame that reaches waitTime: with 1.0 and frames of 0.4 s, that
    // is the third, at 1.2.
    if (waited_ < waitTime) return;
    shown_ = true;
    if (continueButton) {
        continueButton->gameObject()->SetActive(true);
        continueButton->interactable = true;
    }
    if (continueText) continueText->text = "Tap to Continue";
    StartRoutine(FlashingText());
    if (GameController::gameController)
        if (GameObject* panel = GameController::gameController->loginPanel.get()) panel->SetActive(false);
}

Routine TitleScreenController::FlashingText() {
    // From white towards grey and back, about 0.9 s each way.
    float p = 0;
    // p starts at 0, below the 0.1 turning point, so the first pass flips this and the text begins
    // to darken.
    bool whitening = true;
    for (;;) {
        if (Text* t = continueText.get()) {
            // p can overshoot either end by up to one frame's time, so the shade uses a clamped
            // copy.
            const float k = p < 0 ? 0.0f : p > 1 ? 1.0f : p;
            // p of 0.1 gives a grey of 0.95 and p of 1 gives 0.5, so the text never gets darker
            // than half.
            const float grey = 1.0f - 0.5f * k;
            t->color = Color{grey, grey, grey, 1.0f};
        }
        const float dt = world().deltaTime();
        if (whitening) {
            p -= dt;
            if (p < 0.1f) whitening = false;
        } else {
            p += dt;
            if (p > 1.0f) whitening = true;
        }
        // Hands control back each pass; without it the endless loop would never let the frame
        // finish.
        co_await NextFrame();
    }
}

void CloseBox::Close() {
    if (GameObject* b = box.get()) world().Destroy(b);
}
