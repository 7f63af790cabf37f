/*
 * Turns pointer positions into UI events. Each press, move while pressed and release ray casts
 * afresh: the hierarchy is walked into sorting groups, the groups are sorted into draw order, and
 * that list is searched backwards so the topmost target comes first. The object hit is only a
 * starting point, as the handler is looked up from it through its parents. PointerSystem carries
 * the press, click and drag targets from PointerDown through PointerMove to PointerUp, which
 * clears them. Points that hit no UI can fall through to colliders in the world.
 */
#include "platform/ui/Pointer.hpp"

#include <algorithm>

#include "platform/engine/Looks.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Ui.hpp"

namespace ui {

// ---------------------------------------------------------------- draw order and raycasts

namespace {
// Objects drawn at one sorting order, parents before children, so later entries lie on top.
struct SortingGroup {
    int order;
    std::vector<GameObject*> objects;
};

// Visits the hierarchy depth first, putting each object into the sorting group it draws in.
void Visit(GameObject* g, int group, std::vector<SortingGroup>& groups) {
    // Returning here drops the whole subtree, not just this object.
    if (!g->activeSelf() || g->destroyPending()) return;
    if (Canvas* canvas = g->GetComponent<Canvas>()) {
        if (!canvas->enabled()) return;
        if (group < 0) {
            // A canvas with no canvas above: only screen canvases are drawn on the screen.
            if (canvas->renderMode != RenderMode::ScreenSpaceOverlay) return;
            groups.push_back({canvas->sortingOrder, {}});
            group = static_cast<int>(groups.size()) - 1;
        } else if (canvas->overrideSorting) {
            // An overriding canvas gets a group beside its parent's, so it is sorted against every
            // group on the screen. The index is passed by value, so siblings visited after it
            // still go into the parent's group.
            groups.push_back({canvas->sortingOrder, {}});
            group = static_cast<int>(groups.size()) - 1;
        }
    }
    // Without a canvas above, group is still -1: the object is left out, but its children are
    // visited because one of them may hold a canvas.
    if (group >= 0) groups[static_cast<size_t>(group)].objects.push_back(g);
    for (GameObject* c : g->children()) Visit(c, group, groups);
}

// A canvas with no raycaster lets hits through; a single disabled raycaster on it blocks them.
bool RaycasterAllows(const GameObject* object) {
    Canvas* canvas = CanvasOf(object);
    if (!canvas) return false;
    for (const GraphicRaycaster* r : canvas->gameObject()->GetComponents<GraphicRaycaster>())
        if (!r->enabled()) return false;
    return true;
}
}  // namespace

std::vector<GameObject*> ScreenObjectsInDrawOrder(World& world) {
    std::vector<SortingGroup> groups;
    for (GameObject* root : world.RootObjects()) Visit(root, -1, groups);
    // The sort must be stable so that equal orders keep hierarchy order: groups with orders 0, 5,
    // 0 come out as first, third, second.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const SortingGroup& a, const SortingGroup& b) { return a.order < b.order; });
    std::vector<GameObject*> out;
    for (auto& g : groups) out.insert(out.end(), g.objects.begin(), g.objects.end());
    return out;
}

bool IsRaycastTargetAt(const GameObject* object, Vector2 point) {
    bool target = false;
    for (const Graphic* gr : object->GetComponents<Graphic>())
        target = target || (gr->enabled() && gr->raycastTarget);
    // The component test comes first, so objects without a raycast graphic never cost a layout
    // computation.
    return target && ComputeRect(object).Contains(point) && GroupsBlockRaycasts(object) &&
           InsideMasks(object, point) && RaycasterAllows(object);
}

std::vector<GameObject*> RaycastAll(World& world, Vector2 point) {
    std::vector<GameObject*> drawn = ScreenObjectsInDrawOrder(world);
    std::vector<GameObject*> hits;
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
        if (IsRaycastTargetAt(*it, point)) hits.push_back(*it);
    return hits;
}

// ---------------------------------------------------------------- dispatch

namespace {
// Collects references rather than raw pointers, because a handler run from this list may destroy a
// later one. The event is tested as a bit mask, so several events combined match a handler of any
// of them.
std::vector<Ref<Component>> HandlersOn(const GameObject* g, PointerEvent event) {
    std::vector<Ref<Component>> out;
    for (const auto& c : g->components()) {
        if (c->destroyPending() || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && (h->pointerEvents() & event)) out.emplace_back(c.get());
    }
    return out;
}

void Deliver(PointerHandler& h, PointerEvent event, const PointerEventData& data) {
    switch (event) {
        case kPointerDown: h.OnPointerDown(data); break;
        case kPointerUp: h.OnPointerUp(data); break;
        case kPointerClick: h.OnPointerClick(data); break;
        case kBeginDrag: h.OnBeginDrag(data); break;
        case kDrag: h.OnDrag(data); break;
        case kDrop: h.OnDrop(data); break;
        case kEndDrag: h.OnEndDrag(data); break;
        default: break;
    }
}

// The first object at or above g with a handler for any of the events in mask.
GameObject* HandlerOfAny(GameObject* g, uint32_t mask) {
    for (; g; g = g->parent())
        for (const auto& c : g->components())
            if (!c->destroyPending() && c->isActiveAndEnabled())
                if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && (h->pointerEvents() & mask)) return g;
    return nullptr;
}
}  // namespace

