/*
 * Implements sliders, toggles, scroll views, canvas groups and rect masks. Questions about groups
 * and masks are answered by walking up from an object through its parents, with nothing cached.
 * Slider and toggle changes normally pass through a Set method that stores the value, refreshes
 * the visuals and then runs the handlers, those bound in the editor before those added at run
 * time. A scroll view works from the computed rects of its content and viewport, and MoveContentTo
 * is where it moves the content, clamps it and reports the change.
 */
#include "platform/ui/Widgets.hpp"

#include <algorithm>

#include "platform/engine/World.hpp"

REGISTER_COMPONENT(Slider) {
    t.Field("interactable", &Slider::interactable)
        .Doc("Whether pressing or dragging on the bar sets its value.")
        .Field("minValue", &Slider::minValue)
        .Doc("The value at the bar's start.")
        .Field("maxValue", &Slider::maxValue)
        .Doc("The value at the bar's end.")
        .Field("value", &Slider::value)
        .Doc("The value the bar shows, between minValue and maxValue.")
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Doc("Whether a value set through the slider is rounded to a whole number.")
        .Field("direction", &Slider::direction)
        .Doc("Which way the bar fills as its value grows.")
        .Field("fillRect", &Slider::fillRect)
        .Doc("The rect stretched from the bar's start to its value; empty shows the slider's own image as the fill.")
        .Field("handleRect", &Slider::handleRect)
        .Doc("The rect placed at the value (the knob a player drags).")
        .Field("onValueChanged", &Slider::onValueChanged)
        .Doc("The handlers run when the value changes; one bound without an argument receives the new value.")
        .Method("SetValue", &Slider::SetValue);
}
REGISTER_COMPONENT(Toggle) {
    t.Field("interactable", &Toggle::interactable)
        .Doc("Whether a click flips the toggle.")
        .Field("isOn", &Toggle::isOn)
        .Doc("Whether the toggle is on.")
        .Field("graphic", &Toggle::graphic)
        .Doc("The graphic (the check mark) shown while the toggle is on.")
        .Field("group", &Toggle::group)
        .Doc("The toggle group this toggle belongs to, in which at most one toggle is on.")
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Doc("The handlers run when the state changes; one bound without an argument receives the new state.")
        .Method("SetIsOn", &Toggle::SetIsOn)
        .Method("Press", &Toggle::Press);
}
REGISTER_COMPONENT(ToggleGroup) {
    t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff)
        .Doc("Whether every toggle of the group may be off; unset, exactly one is on.");
}
REGISTER_COMPONENT(ScrollRect) {
    t.Field("content", &ScrollRect::content)
        .Doc("The rect that dragging moves inside the viewport.")
        .Field("viewport", &ScrollRect::viewport)
        .Doc("The rect the content is seen through; empty for the scroll rect's own rect.")
        .Field("horizontal", &ScrollRect::horizontal)
        .Doc("Whether the content scrolls sideways.")
        .Field("vertical", &ScrollRect::vertical)
        .Doc("Whether the content scrolls up and down.")
        .Field("movementType", &ScrollRect::movementType)
        .Doc("What stops the content at its edges; Elastic behaves as Clamped.")
        .Field("onValueChanged", &ScrollRect::onValueChanged)
        .Doc("The handlers run when the scroll position changes.")
        .Method("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition)
        .Method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
}
REGISTER_COMPONENT(CanvasGroup) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Doc("Opacity of everything under the group, from 0 (invisible) to 1, multiplied with the groups above.")
        .Field("interactable", &CanvasGroup::interactable)
        .Doc("Whether the widgets under the group can be used.")
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Doc("Whether the widgets under the group catch taps and clicks; unset, they pass through.")
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
        .Doc("Whether the groups above this one are ignored.");
}
REGISTER_COMPONENT(RectMask2D) {}
REGISTER_COMPONENT(GraphicRaycaster) {}

