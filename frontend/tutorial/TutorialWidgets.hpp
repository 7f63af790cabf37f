#pragma once
// The tutorial's screen furniture: the blocker that masks everything but one hole, the
// bobbing pointer, the buttons that advance a stage when pressed (on pop-up OK buttons and on
// ordinary controls, with their stage set in the scene data), the upgrade dialog's override
// button and the switch that keeps a control hidden until a stage is reached.
#include <cstdint>

#include "platform/engine/GameObject.hpp"
#include "platform/ui/Pointer.hpp"

class Button;

// On the blocker object; children 0 to 3 are the panels right of, left of, above and below
// the hole. Each panel's inner edge sits on the hole's border whatever the panel's size, so
// large panels cover every screen shape.
class ButtonBlocker : public Component {
public:
    // The hole; a value below 100 leaves that direction's layout as it was.
    float widthExpand = 0;
    float heightExpand = 0;
    Ref<GameObject> rightSide, leftSide, topSide, bottomSide;

    void Awake() override;
    void Update() override;
    // The layout for the current hole, at once (the frame step does the same).
    void Apply();
};

// The pointing hand. In the tutorial layer it bobs from startY up 80 units and back.
class TutorialPointer : public Component {
public:
    float startY = 0;
    void Start() override;
    void Update() override;
};

// On the tutorial sword's bag object while the equipment tutorial asks for it on the weapon
// slot: the live pointer goes ahead to the slot at the first movement of a drag and comes back
// above the sword when the drag ends.
class TutorialDragHandler : public Component, public PointerHandler {
public:
    // Height of the pointer above what it points at, in the tutorial layer's units.
    static constexpr float kAbove = 50.0f;
    // Set once the pointer has gone ahead during this drag.
    bool hasMoved = false;
    void Start() override;

    PB_POINTER_EVENTS(TutorialDragHandler)
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
};

// Advances the main tutorial when its control is pressed at exactly its stage.
class TutorialButton : public Component {
public:
    int32_t tutorialStage = 0;
    Ref<Button> button;
    void Start() override;
    void OnButtonClick();
};

// Advances the equipment tutorial when pressed at exactly its stage while that tutorial runs.
class UpgradeTutorialButton : public Component {
public:
    int32_t upgradeTutorialStage = 0;
    Ref<Button> button;
    void Start() override;
    void OnButtonClick();
};

// On the upgrade dialog's controls: at equipment stage 4 brings the tutorial layer back, and
// for a tutorial button also completes the step.
class OverrideTutorialButton : public Component {
public:
    bool isATutorialButton = false;
    Ref<Button> button;
    void Start() override;
    void OnButtonClick();
};

// Keeps its object hidden until the main tutorial reaches stageRevealed.
class HideDuringTutorial : public Component {
public:
    int32_t stageRevealed = 0;
    Ref<GameObject> thisObject;
    void Start() override;
    void Update() override;
};
