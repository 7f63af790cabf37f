#pragma once
// The healer opponent: a staff swing, "Single Heal" on the most hurt opponent and "Group Heal"
// on every opponent still standing.
#include "modes/arena/PvpOpponent.hpp"

class PVPHealer : public PvpOpponent {
public:
    float singleHealCooldown = 9.0f;
    float groupHealCooldown = 16.0f;
    float singleHealMultiplier = 1.0f;
    float groupHealMultiplier = 1.0f;
    Prefab lightSpell;
    Prefab areaLightSpell;
    int32_t groupHealAmount = 0;
    // Every object tagged "Enemy": the healer and its fellow opponents.
    std::vector<Ref<GameObject>> group;
    float singleHealCooldownTimer = 0;
    float groupHealCooldownTimer = 0;

    Routine AutoAttack() override;
    Routine SingleHeal();
    Routine HealGroup();
    // The member of group with the lowest health ratio below 1 (the earlier one of equals);
    // the healer itself when nobody is hurt.
    GameObject* GetLowestHealth() const;

protected:
    std::vector<SpellSlot> Spells() override;
    // Both heals: the single one on the most hurt opponent, the group one on every opponent
    // standing; the same frame, the same follow-up.
    Routine Heal(bool everyone);
    // A staff blow on the hero fought now: it steps to the hero's place plus offset, waits
    // 0.2 s, swings, hits 0.3 s later for its damage, waits 0.3 s and steps back.
    Routine StaffBlow(Vector3 offset);
    void BeforeTarget() override;
    void Start() override;
};
