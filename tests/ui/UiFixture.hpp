#pragma once
// Building blocks for interface tests: screen canvases, rect-transform objects, and a pointer
// handler that writes down every event it gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/World.hpp"
#include "platform/ui/Pointer.hpp"
#include "platform/ui/Ui.hpp"

namespace uitest {

struct RectLayout {
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, position{}, size{100, 100};
};

inline GameObject* AddRect(World& w, const std::string& name, GameObject* parent, const RectLayout& s = {}) {
    GameObject* g = w.CreateObject(name, parent);
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = s.anchorMin;
    rt->anchorMax = s.anchorMax;
    rt->pivot = s.pivot;
    rt->anchoredPosition = s.position;
    rt->sizeDelta = s.size;
    return g;
}

// A rect with its bottom-left corner at (x, y) of its parent's rect.
inline RectLayout At(float x, float y, float width, float height) {
    return {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {x, y}, .size = {width, height}};
}

// Fills its parent.
inline RectLayout Filling() { return {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}}; }

inline GameObject* MakeCanvas(World& w, const std::string& name, int sortingOrder = 0) {
    GameObject* g = w.CreateObject(name);
    g->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return g;
}

// A raycast target: a rect with an image.
inline GameObject* AddPanel(World& w, const std::string& name, GameObject* parent, const RectLayout& s) {
    GameObject* g = AddRect(w, name, parent, s);
    g->AddComponent<Image>();
    return g;
}

inline void ExpectRect(const Rect& r, const Rect& expected) {
    EXPECT_FLOAT_EQ(r.x, expected.x);
    EXPECT_FLOAT_EQ(r.y, expected.y);
    EXPECT_FLOAT_EQ(r.width, expected.width);
    EXPECT_FLOAT_EQ(r.height, expected.height);
}

// Writes "<object> <event>" to a shared log for every pointer event it answers.
class RecordingHandler : public Component, public PointerHandler {
public:
    std::vector<std::string>* log = nullptr;
    uint32_t answers = ui::kAllPointerEvents;
    // Mirrors a dragged item: lets rays through to what lies beneath while it is dragged.
    bool passRaysWhileDragging = false;
    std::vector<PointerEventData> events;

    uint32_t pointerEvents() const override { return answers; }
    void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(const PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(const PointerEventData& e) override {
        Note("begin drag", e);
        if (passRaysWhileDragging) Group()->blocksRaycasts = false;
    }
    void OnDrag(const PointerEventData& e) override { Note("drag", e); }
    void OnDrop(const PointerEventData& e) override { Note("drop", e); }
    void OnEndDrag(const PointerEventData& e) override {
        Note("end drag", e);
        if (passRaysWhileDragging) Group()->blocksRaycasts = true;
    }

private:
    CanvasGroup* Group() {
        auto* g = GetComponent<CanvasGroup>();
        return g ? g : gameObject()->AddComponent<CanvasGroup>();
    }
    void Note(const char* what, const PointerEventData& e) {
        events.push_back(e);
        if (log) log->push_back(gameObject()->name + " " + what);
    }
};

inline RecordingHandler* Record(GameObject* g, std::vector<std::string>& log, uint32_t answers = ui::kAllPointerEvents) {
    auto* r = g->AddComponent<RecordingHandler>();
    r->log = &log;
    r->answers = answers;
    return r;
}

// Screen points relative to the centre of the reference screen.
inline Vector2 FromCentre(float dx, float dy) { return {960 + dx, 540 + dy}; }

}  // namespace uitest
