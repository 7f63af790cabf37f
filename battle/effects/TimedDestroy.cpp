/*
 * Schedules the object's removal once, in Start, so a change to the delay after that has no
 * effect.
 */
#include "battle/effects/TimedDestroy.hpp"

#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(TimedDestroy) {
    t.Field("seconds", &TimedDestroy::seconds)
            .Doc("Seconds of scaled time after its first frame before the effect object removes itself.");
}

void TimedDestroy::Start() { world().Destroy(gameObject(), seconds); }
