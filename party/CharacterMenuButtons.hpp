#pragma once
// Opening and closing the character menu (the canvas tagged "Menu"): the open button hides
// the view behind it, shows the menu and sorts the roster list by the saved order; the close
// button shows the main view again and hides the menu.
#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class Button;

class ShowMenuButton : public Component {
public:
    Ref<GameObject> overlayCanvas;  // the view to hide; the battle overlay when not set
    Ref<Button> button;
    void Start() override;
    void OnButtonClick();
};

class EnableMainCanvas : public Component {
public:
    Ref<GameObject> mainCanvasLink;  // the view to show again; the battle overlay when not set
    Ref<Button> button;
    bool mainMenu = false;
    void Start() override;
    void OnButtonClick();
};

// The main menu's lineup: in its first frame the party stands on this object's children (one
// marker per roster entry, entry 1 first), after the free Knight for a player without heroes.
class MenuLineup : public Component {
public:
    Prefab statsReadout;  // scene data: the readout each lineup hero shows
    void Start() override;
};
