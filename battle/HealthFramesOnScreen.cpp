#include "battle/HealthFramesOnScreen.hpp"

#include <algorithm>
#include <cstring>

#include "platform/engine/Looks.hpp"
#include "platform/engine/World.hpp"

namespace {
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The layout components whose sizes and places follow more than the rect transforms.
bool FollowsMoreThanRects(Component* c) {
    return ::detail::ComponentAs<LayoutGroup>(c) || ::detail::ComponentAs<ContentSizeFitter>(c) ||
           ::detail::ComponentAs<LayoutElement>(c) || ::detail::ComponentAs<KeepOnScreen>(c);
}

// Widens frame to take in r; placed says whether frame holds anything yet.
void TakeIn(Rect& frame, bool& placed, const Rect& r) {
    if (!placed) frame = r;
    const float right = std::max(frame.x + frame.width, r.x + r.width);
    const float top = std::max(frame.y + frame.height, r.y + r.height);
    frame.x = std::min(frame.x, r.x);
    frame.y = std::min(frame.y, r.y);
    frame.width = right - frame.x;
    frame.height = top - frame.y;
    placed = true;
}
}  // namespace

bool HealthFramesOnScreen::Fresh(ui::WorldCanvasPlacer& placer, GameObject& unit, Rect& frame) {
    bool placed = false;
    if (Canvas* c = canvases_.Of(unit)) {
        placer.ForEachGraphicOnScreen(c->gameObject(), [&](const Graphic& g, const Rect& r) {
            if (g.enabled()) TakeIn(frame, placed, r);
        }, &layouts_.For(c->gameObject()));
    }
    return placed;
}

bool HealthFramesOnScreen::Holds(const Entry& e, const GameObject& unit) {
    const World& world = unit.world();
    if (!e.kept || e.world != world.id() || e.epoch != world.lookupEpoch()) return false;
    // With the epoch where it was, the objects and components noted are the ones there are.
    for (const auto& [canvas, mode] : e.canvases)
        if (canvas->renderMode != mode) return false;
    for (const auto& [rt, p] : e.rects)
        if (!SameBits(p, Placed{rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta}))
            return false;
    return true;
}

void HealthFramesOnScreen::Note(Entry& e, const GameObject& unit) {
    const World& world = unit.world();
    e.world = world.id();
    e.epoch = world.lookupEpoch();
    e.canvases.clear();
    e.rects.clear();
    e.graphics.clear();
    e.frame = nullptr;
    e.kept = true;
    const Canvas* frameCanvas = nullptr;
    for (const Canvas* c : unit.GetComponentsInChildren<Canvas>()) {
        e.canvases.emplace_back(c, c->renderMode);
        if (!frameCanvas && c->renderMode == RenderMode::WorldSpace) frameCanvas = c;
    }
    if (!frameCanvas) return;
    const GameObject* root = frameCanvas->gameObject();
    // Below another canvas (or beside one on its own object) the frame is placed by that one:
    // worked out whole.
    if (root->GetComponent<Canvas>() != frameCanvas) e.kept = false;
    for (const GameObject* g = root->parent(); g; g = g->parent())
        if (g->GetComponent<Canvas>()) e.kept = false;
    // Every rect transform of the frame, switched off or not (an activation moves the epoch).
    std::vector<const GameObject*> open{root};
    while (!open.empty()) {
        const GameObject* g = open.back();
        open.pop_back();
        for (const auto& c : g->components()) {
            Component* k = c.get();
            if (FollowsMoreThanRects(k)) e.kept = false;
            if (const auto* rt = ::detail::ComponentAs<RectTransform>(k))
                e.rects.emplace_back(rt, Placed{rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta});
        }
        for (const GameObject* child : g->children()) open.push_back(child);
    }
    if (!e.kept || !root->activeInHierarchy()) return;
    e.frame = root;
    // A world canvas is centred on its object; each graphic then lies where the layout puts it.
    const auto* rt = root->GetComponent<RectTransform>();
    const Vector2 size = rt ? rt->sizeDelta : Vector2{100.0f, 100.0f};
    const Rect local{-size.x / 2, -size.y / 2, size.x, size.y};
    auto note = [&e](const GameObject& g, const Rect& r) {
        for (const auto& c : g.components())
            if (!c->destroyPending())
                if (const Graphic* graphic = ::detail::ComponentAs<Graphic>(c.get())) e.graphics.emplace_back(graphic, r);
    };
    ui::LayOutTree(root, local, note);
}

bool HealthFramesOnScreen::Place(const Entry& e, const Camera& camera, Rect& frame) {
    if (!e.frame) return false;
    // One canvas unit is the frame's scale in world units at its depth, facing the viewer.
    Vector2 origin;
    float depth = 0;
    if (!camera.WorldToScreenPoint(e.frame->transform.position(), origin, &depth)) return false;
    const float k = ui::WorldCanvasUnitsToReference(camera, *e.frame, depth);
    bool placed = false;
    for (const auto& [graphic, r] : e.graphics)
        if (graphic->enabled()) TakeIn(frame, placed, {origin.x + r.x * k, origin.y + r.y * k, r.width * k, r.height * k});
    return placed;
}

bool HealthFramesOnScreen::Of(const Camera& camera, ui::WorldCanvasPlacer& placer, GameObject& unit, Rect& frame) {
    Entry* entry = nullptr;
    for (Entry& e : entries_)
        if (e.unit == &unit) entry = &e;
    lastWasKept_ = entry && Holds(*entry, unit);
    if (!lastWasKept_) {
        if (!entry) {
            // Units come and go wave after wave: the entries of ones gone are dropped now and then.
            if (entries_.size() >= 64) entries_.clear();
            entry = &entries_.emplace_back();
            entry->unit = &unit;
        }
        Note(*entry, unit);
    }
    if (!entry->kept) return Fresh(placer, unit, frame);
    return Place(*entry, camera, frame);
}
