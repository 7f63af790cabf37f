#pragma once
// Effect templates: emits a burst of particles from the effect's particle system in its first
// frame (the arrows' particles come from here).
#include <cstdint>

#include "platform/engine/GameObject.hpp"

class ParticleBurst : public Component {
public:
    int32_t count = 1;
    void Start() override;
};