namespace {
// An editor handler bound without an argument takes the widget's new value.
void InvokeWithValue(const PersistentCall& call, const nlohmann::json& value) {
    // An argument bound in the editor wins, and the new value is then not passed on.
    if (!call.argument.is_null()) {
        InvokePersistentCall(call);
        return;
    }
    // The value goes into a copy: left in the stored call, it would look like a bound argument
    // next time and be sent again in place of the newer value.
    PersistentCall withValue = call;
    withValue.argument = value;
    InvokePersistentCall(withValue);
}

// Axis 0 is x and 1 is y, which lets the slider and scroll code below serve both directions with
// the same lines.
float On(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void SetOn(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
}  // namespace

// ---------------------------------------------------------------- canvas groups and masks

namespace ui {

namespace {
// Calls visit for each enabled group at and above the object, nearest first, until one that
// ignores its parents.
template <class Visit>
void ForEachGroup(const GameObject* object, Visit visit) {
    // The walk stops between objects, not between groups: when one group ignores its parents, the
    // others on the same object are still visited. A disabled group is skipped entirely, so its
    // ignoreParentGroups does not end the walk either.
    for (const GameObject* g = object; g; g = g->parent()) {
        bool stop = false;
        for (const CanvasGroup* group : g->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            visit(*group);
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

// Alphas multiply: a group at 0.5 inside another at 0.5 gives 0.25. Without groups the result is
// 1, and the product is not clamped.
float GroupAlpha(const GameObject* object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha; });
    return alpha;
}

// One group that is not interactable is enough to refuse, and a nearer group cannot overrule it
// unless it ignores its parents and so ends the walk first. Without groups the answer is true.
bool GroupsAllowInteraction(const GameObject* object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.interactable; });
    return allowed;
}

bool GroupsBlockRaycasts(const GameObject* object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts; });
    return blocks;
}

// A mask on the object itself counts as well as those above it. The point must lie in all enabled
// masks, and a point exactly on an edge is inside.
bool InsideMasks(const GameObject* object, Vector2 point) {
    for (const GameObject* g = object; g; g = g->parent())
        for (const RectMask2D* m : g->GetComponents<RectMask2D>())
            if (m->enabled() && !ComputeRect(g).Contains(point)) return false;
    return true;
}

// Intersects the enabled masks at and above the object. When there are none it returns false and
// leaves out untouched, so check the result before using the rect.
bool MaskRect(const GameObject* object, Rect& out) {
    bool any = false;
    for (const GameObject* g = object; g; g = g->parent()) {
        bool masked = false;
        for (const RectMask2D* m : g->GetComponents<RectMask2D>()) masked = masked || m->enabled();
        if (!masked) continue;
        Rect r = ComputeRect(g);
        if (!any) {
            out = r;
            any = true;
            continue;
        }
        // The overlap runs from the larger start to the smaller end: {0, 0, 100, 100} and {60, 20,
        // 100, 50} give {60, 20, 40, 50}.
        float x0 = std::max(out.x, r.x), y0 = std::max(out.y, r.y);
        float x1 = std::min(out.x + out.width, r.x + r.width), y1 = std::min(out.y + out.height, r.y + r.height);
        // Masks that do not meet would give a negative size; it becomes 0, and the function still
        // returns true, meaning that nothing shows.
        out = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    return any;
}

}  // namespace ui

// ---------------------------------------------------------------- slider

float Slider::Constrain(float v) const {
    // The ends may be given either way round: with minValue 10 and maxValue 0, a v of 12 becomes
    // 10.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = RoundHalfEven(v);
    return v;
}

void Slider::Set(float newValue, bool notify) {
    newValue = Constrain(newValue);
    // The constrained value is compared, so dragging on past the end of the bar, or within one
    // whole number, runs no handlers. The visuals are refreshed all the same, because the limits
    // or the rects may have changed since the last call.
    if (newValue == value) {
        UpdateVisuals();
        return;
    }
    value = newValue;
    UpdateVisuals();
    if (!notify) return;
    // Copies: a handler may change the lists.
    auto calls = onValueChanged;
    auto handlers = listeners_;
    // Handlers receive the value of this call, not the current field. If one of them sets the
    // slider again, that inner change runs its own full round first, and the remaining handlers
    // here then still get the older value.
    for (auto& c : calls) InvokeWithValue(c, newValue);
    for (auto& h : handlers) h(newValue);
}

void Slider::SetValue(float newValue) { Set(newValue, true); }
void Slider::SetValueWithoutNotify(float newValue) { Set(newValue, false); }

// Maps 0 to 1 onto the range: between 10 and 20, 0.25 asks for 12.5, which SetValue then rounds if
// the slider takes whole numbers.
void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue + (maxValue - minValue) * Clamp01(normalized));
}

