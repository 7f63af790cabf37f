/*
 * Works out where interface objects lie, as a start and a size along one axis at a time, with y
 * up. LayoutSpan finds the parent's span first, then SpanWithin places the object in it through
 * the parent's layout group, or else by anchors, fitter and KeepOnScreen. Groups ask LayoutSizesOf
 * about their children, which asks nested groups and texts in turn, so sizes flow up and places
 * flow down. LayOutTree goes from the top down and hands each rect to a visitor; LayoutTreeMemo
 * replays such a walk while what it read is unchanged. The screen's size is shared in
 * g_screenCanvas.
 */
#include "platform/ui/Layout.hpp"

#include "platform/engine/Looks.hpp"
#include "platform/engine/World.hpp"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cmath>
#include <optional>

namespace {
// Takes the concrete group's table, so the fields the groups share get the same names and
// descriptions in each.
template <class T>
void DescribeLayoutGroup(ComponentTable<T>& t) {
    t.Field("paddingLeft", &T::paddingLeft)
        .Doc("Room left free inside the group's left edge, in canvas units.")
        .Field("paddingRight", &T::paddingRight)
        .Doc("Room left free inside the group's right edge, in canvas units.")
        .Field("paddingTop", &T::paddingTop)
        .Doc("Room left free inside the group's top edge, in canvas units.")
        .Field("paddingBottom", &T::paddingBottom)
        .Doc("Room left free inside the group's bottom edge, in canvas units.")
        .Field("childAlignment", &T::childAlignment)
        .Doc("Where the children sit in the group when they do not fill it.");
}
template <class T>
void DescribeRowOrColumn(ComponentTable<T>& t) {
    DescribeLayoutGroup(t);
    t.Field("spacing", &T::spacing)
        .Doc("Gap between neighbouring children, in canvas units.")
        .Field("childControlWidth", &T::childControlWidth)
        .Doc("Whether the group sets its children's widths from their layout sizes; unset, they keep their own.")
        .Field("childControlHeight", &T::childControlHeight)
        .Doc("Whether the group sets its children's heights from their layout sizes; unset, they keep their own.")
        .Field("childForceExpandWidth", &T::childForceExpandWidth)
        .Doc("Whether the children share the width left over, as if each were at least flexible 1.")
        .Field("childForceExpandHeight", &T::childForceExpandHeight)
        .Doc("Whether the children share the height left over, as if each were at least flexible 1.");
}
}  // namespace

REGISTER_COMPONENT(LayoutElement) {
    t.Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Doc("Whether a layout group above leaves this object out and lets it place itself.")
        .Field("minWidth", &LayoutElement::minWidth)
        .Doc("The width a layout group gives this object at least, in canvas units; negative leaves it unset.")
        .Field("minHeight", &LayoutElement::minHeight)
        .Doc("The height a layout group gives this object at least, in canvas units; negative leaves it unset.")
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Doc("The width this object asks a layout group for, in canvas units; negative leaves it unset.")
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Doc("The height this object asks a layout group for, in canvas units; negative leaves it unset.")
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Doc("This object's share of the width left over in a layout group; negative leaves it unset.")
        .Field("flexibleHeight", &LayoutElement::flexibleHeight)
        .Doc("This object's share of the height left over in a layout group; negative leaves it unset.");
}
REGISTER_COMPONENT(KeepOnScreen) {
    t.Field("margin", &KeepOnScreen::margin, {0, 200})
        .Doc("Room kept free between the object and each screen edge, in canvas units.");
}
REGISTER_COMPONENT(HorizontalLayoutGroup) { DescribeRowOrColumn(t); }
REGISTER_COMPONENT(VerticalLayoutGroup) { DescribeRowOrColumn(t); }
REGISTER_COMPONENT(GridLayoutGroup) {
    DescribeLayoutGroup(t);
    t.Field("cellSize", &GridLayoutGroup::cellSize)
        .Doc("Width and height of every cell, in canvas units.")
        .Field("spacing", &GridLayoutGroup::spacing)
        .Doc("Gaps between neighbouring cells across and down, in canvas units.")
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Doc("The corner the first child goes in.")
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Doc("Whether the cells are filled row by row (Horizontal) or column by column (Vertical).")
        .Field("constraint", &GridLayoutGroup::constraint)
        .Doc("What fixes the number of columns or rows; Flexible fits as many as the group's rect holds.")
        .Field("constraintCount", &GridLayoutGroup::constraintCount)
        .Doc("The number of columns or rows a fixed constraint keeps.");
}
REGISTER_COMPONENT(ContentSizeFitter) {
    t.Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Doc("Whether the object's width follows its content's minimum or preferred width, or is left as set.")
        .Field("verticalFit", &ContentSizeFitter::verticalFit)
        .Doc("Whether the object's height follows its content's minimum or preferred height, or is left as set.");
}

