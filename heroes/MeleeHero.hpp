#pragma once
// The steps the melee spell casters (Berserker, Paladin, Monk) share: the rolls of a cast, the
// banner, the camera, the spell effects, the combo follow-up hit and the release of the lock.
//
// A spell routine may be hosted by another component (the ultimate starts it on the game
// controller). The Monk's routines are tied to their hero, so the engine ends them once it is
// gone; the Berserker's and the Paladin's check their hero after every wait and end through
// ReleaseWithoutHero, which also gives the camera back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "heroes/BaseCharacterClass.hpp"
#include "platform/engine/Content.hpp"

class PlayerCharHealth;

class MeleeHero : public BaseCharacterClass {
public:
    // Roll i of a cast: the caster's multiplier in an online battle, 1 offline (a routine reads
    // its multipliers only online; offline casts carry none).
    float Roll(const std::vector<float>& multipliers, size_t i) const;

protected:
    // Starts the spell banner on this hero.
    void Announce(const std::string& spellName);
    // The camera director looks at a unit: FocusOn also puts it in mode Focus.
    void FocusOn(GameObject* unit) const;
    void PointCameraAt(GameObject* unit) const;
    // A spell effect from a template (nothing when the template is unset).
    GameObject* Effect(const Prefab& effect, Vector3 at, Quaternion rotation, GameObject* parent = nullptr);
    static Quaternion TemplateRotation(const Prefab& effect);
    // A spell that will follow up with a combo: the game controller's combo beat starts and
    // the combo marker shows at the hero, turned like it.
    void ComboMarker(const Prefab& comboText);
    // The combo beat alone (a spell that announces its combo a second time).
    void StartComboAttack();
    // The combo follow-up's hit on the target: combo damage, Physical, no crit; online scaled by
    // roll rollIndex of the cast (pass no multipliers for a spell that carries no rolls).
    // False when the target is gone.
    bool ComboHit(const std::vector<float>& multipliers, size_t rollIndex);
    // A physical hit without crit on whatever health the unit carries.
    bool Strike(GameObject* unit, int32_t amount);
    void PlayVoiceClip(int which);
    void PlayEffectClip(int which);
    void Fire(const std::string& trigger) { Trigger(trigger); }
    PlayerCharHealth* OwnHealth() const;
    bool Ulting() const;
    // The release step when the hero left the field during its spell.
    static void ReleaseWithoutHero(BattleLock& lock);
    // Both sides of a versus battle are told apart by who owns each hero (offline: one side).
    static bool SameSide(const GameObject& a, const GameObject& b);
};
