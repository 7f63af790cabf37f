#include "platform/ui/WorldCanvas.hpp"

#include <cmath>

#include "platform/engine/Input.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/World.hpp"

namespace ui {
Canvas* WorldCanvasOf(const GameObject* object) {
    Canvas* top = nullptr;
    for (const GameObject* g = object; g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) top = c;
    return top && top->renderMode == RenderMode::WorldSpace ? top : nullptr;
}

float WorldCanvasUnitsToReference(const Camera& camera, const GameObject& canvas, float depth) {
    float canvasToWorld = canvas.transform.localScale.x;
    for (const GameObject* p = canvas.parent(); p; p = p->parent()) canvasToWorld *= p->transform.localScale.x;
    const float tanHalf = camera.TanHalfFieldOfView();
    return canvasToWorld / (depth * tanHalf) * (Camera::ScreenSize().y / 2);
}

bool WorldCanvasRectOnScreen(const Camera& camera, const GameObject* object, Rect& out) {
    return WorldCanvasPlacer(camera).RectOnScreen(object, out);
}

Canvas* WorldCanvasesBelow::Of(const GameObject& object) {
    const World& world = object.world();
    if (world.id() != world_ || world.lookupEpoch() != epoch_) {
        entries_.clear();
        world_ = world.id();
        epoch_ = world.lookupEpoch();
    }
    const Entry* entry = nullptr;
    for (const Entry& e : entries_)
        if (e.object == &object) entry = &e;
    if (!entry) entry = &entries_.emplace_back(Entry{&object, object.GetComponentsInChildren<Canvas>()});
    for (Canvas* c : entry->canvases)
        if (c->renderMode == RenderMode::WorldSpace) return c;
    return nullptr;
}

Canvas* WorldCanvasPlacer::TopCanvas(const GameObject* object) {
    if (!object) return nullptr;
    for (const auto& [o, top] : tops_)
        if (o == object) return top;
    Canvas* above = TopCanvas(object->parent());
    Canvas* top = above ? above : object->GetComponent<Canvas>();
    tops_.emplace_back(object, top);
    return top;
}

bool WorldCanvasPlacer::PlaceCanvasOf(const GameObject* object, Rect& local) {
    // As WorldCanvasOf, with the objects above shared by the rects asked for.
    if (!PlaceCanvas(TopCanvas(object))) return false;
    local = LayoutRect(object, layout_);
    return true;
}

namespace {
// The topmost canvas at or above each object asked for whole, kept from frame to frame while the
// world's lookup epoch stands: a component that came or went, or an object taken to another
// parent, would have moved it. Whether the canvas is a world canvas is read at each look.
Canvas* KeptTopCanvas(const GameObject* object) {
    struct Kept {
        uint32_t world = 0;
        uint64_t epoch = 0;
        std::vector<std::pair<const GameObject*, Canvas*>> tops;
    };
    thread_local Kept kept;
    const World& world = object->world();
    if (world.id() != kept.world || world.lookupEpoch() != kept.epoch) {
        kept.tops.clear();
        kept.world = world.id();
        kept.epoch = world.lookupEpoch();
    }
    for (const auto& [o, top] : kept.tops)
        if (o == object) return top;
    Canvas* top = nullptr;
    for (const GameObject* g = object; g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) top = c;
    // A few dozen trees are asked for a frame; more than that are looked up each time.
    constexpr size_t kMostKept = 64;
    if (kept.tops.size() < kMostKept) kept.tops.emplace_back(object, top);
    return top;
}
}  // namespace

bool WorldCanvasPlacer::PlaceTreeOf(const GameObject* object, Rect& local) {
    // Asked once for the whole tree: nothing to share with other rects.
    Canvas* top = KeptTopCanvas(object);
    if (!PlaceCanvas(top)) return false;
    if (top->gameObject() == object) {
        // The canvas itself (a health frame asked whole): a world canvas is centred on its object.
        const auto* rt = object->GetComponent<RectTransform>();
        const Vector2 size = rt ? rt->sizeDelta : Vector2{100.0f, 100.0f};
        local = {-size.x / 2, -size.y / 2, size.x, size.y};
        return true;
    }
    local = LayoutRect(object);
    return true;
}

bool WorldCanvasPlacer::PlaceCanvas(const Canvas* canvas) {
    if (!canvas || canvas->renderMode != RenderMode::WorldSpace) return false;
    if (canvas != canvas_) {
        canvas_ = canvas;
        const GameObject* root = canvas->gameObject();
        float depth = 0;
        inFront_ = camera_.WorldToScreenPoint(root->transform.position(), origin_, &depth);
        if (inFront_) unitsToReference_ = WorldCanvasUnitsToReference(camera_, *root, depth);
    }
    return inFront_;
}

bool WorldCanvasPlacer::RectOnScreen(const GameObject* object, Rect& out) {
    Rect local;
    if (!PlaceCanvasOf(object, local)) return false;
    out = Project(local);
    return true;
}
}  // namespace ui
