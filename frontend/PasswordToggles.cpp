/*
 * Runs the sign-in panel's remember and mask switches, whose settings live in PartyManager. Each
 * Start shows the stored setting without notifying and only then attaches its handler, so opening
 * the panel does not count as a player's change. Afterwards the Toggle methods carry changes to
 * the password field, to PartyManager and, when remembering is switched off, to the credential
 * store.
 */
#include "frontend/PasswordToggles.hpp"

#include "core/PartyManager.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Listeners.hpp"
#include "platform/ui/Ui.hpp"

WorldLocal<Ref<TogglePasswordHide>> TogglePasswordHide::toggleHide;
PB_STATIC_RESET([] { TogglePasswordHide::toggleHide.reset(); });

REGISTER_COMPONENT(TogglePasswordRemember) {
    t.Field("passField", &TogglePasswordRemember::passField)
        .Doc("The password field a remembered password fills.")
        .Field("tog", &TogglePasswordRemember::tog)
        .Doc("The switch; empty means the toggle on this object.")
        .Method("Toggle", &TogglePasswordRemember::Toggle);
}
REGISTER_COMPONENT(TogglePasswordHide) {
    t.Field("passField", &TogglePasswordHide::passField)
        .Doc("The password field whose characters are masked.")
        .Field("tog", &TogglePasswordHide::tog)
        .Doc("The switch; empty means the toggle on this object.")
        .Method("Toggle", &TogglePasswordHide::Toggle);
}

void TogglePasswordRemember::Start() {
    // The leading :: is needed because the method named Toggle hides the widget class of the same
    // name inside this class.
    if (!tog) tog = gameObject()->GetComponent<::Toggle>();
    ::Toggle* t = tog.get();
    PartyManager* pm = PartyManager::pm.get();
    // Without a PartyManager the handler is never attached, so the switch then has no effect.
    if (!t || !pm) return;
    // Must not notify: with remembering off, a run of Toggle would clear the password and remove
    // the stored credential just because the panel opened.
    t->SetIsOnWithoutNotify(pm->rememberPassword);
    if (InputField* field = passField.get()) {
        if (pm->rememberPassword) {
            field->SetText(pm->password);
            field->ActivateInputField();
        } else {
            field->SetText("");
        }
    }
    t->AddListener(WhileAlive(this, &TogglePasswordRemember::Toggle));
}

void TogglePasswordRemember::Toggle() {
    PartyManager* pm = PartyManager::pm.get();
    ::Toggle* t = tog.get();
    if (!pm || !t) return;
    // Switching on only sets the flag; the text now in the field is not copied here.
    pm->rememberPassword = t->isOn;
    if (!t->isOn) {
        // Off means this device keeps no password from now on.
        pm->password.clear();
        world().services().credentials().Remove("password");
    }
}

// With several instances, the last one to awake is the one toggleHide names.
void TogglePasswordHide::Awake() { toggleHide = this; }

void TogglePasswordHide::Start() {
    if (!tog) tog = gameObject()->GetComponent<::Toggle>();
    PartyManager* pm = PartyManager::pm.get();
    // Falls back to masked when there is no PartyManager to ask.
    const bool masked = pm ? pm->hidePassword : true;
    if (::Toggle* t = tog.get()) {
        t->SetIsOnWithoutNotify(masked);
        t->AddListener(WhileAlive(this, &TogglePasswordHide::Toggle));
    }
    // Outside the toggle check, so the field gets its mask even when no switch is found.
    Show(masked);
    if (masked)
        if (InputField* field = passField.get()) field->ActivateInputField();
}

void TogglePasswordHide::Toggle() {
    ::Toggle* t = tog.get();
    if (!t) return;
    Show(t->isOn);
    // The field changes even without a PartyManager; only the stored choice is skipped.
    if (PartyManager* pm = PartyManager::pm.get()) pm->hidePassword = t->isOn;
    if (InputField* field = passField.get()) field->ActivateInputField();
}

// Changes the content type alone; the typed text stays as it is.
void TogglePasswordHide::Show(bool masked) {
    if (InputField* field = passField.get())
        field->contentType = masked ? InputField::ContentType::Password : InputField::ContentType::Standard;
}
