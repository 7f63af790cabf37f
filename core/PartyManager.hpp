#pragma once
// Placeholder until the roster manager lands.
#include "platform/engine/GameObject.hpp"
class PartyManager : public Component {
public:
    static Ref<PartyManager> pm;
};
