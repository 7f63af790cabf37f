#pragma once
// The widgets beyond texts, images and buttons: sliders, toggles and their groups, scroll
// views, canvas groups and rect masks.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/ComponentMemo.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/ui/Pointer.hpp"
#include "platform/ui/Ui.hpp"

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
ENUM_NAMES(SliderDirection, {"LeftToRight", SliderDirection::LeftToRight}, {"RightToLeft", SliderDirection::RightToLeft}, {"BottomToTop", SliderDirection::BottomToTop}, {"TopToBottom", SliderDirection::TopToBottom});

// A bar with a value between its minimum and maximum: health and swing-timer bars, and the
// player's volume sliders. Pressing or dragging on it sets the value from the pointer.
//
// The bars write value directly every frame (kept as written, not clamped); SetValue clamps
// it, rounds it for whole numbers and runs the handlers. The fill and the handle follow the
// value when it is set and again each frame. A slider without a fill rect shows its own image
// as the fill (the renderer draws that share of it).
class Slider : public Selectable, public PointerHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    // The fill is stretched from the start of its parent to the value; the handle sits at it.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    // Editor handlers run first, then those added at run time. An editor handler bound with
    // no argument receives the new value.
    std::vector<PersistentCall> onValueChanged;

    // The filled share of the bar, 0..1.
    float normalizedValue() const {
        float span = maxValue - minValue;
        return span > 0 ? Clamp01((value - minValue) / span) : 0.0f;
    }
    void SetNormalizedValue(float normalized);
    // Clamped to the range (and rounded to a whole number when asked); the handlers run
    // when the value changed.
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    void AddListener(std::function<void(float)> handler) { listeners_.push_back(std::move(handler)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    // Places the fill and the handle for the current value.
    void UpdateVisuals();
    // The rect the pointer position is measured against: the handle's parent, else the
    // fill's parent, else the slider's own rect.
    Rect SlideArea() const;

    void OnEnable() override { UpdateVisuals(); }
    void LateUpdate() override { UpdateVisuals(); }

    PB_POINTER_EVENTS(Slider)
    bool usesDragThreshold() const override { return false; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

private:
    float Constrain(float v) const;
    void Set(float newValue, bool notify);
    void SetFromPointer(Vector2 position);
    bool horizontalAxis() const {
        return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    }
    bool reversed() const {
        return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    }
    std::vector<std::function<void(float)>> listeners_;
    Vector2 grabOffset_{};
    // The fill's image, read every frame.
    ComponentMemo<Image> fillImage_;
};

class ToggleGroup;

// An on/off switch. A click flips it; its graphic (the check mark) is shown while it is on.
// In a toggle group, switching one on switches the others off.
class Toggle : public Selectable, public PointerHandler {
public:
    bool isOn = false;
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    // Editor handlers bound with no argument receive the new state.
    std::vector<PersistentCall> onValueChanged;

    // Sets the state and runs the handlers when it changed. Switching off the last toggle on
    // in a group that does not allow that changes nothing.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    // What a click does: flips the toggle. False when it cannot be used.
    bool Press();
    void AddListener(std::function<void(bool)> handler) { listeners_.push_back(std::move(handler)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    // Shows or hides the graphic for the current state.
    void UpdateGraphic();

    void OnEnable() override { UpdateGraphic(); }
    void LateUpdate() override { UpdateGraphic(); }

    PB_POINTER_EVENTS(Toggle)
    void OnPointerClick(const PointerEventData&) override { Press(); }

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    bool InLiveGroup() const;
    std::vector<std::function<void(bool)>> listeners_;
};

// Toggles that name this group as theirs: at most one of them is on; with allowSwitchOff
// unset, exactly one (the first one is switched on when the group starts with none).
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    // The active, enabled toggles of the group, in creation order.
    std::vector<Toggle*> Toggles() const;
    // Those of them that are on.
    std::vector<Toggle*> ActiveToggles() const;
    // Switches every other toggle of the group off (their handlers run).
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    // Switches every toggle off, even when the group does not allow switching off.
    void SetAllTogglesOff(bool sendCallback = true);
    // One toggle on at most, and one at least unless switching off is allowed.
    void EnsureValidState();

    void Start() override { EnsureValidState(); }
};

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
ENUM_NAMES(MovementType, {"Unrestricted", MovementType::Unrestricted}, {"Elastic", MovementType::Elastic}, {"Clamped", MovementType::Clamped});

// A scroll view: dragging moves the content inside the viewport. The content cannot be
// dragged past its edges (Elastic is treated as Clamped: there is no spring-back animation);
// content smaller than the viewport sits where its pivot puts it (top-left for a pivot of
// (0, 1)). Normalized positions run 0..1: x 0 shows the left edge, y 0 the bottom edge.
class ScrollRect : public Component, public PointerHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: the scroll rect's own rect
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    // Editor handlers (with their bound arguments) run first, then run-time listeners with
    // the new normalized position.
    std::vector<PersistentCall> onValueChanged;

    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    float horizontalNormalizedPosition() const { return Normalized(0); }
    float verticalNormalizedPosition() const { return Normalized(1); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
    void SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }
    // Moves the content by delta (reference units) on the enabled axes, within its bounds.
    void ScrollBy(Vector2 delta);
    void AddListener(std::function<void(Vector2)> handler) { listeners_.push_back(std::move(handler)); }
    void RemoveAllListeners() { listeners_.clear(); }
    bool isDragging() const { return dragging_; }
    Rect ViewRect() const;

    // Keeps the content in bounds when it changes size.
    void LateUpdate() override;

    PB_POINTER_EVENTS(ScrollRect)
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

private:
    float Normalized(int axis) const;
    void SetNormalized(int axis, float value);
    // Puts the content at anchored position target, clamped; handlers run when it moved.
    void MoveContentTo(Vector2 target);
    Vector2 ClampOffset() const;
    void Notify();
    std::vector<std::function<void(Vector2)>> listeners_;
    bool dragging_ = false;
    Vector2 dragStartPointer_{};
    Vector2 dragStartContent_{};
};

// Fades, locks or lets rays through a whole subtree. Every group above an object counts (up
// to a group that ignores its parents): alphas multiply, and one group that is not
// interactable or does not block raycasts is enough.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Clips the drawing and the hit tests of its subtree to its rect (scroll view viewports).
class RectMask2D : public Component {};

namespace ui {
// The product of the alphas of the enabled canvas groups at and above the object.
float GroupAlpha(const GameObject* object);
// No enabled canvas group at or above the object is set not interactable.
bool GroupsAllowInteraction(const GameObject* object);
// No enabled canvas group at or above the object lets rays through.
bool GroupsBlockRaycasts(const GameObject* object);
// The point lies inside the rect of every enabled RectMask2D at or above the object.
bool InsideMasks(const GameObject* object, Vector2 point);
// The intersection of those rects; false when there is no mask above.
bool MaskRect(const GameObject* object, Rect& out);
}  // namespace ui
