#include "core/MainCamera.hpp"

#include "platform/engine/Registry.hpp"

// The director sits on each scene's main camera; scene data may give its starting mode.
REGISTER_COMPONENT(MainCamera) { t.Field("cameraMode", &MainCamera::cameraMode).Field("camTarget", &MainCamera::camTarget); }
