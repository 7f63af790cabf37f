#pragma once
// Pointer and axis input of one world. Screen positions are in reference units: 1920 x 1080,
// origin bottom-left (the renderer maps window pixels to them). The mouse acts as one touch.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Math.hpp"

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position{};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static constexpr float kScreenWidth = 1920.0f;
    static constexpr float kScreenHeight = 1080.0f;

    int touchCount() const { return static_cast<int>(touches_.size()); }
    Touch GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    bool GetMouseButtonDown(int button) const { return button == 0 && down_; }
    bool GetMouseButton(int button) const { return button == 0 && held_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && up_; }
    Vector2 mousePosition() const { return position_; }
    // "Horizontal" and "Vertical", each in [-1, 1].
    float GetAxis(const std::string& name) const;
    void SetAxis(const std::string& name, float value) { axes_[name] = value; }
    // Keys by their window names ("Escape", "F11", "Left", "A"): pressed this frame, held,
    // released this frame.
    bool GetKeyDown(const std::string& name) const { return keysDown_.contains(name); }
    bool GetKey(const std::string& name) const { return keysHeld_.contains(name); }
    bool GetKeyUp(const std::string& name) const { return keysUp_.contains(name); }

    // Fed by the app, the renderer or a test, between frames or in the input phase.
    void PointerDown(Vector2 position);
    void PointerMove(Vector2 position);
    void PointerUp(Vector2 position);
    void KeyDown(const std::string& name);
    void KeyUp(const std::string& name);
    // Start of a frame: this frame's edges are forgotten, an ended touch is gone.
    void BeginFrame();

private:
    std::vector<Touch> touches_;
    bool down_ = false, held_ = false, up_ = false;
    Vector2 position_{};
    std::map<std::string, float> axes_;
    std::set<std::string> keysDown_, keysHeld_, keysUp_;
};