namespace {
float On(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
// The span used where an object has no parent; it starts at the reference size and changes through
// SetScreenCanvasSize.
Vector2 g_screenCanvas{Canvas::kReferenceWidth, Canvas::kReferenceHeight};
float ScreenSize(int axis) { return axis == 0 ? g_screenCanvas.x : g_screenCanvas.y; }

// The first component of type T on an object that passes keep, in component order; no list is
// built, as the layout asks this many times a frame.
template <class T, class Keep>
const T* FirstComponent(const GameObject* g, Keep keep) {
    for (const auto& c : g->components())
        if (!c->destroyPending())
            if (const T* t = ::detail::ComponentAs<T>(c.get()); t && keep(*t)) return t;
    return nullptr;
}

// The layout group that places an object's children: the first enabled one.
const LayoutGroup* GroupOf(const GameObject* g) {
    if (!g) return nullptr;
    return FirstComponent<LayoutGroup>(g, [](const LayoutGroup& lg) { return lg.enabled(); });
}

// One enabled LayoutElement with ignoreLayout set is enough, whatever the object's other elements
// say.
bool IgnoresLayout(const GameObject* g) {
    return FirstComponent<LayoutElement>(g, [](const LayoutElement& e) { return e.enabled() && e.ignoreLayout; });
}

// A child that fails this test takes up neither a cell nor a gap. SpanWithin applies the same test
// before it asks the group for a place.
bool IsLayoutChild(const GameObject* g) {
    return g->activeSelf() && g->GetComponent<RectTransform>() && !IgnoresLayout(g);
}

// The size a fitter gives its object along an axis, if it fits that axis.
std::optional<float> FittedSize(const GameObject* g, int axis) {
    auto modeOf = [axis](const ContentSizeFitter& f) { return axis == 0 ? f.horizontalFit : f.verticalFit; };
    // A fitter that leaves this axis alone is passed over, so one fitter can set the width and
    // another the height.
    const ContentSizeFitter* f = FirstComponent<ContentSizeFitter>(g, [&](const ContentSizeFitter& c) {
        return c.enabled() && modeOf(c) != ContentSizeFitter::FitMode::Unconstrained;
    });
    if (!f) return std::nullopt;
    ui::LayoutSizes s = ui::LayoutSizesOf(g, axis);
    return modeOf(*f) == ContentSizeFitter::FitMode::MinSize ? s.min : s.preferred;
}

// A child's own size along an axis when its group leaves it alone: its size delta (a group
// sets its children's anchors to one point), or what its fitter says.
float OwnSize(const GameObject* g, int axis) {
    if (auto fitted = FittedSize(g, axis)) return *fitted;
    auto* rt = g->GetComponent<RectTransform>();
    return rt ? On(rt->sizeDelta, axis) : 0.0f;
}

// Clamps like the engine's layout: a minimum above the maximum wins.
float ClampToRange(float v, float lo, float hi) {
    // Testing the low bound first is what lets the minimum win: 5 in the range 10 to 8 gives 10.
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

int CeilCount(float v) { return static_cast<int>(std::ceil(v)); }

// Offset from the start edge (left, or top) and size to a span in canvas units (y up).
void ToSpan(int axis, float groupStart, float groupSize, float offset, float size, float& start) {
    // Vertical offsets run down from the top while y runs up. In a group that starts at 100 and is
    // 200 tall, offset 10 and size 30 give 100 + 200 - 10 - 30 = 260.
    start = axis == 0 ? groupStart + offset : groupStart + groupSize - offset - size;
}

// Removes the rich-text tags, keeping the text.
std::string WithoutTags(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '<') {
            // A '<' with no '>' after it is kept as text; otherwise everything up to the '>' is
            // dropped, whatever it holds.
            size_t end = s.find('>', i);
            if (end != std::string::npos) {
                i = end;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// Counts the characters that start in the bytes from from up to, but not including, to.
size_t CodePoints(const std::string& s, size_t from, size_t to) {
    size_t n = 0;
    for (size_t i = from; i < to; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

// ---------------------------------------------------------------- shared group parts

std::vector<GameObject*> LayoutGroup::LayoutChildren() const {
    // Sizes and ChildSpan both work from this list, so a child that is counted is also placed; its
    // order is the order of placing.
    std::vector<GameObject*> out;
    for (GameObject* c : gameObject()->children())
        if (!c->destroyPending() && IsLayoutChild(c)) out.push_back(c);
    return out;
}

float LayoutGroup::Alignment(int axis) const {
    // Reads the value as a place in a three by three table, row by row from the upper left. Value
    // 5 gives 5 % 3 = 2, so 1 (right), and 5 / 3 = 1, so 0.5 (middle). The division must stay an
    // integer one.
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float required, float groupSize) const {
    // required leaves the padding out. A group 200 wide with 10 of padding on each side and 100
    // required has a surplus of 80; centred, the offset is 10 + 40 = 50. Content too large makes
    // the surplus negative, so centred content reaches past both edges.
    float surplus = groupSize - (required + padding(axis));
    return (axis == 0 ? paddingLeft : paddingTop) + surplus * Alignment(axis);
}

// ---------------------------------------------------------------- rows and columns

void HorizontalOrVerticalLayoutGroup::ChildSizes(const GameObject* child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // A child whose size the group does not set counts with its own size as both minimum and
    // preferred, so it does not shrink when room is short.
    if (!control) {
        min = OwnSize(child, axis);
        preferred = min;
        flexible = 0;
    } else {
        ui::LayoutSizes s = ui::LayoutSizesOf(child, axis);
        min = s.min;
        preferred = s.preferred;
        flexible = s.flexible;
    }
    // Only raises the share: a child that asks for 3 keeps 3, one that asks for 0 gets 1. A child
    // that keeps its own size then gets a larger cell, not a larger size.
    if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::Sizes(int axis, float& min, float& preferred, float& flexible) const {
    // True when the axis runs across the line of children: x for a column, y for a row.
    bool across = vertical_ != (axis == 1);
    float pad = padding(axis);
    min = pad;
    preferred = pad;
    flexible = 0;
    std::vector<GameObject*> children = LayoutChildren();
    for (GameObject* c : children) {
        float mn, pf, fx;
        ChildSizes(c, axis, mn, pf, fx);
        // Across the line the largest child counts; along it the children and their gaps add up.
        if (across) {
            min = std::max(mn + pad, min);
            preferred = std::max(pf + pad, preferred);
            flexible = std::max(fx, flexible);
        } else {
            min += mn + spacing;
            preferred += pf + spacing;
            flexible += fx;
        }
    }
    // The loop added a gap after the last child too. Children of 50 and 70 with spacing 10 and
    // padding 20 give 20 + 60 + 80 - 10 = 150. With no children there is no gap to take back.
    if (!across && !children.empty()) {
        min -= spacing;
        preferred -= spacing;
    }
    preferred = std::max(min, preferred);
}

// Works the whole line out afresh for the one child asked about and keeps nothing between calls.
// False means the group does not place this object, and SpanWithin then goes by its anchors; start
// and size are left untouched.
bool HorizontalOrVerticalLayoutGroup::ChildSpan(const GameObject* child, int axis, float groupStart,
                                                float groupSize, float& start, float& size) const {
    std::vector<GameObject*> children = LayoutChildren();
    if (std::find(children.begin(), children.end(), child) == children.end()) return false;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool across = vertical_ != (axis == 1);
    float offset = 0;
    if (across) {
        float inner = groupSize - padding(axis);
        float mn, pf, fx;
        ChildSizes(child, axis, mn, pf, fx);
        // Aims at the room inside the padding. In a group of 200 with padding 20, a child with
        // minimum 50 and preferred 120 gets 120 without a flexible share and 180 with one.
        float required = ClampToRange(inner, mn, fx > 0 ? groupSize : pf);
        float at = StartOffset(axis, required, groupSize);
        if (control) {
            offset = at;
            size = required;
        } else {
            size = OwnSize(child, axis);
            // The child keeps its size and is aligned within the room worked out for it, by the
            // same share as in the group.
            offset = at + (required - size) * Alignment(axis);
        }
    } else {
        float totalMin, totalPreferred, totalFlexible;
        Sizes(axis, totalMin, totalPreferred, totalFlexible);
        float pos = axis == 0 ? paddingLeft : paddingTop;
        float perFlexible = 0;
        float surplus = groupSize - totalPreferred;
        // Room beyond the preferred total either moves the whole line by the alignment or, when a
        // child is flexible, goes to the children by share: 100 left over with a flexible total of
        // 4 gives 25 per unit.
        if (surplus > 0) {
            if (totalFlexible == 0)
                pos = StartOffset(axis, totalPreferred - padding(axis), groupSize);
            else
                perFlexible = surplus / totalFlexible;
        }
        // Between the minimum and preferred totals, every child gets the same share of the way.
        float toPreferred = 0;
        // Totals of 100 and 200 in a group of 150 give 0.5, so a child with minimum 40 and
        // preferred 80 gets 60. Equal totals are left out because they would divide by zero.
        if (totalMin != totalPreferred) toPreferred = Clamp01((groupSize - totalMin) / (totalPreferred - totalMin));
        // Each child's place depends on the cells before it, so the line is walked from its start
        // until the child is reached.
        for (GameObject* c : children) {
            float mn, pf, fx;
            ChildSizes(c, axis, mn, pf, fx);
            float cell = mn + (pf - mn) * toPreferred + fx * perFlexible;
            if (c == child) {
                if (control) {
                    offset = pos;
                    size = cell;
                } else {
                    // The cell still moves the line on by its full length; only the child inside
                    // it keeps its own size.
                    size = OwnSize(c, axis);
                    offset = pos + (cell - size) * Alignment(axis);
                }
                break;
            }
            pos += cell + spacing;
        }
    }
    ToSpan(axis, groupStart, groupSize, offset, size, start);
    return true;
}

// ---------------------------------------------------------------- grid

namespace {
// The most cells that fit together with the gaps between them. Adding one gap to the room makes
// every cell count as cell + spacing: 320 of room, cells of 100 and gaps of 10 give 330 / 110 = 3.
// The 0.001 keeps an exact fit from rounding down, and the result is at least 1 even when no cell
// fits.
int FitCount(float space, float padding, float cell, float spacing) {
    // Cells that take up no room would fit without end and could divide by zero; CountCells cuts
    // the count in use down to the children.
    if (cell + spacing <= 0) return INT_MAX;
    return std::max(1, static_cast<int>(std::floor((space - padding + spacing + 0.001f) / (cell + spacing))));
}

// perMainAxis can be larger than the count in use: with room for 5 columns and 3 children it is 5
// while columns is 3. Children are numbered into cells by the first; mirroring and alignment go by
// the second.
struct GridCounts {
    int perMainAxis = 1;  // cells along the start axis before the next row (or column)
    int columns = 1, rows = 1;  // in use
};

// The cell counts for n children: what the constraint says, or what fits the rect. spanOf
// gives the grid's size along an axis; it is only asked for a flexible grid.
template <class SpanOf>
GridCounts CountCells(const GridLayoutGroup& g, int n, SpanOf spanOf) {
    using C = GridLayoutGroup::Constraint;
    int cx, cy;
    if (g.constraint == C::FixedColumnCount) {
        cx = std::max(1, g.constraintCount);
        // Rounds up to hold the last, partly filled row: 7 children in 3 columns give 3. The 0.001
        // keeps a float error in an exact quotient from adding a row.
        cy = CeilCount(static_cast<float>(n) / static_cast<float>(cx) - 0.001f);
    } else if (g.constraint == C::FixedRowCount) {
        cy = std::max(1, g.constraintCount);
        cx = CeilCount(static_cast<float>(n) / static_cast<float>(cy) - 0.001f);
    } else {
        cx = FitCount(spanOf(0), g.padding(0), g.cellSize.x, g.spacing.x);
        cy = FitCount(spanOf(1), g.padding(1), g.cellSize.y, g.spacing.y);
    }
    GridCounts out;
    int most = std::max(1, n);
    // The start axis uses no more cells than there are children, the other no more lines than they
    // fill. 7 children with room for 3 columns and 4 rows, filled row by row, use 3 columns and 3
    // rows.
    if (g.startAxis == GridLayoutGroup::Axis::Horizontal) {
        out.perMainAxis = cx;
        out.columns = std::clamp(cx, 1, most);
        out.rows = std::clamp(cy, 1, std::max(1, CeilCount(static_cast<float>(n) / static_cast<float>(cx))));
    } else {
        out.perMainAxis = cy;
        out.rows = std::clamp(cy, 1, most);
        out.columns = std::clamp(cx, 1, std::max(1, CeilCount(static_cast<float>(n) / static_cast<float>(cy))));
    }
    return out;
}
}  // namespace

void GridLayoutGroup::CellCounts(int& columns, int& rows) const {
    // Measures the grid without a memo, so a flexible grid's span is worked out from its ancestors
    // again on each call.
    GridCounts c = CountCells(*this, static_cast<int>(LayoutChildren().size()), [this](int a) {
        float s0, s;
        ui::LayoutSpan(gameObject(), a, s0, s);
        return s;
    });
    columns = c.columns;
    rows = c.rows;
}

bool GridLayoutGroup::ChildSpan(const GameObject* child, int axis, float groupStart, float groupSize, float& start,
                                float& size) const {
    std::vector<GameObject*> children = LayoutChildren();
    auto it = std::find(children.begin(), children.end(), child);
    if (it == children.end()) return false;
    int index = static_cast<int>(it - children.begin());
    GridCounts c = CountCells(*this, static_cast<int>(children.size()), [&](int a) {
        // The caller is already working on this axis and has passed its size; only the other one
        // has to be looked up.
        if (a == axis) return groupSize;
        float s0, s;
        ui::LayoutSpan(gameObject(), a, s0, s);
        return s;
    });
    bool rowsFirst = startAxis == Axis::Horizontal;
    // The remainder is the place within a line and the quotient is the line: child 4 with 3 to a
    // row sits in column 1 of row 1, counted from 0.
    int px = rowsFirst ? index % c.perMainAxis : index / c.perMainAxis;
    int py = rowsFirst ? index / c.perMainAxis : index % c.perMainAxis;
    // Odd corner values start at the right, values of 2 and above at the bottom. Mirroring goes by
    // the cells in use, so with 3 columns place 0 becomes 2.
    int corner = static_cast<int>(startCorner);
    if (corner % 2 == 1) px = c.columns - 1 - px;
    if (corner / 2 == 1) py = c.rows - 1 - py;

    int used = axis == 0 ? c.columns : c.rows;
    int p = axis == 0 ? px : py;
    float cell = On(cellSize, axis), gap = On(spacing, axis);
    // The block of cells in use is aligned as a whole. Three cells of 100 with gaps of 10 need
    // 320, and the third starts 220 into the block.
    float required = static_cast<float>(used) * cell + static_cast<float>(used - 1) * gap;
    float offset = StartOffset(axis, required, groupSize) + (cell + gap) * static_cast<float>(p);
    size = cell;
    ToSpan(axis, groupStart, groupSize, offset, size, start);
    return true;
}

void GridLayoutGroup::Sizes(int axis, float& min, float& preferred, float& flexible) const {
    int n = static_cast<int>(LayoutChildren().size());
    float fn = static_cast<float>(n);
    flexible = -1;  // a grid takes no share of the room left over
    if (axis == 0) {
        int least, wanted;
        if (constraint == Constraint::FixedColumnCount) {
            least = wanted = constraintCount;
        } else if (constraint == Constraint::FixedRowCount) {
            least = wanted = CeilCount(fn / static_cast<float>(std::max(1, constraintCount)) - 0.001f);
        } else {
            // A flexible grid can do with one column but prefers a nearly square shape: 7 children
            // ask for 3 columns, the square root of 7 rounded up.
            least = 1;
            wanted = CeilCount(std::sqrt(fn));
        }
        // Counts a gap with every cell and takes the last one back: padding 20 and 3 cells of 100
        // with gaps of 10 give 20 + 330 - 10 = 340.
        min = padding(0) + (cellSize.x + spacing.x) * static_cast<float>(least) - spacing.x;
        preferred = padding(0) + (cellSize.x + spacing.x) * static_cast<float>(wanted) - spacing.x;
        return;
    }
    int rows;
    if (constraint == Constraint::FixedColumnCount) {
        rows = CeilCount(fn / static_cast<float>(std::max(1, constraintCount)) - 0.001f);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = constraintCount;
    } else {
        // The number of rows follows from how many columns fit, so the width has to be known
        // first. Sizes along the horizontal axis ask for no span in return.
        float x0, w;
        ui::LayoutSpan(gameObject(), 0, x0, w);
        int columns = FitCount(w, padding(0), cellSize.x, spacing.x);
        rows = CeilCount(fn / static_cast<float>(columns));
    }
    min = preferred = padding(1) + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
}

// ---------------------------------------------------------------- rects

namespace ui {

// The pointer is for use at once: LayoutSpan looks the entry up again after work that may have
// added others.
LayoutMemo::Entry* LayoutMemo::Find(const GameObject* object) {
    for (Entry& e : entries_)
        if (e.object == object) return &e;
    return nullptr;
}

// Neither axis is known at first; LayoutSpan fills in each one when it is asked for. Add does not
// look for an existing entry, so the caller must have tried Find.
LayoutMemo::Entry& LayoutMemo::Add(const GameObject* object) {
    return entries_.emplace_back(Entry{object, {0, 0}, {0, 0}, {false, false}});
}

namespace {
// What the layout reads of an object's own components: its rect transform, and whether it may
// carry a size fitter (false only when it surely has none).
struct OwnParts {
    const RectTransform* rt = nullptr;
    bool mayFit = true;
    const KeepOnScreen* keep = nullptr;
};

// Both found in one pass over the components.
OwnParts PartsOf(const GameObject* g) {
    // Starts mayFit at false, unlike the struct's cautious default, because this pass looks at the
    // components itself.
    OwnParts parts{nullptr, false};
    for (const auto& c : g->components()) {
        if (c->destroyPending()) continue;
        if (!parts.rt)
            if (const auto* rt = ::detail::ComponentAs<RectTransform>(c.get())) {
                parts.rt = rt;
                continue;
            }
        // Whether the fitter is enabled and fits the axis is left to FittedSize; this only spares
        // objects without a fitter that search.
        if (!parts.mayFit && ::detail::ComponentAs<ContentSizeFitter>(c.get())) parts.mayFit = true;
        if (!parts.keep)
            if (const auto* k = ::detail::ComponentAs<KeepOnScreen>(c.get()); k && k->enabled()) parts.keep = k;
    }
    return parts;
}

// Whether an object is drawn on a screen canvas (its topmost canvas is one), whose units are
// the screen's.
bool OnScreenCanvas(const GameObject* g) {
    const Canvas* top = nullptr;
    for (; g; g = g->parent())
        if (const auto* c = g->GetComponent<Canvas>()) top = c;
    return top && top->renderMode == RenderMode::ScreenSpaceOverlay;
}

// Moves a span of a screen canvas onto the screen, margin units in from each edge; the start
// edge (left, or top) wins when the span is larger than the room.
void KeepSpanOnScreen(const KeepOnScreen& keep, const GameObject* object, int axis, float size, float& start) {
    if (!OnScreenCanvas(object)) return;
    // On a screen 1080 high with margin 20, the room ends at 1060, so a span 100 tall that starts
    // at 1000 moves down to 960.
    const float lo = keep.margin;
    const float hi = ScreenSize(axis) - keep.margin;
    if (start + size > hi) start = hi - size;
    if (start < lo) start = lo;
    // Too large for the room: the left edge (done above) and the top edge stay on.
    if (axis == 1 && size > hi - lo) start = hi - size;
}

// The span of an object that is not the top canvas of its tree, inside its parent's span;
// group is the layout group of its parent (GroupOf).
void SpanWithin(const GameObject* object, const OwnParts& parts, const LayoutGroup* group, int axis,
                float parentStart, float parentSize, float& start, float& size) {
    const RectTransform* rt = parts.rt;
    // An object without a RectTransform takes its parent's span unchanged, so its children are
    // laid out as if they were directly in the parent.
    if (!rt) {
        start = parentStart;
        size = parentSize;
        return;
    }
    // A group that places the child has the last word: its anchors, its own fitter's step below
    // and KeepOnScreen are then passed over.
    if (group && IsLayoutChild(object))
        if (group->ChildSpan(object, axis, parentStart, parentSize, start, size)) return;
    // Anchors are shares of the parent, and the size delta is added to the distance between them.
    // In a parent from 0 to 800, anchors 0.25 and 0.75 with a delta of -20 give 600 - 200 - 20 =
    // 380.
    float lo = parentStart + On(rt->anchorMin, axis) * parentSize;
    float hi = parentStart + On(rt->anchorMax, axis) * parentSize;
    size = (hi - lo) + On(rt->sizeDelta, axis);
    // The fitted size has to be in place before the pivot is applied, so that the object grows
    // around its pivot.
    if (parts.mayFit)
        if (auto fitted = FittedSize(object, axis)) size = *fitted;
    float pivot = On(rt->pivot, axis);
    // The pivot's point between the anchors, from which the position is measured. With lo 200, hi
    // 600, size 380, pivot 0.5 and position 0, reference is 400 and start is 400 - 190 = 210.
    float reference = lo + (hi - lo) * pivot;
    start = reference + On(rt->anchoredPosition, axis) - pivot * size;
    if (parts.keep) KeepSpanOnScreen(*parts.keep, object, axis, size, start);
}

// The span of an object that is not the screen; its parent's comes through the memo, if any.
void SpanOf(const GameObject* object, int axis, float& start, float& size, LayoutMemo* memo) {
    auto* rt = object->GetComponent<RectTransform>();
    // A canvas with no canvas above it: a screen canvas covers the screen, a world canvas is
    // centred on its object.
    if (auto* canvas = object->GetComponent<Canvas>(); canvas && !CanvasOf(object->parent())) {
        if (canvas->renderMode == RenderMode::ScreenSpaceOverlay) {
            start = 0;
            size = ScreenSize(axis);
        } else {
            // A world canvas without a RectTransform counts as 100 units along each axis.
            size = rt ? On(rt->sizeDelta, axis) : 100.0f;
            start = -size / 2;
        }
        return;
    }
    float parentStart = 0, parentSize = ScreenSize(axis);
    if (object->parent()) LayoutSpan(object->parent(), axis, parentStart, parentSize, memo);
    SpanWithin(object, PartsOf(object), GroupOf(object->parent()), axis, parentStart, parentSize, start, size);
}

// Places a child in a parent rect that is already known, gathering its parts once for both axes.
// Unlike SpanOf it has no case for a canvas with none above it.
Rect RectWithin(const GameObject* object, const LayoutGroup* group, const Rect& parentRect) {
    const OwnParts parts = PartsOf(object);
    Rect r;
    SpanWithin(object, parts, group, 0, parentRect.x, parentRect.width, r.x, r.width);
    SpanWithin(object, parts, group, 1, parentRect.y, parentRect.height, r.y, r.height);
    return r;
}
}  // namespace

void LayoutSpan(const GameObject* object, int axis, float& start, float& size, LayoutMemo* memo) {
    if (!object) {
        start = 0;
        size = ScreenSize(axis);
        return;
    }
    // Without a memo the parent's span is worked out again on each call; with one, each object's
    // span is worked out once per axis.
    if (!memo) return SpanOf(object, axis, start, size, nullptr);
    LayoutMemo::Entry* e = memo->Find(object);
    // The axes are filled separately, so an entry may hold the width and not yet the height.
    if (e && e->known[axis]) {
        start = e->start[axis];
        size = e->size[axis];
        return;
    }
    SpanOf(object, axis, start, size, memo);
    // The parent's entry may have been added meanwhile: look again before adding.
    e = memo->Find(object);
    if (!e) e = &memo->Add(object);
    e->start[axis] = start;
    e->size[axis] = size;
    e->known[axis] = true;
}

Rect LayoutRect(const GameObject* object) {
    // Null gives a default Rect here, although LayoutSpan takes null to mean the screen.
    if (!object) return {};
    Rect r;
    LayoutSpan(object, 0, r.x, r.width);
    LayoutSpan(object, 1, r.y, r.height);
    return r;
}

Rect LayoutRect(const GameObject* object, LayoutMemo& memo) {
    if (!object) return {};
    Rect r;
    LayoutSpan(object, 0, r.x, r.width, &memo);
    LayoutSpan(object, 1, r.y, r.height, &memo);
    return r;
}

namespace {
// The walk of LayOutTree; note(object, rect) sees each object after its visit, before its children.
template <class Note>
void WalkTree(const GameObject* object, const Rect& rect, TreeVisit visit, void* context, Note& note) {
    visit(context, *object, rect);
    note(*object, rect);
    // The group placing the children is looked for once for all of them.
    const LayoutGroup* group = nullptr;
    // Null is a valid answer from GroupOf, so a flag of its own tells "not looked up" from "no
    // group". An object with no active child is not searched at all.
    bool groupKnown = false;
    for (const GameObject* child : object->children()) {
        // Skips the child together with everything below it.
        if (!child->activeSelf()) continue;
        if (!groupKnown) {
            group = GroupOf(object);
            groupKnown = true;
        }
        WalkTree(child, RectWithin(child, group, rect), visit, context, note);
    }
}
}  // namespace

// Takes the top object's rect from the caller as it is and works out only the rects below it, so
// the caller must pass the right one.
void LayOutTree(const GameObject* object, const Rect& rect, TreeVisit visit, void* context) {
    auto nothing = [](const GameObject&, const Rect&) {};
    WalkTree(object, rect, visit, context, nothing);
}

namespace {
// The layout components whose sizes and places follow what a tree memo does not watch.
bool HasUnwatchedLayout(const GameObject& g) {
    // Disabled components count as well, so switching one on later cannot meet a kept walk that
    // left it out.
    for (const auto& c : g.components()) {
        Component* k = c.get();
        if (::detail::ComponentAs<LayoutGroup>(k) || ::detail::ComponentAs<ContentSizeFitter>(k) ||
            ::detail::ComponentAs<LayoutElement>(k) || ::detail::ComponentAs<KeepOnScreen>(k))
            return true;
    }
    return false;
}

// Compares bytes, so 0 and -0 differ, which only costs a fresh walk, and a NaN matches itself. Use
// it only for plain types without padding, whose bytes could differ at random.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void LayoutTreeMemo::LayOut(const GameObject* object, const Rect& rect, TreeVisit visit, void* context) {
    lastWasKept_ = Holds(object, rect);
    if (!lastWasKept_) {
        nodes_.clear();
        // Assumed until Record meets a layout component and clears it; Holds then fails next time,
        // and the tree is walked afresh on each call.
        kept_ = true;
        Record(object, rect, visit, context);
        world_ = object->world().id();
        stamp_ = object->treeStamp();
        rect_ = rect;
        return;
    }
    // The same visits in the same order as the recorded walk, parents before children.
    for (const Node& n : nodes_) visit(context, *n.object, n.rect);
}

bool LayoutTreeMemo::Holds(const GameObject* object, const Rect& rect) const {
    // Record notes the top object first, so the front node tells which tree this is.
    if (!kept_ || nodes_.empty() || nodes_.front().object != object || !SameBits(rect, rect_)) return false;
    // Must come before the loop below, which reads through the recorded RectTransform pointers: an
    // unchanged stamp is what says they still exist.
    if (object->world().id() != world_ || object->treeStamp() != stamp_) return false;
    // With the tree's stamp where it was, every object and component of the tree is the one
    // recorded: what comes, goes or moves elsewhere in the world does not matter to it.
    for (const Node& n : nodes_)
        if (n.rt && !SameBits(n.placed, Placed{n.rt->anchorMin, n.rt->anchorMax, n.rt->pivot, n.rt->anchoredPosition,
                                                 n.rt->sizeDelta}))
            return false;
    return true;
}

void LayoutTreeMemo::Record(const GameObject* object, const Rect& rect, TreeVisit visit, void* context) {
    // The walk of LayOutTree, noting what it read.
    auto note = [this](const GameObject& g, const Rect& r) {
        if (HasUnwatchedLayout(g)) kept_ = false;
        // Null for an object without a RectTransform. Its rect is its parent's, so Holds has
        // nothing of its own to compare.
        const RectTransform* rt = PartsOf(&g).rt;
        Node node{&g, rt, {}, r};
        if (rt) node.placed = {rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta};
        nodes_.push_back(node);
    };
    WalkTree(object, rect, visit, context, note);
}

// Use the memo before calling For again: a later call may clear the list, and the reference with
// it. A dropped memo costs one fresh walk.
LayoutTreeMemo& LayoutTreeMemos::For(const GameObject* top) {
    for (auto& [object, memo] : memos_)
        if (object == top) return memo;
    // Units come and go wave after wave: a memo of one gone is dropped with the rest now and then.
    if (memos_.size() >= 64) memos_.clear();
    return memos_.emplace_back(top, LayoutTreeMemo{}).second;
}

// Tells what the object asks for, not what it will be given; groups and fitters turn the answer
// into a size.
LayoutSizes LayoutSizesOf(const GameObject* object, int axis) {
    // Each source gives a value or leaves it unset (negative); a LayoutElement outranks the
    // rest, and among sources of one rank the largest value counts.
    struct Source {
        int priority;
        float min, preferred, flexible;
    };
    std::vector<Source> sources;
    for (const auto& c : object->components()) {
        if (!c->enabled() || c->destroyPending()) continue;
        if (const auto* e = ::detail::ComponentAs<LayoutElement>(c.get())) {
            if (axis == 0)
                sources.push_back({1, e->minWidth, e->preferredWidth, e->flexibleWidth});
            else
                sources.push_back({1, e->minHeight, e->preferredHeight, e->flexibleHeight});
        } else if (const auto* g = ::detail::ComponentAs<LayoutGroup>(c.get())) {
            Source s{0, 0, 0, 0};
            g->Sizes(axis, s.min, s.preferred, s.flexible);
            sources.push_back(s);
        } else if (const auto* text = ::detail::ComponentAs<Text>(c.get())) {
            // A text's height depends on where its lines wrap, so the vertical axis first asks for
            // the object's width. Across, a wrap of 0 leaves the lines whole.
            float wrap = 0;
            if (axis == 1) {
                float x0;
                LayoutSpan(object, 0, x0, wrap);
            }
            Vector2 size = TextPreferredSize(*text, wrap);
            sources.push_back({0, 0, On(size, axis), -1});
        }
    }
    // A higher rank replaces the best value even with a smaller one; an equal rank can only raise
    // it. Unset values are skipped before they can raise the rank, so a LayoutElement's preferred
    // width of 80 beats a text's 120, while one that leaves it unset lets the 120 through. With no
    // value set the result is 0.
    auto pick = [&](float Source::*field) {
        float best = 0;
        int rank = INT_MIN;
        for (const Source& s : sources) {
            if (s.priority < rank) continue;
            float v = s.*field;
            if (v < 0) continue;
            if (s.priority > rank) {
                best = v;
                rank = s.priority;
            } else if (v > best) {
                best = v;
            }
        }
        return best;
    };
    LayoutSizes out;
    out.min = pick(&Source::min);
    // Keeps preferred from falling below the minimum, so the step from one to the other in
    // ChildSpan does not go negative.
    out.preferred = std::max(out.min, pick(&Source::preferred));
    out.flexible = pick(&Source::flexible);
    return out;
}

// An estimate that gives every character the same width, a fixed share of the font size.
Vector2 TextPreferredSize(const Text& text, float wrapWidth) {
    std::string s = text.richText ? WithoutTags(text.text) : text.text;
    float charWidth = static_cast<float>(text.fontSize) * kCharacterWidth;
    size_t perLine = 0;
    // At least one character goes on a line, so a width narrower than a character does not end in
    // a division by zero below.
    if (wrapWidth > 0 && charWidth > 0) perLine = std::max<size_t>(1, static_cast<size_t>(wrapWidth / charWidth));
    size_t widest = 0, lines = 0, from = 0;
    while (true) {
        size_t to = s.find('\n', from);
        size_t end = to == std::string::npos ? s.size() : to;
        size_t n = CodePoints(s, from, end);
        widest = std::max(widest, n);
        // Rounds up: 25 characters at 10 to a line take (25 + 9) / 10 = 3 lines. An empty line
        // still counts as one, so empty text is one line tall.
        lines += perLine > 0 && n > 0 ? (n + perLine - 1) / perLine : 1;
        if (to == std::string::npos) break;
        from = to + 1;
    }
    float lineHeight = static_cast<float>(text.fontSize) * kLineHeight * text.lineSpacing;
    // The width is that of the longest line before wrapping, even when wrapWidth is given.
    return {static_cast<float>(widest) * charWidth, static_cast<float>(lines) * lineHeight};
}

}  // namespace ui

namespace ui {
Vector2 ScreenCanvasSize() { return g_screenCanvas; }
// Spans are worked out from this size when asked for, so the next layout follows it; a LayoutMemo
// filled earlier still holds spans of the old size.
void SetScreenCanvasSize(Vector2 size) {
    g_screenCanvas = size;
    // The world is seen on the same screen.
    Camera::SetScreenSize(size);
}
}  // namespace ui
