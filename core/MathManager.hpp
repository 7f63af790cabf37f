#pragma once
#include "platform/engine/WorldLocal.hpp"
// Crit tuning read by the heroes' crit rolls and the Knight's critical damage, reached through
// MathManager::mm. Both values are scene settings.
#include "platform/engine/GameObject.hpp"

class MathManager : public Component {
public:
    static WorldLocal<Ref<MathManager>> mm;

    // Crit points that make a crit certain: a hero's crit probability is its crit chance
    // divided by this.
    float oneHundredPercentCritChancePoints = 100.0f;
    // Factor on the Knight's damage when it crits.
    float critDamageKnight = 2.0f;

    void Awake() override;

    // The crit rule every crit roll follows: a roll drawn from [0, 1] (both ends possible)
    // crits when it is at most critChance / oneHundredPercentCritChancePoints. With no points
    // configured nothing crits.
    bool IsCrit(float critChance, float roll) const;
};
