#pragma once
// Small interface effects that scene data attaches to widgets: the banners' fly-in clip, the
// grow-in animation, a flashing image, a bobbing pointer, a slide up to mid-screen, a square
// maker and self-removal.
#include <string>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Math.hpp"
#include "platform/ui/Ui.hpp"

class Animator;
class CanvasGroup;

// A banner's fly-in clip: when the banner is shown, and each time its animator's trigger fires,
// it slides in from entryOffset to its place, holds there, slides on out the far side and then
// stays invisible (its canvas group at alpha 0) until the next play. Game time.
class FlyInAnimation : public Component {
public:
    Vector2 entryOffset{-1400, 0};
    float flySeconds = 0.3f;
    float holdSeconds = 1.2f;
    std::string trigger = "FlyIn";
    bool playOnShow = true;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Play();
    bool playing() const { return clock_ >= 0; }
    // The banner is drawn: playing and not yet out.
    bool shown() const;

private:
    void Apply();
    Vector2 home_{};
    float clock_ = -1;
    int seen_ = 0;
};

// Grow-in: the object's scale moves from startingSize to its placed size (fullSize) at speed
// per second. Reverse shrinks it back and hides it on arrival; Restart grows it again.
class SimpleUIAnimationOne : public Component {
public:
    Vector3 fullSize{1, 1, 1};
    Vector3 startingSize{0, 0, 0};
    float speed = 4.0f;
    bool reversed = false;
    bool started = false;

    void Start() override;
    void Update() override;
    void Reverse();
    void Restart();
};

// The image's colour blends from start to end and back, speed seconds each way.
class SimpleFlashingAnimation : public Component {
public:
    float speed = 1.0f;
    Color start = Color::white();
    Color end = Color::white();
    bool gettingBrighter = false;
    Ref<Image> img;

    void Start() override;
    void Update() override;

private:
    float clock_ = 0;
};

// A pointer that bobs 0.15 units above and below its placed height.
class CursorBounce : public Component {
public:
    float startY = 0;
    void Start() override;
    void Update() override;

private:
    float clock_ = 0;
};

// Slides the element up from the bottom edge of the screen to the middle of its parent.
class MoveToMidScreenAnimation : public Component {
public:
    float speed = 2000.0f;
    Vector3 startPosition{};
    void Start() override { PlayAnimation(); }
    void Update() override;
    void PlayAnimation();
};

// Makes its rectangle square, its width taken from its height.
class OCDMakeThisSquare : public Component {
public:
    void Start() override;
};

// Removes its object lifetime seconds after its first frame.
class DestroyByTime : public Component {
public:
    float lifetime = 1.0f;
    void Start() override;
};

// A tap anywhere (or a released mouse button) removes its object and resumes the game.
class DestroyOnMouseClick : public Component {
public:
    void Update() override;
};
