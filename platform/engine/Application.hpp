#pragma once
#include "platform/engine/WorldLocal.hpp"
// What game code asks of the running program beyond the world: to quit, and the audio
// listener's master volume. The program's loop polls quitRequested(); the renderer's audio
// reads the volume. Both start afresh with every new World.
class Application {
public:
    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    // Frames per second the program aims for; -1 until game code sets it (the intro does).
    static WorldLocal<int> targetFrameRate;

private:
    friend struct ApplicationReset;
    static WorldLocal<bool> quitRequested_;
};

class AudioListener {
public:
    // 0 (silent) .. 1 (full).
    static WorldLocal<float> volume;
};

// When the window's loop draws: at most Application::targetFrameRate frames a second, every
// pass when no rate is set. Times are seconds on a steady clock. Runs without a window (headless,
// a fixed number of frames, a script) are never held back by it.
class DrawPacer {
public:
    bool Due(double now);

private:
    double lastDrawn_ = 0;
    bool drawn_ = false;
};
