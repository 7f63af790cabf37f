#pragma once
// The options menu: the master volume slider and the option switches. The volume lives in
// PartyManager::masterVolume and the switches' flags in the game controller; the player
// record saves both (the alternate menu theme lasts for the run only).
#include "platform/engine/GameObject.hpp"

class Button;
class Slider;
class Toggle;

class VolumeControl : public Component {
public:
    Ref<Slider> volumeSlider;
    void Start() override;
    void VolumeChange();
};

// With descriptionToggle set it shows and sets GameController::enableDescriptions, otherwise
// GameController::enableSpellQueueing.
class ToggleSpellQueueing : public Component {
public:
    bool descriptionToggle = false;
    Ref<Toggle> toggle;
    void Start() override;
    void ToggleSpells();
};

// The debug menu's switch of the alternate menu theme.
class DebugToggle1 : public Component {
public:
    Ref<Toggle> toggle;
    void Start() override;
    void ToggleSpells();
};

// On a screen canvas with a canvas scaler: while the alternate menu theme is on
// (GameController::useAlternateMenuTheme, the switch above) the scaler's reference pixels per
// unit is 0 each frame, which draws the canvas's icons flat. Turning the theme off leaves the
// value; the canvas has its own again when its scene is loaded next.
class AlternateMenuTheme : public Component {
public:
    void Update() override;
};

// The motion-blur switch: the game has no motion blur, so its change does nothing.
class ToggleMotionBlur : public Component {
public:
    Ref<Toggle> toggle;
    void Start() override;
    void ToggleSpells() {}
};

// The options button: the panel opens and closes by the scene data's bindings; its own
// handler does nothing.
class OpenOptionsMenuButton : public Component {
public:
    Ref<GameObject> optionsMenu;
    Ref<GameObject> closeThis;
    Ref<Button> button;
    void Start() override;
    void OnButtonClick() {}
};