GameObject* EventHandlerOf(GameObject* object, PointerEvent event) { return HandlerOfAny(object, event); }

// Sends to this object only; callers find the right parent first with EventHandlerOf. The result
// tells whether handlers existed at the start, even if some were gone before their turn.
bool SendPointerEvent(GameObject* object, PointerEvent event, const PointerEventData& data) {
    if (!object) return false;
    std::vector<Ref<Component>> handlers = HandlersOn(object, event);
    for (const Ref<Component>& ref : handlers) {
        // A handler may switch off or remove the next one.
        Component* c = ref.get();
        if (!c || c->destroyPending() || !c->isActiveAndEnabled()) continue;
        Deliver(*dynamic_cast<PointerHandler*>(c), event, data);
    }
    return !handlers.empty();
}

// ---------------------------------------------------------------- the pointer

void PointerSystem::PointerDown(Vector2 position) {
    if (pressed_) PointerUp(data_.position);  // a second press without a release ends the first
    if (feedInput) world_.input().PointerDown(position);
    data_ = {};
    data_.position = position;
    data_.pressPosition = position;
    data_.eligibleForClick = true;
    pressed_ = true;
    useDragThreshold_ = true;
    clickTarget_ = {};

    std::vector<GameObject*> hits = RaycastAll(world_, position);
    GameObject* hit = hits.empty() ? nullptr : hits.front();
    data_.pointerCurrentRaycast = hit;
    data_.pointerPressRaycast = hit;
    EndEditsOutside(world_, hit);
    worldTapPress_ = hit == nullptr;
    worldTap_ = hit ? nullptr : WorldTapAt(world_, position);
    if (!hit) return;

    // The click target is fixed at the press and compared again at the release.
    GameObject* clickTarget = EventHandlerOf(hit, kPointerClick);
    clickTarget_ = clickTarget;
    GameObject* drag = HandlerOfAny(hit, kDragEvents);
    data_.pointerDrag = drag;
    // One drag handler that declines the threshold turns it off for the whole gesture.
    if (drag)
        for (const Ref<Component>& ref : HandlersOn(drag, static_cast<PointerEvent>(kDragEvents)))
            if (auto* h = dynamic_cast<PointerHandler*>(ref.get()); h && !h->usesDragThreshold()) useDragThreshold_ = false;

    GameObject* down = EventHandlerOf(hit, kPointerDown);
    // Set before the event goes out so the handler can read it. With no press handler, the click
    // target takes this place and is sent the release.
    data_.pointerPress = down ? down : clickTarget;
    if (down) SendPointerEvent(down, kPointerDown, data_);
}

