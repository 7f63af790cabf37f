#pragma once
// The field the painting tests draw: a main camera 4 up and 8 back looking at the middle, and a
// green ground plane 30 by 30 under it.
#include "platform/engine/Looks.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

namespace window_test {

inline void CameraAndGround(World& w) {
    GameObject* cam = w.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.localPosition = {0, 4, -8};
    cam->AddComponent<Camera>();
    cam->transform.LookAt({0, 0.5f, 0});
    GameObject* ground = w.CreateObject("Terrain");
    auto* plane = ground->AddComponent<Model>();
    plane->shape = ModelShape::Plane;
    plane->size = {30, 0, 30};
    plane->color = {0.3f, 0.6f, 0.3f, 1};
}

}  // namespace window_test
