#pragma once
// The Archer: its auto shot is a homing arrow fired at the battle's current target; its spells
// are Aimed Shot (8: a stunning arrow at the strongest foe), Rapid Fire (9, the routine
// ScatterShot: a volley spread over every enemy) and Take Cover (20: a step back behind a
// comrade and a heal over time).
#include <cstdint>
#include <vector>

#include "battle/BaseCharacterClass.hpp"
#include "platform/engine/Content.hpp"

class ArrowParticleController;

class Archer : public BaseCharacterClass {
public:
    // Spell multipliers: Rapid Fire (second spell), Aimed Shot (first), Take Cover (third).
    float scatterShotMultiplier = 1.0f;
    float aimedShotMultiplier = 1.0f;
    float takeCoverMultiplier = 1.0f;
    Prefab castingRing;
    // The auto-shot arrow (an ArrowParticleController effect).
    Prefab autoShot;
    // A single-target arrow: Aimed Shot and every combo arrow.
    Prefab aimedShot;
    // The Rapid Fire volley.
    Prefab scatterShot;
    Prefab comboText;
    // The foe last chosen for Aimed Shot.
    Ref<GameObject> spellTarget;

    void Start() override;
    void Update() override;

    // The auto shot; the magnitude is ignored, the arrow carries the Archer's damage.
    // Also the receiver of "AutoAttackRPC", started on the hero.
    Routine AutoAttack(int32_t magnitude);

    // ---- spell numbers, in single precision
    int32_t AimedShotDamage() const;   // nearest(damage x 1.5 x aimedShotMultiplier)
    int32_t AimedShotStun() const;     // nearest(aimedShotMultiplier squared), seconds
    int32_t ScatterShotDamage() const; // nearest(scatterShotMultiplier x (damage / 8))
    int32_t TakeCoverHeal() const;     // nearest(damage x 0.5 x takeCoverMultiplier)

    // ---- spells
    Routine AimedShot(std::vector<float> multipliers);
    Routine ScatterShot(std::vector<float> multipliers);
    Routine TakeCover();
    // Take Cover's heal over time on the Archer itself.
    Routine Buff();

    // The foe with the highest damage (the later one of equals); kept when there is none.
    GameObject* HighestAttack();
    // The hero Take Cover trades places with, or nullptr.
    GameObject* PersonBehindMe();
    // Trades places with that hero: the two exchange their home spots and their formation
    // slots in the battle (with the slots' spell-bar frames); the roster entries stay.
    void TankSwap();

    // The spell bar's button set.
    SpellBarButtons BarButtons() const override { return SpellBarButtons::Archer; }

protected:
    void BeginAutoAttack(bool crit, int32_t magnitude) override;

private:
    // An arrow from the Archer's bow (0.5 up and 0.6 ahead), with the template's rotation.
    ArrowParticleController* Shoot(const Prefab& arrow, GameObject* at, int32_t damage);
    // Gives a combo arrow without a target one, looking again every 0.1 s.
    Routine AimComboArrow(Ref<ArrowParticleController> arrow);
    int32_t EntryOf(GameObject* hero) const;
};
