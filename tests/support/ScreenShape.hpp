#pragma once
// Lays screens out (and cameras project) at another shape for the life of the guard, then back
// at the reference size.
#include "platform/ui/Layout.hpp"
#include "platform/ui/Ui.hpp"

struct ScreenShape {
    explicit ScreenShape(float aspect) { ui::SetScreenCanvasSize({Canvas::kReferenceWidth, Canvas::kReferenceWidth / aspect}); }
    ~ScreenShape() { ui::SetScreenCanvasSize({Canvas::kReferenceWidth, Canvas::kReferenceHeight}); }
    ScreenShape(const ScreenShape&) = delete;
    ScreenShape& operator=(const ScreenShape&) = delete;
};
