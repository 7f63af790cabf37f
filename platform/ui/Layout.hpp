#pragma once
// Automatic layout: horizontal, vertical and grid layout groups place the children of their
// object; a content size fitter sizes its own object to what its content prefers. Nothing is
// written back into the rect transforms: ComputeRect asks the groups and fitters every time,
// so a list is laid out the moment it changes and a test can ask where a child is.
//
// A layout child is an active child with a rect transform and no LayoutElement that ignores
// layout. Positions follow the usual engine rules: children run from the top-left, padding is
// inside the group's rect, childAlignment places the block (or a child in its cell) when
// there is room left. Sizes come from each child's minimum, preferred and flexible sizes:
// those a LayoutElement sets, else those its text or its own layout group reports, else 0.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/ui/Ui.hpp"

// Overrides of the sizes a layout group reads from its child; a negative value is unset.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

// On a pop-up, list or tooltip of a screen canvas: wherever its anchors and position put it,
// the layout moves it (and what it holds) just far enough to lie wholly on the screen, at
// least margin units from each edge. One larger than the screen keeps its top-left corner on.
class KeepOnScreen : public Component {
public:
    float margin = 0;
};

// Padding, alignment and the child list shared by the layout groups.
class LayoutGroup : public Component {
public:
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The children this group places, in child order.
    std::vector<GameObject*> LayoutChildren() const;
    // Both paddings along an axis (0 x, 1 y).
    float padding(int axis) const { return axis == 0 ? paddingLeft + paddingRight : paddingTop + paddingBottom; }
    // Where a child goes along one axis, inside the group's span (start and size in canvas
    // units, y up). Asked for a child that is not one of LayoutChildren, returns false.
    virtual bool ChildSpan(const GameObject* child, int axis, float groupStart, float groupSize, float& start,
                           float& size) const = 0;
    // The group's own minimum, preferred and flexible sizes from its children.
    virtual void Sizes(int axis, float& min, float& preferred, float& flexible) const = 0;

protected:
    // The offset from the start edge (left, or top) of a block needing required units.
    float StartOffset(int axis, float required, float groupSize) const;
    float Alignment(int axis) const;
};

// Children in a row (horizontal) or a column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // The group sets the children's sizes (from their layout sizes); otherwise each child
    // keeps its own size and only its position is set.
    bool childControlWidth = true;
    bool childControlHeight = true;
    // Children share the room left over (as if each were at least flexible 1).
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    bool ChildSpan(const GameObject* child, int axis, float groupStart, float groupSize, float& start,
                   float& size) const override;
    void Sizes(int axis, float& min, float& preferred, float& flexible) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    void ChildSizes(const GameObject* child, int axis, float& min, float& preferred, float& flexible) const;
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Children in cells of one size, filled row by row (or column by column) from a corner.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vector2 cellSize{100, 100};
    Vector2 spacing{};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    // Flexible: as many columns (and rows) as fit the group's rect.
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    bool ChildSpan(const GameObject* child, int axis, float groupStart, float groupSize, float& start,
                   float& size) const override;
    void Sizes(int axis, float& min, float& preferred, float& flexible) const override;
    // The number of columns and rows in use for the current children.
    void CellCounts(int& columns, int& rows) const;
};
ENUM_NAMES(GridLayoutGroup::Corner, {"UpperLeft", GridLayoutGroup::Corner::UpperLeft}, {"UpperRight", GridLayoutGroup::Corner::UpperRight}, {"LowerLeft", GridLayoutGroup::Corner::LowerLeft}, {"LowerRight", GridLayoutGroup::Corner::LowerRight});
ENUM_NAMES(GridLayoutGroup::Axis, {"Horizontal", GridLayoutGroup::Axis::Horizontal}, {"Vertical", GridLayoutGroup::Axis::Vertical});
ENUM_NAMES(GridLayoutGroup::Constraint, {"Flexible", GridLayoutGroup::Constraint::Flexible}, {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount}, {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount});

// Sizes its object along each axis to the minimum or preferred size of what it holds (the
// children of its layout group, its text, or a LayoutElement); the anchors and pivot still
// place it.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};
ENUM_NAMES(ContentSizeFitter::FitMode, {"Unconstrained", ContentSizeFitter::FitMode::Unconstrained}, {"MinSize", ContentSizeFitter::FitMode::MinSize}, {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize});

