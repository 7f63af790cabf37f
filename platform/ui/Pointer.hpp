#pragma once
// Pointer events of the interface. A press, moves and a release on the screen become, in
// this order: down, begin drag (once the pointer has moved far enough while down), drag,
// drop (on the target under the pointer at release), end drag, up, and click (released over
// what was pressed, with no drag in between). Each event goes to the first object at or
// above the raycast target under the pointer that answers it.
//
// Raycast targets are the enabled graphics with raycastTarget set on the screen canvases,
// taken in draw order (canvas sorting order, then hierarchy order) and tested topmost first;
// a canvas group that does not block raycasts hides its subtree. A press that hits no target
// is a world tap: the engine's Input carries it like every touch, and WorldTapAt says which
// collider it lands on.
//
// This header only needs the object model, so the widgets can implement the handler.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Ref.hpp"

class World;

namespace ui {
enum PointerEvent : uint32_t {
    kPointerDown = 1u << 0,
    kPointerUp = 1u << 1,
    kPointerClick = 1u << 2,
    kBeginDrag = 1u << 3,
    kDrag = 1u << 4,
    kDrop = 1u << 5,
    kEndDrag = 1u << 6,
    kDragEvents = kBeginDrag | kDrag | kEndDrag,
    kAllPointerEvents = (1u << 7) - 1,
};
}  // namespace ui

// What a handler is told. Positions are reference units (1920 x 1080, origin bottom-left).
struct PointerEventData {
    Vector2 position{};       // where the pointer is now
    Vector2 delta{};          // movement since the previous pointer event
    Vector2 pressPosition{};  // where the press began
    // The topmost raycast target under the pointer now, and under the press.
    Ref<GameObject> pointerCurrentRaycast;
    Ref<GameObject> pointerPressRaycast;
    // The object that took the press: the one that answered down, else the click handler.
    Ref<GameObject> pointerPress;
    // The object that receives the drag events (begin, drag, end), found at the press.
    Ref<GameObject> pointerDrag;
    bool dragging = false;
    // Still a click candidate: cleared once a drag begins.
    bool eligibleForClick = false;
};

// A component that answers pointer events derives from this as well as from Component,
// overrides the events it wants and says which ones in its class body:
//
//   class InventorySlot : public Component, public PointerHandler {
//   public:
//       PB_POINTER_EVENTS(InventorySlot)
//       void OnDrop(const PointerEventData& e) override;
//   };
//
// An event looks for the first object up the hierarchy with a handler that answers it, so a
// slot that only takes drops does not swallow the clicks meant for a button above it.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // The ui::PointerEvent bits this handler answers.
    virtual uint32_t pointerEvents() const = 0;
    // false: the drag begins at the first movement, with no threshold (sliders).
    virtual bool usesDragThreshold() const { return true; }

    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnDrop(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
};

namespace ui {
namespace detail {
template <class M>
constexpr bool kInherited = std::is_same_v<M, void (PointerHandler::*)(const PointerEventData&)>;
}
// The events a handler class overrides (an inherited empty handler does not count).
template <class T>
constexpr uint32_t PointerEventsOf() {
    uint32_t m = 0;
    if (!detail::kInherited<decltype(&T::OnPointerDown)>) m |= kPointerDown;
    if (!detail::kInherited<decltype(&T::OnPointerUp)>) m |= kPointerUp;
    if (!detail::kInherited<decltype(&T::OnPointerClick)>) m |= kPointerClick;
    if (!detail::kInherited<decltype(&T::OnBeginDrag)>) m |= kBeginDrag;
    if (!detail::kInherited<decltype(&T::OnDrag)>) m |= kDrag;
    if (!detail::kInherited<decltype(&T::OnDrop)>) m |= kDrop;
    if (!detail::kInherited<decltype(&T::OnEndDrag)>) m |= kEndDrag;
    return m;
}
}  // namespace ui

#define PB_POINTER_EVENTS(T) \
    uint32_t pointerEvents() const override { return ::ui::PointerEventsOf<T>(); }

// On a canvas: switching it off stops the graphics of that canvas (not of canvases nested in
// it that have their own) from being hit.
class GraphicRaycaster : public Component {};

namespace ui {
// How far (reference units) a pressed pointer must move before a drag begins.
inline constexpr float kDragThreshold = 10.0f;

// One pointer (the mouse, or the first finger) of one world. Fed by the window backend, or by
// a test, with positions in reference units. Events reach the handlers at once; the engine's
// Input is fed too (touch began, moved, ended), so code that reads touches, such as swipes
// and battle taps, sees the same pointer. Call it in the world's input phase
// (World::QueueInput) for this frame's updates to see Input's edges.
class PointerSystem {
public:
    explicit PointerSystem(World& world) : world_(world) {}
    PointerSystem(const PointerSystem&) = delete;
    PointerSystem& operator=(const PointerSystem&) = delete;

    void PointerDown(Vector2 position);
    void PointerMove(Vector2 position);
    void PointerUp(Vector2 position);

    World& world() const { return world_; }
    bool pressed() const { return pressed_; }
    bool dragging() const { return pressed_ && data_.dragging; }
    const PointerEventData& eventData() const { return data_; }
    // The current (or last) press hit no raycast target; worldTap is the collider object it
    // landed on, if any.
    bool pressWasWorldTap() const { return worldTapPress_; }
    GameObject* worldTap() const { return worldTap_.get(); }

    // Also feed the engine's Input (on by default). Synthetic taps turn it off.
    bool feedInput = true;
    float dragThreshold = kDragThreshold;

private:
    World& world_;
    PointerEventData data_;
    Ref<GameObject> clickTarget_;
    bool pressed_ = false;
    bool useDragThreshold_ = true;
    bool worldTapPress_ = false;
    Ref<GameObject> worldTap_;
};

// Every active object on the screen canvases in the order it is drawn (bottom first):
// canvases by sorting order (a nested canvas with overrideSorting is sorted on its own), ties
// and objects within a canvas in hierarchy order. Disabled canvases and inactive objects are
// left out with their subtrees. The renderer draws in this order; hit tests go backwards.
std::vector<GameObject*> ScreenObjectsInDrawOrder(World& world);
// Is this object hit at the point: an enabled raycast-target graphic whose rect holds the
// point, inside every RectMask2D above, not hidden by a canvas group or a disabled raycaster.
bool IsRaycastTargetAt(const GameObject* object, Vector2 point);
// Every raycast target under the point, topmost first.
std::vector<GameObject*> RaycastAll(World& world, Vector2 point);

// The first object at or above the given one with a handler for the event, or nullptr.
GameObject* EventHandlerOf(GameObject* object, PointerEvent event);
// Sends the event to that object's handlers of it; false when it has none.
bool SendPointerEvent(GameObject* object, PointerEvent event, const PointerEventData& data);

// A press and release at one point with no movement in between: down, up, click. Returns
// the object hit (nullptr for a world tap). Input is not fed.
GameObject* Tap(World& world, Vector2 point);

// The collider object a tap at the screen point lands on: nullptr when an interface target
// is hit first, there is no camera, or the ray misses every collider.
GameObject* WorldTapAt(World& world, Vector2 point);
}  // namespace ui
