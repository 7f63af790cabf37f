#pragma once
// The steps the melee spell casters (Berserker, Paladin, Monk) share: the rolls of a cast, the
// banner, the camera, the spell effects, the combo follow-up hit and the release of the lock.
//
// A spell routine may be hosted by another component (the ultimate starts it on the game
// controller). Every spell is tied to its hero, so the engine ends it once the hero is gone; the
// Berserker's and the Paladin's then give back their hold and the camera (GiveBackWithoutHero).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/SpellRolls.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/Routine.hpp"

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
    // A spell that will follow up with a combo: the game controller's combo beat starts and
    // the combo marker shows at the hero, turned like it.
    void ComboMarker(const Prefab& comboText);
    // A strike spell's opening (the lock already taken): the banner, the combo test (returned),
    // in a combo the camera on the caster (not while the ultimate runs), the ring at ringAt, in a
    // combo the combo marker.
    bool OpenStrikeCast(const std::string& name, Vector3 ringAt, const Prefab& ring, const Prefab& comboText);
    // A buff spell's opening (the lock already taken): the banner, the combo test (returned), in a
    // combo the camera on the caster, the ring fixed to it, the combo marker when there is a target.
    bool OpenBuffCast(const std::string& name, const Prefab& ring, const Prefab& comboText);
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
    // The end of a self-buff spell, awaited by it: in a combo (with a target) the camera frames the
    // target, the hero steps in, swings 0.2 s later and strikes the combo hit 0.5 s after that
    // (roll rollIndex), emptying its swing timer; then it is back at its start at once, and 0.4 s
    // later the spell's lock is released.
    Routine ComboStrikeAndReturn(bool combo, BattleLock& lock, std::vector<float> multipliers, size_t rollIndex);
    // The end hook of a spell tied to its hero: when the hero left the field during the spell,
    // the hold is released (or handed to the running ultimate) and the camera goes back to manual.
    static std::function<void()> GiveBackWithoutHero(BattleLock& lock);
    // Both sides of a versus battle are told apart by who owns each hero (offline: one side).
    static bool SameSide(const GameObject& a, const GameObject& b);
};