namespace ui {
// The spans of the objects laid out through one memo, kept while nothing is laid out anew: many
// rects of one tree asked at one moment work out each shared parent once.
class LayoutMemo {
public:
    struct Entry {
        const GameObject* object;
        float start[2], size[2];
        bool known[2];
    };
    Entry* Find(const GameObject* object);
    Entry& Add(const GameObject* object);

private:
    std::vector<Entry> entries_;
};

// The rect of an object with anchors, layout groups and fitters applied (ComputeRect).
Rect LayoutRect(const GameObject* object);
Rect LayoutRect(const GameObject* object, LayoutMemo& memo);
// One axis of it (0 x, 1 y).
void LayoutSpan(const GameObject* object, int axis, float& start, float& size, LayoutMemo* memo = nullptr);

// Lays out a tree from the top down, each object once: visit(object, rect) runs for the object
// and then for each object active in the hierarchy below it, depth-first in child order (the
// order GetComponentsInChildren lists their components in), with the rect LayoutRect gives.
// The object must be on a canvas and active in the hierarchy, and nothing may change while the
// walk runs.
using TreeVisit = void (*)(void* context, const GameObject& object, const Rect& rect);
void LayOutTree(const GameObject* object, const Rect& rect, TreeVisit visit, void* context);
template <class Visit>
void LayOutTree(const GameObject* object, const Rect& rect, Visit& visit) {
    LayOutTree(
        object, rect, [](void* v, const GameObject& g, const Rect& r) { (*static_cast<Visit*>(v))(g, r); }, &visit);
}

// The rects LayOutTree gives one tree, kept from one look to the next (across frames): the tree
// is laid out again only when something its layout reads may have changed. That is the rect
// asked for, the tree's own stamp (an object or component of the tree coming or going, an object
// of it switched on or off, taken to another parent or place among its siblings), or a value of
// a rect transform in the tree; texts and projectiles spawned elsewhere leave it kept. The rest of a layout follows texts and the fields of layout groups, size fitters,
// layout elements and keep-on-screens, which the memo does not watch: a tree holding any of these
// is laid out every time. Per-frame code that looks at the same world canvas every frame (a
// unit's health frame) keeps one.
class LayoutTreeMemo {
public:
    // What LayOutTree(object, rect, visit, context) does, the visits in the same order with the
    // same rects.
    void LayOut(const GameObject* object, const Rect& rect, TreeVisit visit, void* context);
    template <class Visit>
    void LayOut(const GameObject* object, const Rect& rect, Visit& visit) {
        LayOut(
            object, rect, [](void* v, const GameObject& g, const Rect& r) { (*static_cast<Visit*>(v))(g, r); },
            &visit);
    }
    // Whether the last LayOut answered from the memo.
    bool lastWasKept() const { return lastWasKept_; }

private:
    struct Placed {
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };
    struct Node {
        const GameObject* object;
        const RectTransform* rt;
        Placed placed;
        Rect rect;
    };
    bool Holds(const GameObject* object, const Rect& rect) const;
    void Record(const GameObject* object, const Rect& rect, TreeVisit visit, void* context);
    std::vector<Node> nodes_;
    bool kept_ = false, lastWasKept_ = false;
    uint32_t world_ = 0;
    uint64_t stamp_ = 0;
    Rect rect_{};
};

// One LayoutTreeMemo for each of several trees, found by the tree's top object.
class LayoutTreeMemos {
public:
    LayoutTreeMemo& For(const GameObject* top);

private:
    std::vector<std::pair<const GameObject*, LayoutTreeMemo>> memos_;
};

struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
};
// What a layout group reads from an object along an axis.
LayoutSizes LayoutSizesOf(const GameObject* object, int axis);

// A rough preferred size of a text: each character half the font size wide, each line 1.2
// font sizes (times the line spacing) high; rich-text tags take no room. Wrapped at
// wrapWidth when it is positive.
Vector2 TextPreferredSize(const Text& text, float wrapWidth = 0);
inline constexpr float kCharacterWidth = 0.5f;
inline constexpr float kLineHeight = 1.2f;
}  // namespace ui

namespace ui {
// The size screen canvases lay out in, in canvas units: 1920 x 1080 normally. A screen of
// another shape keeps the reference width and changes the height (a 19.5:9 phone lays out
// in 1920 x 886), which is how the layouts are checked for such screens.
Vector2 ScreenCanvasSize();
void SetScreenCanvasSize(Vector2 size);
}  // namespace ui
