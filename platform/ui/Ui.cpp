/*
 * Registers the basic interface components with their editor fields and holds the lookups that
 * other interface code shares. A button can be pressed by two routes: ClickPath finds it by name
 * and calls Press directly, while ClickAt sends a tap through the pointer events, which reach
 * Press through OnPointerClick. The conditions for using a button are therefore checked in Press
 * itself, so that both routes obey them. Rects are not stored here; they are computed on request
 * by the layout code.
 */
#include "platform/ui/Ui.hpp"

#include <algorithm>

#include "platform/engine/World.hpp"
#include "platform/ui/Layout.hpp"

REGISTER_COMPONENT(Canvas) {
    t.Field("renderMode", &Canvas::renderMode)
        .Doc("Whether the canvas is drawn over the screen or placed in the world and seen through the camera.")
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Doc("Draw order among canvases: a higher number is drawn above and takes pointer events first.")
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Doc("A nested canvas with this set is sorted by its own sortingOrder instead of drawing with its parent.");
}
REGISTER_COMPONENT(CanvasScaler) {
    t.Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit, FieldRange{0, 10000})
        .Doc("How thick the frames of the canvas's icons are drawn: 100 is the ordinary look, 0 draws them flat.");
}

// A null object, or one with no canvas above it, gives 1. The scaler counts when it sits on the
// outermost canvas; one on a nested canvas is not looked at.
float CanvasScaler::IconFrameFactor(const GameObject* object) {
    const GameObject* root = nullptr;
    // The walk does not stop at the first canvas: root is overwritten on the way up, so the last
    // one found is the outermost.
    for (const GameObject* g = object; g; g = g->parent())
        if (g->GetComponent<Canvas>()) root = g;
    const CanvasScaler* scaler = root ? root->GetComponent<CanvasScaler>() : nullptr;
    if (!scaler || !scaler->enabled()) return 1.0f;
    // The field can also be written from code, so a negative value is raised to 0 here. A value of
    // 150 gives 1.5, 50 gives 0.5 and -20 gives 0.
    return std::max(0.0f, scaler->referencePixelsPerUnit) / kDefaultPixelsPerUnit;
}

REGISTER_COMPONENT(RectTransform) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Doc("Lower-left anchor, as a fraction of the parent's rect (0 to 1 on each axis).")
        .Field("anchorMax", &RectTransform::anchorMax)
        .Doc("Upper-right anchor, as a fraction of the parent's rect (0 to 1 on each axis).")
        .Field("pivot", &RectTransform::pivot)
        .Doc("The point of the rect that anchoredPosition places, as a fraction of its own size.")
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Doc("Where the pivot sits relative to the anchors, in canvas units.")
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Doc("The rect's size in canvas units beyond the span between its anchors (its whole size when they meet).");
}
REGISTER_COMPONENT(Text) {
    t.Field("text", &Text::text)
        .Doc("The words shown.")
        .Field("fontSize", &Text::fontSize)
        .Doc("Letter height in canvas units.")
        .Field("alignment", &Text::alignment)
        .Doc("Where the lines sit in the rect, vertically and horizontally.")
        .Field("color", &Text::color)
        .Doc("Colour of the letters.")
        .Field("raycastTarget", &Text::raycastTarget)
        .Doc("Whether the text catches taps and clicks (off by default, so they reach what is under it).")
        .Field("richText", &Text::richText)
        .Doc("Whether tags such as <color> and <size> in the text are read as formatting rather than shown.")
        .Field("lineSpacing", &Text::lineSpacing)
        .Doc("Line height as a multiple of the ordinary one.");
}
REGISTER_COMPONENT(Image) {
    t.Field("sprite", &Image::sprite)
        .Doc("Name of the icon drawn in the rect; empty draws a plain rectangle of the colour.")
        .Field("color", &Image::color)
        .Doc("Colour the image is tinted with (a plain rectangle's colour).")
        .Field("raycastTarget", &Image::raycastTarget)
        .Doc("Whether the image catches taps and clicks.")
        .Field("type", &Image::type)
        .Doc("How the image is drawn; Filled draws only the part fillAmount says.")
        .Field("fillMethod", &Image::fillMethod)
        .Doc("For a Filled image: the direction or sweep that fills it.")
        .Field("fillAmount", &Image::fillAmount)
        .Doc("For a Filled image: the part shown, from 0 (none) to 1 (all).")
        .Field("fillClockwise", &Image::fillClockwise)
        .Doc("For a radial fill: whether it sweeps clockwise.");
}
REGISTER_COMPONENT(Button) {
    t.Field("interactable", &Button::interactable)
        .Doc("Whether the button can be pressed.")
        .Field("onClick", &Button::onClick)
        .Doc("The handlers a press runs, in order.")
        .Method("Press", &Button::Press);
}

// A null object gives nullptr, so the result of a failed lookup can be passed in directly.
Canvas* CanvasOf(const GameObject* object) { return object ? object->GetComponentInParent<Canvas>() : nullptr; }

// Anchors, layout groups and size fitters, one axis at a time (Layout.cpp).
Rect ComputeRect(const GameObject* object) { return ui::LayoutRect(object); }

// The groups are looked up when asked, so a change to a group above takes effect at once without
// the widget being told.
bool Selectable::IsInteractable() const { return interactable && ui::GroupsAllowInteraction(gameObject()); }

// The raycast check matters for presses by path, which involve no hit test: a button that taps
// would pass through must refuse those too. True means that the press was accepted, even when
// there are no handlers to run.
bool Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable() || !ui::GroupsBlockRaycasts(gameObject())) return false;
    // Copies: a handler may change the lists (or remove this button).
    auto calls = onClick;
    auto handlers = listeners_;
    // From here on no member is read, since the first handler may already have removed the button.
    // A handler added during the press waits for the next one, and one removed during it still
    // runs.
    for (auto& c : calls) InvokePersistentCall(c);
    for (auto& h : handlers) h();
    return true;
}

namespace ui {

// Nothing checks what lies on top, so a covered button can still be pressed this way. With both a
// button and a toggle on the object, the button decides alone: if it refuses, the toggle is not
// tried.
bool ClickPath(World& world, const std::string& path) {
    GameObject* g = world.Find(path);
    if (!g || !g->activeInHierarchy()) return false;
    if (auto* b = g->GetComponent<Button>()) return b->Press();
    if (auto* toggle = g->GetComponent<Toggle>()) return toggle->Press();
    return false;
}

// Hit tests and taps go through the pointer events (Pointer.cpp).
GameObject* HitTest(World& world, Vector2 point) {
    // This relies on RaycastAll listing the topmost target first.
    std::vector<GameObject*> hits = RaycastAll(world, point);
    return hits.empty() ? nullptr : hits.front();
}

GameObject* ClickAt(World& world, Vector2 point) { return Tap(world, point); }

}  // namespace ui
