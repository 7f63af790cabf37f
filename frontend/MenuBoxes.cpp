/*
 * Opens the menus' message boxes and finds the parts inside them. A caller picks a template with
 * TemplateOr, hands it to Open and then attaches its own listeners to what ButtonOf returns, since
 * Open sets only the position and the text.
 */
#include "frontend/MenuBoxes.hpp"

#include "core/GameController.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

TEMPLATE_CHILD_CONTRACT("ConfirmBox", "1", "Text");
TEMPLATE_CHILD_CONTRACT("ConfirmBox", "2/0", "Button");
TEMPLATE_CHILD_CONTRACT("ConfirmBox", "2/1", "Button");

namespace menubox {

void Notice(const std::string& message) {
    if (GameController* gc = GameController::gameController.get()) gc->CreateSimpleMessage(message);
}

Prefab TemplateOr(const Prefab& own) {
    if (own) return own;
    if (GameController* gc = GameController::gameController.get()) return gc->confirmBoxPrefab;
    return {};
}

GameObject* Open(World& world, const Prefab& box, GameObject* parent, const std::string& message,
                 float towardsViewer) {
    if (!box || !parent) return nullptr;
    GameObject* made = world.Instantiate(box, parent);
    // Forward points away from the viewer, so subtracting it brings the box nearer; an offset of 0
    // leaves it where Instantiate put it.
    if (towardsViewer != 0)
        made->transform.SetPosition(made->transform.position() - made->transform.forward() * towardsViewer);
    if (Text* label = MessageOf(made)) label->text = message;
    return made;
}

Text* MessageOf(GameObject* box) {
    GameObject* message = box ? box->GetChild(1) : nullptr;
    return message ? message->GetComponentInChildren<Text>(true) : nullptr;
}

// A missing box, button row or button ends in nullptr, so callers test only the result.
Button* ButtonOf(GameObject* box, size_t index) {
    GameObject* buttons = box ? box->GetChild(2) : nullptr;
    GameObject* button = buttons ? buttons->GetChild(index) : nullptr;
    return button ? button->GetComponent<Button>() : nullptr;
}

}  // namespace menubox
