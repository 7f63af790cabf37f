/*
 * Holds the program-wide quit, volume and frame rate values, restores their defaults on reset, and
 * paces drawing.
 */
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

bool DrawPacer::Due(double now) {
    const int fps = Application::targetFrameRate;
    // At 50 frames a second, a draw is due 0.02 s after the last; the first call always is.
    if (drawn_ && fps > 0 && now - lastDrawn_ < 1.0 / fps) return false;
    drawn_ = true;
    lastDrawn_ = now;
    return true;
}
