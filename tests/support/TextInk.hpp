#pragma once
// Where a label's letters lie on a canvas, for the tests that check that nothing is cut off or
// drawn over something else.
#include <algorithm>

#include "platform/ui/Layout.hpp"
#include "platform/ui/Ui.hpp"

namespace text_ink {

// The part of the rect r that the text's letters take: its preferred size (wrapped at the
// rect's width) placed by its alignment.
inline Rect Ink(const Text& text, const Rect& r) {
    Vector2 size = ui::TextPreferredSize(text, r.width);
    size.x = std::min(size.x, r.width);
    const int a = static_cast<int>(text.alignment), column = a % 3, row = a / 3;
    Rect ink{r.x, r.y, size.x, size.y};
    ink.x = column == 0 ? r.x : column == 1 ? r.x + (r.width - size.x) / 2 : r.x + r.width - size.x;
    ink.y = row == 0 ? r.y + r.height - size.y : row == 1 ? r.y + (r.height - size.y) / 2 : r.y;
    return ink;
}

// Two rects that share more than a one-unit seam.
inline bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width - 1 && b.x < a.x + a.width - 1 && a.y < b.y + b.height - 1 && b.y < a.y + a.height - 1;
}

// Whether inner lies within outer, give or take half a unit.
inline bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

}  // namespace text_ink
