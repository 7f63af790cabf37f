#pragma once
// The Priest: a melee auto attack with a step-in; its spells are Holy Light (2, the routine
// SingleHeal: a heal on the most wounded ally), Holy Circle (3, the routine HealGroup: a heal on
// the whole side) and Photon Blast (13: a light projectile at the target). Once per battle it
// resurrects a fallen ally, handed to it by the party's aura display.
#include <cstdint>
#include <vector>

#include "battle/ResurrectingHero.hpp"
#include "platform/engine/Content.hpp"

class Healer : public ResurrectingHero {
public:
    // Spell multipliers: Holy Light and Photon Blast 1 + 0.1 per point, Holy Circle 1 + 0.05.
    float singleHealMultiplier = 1.0f;
    float groupHealMultiplier = 1.0f;
    float photonMultiplier = 1.0f;
    Prefab lightSpell;
    Prefab areaLightSpell;
    Prefab photonSpell;
    Prefab comboText;
    Prefab castingRing;
    int32_t groupHealAmount = 0;
    // The Priest's own side, taken in its first frame in combat.
    std::vector<Ref<GameObject>> group;

    void Start() override;
    void Update() override;

    // One auto attack: step in, swing, hit (magnitude 0 means the hero's own damage), walk home.
    // Also the receiver of "AutoAttackRPC", started on the hero.
    Routine AutoAttack(int32_t magnitude);

    // The ally to heal (resurrection clear) or to revive (set): the lowest share of health
    // below full among the group; the Priest itself when nobody qualifies.
    GameObject* GetLowestHealth(bool resurrection);
    Routine Resurrection();
    void ResurrectionRPC();

    // ---- spells: Holy Light (2), Holy Circle (3), Photon Blast (13). Each takes the cast's 20
    // multipliers online and none offline. They may run hosted by the game controller (the
    // ultimate starts Holy Circle there), so each checks the Priest still exists after a wait.
    Routine SingleHeal(std::vector<float> multipliers);
    Routine HealGroup(std::vector<float> multipliers);
    Routine PhotonBlast(std::vector<float> multipliers);

    // The multipliers the hero stream carries, and the spell bar's button set.
    StreamedMultipliers StreamMultipliers() override { return {2, &singleHealMultiplier, &groupHealMultiplier}; }
    SpellBarButtons BarButtons() const override { return SpellBarButtons::Healer; }

protected:
    bool HoldsSwing() override;
    // Multiplier i of a cast: the cast's own online, 1 offline.
    float Roll(const std::vector<float>& multipliers, size_t i) const;
    // The marker of a spell cast in the combo window, at the Priest.
    void ShowComboText();
    // The casting ring under the Priest.
    void SpawnCastingRing(Vector3 at);
    // The melee follow-up of Holy Light and Holy Circle, cast in the combo window with a target:
    // the step-in (Holy Light as the auto attack, Holy Circle 1 unit in front of the target)
    // and, 0.5 s later, the strike of combo damage.
    void ComboStepIn(bool autoAttackStepIn);
    void ComboStrike(const std::vector<float>& multipliers);
    // The whole follow-up: the step-in, 0.2 s, "Attack", 0.3 s, the strike, 0.3 s; the swing
    // starts over.
    Routine ComboFollowUp(bool autoAttackStepIn, const std::vector<float>& multipliers);
    void BeginAutoAttack(bool crit, int32_t magnitude) override;
};
