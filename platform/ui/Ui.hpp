#pragma once
// The interface model: canvases, rect transforms and widgets. Layout is computed here, in the
// engine layer, so tests can click a widget by path and ask where it is.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/ui/Pointer.hpp"

class World;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // canvas units, origin bottom-left, y up
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
};

enum class RenderMode { ScreenSpaceOverlay = 0, WorldSpace = 1 };
ENUM_NAMES(RenderMode, {"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay}, {"WorldSpace", RenderMode::WorldSpace});

class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 1920.0f;
    static constexpr float kReferenceHeight = 1080.0f;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    // A nested canvas normally draws with its parent; with this set it is sorted on its own
    // by its sortingOrder (a dragged item drawn above the page).
    bool overrideSorting = false;
    // The camera a world canvas is seen through; empty for the scene's main camera.
    Ref<Camera> worldCamera;
};

// Beside a screen canvas: how the canvas's images are drawn at its scale. The frames of the
// canvas's icons are drawn in proportion to referencePixelsPerUnit (100 is the ordinary look;
// 0 draws them flat, without a frame).
class CanvasScaler : public Component {
public:
    static constexpr float kDefaultPixelsPerUnit = 100.0f;
    float referencePixelsPerUnit = kDefaultPixelsPerUnit;
    // The frame factor of the icons drawn on a canvas: the scaler's of the outermost canvas
    // above the object, over the ordinary value; 1 without a scaler.
    static float IconFrameFactor(const GameObject* object);
};

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};
};

// The rectangle of an object on its canvas. An object without a rect transform fills its parent;
// the children of a layout group and objects with a size fitter are placed by them (Layout.hpp).
Rect ComputeRect(const GameObject* object);
// The canvas an object is drawn on (nearest in its parents), or nullptr.
Canvas* CanvasOf(const GameObject* object);

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
};

enum class TextAnchor { UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
ENUM_NAMES(TextAnchor, {"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter}, {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft}, {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight}, {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter}, {"LowerRight", TextAnchor::LowerRight});

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
    float lineSpacing = 1.0f;
};

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
ENUM_NAMES(ImageType, {"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Tiled", ImageType::Tiled}, {"Filled", ImageType::Filled});
ENUM_NAMES(FillMethod, {"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial90", FillMethod::Radial90}, {"Radial180", FillMethod::Radial180}, {"Radial360", FillMethod::Radial360});

class Image : public Graphic {
public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
};

class Selectable : public Component {
public:
    bool interactable = true;
    // Interactable, and no canvas group above says otherwise.
    bool IsInteractable() const;
};

class Button : public Selectable, public PointerHandler {
public:
    // Handlers bound in the editor run first, then those added at run time.
    std::vector<PersistentCall> onClick;
    void AddListener(std::function<void()> handler) { listeners_.push_back(std::move(handler)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    // What a tap does: nothing when the button cannot be used (not interactable, or under a
    // canvas group that is not interactable or lets rays through).
    bool Press();

    PB_POINTER_EVENTS(Button)
    void OnPointerClick(const PointerEventData&) override { Press(); }

private:
    std::vector<std::function<void()>> listeners_;
};

namespace ui {
// Clicks the button (or toggle) of the object at a path from the scene roots; false when
// there is no usable one there.
bool ClickPath(World& world, const std::string& path);
// Hit-tests the screen canvases at a point (reference units) and taps there: the pointer
// events of a press and release without movement, so the first click handler at or above the
// topmost target (a button) is clicked. Returns the object hit, or nullptr.
GameObject* ClickAt(World& world, Vector2 point);
// The topmost raycast target under a point.
GameObject* HitTest(World& world, Vector2 point);
}  // namespace ui

// Sliders, toggles, scroll views and canvas groups (Slider was declared here first).
#include "platform/ui/Widgets.hpp"
