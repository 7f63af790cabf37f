#pragma once
// Where the health frames of the units stand on the screen, for the battle's health label: the
// rectangle around every enabled graphic of a unit's frame (the first world canvas at or below the
// unit). What a frame's rectangle is made of is kept from one look to the next, across frames:
// which canvas is the unit's frame, and where each graphic lies on it. They are worked out again
// only when the world's lookup epoch moved (an object or component came or went, an activation,
// a parent or a place among siblings), a canvas below the unit changed its render mode, or a
// rect transform of the frame changed. Where the frame stands on the screen, and which graphics
// are enabled, are read at every look. A frame holding what a layout follows beyond its rect
// transforms (a layout group, a size fitter, a layout element, a keep-on-screen), or hanging
// below another canvas, is worked out whole every time.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Math.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/ui/WorldCanvas.hpp"

class Camera;

class HealthFramesOnScreen {
public:
    // The rectangle (reference units, origin bottom-left) of the unit's frame; false when the unit
    // has no frame or none of it is on the screen. The placer is the camera's for this moment.
    bool Of(const Camera& camera, ui::WorldCanvasPlacer& placer, GameObject& unit, Rect& frame);
    // Whether the last Of placed the parts it kept (no new search of the canvases, no new layout).
    bool lastWasKept() const { return lastWasKept_; }

private:
    struct Placed {
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };
    struct Entry {
        const GameObject* unit = nullptr;
        uint32_t world = 0;
        uint64_t epoch = 0;
        // Whether the parts below may be used; false: the frame is worked out whole every time.
        bool kept = false;
        std::vector<std::pair<const Canvas*, RenderMode>> canvases;
        // The frame's canvas object, when it has one and it is active.
        const GameObject* frame = nullptr;
        std::vector<std::pair<const RectTransform*, Placed>> rects;
        // Each graphic of the frame with its rect on the canvas, in the order of the walk.
        std::vector<std::pair<const Graphic*, Rect>> graphics;
    };
    bool Fresh(ui::WorldCanvasPlacer& placer, GameObject& unit, Rect& frame);
    static bool Holds(const Entry& e, const GameObject& unit);
    static void Note(Entry& e, const GameObject& unit);
    static bool Place(const Entry& e, const Camera& camera, Rect& frame);
    ui::WorldCanvasesBelow canvases_;
    ui::LayoutTreeMemos layouts_;
    std::vector<Entry> entries_;
    bool lastWasKept_ = false;
};
