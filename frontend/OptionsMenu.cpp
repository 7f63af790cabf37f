/*
 * Binds the option widgets to the values they control. In Start a control finds its widget,
 * attaches its handler and, where it has a value to show, loads the current one; the handler then
 * writes each change straight back to PartyManager or GameController. AlternateMenuTheme has no
 * widget: it polls the flag that DebugToggle1 sets. The motion-blur switch and the options button
 * have empty handlers.
 */
#include "frontend/OptionsMenu.hpp"

#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "frontend/OwnControl.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(VolumeControl) {
    t.Field("volumeSlider", &VolumeControl::volumeSlider)
        .Doc("The slider that sets the master volume.")
        .Method("VolumeChange", &VolumeControl::VolumeChange);
}
REGISTER_COMPONENT(ToggleSpellQueueing) {
    t.Field("descriptionToggle", &ToggleSpellQueueing::descriptionToggle)
        .Doc("The switch sets whether spell descriptions show; otherwise whether spells queue.")
        .Field("toggle", &ToggleSpellQueueing::toggle)
        .Doc("The switch that shows and sets the option.")
        .Method("ToggleSpells", &ToggleSpellQueueing::ToggleSpells);
}
REGISTER_COMPONENT(DebugToggle1) {
    t.Field("toggle", &DebugToggle1::toggle)
        .Doc("The switch of the alternate menu theme.")
        .Method("ToggleSpells", &DebugToggle1::ToggleSpells);
}
REGISTER_COMPONENT(AlternateMenuTheme) {}
REGISTER_COMPONENT(ToggleMotionBlur) {
    t.Field("toggle", &ToggleMotionBlur::toggle)
        .Doc("The motion-blur switch; the game has no motion blur, so it changes nothing.")
        .Method("ToggleSpells", &ToggleMotionBlur::ToggleSpells);
}
REGISTER_COMPONENT(OpenOptionsMenuButton) {
    t.Field("optionsMenu", &OpenOptionsMenuButton::optionsMenu)
        .Doc("The options panel; not read, since the scene's own button bindings open it.")
        .Field("closeThis", &OpenOptionsMenuButton::closeThis)
        .Doc("The panel to close as the options open; not read, since the scene's own button bindings close it.")
        .Field("button", &OpenOptionsMenuButton::button)
        .Doc("The options button; empty means the button on this object.")
        .Method("OnButtonClick", &OpenOptionsMenuButton::OnButtonClick);
}

void VolumeControl::Start() {
    Slider* s = ListenToControl(this, volumeSlider, &VolumeControl::VolumeChange);
    if (!s) return;
    // Without a PartyManager the slider starts at full volume, 1.0. The handler is already
    // attached here, so if SetValue notifies it, VolumeChange also applies the value to the
    // listener.
    s->SetValue(PartyManager::pm ? PartyManager::pm->masterVolume : 1.0f);
}

void VolumeControl::VolumeChange() {
    Slider* s = volumeSlider.get();
    if (!s) return;
    // The listener makes the change audible at once, while masterVolume is the copy Start reads
    // back. Without a PartyManager the sound still changes, but the next Start shows 1.0.
    AudioListener::volume = s->value;
    if (PartyManager* pm = PartyManager::pm.get()) pm->masterVolume = s->value;
}

void ToggleSpellQueueing::Start() {
    Toggle* tg = ListenToControl(this, toggle, &ToggleSpellQueueing::ToggleSpells);
    GameController* gc = GameController::gameController.get();
    if (!tg) return;
    // One class serves two switches, and descriptionToggle picks the flag. Without a game
    // controller the toggle keeps the state it already had.
    if (gc) tg->SetIsOn(descriptionToggle ? gc->enableDescriptions : gc->enableSpellQueueing);
}

// The conditional yields a reference to one of the two flags, so a single assignment serves both.
// With descriptionToggle set and the switch off, enableDescriptions becomes false and
// enableSpellQueueing is untouched. The choice must match the one in Start, or the switch would
// show one option and change the other.
void ToggleSpellQueueing::ToggleSpells() {
    GameController* gc = GameController::gameController.get();
    Toggle* tg = toggle.get();
    if (!gc || !tg) return;
    (descriptionToggle ? gc->enableDescriptions : gc->enableSpellQueueing) = tg->isOn;
}

void DebugToggle1::Start() {
    Toggle* tg = ListenToControl(this, toggle, &DebugToggle1::ToggleSpells);
    if (!tg) return;
    if (GameController* gc = GameController::gameController.get()) tg->SetIsOn(gc->useAlternateMenuTheme);
}

void DebugToggle1::ToggleSpells() {
    GameController* gc = GameController::gameController.get();
    if (gc && toggle) gc->useAlternateMenuTheme = toggle->isOn;
}

void AlternateMenuTheme::Update() {
    const GameController* gc = GameController::gameController.get();
    // Polled each frame, so flipping the switch takes effect on canvases that are already open.
    if (!gc || !gc->useAlternateMenuTheme) return;
    if (CanvasScaler* scaler = GetComponent<CanvasScaler>()) scaler->referencePixelsPerUnit = 0;
}

// Only fills the toggle field; no handler is attached and no stored value is loaded.
void ToggleMotionBlur::Start() { OwnControl(this, toggle); }

void OpenOptionsMenuButton::Start() {
    ListenToControl(this, button, &OpenOptionsMenuButton::OnButtonClick);
}
