#include "platform/ui/Ui.hpp"

#include <algorithm>

#include "platform/engine/World.hpp"

REGISTER_COMPONENT(Canvas) {
    t.Field("renderMode", &Canvas::renderMode).Field("sortingOrder", &Canvas::sortingOrder);
}
REGISTER_COMPONENT(RectTransform) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}
REGISTER_COMPONENT(Text) {
    t.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("color", &Text::color)
        .Field("raycastTarget", &Text::raycastTarget)
        .Field("richText", &Text::richText)
        .Field("lineSpacing", &Text::lineSpacing);
}
REGISTER_COMPONENT(Image) {
    t.Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise);
}
REGISTER_COMPONENT(Button) {
    t.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick).Method("Press", &Button::Press);
}

Canvas* CanvasOf(const GameObject* object) { return object ? object->GetComponentInParent<Canvas>() : nullptr; }

Rect ComputeRect(const GameObject* object) {
    if (!object) return {};
    auto* rt = object->GetComponent<RectTransform>();
    auto* canvas = object->GetComponent<Canvas>();
    if (canvas && (canvas->renderMode == RenderMode::ScreenSpaceOverlay || !object->parent())) {
        if (canvas->renderMode == RenderMode::ScreenSpaceOverlay)
            return {0, 0, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
        Vector2 size = rt ? rt->sizeDelta : Vector2{100, 100};
        return {-size.x / 2, -size.y / 2, size.x, size.y};
    }
    Rect parent = object->parent() ? ComputeRect(object->parent()) : Rect{0, 0, Canvas::kReferenceWidth,
                                                                          Canvas::kReferenceHeight};
    if (!rt) return parent;
    float minX = parent.x + rt->anchorMin.x * parent.width;
    float minY = parent.y + rt->anchorMin.y * parent.height;
    float maxX = parent.x + rt->anchorMax.x * parent.width;
    float maxY = parent.y + rt->anchorMax.y * parent.height;
    float w = (maxX - minX) + rt->sizeDelta.x;
    float h = (maxY - minY) + rt->sizeDelta.y;
    float refX = minX + (maxX - minX) * rt->pivot.x;
    float refY = minY + (maxY - minY) * rt->pivot.y;
    return {refX + rt->anchoredPosition.x - rt->pivot.x * w, refY + rt->anchoredPosition.y - rt->pivot.y * h, w, h};
}

bool Button::Press() {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Copies: a handler may change the lists (or remove this button).
    auto calls = onClick;
    auto handlers = listeners_;
    for (auto& c : calls) InvokePersistentCall(c);
    for (auto& h : handlers) h();
    return true;
}

namespace ui {

bool ClickPath(World& world, const std::string& path) {
    GameObject* g = world.Find(path);
    if (!g || !g->activeInHierarchy()) return false;
    auto* b = g->GetComponent<Button>();
    return b && b->Press();
}

namespace {
void CollectTargets(GameObject* g, std::vector<GameObject*>& out) {
    if (!g->activeInHierarchy()) return;
    for (auto* gr : g->GetComponents<Graphic>())
        if (gr->enabled() && gr->raycastTarget) {
            out.push_back(g);
            break;
        }
    for (GameObject* c : g->children()) CollectTargets(c, out);
}
}  // namespace

GameObject* HitTest(World& world, Vector2 point) {
    // Screen canvases in draw order: sorting order, then creation order; later draws on top.
    std::vector<Canvas*> canvases;
    for (Canvas* c : world.FindObjectsOfType<Canvas>())
        if (c->renderMode == RenderMode::ScreenSpaceOverlay && !CanvasOf(c->gameObject()->parent())) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<GameObject*> targets;
    for (Canvas* c : canvases) CollectTargets(c->gameObject(), targets);
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
        if (ComputeRect(*it).Contains(point)) return *it;
    return nullptr;
}

GameObject* ClickAt(World& world, Vector2 point) {
    GameObject* hit = HitTest(world, point);
    if (!hit) return nullptr;
    // The click goes to the first button at or above the object hit.
    if (auto* b = hit->GetComponentInParent<Button>()) b->Press();
    return hit;
}

}  // namespace ui