// Shows the value by moving anchors, which are fractions of the parent's rect, so the bar stays
// right when its parent is resized. The other axis is left alone.
void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int axis = horizontalAxis() ? 0 : 1;
    if (RectTransform* fill = fillRect.get()) {
        Image* image = fillImage_.Of(fill->gameObject());
        if (image && image->type == ImageType::Filled) {
            // A filled image shows the value itself; its rect covers the whole bar.
            image->fillAmount = n;
            SetOn(fill->anchorMin, axis, 0);
            SetOn(fill->anchorMax, axis, 1);
        } else {
            // At n = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when the direction is reversed.
            SetOn(fill->anchorMin, axis, reversed() ? 1 - n : 0);
            SetOn(fill->anchorMax, axis, reversed() ? 1 : n);
        }
    }
    if (RectTransform* handle = handleRect.get()) {
        float at = reversed() ? 1 - n : n;
        // With both anchors at the same point the handle keeps its own length along the bar and
        // just moves.
        SetOn(handle->anchorMin, axis, at);
        SetOn(handle->anchorMax, axis, at);
    }
}

// The handle's anchors are fractions of its parent's rect, so pointer positions are measured
// against that same rect; otherwise the handle would drift from the finger. Without a handle the
// fill's parent serves, and failing that the slider's own rect.
Rect Slider::SlideArea() const {
    if (RectTransform* h = handleRect.get())
        if (GameObject* parent = h->gameObject()->parent()) return ComputeRect(parent);
    if (RectTransform* f = fillRect.get())
        if (GameObject* parent = f->gameObject()->parent()) return ComputeRect(parent);
    return ComputeRect(gameObject());
}

void Slider::SetFromPointer(Vector2 position) {
    Rect area = SlideArea();
    int axis = horizontalAxis() ? 0 : 1;
    float start = axis == 0 ? area.x : area.y;
    float length = axis == 0 ? area.width : area.height;
    // A bar without length has no positions to tell apart and would divide by zero, so the value
    // stays as it is.
    if (length <= 0) return;
    // For an area starting at 100 and 200 long, a pointer at 150 without a grab offset gives 0.25;
    // reversed, that is 0.75.
    float n = Clamp01((On(position - grabOffset_, axis) - start) / length);
    SetNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (!IsInteractable()) return;
    // Cleared on each accepted press, so that the offset of an earlier grab does not shift this
    // one.
    grabOffset_ = {};
    // Grabbing the handle keeps it under the finger rather than jumping its centre there.
    if (RectTransform* h = handleRect.get()) {
        Rect r = ComputeRect(h->gameObject());
        if (r.Contains(e.position)) {
            // A handle centred at 150 and grabbed at 155 stores 5, which SetFromPointer subtracts
            // for the rest of the drag. The press itself leaves the value unchanged.
            grabOffset_ = e.position - r.center();
            return;
        }
    }
    SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    // Asked again on each move, so a slider disabled in the middle of a drag stops following.
    if (!IsInteractable()) return;
    SetFromPointer(e.position);
}

// ---------------------------------------------------------------- toggle

