#pragma once
// The Paladin, the second tank beside the Knight. Its spells are Holy Sword (a heavy strike,
// harder on a target below 30% health, that heals the Paladin by half of it), Protect (it takes
// the front of the formation and gains armour) and Magic Barrier (its side's magic shield). Its
// auto attack is the Knight's without crits.
#include <cstdint>
#include <string>
#include <vector>

#include "heroes/MeleeHero.hpp"
#include "platform/engine/Content.hpp"

class Paladin : public MeleeHero {
public:
    // Spell multipliers, 1 + 0.1 per point of the first, second and third spell.
    float holySwordMultiplier = 1.0f;
    float protectMultiplier = 1.0f;
    float magicBarrierMultiplier = 1.0f;
    Prefab castingRing;
    Prefab magicZone;
    Prefab defendParticle;
    Prefab defendSpell;
    Prefab buffImage;
    Prefab comboText;
    int32_t startArmor = 0;
    int32_t stunDuration = 0;

    void Start() override;
    void Update() override;

    // Also the receiver of "AutoAttackRPC", started on the hero.
    Routine AutoAttack(int32_t magnitude);

    // Holy Sword (spell 26).
    Routine HolySword(std::vector<float> multipliers);
    // Protect (spell 27).
    Routine Defend(std::vector<float> multipliers);
    // Magic Barrier (spell 28).
    Routine MagicZone(std::vector<float> multipliers);
    // Protect's armour buff.
    Routine Buff();

    // Holy Sword's strike on a unit (none: no execute bonus) and its self-heal.
    int32_t HolySwordDamage(const GameObject* on) const;
    // The barrier a new Magic Barrier raises before any standing one is added.
    int32_t BarrierAmount() const;
    // The armour bonus Protect writes first, and the one its buff carries.
    int32_t ProtectFirstBonus() const;
    int32_t ProtectBuffBonus() const;

    // The tank swap.
    GameObject* FirstPartyMemberAlive() const;
    GameObject* FirstPartyMemberAliveRemote() const;
    void TankSwap();
    void TankSwapAsEnemy(GameObject* frontMan);

    // The spell bar's button set.
    SpellBarButtons BarButtons() const override { return SpellBarButtons::Tank; }

protected:
    void BeginAutoAttack(bool crit, int32_t magnitude) override;

private:
    // The tank swap of Protect; true when the caster moved.
    bool SwapToFront();
};
