#pragma once
// Moving about the menus: the character menu's four page tabs, the buttons that open and
// close the character menu over the main menu or a battle, and the roster respawn button.
#include "platform/engine/GameObject.hpp"

class Button;

// One tab of the character menu; exactly one of the four page flags names its page.
class MenuTab : public Component {
public:
    Ref<Button> button;
    Ref<GameObject> inventory, spells, statsScreen, formation;
    bool invButton = false, spellsButton = false, statsButton = false, formButton = false;
    bool active = false;

    void Start() override;
    void LateUpdate() override;
    // Opens this tab: it becomes the active one of its siblings.
    void ChangeMenus();
    // Shows this tab's page and hides the others.
    void ChangeMenu();
};

// Opens the character menu (the canvas tagged "Menu"), hiding the battle overlay and the
// post-battle panel; in the main menu the camera turns to the character.
class ShowMenuButton : public Component {
public:
    Ref<GameObject> overlayCanvas;
    Ref<Button> button;
    void Start() override;
    void OnButtonClick();
};

// Closes it: the main view (or the battle overlay) and the post-battle panel come back.
class EnableMainCanvas : public Component {
public:
    Ref<GameObject> mainCanvasLink;
    Ref<Button> button;
    bool mainMenu = false;
    void Start() override;
    void OnButtonClick();
};

// Puts placeholders for roster heroes without an object (after a hire, say).
class SpawnGhostsOnClick : public Component {
public:
    Ref<Button> button;
    bool charMenuButton = false;
    void Start() override;
    void OnButtonClick();
};
