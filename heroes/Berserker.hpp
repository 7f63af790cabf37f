#pragma once
// The Berserker, a melee damage dealer who pays with its own health. Its spells are Berserk (a
// heavy strike whose recoil it takes itself), Cleave (two sweeps over the first three enemies)
// and Rage (stacked Enrage paid for with lost armour). Its auto attack is quicker than the
// Knight's and never crits.
#include <cstdint>
#include <vector>

#include "heroes/MeleeHero.hpp"
#include "platform/engine/Content.hpp"

class Berserker : public MeleeHero {
public:
    // Cleave's target list, taken when Cleave starts.
    std::vector<Ref<GameObject>> targets;
    // Spell multipliers, 1 + 0.1 per point of the first, second and third spell.
    float berserkMultiplier = 1.0f;
    float cleaveMultiplier = 1.0f;
    float rageMultiplier = 1.0f;
    Prefab physicalHit;
    Prefab powerUpSpell;
    Prefab sliceHit;
    Prefab castingRing;
    Prefab comboText;

    void Start() override;
    void Update() override;

    // Also the receiver of "AutoAttackRPC", started on the hero.
    Routine AutoAttack(int32_t magnitude);

    // Berserk (spell 4).
    Routine BerserkingAttack(std::vector<float> multipliers);
    // Cleave (spell 5).
    Routine Cleave(std::vector<float> multipliers);
    // Rage (spell 14); it carries no rolls.
    Routine PowerUp();
    // Rage's buff: Enrage stacks by the multiplier, then the armour loss 0.3 s later.
    Routine Buff();

    // Berserk's two parts: the recoil (three tenths of the maximum health before the game's
    // health multiplier) and the berserk damage (multiplier x attack power).
    int32_t Recoil() const;
    int32_t BerserkDamage() const;
    // Cleave's damage per hit.
    int32_t CleaveDamage() const;
    // Rage's duration in battle seconds and the armour it costs.
    int32_t RageDuration() const;
    int32_t RageArmorLoss() const;
    // Enrage stacks of one Rage: 1, 2 from a multiplier of 1.4, 3 at exactly 2.0.
    int32_t RageStacks() const;

    // The multipliers the hero stream carries, and the spell bar's button set.
    StreamedMultipliers StreamMultipliers() override { return {3, &berserkMultiplier, &cleaveMultiplier}; }
    SpellBarButtons BarButtons() const override { return SpellBarButtons::Berserker; }

protected:
    void BeginAutoAttack(bool crit, int32_t magnitude) override;

private:
    void PhysicalHitAt(GameObject* unit);
    // One sweep of Cleave over the listed targets; versus: hits go to hero health.
    void CleaveSweep(int32_t damage, const std::vector<float>& multipliers, bool versus);
};
