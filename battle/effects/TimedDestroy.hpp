#pragma once
// Effect templates: the effect object removes itself the given seconds of scaled time after its
// first frame.
#include "platform/engine/GameObject.hpp"

class TimedDestroy : public Component {
public:
    float seconds = 2.0f;
    void Start() override;
};
