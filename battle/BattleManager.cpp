#include "battle/BattleManager.hpp"

#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"

Ref<BattleManager> BattleManager::bm;
PB_STATIC_RESET([] { BattleManager::bm = {}; });

REGISTER_COMPONENT(BattleManager) {
    t.Field("pvpBattle", &BattleManager::pvpBattle)
        .Field("coopBattle", &BattleManager::coopBattle)
        .Field("tenManBoss", &BattleManager::tenManBoss)
        .Field("simulatorMode", &BattleManager::simulatorMode);
}

void BattleManager::Awake() { bm = this; }
