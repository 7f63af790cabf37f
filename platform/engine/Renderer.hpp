#pragma once
#include <string>

class World;

// Shows a world. The null renderer is for tests and headless runs; the window backend draws.
class Renderer {
public:
    virtual ~Renderer() = default;
    // Handles window and input events; false once the player closed the window.
    virtual bool PumpEvents(World&) { return true; }
    virtual void Render(World&) {}
    // Writes the last frame as a PNG; false when there is nothing to capture.
    virtual bool Screenshot(const std::string& /*path*/) { return false; }
};

class NullRenderer : public Renderer {};
