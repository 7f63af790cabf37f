#pragma once
// Where the graphics of a world canvas (health frames, floating texts) land on the screen:
// the canvas is drawn facing the viewer at its object's projected place, one canvas unit being
// its scale (the product of the scales above it) in world units at its depth.
#include <utility>
#include <vector>

#include "platform/engine/Math.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/Ui.hpp"

class Camera;

namespace ui {
// The topmost world canvas of an object (nullptr when it is not on one).
Canvas* WorldCanvasOf(const GameObject* object);
// Reference units per canvas unit of a world canvas seen from the camera at that depth.
float WorldCanvasUnitsToReference(const Camera& camera, const GameObject& canvas, float depth);
// The on-screen rect (reference units, origin bottom-left) of an object on a world canvas;
// false when it is on none or its canvas lies behind the camera.
bool WorldCanvasRectOnScreen(const Camera& camera, const GameObject* object, Rect& out);

// The first world canvas at or below each of several objects (a unit's health frame), as
// FindInChildren finds it: the canvases below an object are listed again only when the world's
// lookup epoch has moved (an object or component came or went, an activation or a parent
// changed); which of them is a world canvas is read at each look.
class WorldCanvasesBelow {
public:
    Canvas* Of(const GameObject& object);

private:
    struct Entry {
        const GameObject* object;
        std::vector<Canvas*> canvases;
    };
    std::vector<Entry> entries_;
    uint32_t world_ = 0;
    uint64_t epoch_ = 0;
};

// The same for many objects at one moment: each canvas's place on the screen, and the layout of
// each object above the ones asked for, is worked out once (nothing may move in between).
class WorldCanvasPlacer {
public:
    explicit WorldCanvasPlacer(const Camera& camera) : camera_(camera) {}
    bool RectOnScreen(const GameObject* object, Rect& out);
    // visit(graphic, rect) for each graphic of the object and of the objects active below it,
    // in the order GetComponentsInChildren<Graphic> lists them, with the rect RectOnScreen
    // gives; each object is laid out once. Nothing is visited when the object is inactive, on
    // no world canvas, or its canvas lies behind the camera. With a memo of the object's tree
    // (kept across frames), the tree is laid out again only when its layout may have changed.
    template <class Visit>
    void ForEachGraphicOnScreen(const GameObject* object, Visit visit, LayoutTreeMemo* memo = nullptr) {
        Rect local;
        if (!object || !object->activeInHierarchy() || !PlaceTreeOf(object, local)) return;
        auto onScreen = [&](const GameObject& g, const Rect& r) {
            for (const auto& c : g.components())
                if (!c->destroyPending())
                    if (Graphic* graphic = ::detail::ComponentAs<Graphic>(c.get())) visit(*graphic, Project(r));
        };
        if (memo)
            memo->LayOut(object, local, onScreen);
        else
            LayOutTree(object, local, onScreen);
    }

private:
    // Finds the object's canvas and where it is on the screen; false when it is on no world
    // canvas or the canvas is behind the camera. local is the object's rect on its canvas.
    bool PlaceCanvasOf(const GameObject* object, Rect& local);
    // The same for the top of a tree laid out in one walk.
    bool PlaceTreeOf(const GameObject* object, Rect& local);
    // Where the canvas is on the screen; false when it is no world canvas or behind the camera.
    bool PlaceCanvas(const Canvas* canvas);
    Rect Project(const Rect& r) const {
        const float k = unitsToReference_;
        return {origin_.x + r.x * k, origin_.y + r.y * k, r.width * k, r.height * k};
    }
    // The topmost canvas at or above an object, each object looked at once.
    Canvas* TopCanvas(const GameObject* object);
    std::vector<std::pair<const GameObject*, Canvas*>> tops_;
    const Camera& camera_;
    const Canvas* canvas_ = nullptr;
    bool inFront_ = false;
    Vector2 origin_{};
    float unitsToReference_ = 0;
    LayoutMemo layout_;
};
}  // namespace ui