void PointerSystem::PointerMove(Vector2 position) {
    if (feedInput) world_.input().PointerMove(position);
    if (!pressed_) {
        data_.position = position;
        return;
    }
    data_.delta = position - data_.position;
    data_.position = position;
    // A move to the same position sends nothing, so it cannot start a drag even with the threshold
    // off.
    if (data_.delta == Vector2{}) return;
    std::vector<GameObject*> hits = RaycastAll(world_, position);
    data_.pointerCurrentRaycast = hits.empty() ? nullptr : hits.front();

    GameObject* drag = data_.pointerDrag.get();
    if (!drag) return;
    if (!data_.dragging) {
        Vector2 moved = position - data_.pressPosition;
        float far = moved.x * moved.x + moved.y * moved.y;
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 7) gives 85 and
        // waits, while (6, 8) gives 100 and starts the drag.
        if (useDragThreshold_ && far < dragThreshold * dragThreshold) return;
        data_.dragging = true;
        data_.eligibleForClick = false;
        SendPointerEvent(drag, kBeginDrag, data_);
        // The press on a widget under the drag (a button in a scroll view) ends here.
        GameObject* press = data_.pointerPress.get();
        // When the pressed object is also the dragged one, it keeps its press and gets the
        // pointer-up at the release.
        if (press && press != drag) {
            SendPointerEvent(press, kPointerUp, data_);
            data_.pointerPress = {};
        }
        clickTarget_ = {};
    }
    // Read again because the handlers above may have destroyed the object. The move that begins a
    // drag also sends its first drag event.
    if ((drag = data_.pointerDrag.get())) SendPointerEvent(drag, kDrag, data_);
}

void PointerSystem::PointerUp(Vector2 position) {
    if (feedInput) world_.input().PointerUp(position);
    if (!pressed_) return;
    data_.delta = position - data_.position;
    data_.position = position;
    std::vector<GameObject*> hits = RaycastAll(world_, position);
    GameObject* over = hits.empty() ? nullptr : hits.front();
    data_.pointerCurrentRaycast = over;

    if (data_.dragging) {
        // The drop goes out before the end of the drag, so the drop target runs while the drag is
        // still open.
        if (GameObject* dropTarget = over ? EventHandlerOf(over, kDrop) : nullptr)
            SendPointerEvent(dropTarget, kDrop, data_);
        if (GameObject* drag = data_.pointerDrag.get()) SendPointerEvent(drag, kEndDrag, data_);
    }
    if (GameObject* press = data_.pointerPress.get()) SendPointerEvent(press, kPointerUp, data_);
    GameObject* clickTarget = clickTarget_.get();
    // Compares handlers, not the objects hit: pressing a button's label and releasing on its icon
    // still clicks, while releasing on another button does not.
    if (data_.eligibleForClick && clickTarget && over && EventHandlerOf(over, kPointerClick) == clickTarget)
        SendPointerEvent(clickTarget, kPointerClick, data_);

    // Cleared only after all events are sent, since the handlers receive this same data.
    pressed_ = false;
    data_.dragging = false;
    data_.eligibleForClick = false;
    data_.pointerPress = {};
    data_.pointerDrag = {};
    clickTarget_ = {};
}

// Presses and releases at one point through a temporary pointer that leaves the world's input
// untouched. Returns the topmost object hit, whether or not anything handled it, or null when no
// UI was there.
GameObject* Tap(World& world, Vector2 point) {
    PointerSystem pointer(world);
    pointer.feedInput = false;
    pointer.PointerDown(point);
    GameObject* hit = pointer.eventData().pointerPressRaycast.get();
    pointer.PointerUp(point);
    return hit;
}

// UI at the point blocks the world behind it. Also null when there is no main camera.
GameObject* WorldTapAt(World& world, Vector2 point) {
    if (!RaycastAll(world, point).empty()) return nullptr;
    Camera* camera = Camera::Main(world);
    if (!camera) return nullptr;
    Vector3 origin, direction;
    camera->ScreenPointToRay(point, origin, direction);
    return RaycastColliders(world, origin, direction);
}

}  // namespace ui
