#pragma once
#include "platform/engine/WorldLocal.hpp"
// Spell effects that belong to no one class, reached through CommonSpellsManager::CSmanager:
// the lightning strike that follows a hit of a unit carrying the lightning passive.
#include <cstdint>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class CommonSpellsManager : public Component {
public:
    static WorldLocal<Ref<CommonSpellsManager>> CSmanager;

    // The lightning effect shown over the struck unit.
    Prefab lightningOnHitPrefab;

    void Awake() override;

    // Start it on the attacker: the bolt shows 0.5 above the target and, 0.3 s later, deals
    // round(0.05 x baseAttackPower) as magic to it (enemy health for a unit tagged "Enemy",
    // hero health otherwise). The level changes nothing.
    Routine LightningOnHit(Ref<GameObject> target, int32_t baseAttackPower, int32_t level);
};
