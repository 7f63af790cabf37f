#pragma once
#include "platform/engine/WorldLocal.hpp"
#include "platform/engine/GameObject.hpp"
#include "frontend/PasswordToggles.hpp"

class Button;
class Text;

// The title screen's continue control: once sign-in is finished (or offline play chosen) it
// waits its own time, then offers "Tap to Continue".
class TitleScreenController : public Component {
public:
    static WorldLocal<Ref<TitleScreenController>> titleScreen;
    float waitTime = 1.0f;
    Ref<Button> continueButton;
    Ref<Text> continueText;

    void Awake() override;
    void Update() override;
    void EnableContinue();
    // The prompt's flashing, for as long as the title screen lives.
    Routine FlashingText();
    bool continueShown() const { return shown_; }

private:
    bool signInFinished_ = false;
    bool shown_ = false;
    float waited_ = 0;
};


// Closes the box it sits in (the OK and "Later" buttons of message boxes).
class CloseBox : public Component {
public:
    Ref<GameObject> box;
    void Close();
};
