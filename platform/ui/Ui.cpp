#include "platform/ui/Ui.hpp"

#include <algorithm>

#include "platform/engine/World.hpp"
#include "platform/ui/Layout.hpp"

REGISTER_COMPONENT(Canvas) {
    t.Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting);
}
REGISTER_COMPONENT(CanvasScaler) {
    t.Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit, FieldRange{0, 10000});
}

float CanvasScaler::IconFrameFactor(const GameObject* object) {
    const GameObject* root = nullptr;
    for (const GameObject* g = object; g; g = g->parent())
        if (g->GetComponent<Canvas>()) root = g;
    const CanvasScaler* scaler = root ? root->GetComponent<CanvasScaler>() : nullptr;
    if (!scaler || !scaler->enabled()) return 1.0f;
    return std::max(0.0f, scaler->referencePixelsPerUnit) / kDefaultPixelsPerUnit;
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

// Anchors, layout groups and size fitters, one axis at a time (Layout.cpp).
Rect ComputeRect(const GameObject* object) { return ui::LayoutRect(object); }

bool Selectable::IsInteractable() const { return interactable && ui::GroupsAllowInteraction(gameObject()); }

bool Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable() || !ui::GroupsBlockRaycasts(gameObject())) return false;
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
    if (auto* b = g->GetComponent<Button>()) return b->Press();
    if (auto* toggle = g->GetComponent<Toggle>()) return toggle->Press();
    return false;
}

// Hit tests and taps go through the pointer events (Pointer.cpp).
GameObject* HitTest(World& world, Vector2 point) {
    std::vector<GameObject*> hits = RaycastAll(world, point);
    return hits.empty() ? nullptr : hits.front();
}

GameObject* ClickAt(World& world, Vector2 point) { return Tap(world, point); }

}  // namespace ui