bool Toggle::InLiveGroup() const {
    // A toggle that is inactive, or whose group is, acts as if it had no group: it may go off
    // freely and does not switch others off.
    ToggleGroup* g = group.get();
    return g && g->isActiveAndEnabled() && isActiveAndEnabled();
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn) {
        UpdateGraphic();
        return;
    }
    ToggleGroup* g = InLiveGroup() ? group.get() : nullptr;
    // The last toggle on in a group that must keep one on stays on.
    if (!on && g && !g->allowSwitchOff && g->ActiveToggles().size() <= 1) return;
    // Set before the group is told, so that handlers of the toggles being switched off already see
    // this one on. Their handlers run before this toggle's own.
    isOn = on;
    // The notify flag is handed on, so a silent change stays silent for the other toggles too.
    if (on && g) g->NotifyToggleOn(this, notify);
    UpdateGraphic();
    if (!notify) return;
    auto calls = onValueChanged;
    auto handlers = listeners_;
    for (auto& c : calls) InvokeWithValue(c, on);
    for (auto& h : handlers) h(on);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

bool Toggle::Press() {
    if (!isActiveAndEnabled() || !IsInteractable() || !ui::GroupsBlockRaycasts(gameObject())) return false;
    // The group may keep the toggle on, so a true result means that the press was accepted, not
    // that the state changed.
    SetIsOn(!isOn);
    return true;
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn);
}

// The group keeps no list of members. They are searched for on each call by their group field, so
// reassigning that field is all it takes to join or leave. Disabled toggles are left out.
std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : world().FindObjectsOfType<Toggle>())
        if (t->enabled() && t->group.get() == this) out.push_back(t);
    return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Toggles())
        if (t->isOn) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    for (Toggle* t : Toggles()) {
        if (t == toggle || !t->isOn) continue;
        // Written directly rather than through Set, so that the group's rules are not applied
        // again while one of its own changes is under way.
        t->isOn = false;
        t->UpdateGraphic();
        if (!sendCallback) continue;
        auto calls = t->onValueChanged;
        auto handlers = t->listeners_;
        for (auto& c : calls) InvokeWithValue(c, false);
        for (auto& h : handlers) h(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool keep = allowSwitchOff;
    // Lifted for the loop, as Set would otherwise refuse to switch off the last toggle. Handlers
    // that run meanwhile see the changed setting.
    allowSwitchOff = true;
    for (Toggle* t : Toggles()) {
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = keep;
}

void ToggleGroup::EnsureValidState() {
    std::vector<Toggle*> members = Toggles();
    if (members.empty()) return;
    std::vector<Toggle*> on = ActiveToggles();
    if (on.empty()) {
        // This goes through SetIsOn and so runs handlers, whereas the surplus toggles below are
        // switched off silently.
        if (!allowSwitchOff) members.front()->SetIsOn(true);
        return;
    }
    // More than one on: the first stays on.
    for (size_t i = 1; i < on.size(); ++i) {
        on[i]->isOn = false;
        on[i]->UpdateGraphic();
    }
}

// ---------------------------------------------------------------- scroll rect

Rect ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.get()) return ComputeRect(v->gameObject());
    return ComputeRect(gameObject());
}

// Gives 0 when the content's left or bottom edge meets the view's, and 1 when the opposite edges
// meet. With a view from 0 to 100 and content 300 long starting at -50, 200 are hidden and the
// result is 50 / 200 = 0.25.
float ScrollRect::Normalized(int axis) const {
    RectTransform* c = content.get();
    if (!c) return 0;
    Rect view = ViewRect(), box = ComputeRect(c->gameObject());
    float viewStart = axis == 0 ? view.x : view.y, viewSize = axis == 0 ? view.width : view.height;
    float start = axis == 0 ? box.x : box.y, size = axis == 0 ? box.width : box.height;
    float hidden = size - viewSize;
    // Content that fits leaves no range to divide by, so the answer is one end or the other; the
    // small margin keeps rounding errors from counting as a shift.
    if (hidden <= 0) return viewStart > start + 0.001f ? 1.0f : 0.0f;
    return (viewStart - start) / hidden;
}

