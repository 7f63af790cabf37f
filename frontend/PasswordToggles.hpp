#pragma once
// The sign-in panel's two switches beside the password field: remember the password on this
// device, and show it masked.
#include "platform/engine/GameObject.hpp"
#include "platform/engine/WorldLocal.hpp"

class InputField;
class Toggle;

// Remember: the switch starts as the stores left it; a remembered password fills the field.
// Switching it off forgets the remembered password at once.
class TogglePasswordRemember : public Component {
public:
    Ref<InputField> passField;
    Ref<::Toggle> tog;  // empty: the toggle on this object
    void Start() override;
    void Toggle();
};

// Hide: masked characters while on (a fresh installation starts masked). The game controller
// reaches the password field through toggleHide.
class TogglePasswordHide : public Component {
public:
    static WorldLocal<Ref<TogglePasswordHide>> toggleHide;
    Ref<InputField> passField;
    Ref<::Toggle> tog;
    void Awake() override;
    void Start() override;
    void Toggle();

private:
    void Show(bool masked);
};
