#include "platform/ui/WorldCanvas.hpp"

#include <cmath>

#include "platform/engine/Input.hpp"
#include "platform/engine/Looks.hpp"

namespace ui {
Canvas* WorldCanvasOf(const GameObject* object) {
    Canvas* top = nullptr;
    for (const GameObject* g = object; g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) top = c;
    return top && top->renderMode == RenderMode::WorldSpace ? top : nullptr;
}

float WorldCanvasUnitsToReference(const Camera& camera, const GameObject& canvas, float depth) {
    float canvasToWorld = canvas.transform.localScale.x;
    for (const GameObject* p = canvas.parent(); p; p = p->parent()) canvasToWorld *= p->transform.localScale.x;
    const float tanHalf = std::tan(camera.fieldOfView * 3.14159265f / 360.0f);
    return canvasToWorld / (depth * tanHalf) * (Camera::ScreenSize().y / 2);
}

bool WorldCanvasRectOnScreen(const Camera& camera, const GameObject* object, Rect& out) {
    Canvas* canvas = WorldCanvasOf(object);
    if (!canvas) return false;
    const GameObject* root = canvas->gameObject();
    Vector2 sp;
    float depth;
    if (!camera.WorldToScreenPoint(root->transform.position(), sp, &depth)) return false;
    const float k = WorldCanvasUnitsToReference(camera, *root, depth);
    const Rect r = ComputeRect(object);
    out = {sp.x + r.x * k, sp.y + r.y * k, r.width * k, r.height * k};
    return true;
}
}  // namespace ui
