#include "battle/effects/TimedDestroy.hpp"

#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(TimedDestroy) { t.Field("seconds", &TimedDestroy::seconds); }

void TimedDestroy::Start() { world().Destroy(gameObject(), seconds); }
