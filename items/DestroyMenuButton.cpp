#include "items/DestroyMenuButton.hpp"

#include "frontend/OwnControl.hpp"
#include "items/UpgradeItemButton.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Widgets.hpp"

REGISTER_COMPONENT(DestroyMenuButton) {
    t.Field("destroyThis", &DestroyMenuButton::destroyThis)
        .Doc("The pop-up the button removes when pressed.")
        .Field("button", &DestroyMenuButton::button)
        .Doc("The button whose click closes the pop-up; this object's own button when not set.");
    t.Method("OnButtonClick", &DestroyMenuButton::OnButtonClick);
}

void DestroyMenuButton::Start() {
    ListenToControl(this, button, &DestroyMenuButton::OnButtonClick);
}

void DestroyMenuButton::OnButtonClick() {
    // Found before the pop-up goes: the list may be the pop-up itself.
    GameObject* parent = gameObject()->parent();
    GameObject* holder = parent ? parent->parent() : nullptr;
    UpgradeMenu* menu = holder ? holder->GetComponentInChildren<UpgradeMenu>(true) : nullptr;
    if (GameObject* popup = destroyThis.get()) {
        // Off its parent at once, so that nothing finds it before it is gone.
        popup->SetParent(nullptr);
        world().Destroy(popup);
    }
    if (UpgradeItemButton* upgrade = menu ? menu->upgradeItemButton.get() : nullptr) {
        upgrade->listMade = false;
        upgrade->upgradePanel = {};
    }
}
