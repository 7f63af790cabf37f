#pragma once
// The controls that open the inventory page and the shop from the main menu, and the
// save-and-close control on both: it saves bag, equipment, roster and record together, then
// hides its canvas.
#include "platform/engine/GameObject.hpp"

class OpenInventoryButton : public Component {
public:
    void OnButtonClick();
};

// Its click enables the canvas of the object tagged "Shop" and refreshes a due stock.
class OpenShopButton : public Component {
public:
    void OnButtonClick();
};

class SaveMenuChanges : public Component {
public:
    void SaveAndClose();
};
