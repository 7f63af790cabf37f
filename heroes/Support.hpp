#pragma once
// The Monk, a melee hero who heals and strengthens its own side. Its spells are Guardian (heals
// the most wounded ally at once and over time and raises its armour), Acuity (the whole side
// hits harder and heals over time) and Iron Strike (a blow by attack power that lowers the
// target's armour). The Monk never moves the camera.
#include <cstdint>
#include <vector>

#include "heroes/MeleeHero.hpp"
#include "platform/engine/Content.hpp"

class Support : public MeleeHero {
public:
    // Spell multipliers: Guardian, Acuity and Iron Strike, 1 + 0.1 per point.
    float singleHealMultiplier = 1.0f;
    float groupHealMultiplier = 1.0f;
    float ironFistMultiplier = 1.0f;
    Prefab lightSpell;
    Prefab areaLightSpell;
    Prefab ironHit;
    Prefab comboText;
    Prefab castingRing;
    Prefab buffSpell;
    // Heal-over-time total of the latest Acuity.
    int32_t groupHealAmount = 0;
    // The Monk's side, fixed in its first frame in combat; fallen members stay.
    std::vector<Ref<GameObject>> group;

    void Start() override;
    void Update() override;

    // Also the receiver of "AutoAttackRPC", started on the hero.
    Routine AutoAttack(int32_t magnitude);

    // Guardian (spell 10).
    Routine Guardian(std::vector<float> multipliers);
    // Acuity (spell 11).
    Routine SupportBuff(std::vector<float> multipliers);
    // Iron Strike (spell 22).
    Routine IronFist(std::vector<float> multipliers);
    // Acuity's effect on the side; all of it in the frame it starts.
    Routine Buff(std::vector<float> multipliers);

    // The living ally with the lowest share of its health (ties: the earlier in group); the
    // Monk itself when nobody is wounded.
    GameObject* GetLowestHealth();

    // Guardian's heal, its first armour bonus; Iron Strike's blow and armour loss.
    int32_t GuardianHealing() const;
    int32_t GuardianBonusArmor() const;
    int32_t IronStrikeDamage() const;
    int32_t IronStrikeArmorLoss() const;

    // The spell bar's button set.
    SpellBarButtons BarButtons() const override { return SpellBarButtons::Support; }

protected:
    void BeginAutoAttack(bool crit, int32_t magnitude) override;

private:
    // The combo's follow-up strike from at: 0.2 s, "Attack", 0.3 s, the combo hit with its
    // voice and effect, 0.3 s, home; the swing starts over.
    Routine ComboFollowUp(Vector3 at, const std::vector<float>& multipliers);
    // A member of the Monk's side (always, offline).
    bool OnMySide(const GameObject& member) const;
    // The Monk's release step: the lock only; the camera is left alone.
    static void Release(BattleLock& lock);
};
