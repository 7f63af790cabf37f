/*
 * Starts the object's particle system and emits the burst on top of it; an object without a
 * particle system does nothing.
 */
#include "battle/effects/ParticleBurst.hpp"

#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"

REGISTER_COMPONENT(ParticleBurst) {
    t.Field("count", &ParticleBurst::count)
            .Doc("How many particles the effect's particle system emits at once in its first frame.");
}

void ParticleBurst::Start() {
    if (auto* system = GetComponent<ParticleSystem>()) {
        system->Play();
        system->Emit(count);
    }
}
