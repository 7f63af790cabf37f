#pragma once
// The current battle. Placeholder fields until the battle flow lands.
#include "platform/engine/GameObject.hpp"

class BattleManager : public Component {
public:
    static Ref<BattleManager> bm;
    bool pvpBattle = false;
    bool coopBattle = false;
    bool tenManBoss = false;
    bool simulatorMode = false;
    void Awake() override;
};
