#pragma once
// The berserker opponent: a sword swing, "Berserk" (a heavy blow paid for with its own health),
// "Cleave" (two strikes on the first three heroes) up to level 20 and "Rage" (damage up, its own
// armour down) above it.
#include "modes/arena/PvpOpponent.hpp"

class EnemyHealth;

class PVPBerserker : public PvpOpponent {
public:
    float berserkCooldown = 14.0f;
    float cleaveCooldown = 10.0f;
    float berserkMultiplier = 1.0f;
    float cleaveMultiplier = 1.0f;
    Prefab physicalHit;
    Prefab powerUpSpell;
    Prefab sliceHit;
    float berserkCooldownTimer = 0;
    float cleaveCooldownTimer = 0;
    Ref<EnemyHealth> myhealth;

    static constexpr int32_t kRageFromLevel = 21;
    static constexpr float kRageCooldown = 8.0f;

    Routine AutoAttack() override;
    Routine BerserkingAttack();
    Routine Cleave();
    Routine PowerUp();
    // Rage's effects: two enrages, then its own armour down by round(armour / 2.5) for 6 s.
    Routine Buff();

    static int32_t RageArmorLoss(int32_t recordArmor);

protected:
    std::vector<SpellSlot> Spells() override;
    void StartSpellTimers() override;

private:
    // A combo's extra blow: the swing, and windUp seconds later the follow-up damage on the
    // hero fought now with the on-hit effects; the swing timer starts again.
    Routine FollowUpBlow(double windUp);
    void CleaveStrike(const std::vector<Ref<GameObject>>& struck, int32_t amount);
};
