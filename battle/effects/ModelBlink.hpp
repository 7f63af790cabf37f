#pragma once
// Makes a character model blink: the eye texture holds its frames stacked vertically, and the
// blink moves the offset of the eye material (the renderer's second material) through the
// frames and back, then waits 2 to 4 whole seconds and blinks again, for as long as the object
// stays active. The eye material is shared, so every model wearing it blinks together.
#include <cstdint>

#include "platform/engine/GameObject.hpp"

class MeshRenderer;

class Blink : public Component {
public:
    Ref<MeshRenderer> meshRender;
    // Frames of the eye texture.
    int32_t frameCount = 3;

    void Start() override;
    // Frame 1 shows offset (0, 0.666), frame 2 (0, 0.333), every other frame (0, 0).
    void SetNewFrame(int32_t frame);
    Routine Blinking();
};
