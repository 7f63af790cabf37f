/*
 * Keeps one pointer, named axes and named keys as held state plus edges that last until the next
 * BeginFrame. PointerDown restarts the touch list with finger 0, which the later pointer calls
 * update.
 */
#include "platform/engine/Input.hpp"

float Input::GetAxis(const std::string& name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : Clamp(it->second, -1.0f, 1.0f);
}

void Input::PointerDown(Vector2 position) {
    position_ = position;
    down_ = true;
    held_ = true;
    touches_.clear();
    touches_.push_back({0, position, TouchPhase::Began});
}

void Input::PointerMove(Vector2 position) {
    position_ = position;
    for (auto& t : touches_) {
        t.position = position;
        // A touch that began this frame stays Began, so a reader still sees the press.
        if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
    }
}

void Input::PointerUp(Vector2 position) {
    position_ = position;
    held_ = false;
    up_ = true;
    for (auto& t : touches_) {
        t.position = position;
        t.phase = TouchPhase::Ended;
    }
}

void Input::KeyDown(const std::string& name) {
    // A repeated KeyDown for a held key inserts nothing, so auto-repeat gives no new press edge.
    if (keysHeld_.insert(name).second) keysDown_.insert(name);
}

void Input::KeyUp(const std::string& name) {
    if (keysHeld_.erase(name) > 0) keysUp_.insert(name);
}

void Input::BeginFrame() {
    down_ = false;
    up_ = false;
    keysDown_.clear();
    keysUp_.clear();
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches_)
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
}
