/*
 * Start shows frame 0 and launches the blink routine, which picks frames through SetNewFrame; a
 * missing renderer or eye material makes each frame change do nothing.
 */
#include "battle/effects/ModelBlink.hpp"

#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(Blink) {
    t.Field("frameCount", &Blink::frameCount)
            .Doc("How many frames the eye texture holds, stacked vertically; the blink steps through them and back.");
}

namespace {
constexpr double kStep = 0.05;
}  // namespace

void Blink::Start() {
    meshRender = GetComponent<MeshRenderer>();
    SetNewFrame(0);
    StartRoutine(Blinking());
}

void Blink::SetNewFrame(int32_t frame) {
    MeshRenderer* renderer = meshRender.get();
    Material* eyes = renderer ? renderer->SharedMaterial(1) : nullptr;
    if (!eyes) return;
    Vector2 offset{0.0f, frame == 1 ? 0.666f : frame == 2 ? 0.333f : 0.0f};
    eyes->SetTextureOffset("_MainTex", offset);
}

Routine Blink::Blinking() {
    // Ends with its object's deactivation, like every routine of the object.
    while (gameObject()->activeInHierarchy()) {
        co_await Wait(static_cast<double>(world().looksRandom().RangeInclusive(2, 4)));
        co_await Wait(kStep);
        // With three frames the order is 0, 1, 2, then 2, 1, 0. Frame 2 stays for three steps,
        // 0.15 seconds in all: its own wait, the pause between the loops and the first wait on the
        // way back.
        for (int32_t i = 0; i < frameCount; ++i) {
            SetNewFrame(i);
            co_await Wait(kStep);
        }
        co_await Wait(kStep);
        for (int32_t j = frameCount - 1; j >= 0; --j) {
            SetNewFrame(j);
            if (j > 0) co_await Wait(kStep);
        }
    }
}
