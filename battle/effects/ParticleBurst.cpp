#include "battle/effects/ParticleBurst.hpp"

#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"

REGISTER_COMPONENT(ParticleBurst) { t.Field("count", &ParticleBurst::count); }

void ParticleBurst::Start() {
    if (auto* system = GetComponent<ParticleSystem>()) {
        system->Play();
        system->Emit(count);
    }
}
