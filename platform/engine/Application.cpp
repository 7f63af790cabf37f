#include "platform/engine/Application.hpp"

#include "platform/engine/StaticReset.hpp"

WorldLocal<bool> Application::quitRequested_ = false;
WorldLocal<float> AudioListener::volume = 1.0f;
WorldLocal<int> Application::targetFrameRate = -1;

struct ApplicationReset {
    static void Run() {
        Application::quitRequested_ = false;
        AudioListener::volume = 1.0f;
        Application::targetFrameRate = -1;
    }
};
PB_STATIC_RESET([] { ApplicationReset::Run(); });
