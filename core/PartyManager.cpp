#include "core/PartyManager.hpp"

#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"
Ref<PartyManager> PartyManager::pm;
PB_STATIC_RESET([] { PartyManager::pm = {}; });
REGISTER_COMPONENT(PartyManager) {}
