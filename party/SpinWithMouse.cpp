/*
 * Turns a hero model with a horizontal drag, shows the hero's statistics readout, and makes an
 * armour piece follow a leg bone. SpinWithMouse turns nothing until Rotate clears doNotRotate, and
 * Update then compares the pointer or finger with its place in the last frame. ShowStats works
 * apart from the turning and fills a new readout from ReadoutText. Tasset records two starting
 * poses in Start and applies the difference in Update.
 */
#include "party/SpinWithMouse.hpp"

#include "battle/PlayerCharHealth.hpp"
#include "core/GameController.hpp"
#include "battle/Character1Stats.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(SpinWithMouse) {
    using S = SpinWithMouse;
    t.Field("speed", &S::speed)
        .Doc("How fast a horizontal drag turns the model, as a factor.")
        .Field("model", &S::model)
        .Doc("Kept for content; the control turns its first child instead.")
        .Field("statsReadout", &S::statsReadout)
        .Doc("Template of the short statistics readout shown for the hero.")
        .Field("waypoint", &S::waypoint)
        .Doc("Kept for content; the control does not read it.")
        .Method("Rotate", &S::Rotate)
        .Method("DontRotate", &S::DontRotate)
        .Method("ShowStats", &S::ShowStats);
}

REGISTER_COMPONENT(Tasset) {
    t.Field("legBone", &Tasset::legBone)
        .Doc("The leg bone whose turn the armour piece follows.");
}

void SpinWithMouse::Start() {
    // In combat the component removes itself, so heroes in a battle cannot be spun.
    if (GameController* gc = GameController::gameController.get(); gc && gc->inCombat) {
        world().Destroy(this);
        return;
    }
    // Start locks the turning again, so a Rotate call made before Start has no lasting effect.
    doNotRotate = true;
}

// The model turns on the first child. The main menu adds this component to the heroes of its
// lineup, so the contract is on what every hero carries.
CHILD_CONTRACT(PlayerCharHealth, "0", "");

void SpinWithMouse::Update() {
    if (doNotRotate) return;
    GameObject* turning = gameObject()->GetChild(0);
    if (!turning) return;
    const Input& input = world().input();
    if (world().services().settings.touchScreen) {
        // A touch screen: one finger's horizontal movement since the last frame turns the model.
        if (input.touchCount() != 1) {
            // With no finger or several, the drag ends. The next single touch then only records
            // its position, so the model does not jump to it.
            touching_ = false;
            return;
        }
        const Touch touch = input.GetTouch(0);
        // Turns only if the same finger was down last frame. At speed 1, a move of 30 to the right
        // takes 3 off the y angle.
        if (touching_ && touch.fingerId == fingerId_) {
            Vector3 angles = turning->transform.localRotation.eulerAngles();
            angles.y -= speed * 0.1f * (touch.position.x - lastTouchX_);
            turning->transform.localRotation = Quaternion::Euler(angles);
        }
        touching_ = true;
        fingerId_ = touch.fingerId;
        lastTouchX_ = touch.position.x;
        return;
    }
    // The desktop build reads the mouse: the drag's horizontal movement turns the model.
    const Vector2 pointer = input.mousePosition();
    // The mouse factor is half the touch factor: at speed 1, a move of 30 takes 1.5 off the y
    // angle.
    if (input.GetMouseButton(0)) {
        Vector3 angles = turning->transform.localRotation.eulerAngles();
        angles.y -= speed * 0.05f * (pointer.x - delta.x);
        turning->transform.localRotation = Quaternion::Euler(angles);
    }
    // Despite its name, delta holds the last pointer position. It is stored with the button up as
    // well, so a new press measures from the previous frame and not from the end of the last drag.
    delta = {pointer.x, pointer.y, 0};
}

std::string SpinWithMouse::ReadoutText(const GameObject& hero) {
    auto* s = hero.GetComponent<Character1Stats>();
    auto* h = hero.GetComponent<PlayerCharHealth>();
    // Without Character1Stats there is no text at all, while a missing PlayerCharHealth only shows
    // as HP 0.
    if (!s) return "";
    return s->uniqueName + "\n" + s->characterName + "\nLvl " + std::to_string(s->currentLevel) + "\nHP " +
           std::to_string(h ? h->startingHealth : 0) + "\nATK " + std::to_string(s->attackPower) + "\nDEF " +
           std::to_string(s->armor);
}

void SpinWithMouse::ShowStats() {
    World& w = world();
    // A lookup passes over objects already marked for removal, so each pass finds the next.
    while (GameObject* old = w.Find("SimpleStatsReadout(Clone)")) w.Destroy(old);
    // The old readouts are already gone at this point, so a hero without a canvas or template
    // still clears the others.
    Canvas* canvas = gameObject()->GetComponentInChildren<Canvas>(true);
    if (!canvas || !statsReadout) return;
    canvas->SetEnabled(true);
    GameObject* readout = w.Instantiate(statsReadout, canvas->gameObject());
    readout->transform.localScale = {0.01f, 0.01f, 0.01f};
    readout->transform.localPosition = {0.8f, -0.7f, 0};
    // Hides what the canvas showed first. On a canvas that was empty, the first child is the new
    // readout itself, which must stay visible.
    if (GameObject* first = canvas->gameObject()->GetChild(0); first && first != readout) first->SetActive(false);
    if (Text* t = readout->GetComponentInChildren<Text>(true)) t->text = ReadoutText(*gameObject());
}

void Tasset::Start() {
    // Both start values are angles, not positions. They should be taken in the same pose, because
    // Update treats that pose as the one where plate and leg match.
    if (GameObject* bone = legBone.get()) legStartPos = bone->transform.eulerAngles();
    tassetStartPos = gameObject()->transform.eulerAngles();
}

void Tasset::Update() {
    GameObject* bone = legBone.get();
    if (!bone) return;
    const Vector3 now = bone->transform.eulerAngles();
    // Works from the start angles each frame, so errors do not add up. If the leg goes from 10 to
    // 25 on x, a plate that started at 90 is set to 105.
    gameObject()->transform.SetEulerAngles({tassetStartPos.x + (now.x - legStartPos.x),
                                            tassetStartPos.y + (now.y - legStartPos.y),
                                            tassetStartPos.z + (now.z - legStartPos.z)});
}