// Returns the shift that would bring the content back within its limits and moves nothing itself.
// An axis that does not scroll keeps a shift of 0.
Vector2 ScrollRect::ClampOffset() const {
    Vector2 offset{};
    RectTransform* c = content.get();
    if (!c || movementType == MovementType::Unrestricted) return offset;
    Rect view = ViewRect(), box = ComputeRect(c->gameObject());
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        float viewStart = axis == 0 ? view.x : view.y, viewSize = axis == 0 ? view.width : view.height;
        float start = axis == 0 ? box.x : box.y, size = axis == 0 ? box.width : box.height;
        float wanted;
        // Larger content must cover the view: 300 long in a view from 0 to 100, it may start
        // between -200 and 0, so a start of 30 gives a shift of -30. Smaller content is placed by
        // its pivot: 40 long with a pivot of 1, it starts at 60, against the far edge.
        if (size > viewSize)
            wanted = Clamp(start, viewStart + viewSize - size, viewStart);
        else
            wanted = viewStart + (viewSize - size) * On(c->pivot, axis);
        SetOn(offset, axis, wanted - start);
    }
    return offset;
}

void ScrollRect::MoveContentTo(Vector2 target) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 before = c->anchoredPosition;
    // The target is applied before clamping because ClampOffset measures the content's rect where
    // it now stands.
    c->anchoredPosition = target;
    c->anchoredPosition = c->anchoredPosition + ClampOffset();
    // The final position is compared, so pushing against an edge that stops the content runs no
    // handlers.
    if (!(c->anchoredPosition == before)) Notify();
}

void ScrollRect::Notify() {
    Vector2 at = normalizedPosition();
    auto calls = onValueChanged;
    auto handlers = listeners_;
    // Editor handlers run with the argument they were bound with, if there is one; the position
    // goes to those added at run time.
    for (auto& call : calls) InvokePersistentCall(call);
    for (auto& h : handlers) h(at);
}

void ScrollRect::SetNormalized(int axis, float v) {
    RectTransform* c = content.get();
    if (!c) return;
    Rect view = ViewRect(), box = ComputeRect(c->gameObject());
    float viewStart = axis == 0 ? view.x : view.y, viewSize = axis == 0 ? view.width : view.height;
    float start = axis == 0 ? box.x : box.y, size = axis == 0 ? box.width : box.height;
    float hidden = size - viewSize;
    // Content that fits has nowhere to scroll, so the request is dropped.
    if (hidden <= 0) return;
    Vector2 target = c->anchoredPosition;
    // Moves the content by the distance between its wanted and present start. With 200 hidden, a
    // view starting at 0 and v = 0.25, the start should be -50; content now at 0 moves by -50.
    SetOn(target, axis, On(target, axis) + (viewStart - Clamp01(v) * hidden) - start);
    MoveContentTo(target);
}

void ScrollRect::ScrollBy(Vector2 delta) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 target = c->anchoredPosition;
    if (horizontal) target.x += delta.x;
    if (vertical) target.y += delta.y;
    MoveContentTo(target);
}

// Content or viewport can change size without any scrolling, for instance when rows are removed,
// and this pulls the content back within its limits. It waits during a drag, where OnDrag does the
// clamping.
void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c || dragging_) return;
    Vector2 offset = ClampOffset();
    if (offset.x != 0 || offset.y != 0) MoveContentTo(c->anchoredPosition + offset);
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    RectTransform* c = content.get();
    if (!c || !isActiveAndEnabled()) return;
    dragging_ = true;
    // From the press: the content keeps to the finger over the drag threshold too.
    dragStartPointer_ = e.pressPosition;
    dragStartContent_ = c->anchoredPosition;
}

// The target is worked out from the start of the drag, not added up move by move. A finger that
// goes 30 past the point where the content stopped must come back those 30 before the content
// moves again.
void ScrollRect::OnDrag(const PointerEventData& e) {
    RectTransform* c = content.get();
    if (!c || !dragging_) return;
    Vector2 moved = e.position - dragStartPointer_;
    Vector2 target = c->anchoredPosition;
    if (horizontal) target.x = dragStartContent_.x + moved.x;
    if (vertical) target.y = dragStartContent_.y + moved.y;
    MoveContentTo(target);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }
