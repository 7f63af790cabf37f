#pragma once
// What every arena opponent shares: a hero of the player's classes that fights on the enemy
// side on its own. It chooses its target among the player's heroes every frame, fills its swing
// and spell timers, starts its auto attack and, under the cooldown all opponents share
// (PvpHelper), its spells, one action at a time.
//
// Its numbers come from its record (PVPEnemyStats). Two of its fields keep the names the heroes
// use for other things: `stats` is the opponent's record, `enemyHealth` the health of the hero
// it fights. Every attack and spell holds the battle's lock through a BattleLock that lives as
// long as the routine, so an opponent removed in mid-action never leaves the battle frozen.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/DamageType.hpp"
#include "core/MainCamera.hpp"
#include "enemies/EnemyTurn.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/ui/Ui.hpp"

class PlayerCharHealth;
class PVPEnemyStats;
class PvpHelper;

class PvpOpponent : public BaseCharacterClass {
public:
    // ---- template values
    // Ring shown at its feet when a spell begins; label shown when a spell begins as a combo.
    Prefab castingRing;
    Prefab comboText;

    // ---- run time
    Ref<PlayerCharHealth> enemyHealth;
    Ref<PVPEnemyStats> stats;
    Ref<PvpHelper> pvpHelper;

    void Start() override;
    void Update() override;

    int32_t Level() const;
    // 1 + k x level, in single precision.
    float Multiplier(float k) const;
    // A spell is a combo spell while the swing timer is at least 0.7 of the swing time.
    bool Combo() const;
    // damage + damage / 2.
    int32_t FollowUpDamage() const;

    static constexpr float kWalkSpeed = 20.0f;

protected:
    // One spell of the class: its timer, its cooldown, the class's extra condition and its
    // routine, in the order the class tries them each frame.
    struct SpellSlot {
        float* timer;
        float cooldown;
        std::function<bool()> allowed;
        std::function<Routine()> start;
    };
    virtual std::vector<SpellSlot> Spells() = 0;
    // First-frame step 5: the spell timers' starting values.
    virtual void StartSpellTimers() {}
    // Before the target choice, each frame in combat (the healer's group).
    virtual void BeforeTarget() {}
    virtual Routine AutoAttack() = 0;

    // ---- the frame of every spell routine
    // Takes the lock, shows the spell's name and the casting ring (attached: the ring follows).
    void BeginSpell(BattleLock& lock, const std::string& name, bool ringAttached = false);
    void ShowComboLabel();
    // The spell's opening combo test: with a combo the camera frames the opponent (unless the
    // ultimate runs, with unlessUlting) and the combo label shows (only while there is a target,
    // with labelNeedsTarget). Returns the combo.
    bool OpenCombo(bool unlessUlting, bool labelNeedsTarget = false);
    // The camera turns to the hero fought now (its mode unchanged).
    void FollowTarget();
    // The camera frames unit (nullptr: keeps its target) in mode.
    void Camera(GameObject* unit, CameraModes mode);
    // The spell's end: unless the ultimate runs (it owns lock and camera then), the lock is
    // released and, with camera set, the camera given back to the player.
    void EndSpell(BattleLock& lock, bool camera = true);

    // ---- steps of the attacks
    // The target chosen again now, and its health.
    void Retarget();
    // The melee auto attack: without a target nothing; else step in, wait 0.2 s, the trigger,
    // wait beforeHit, voice sound 1 (and attack sound 1 with withSound), the hit of damage as
    // Physical, wait 0.3 s, step back.
    Routine MeleeSwing(std::string trigger, double beforeHit, bool withSound);
    // The target's position plus 1 unit along the world's forward axis.
    void StepIn();
    void StepBack();
    void Fire(const std::string& trigger);
    void Voice(int which);
    void Sound(int which);
    // The hero fought at this moment takes the hit (nothing when there is none).
    void HitTarget(int32_t amount, DamageType type);
    // A copy of a template at a place with the template's rotation (nullptr when unset).
    GameObject* Effect(const Prefab& effect, Vector3 at, GameObject* parent = nullptr);
    Vector3 Position() const;
    bool Ulting() const;

private:
    void StartAction(Routine routine);
};

// The editor fields every opponent class shares, for its registration table.
template <class T>
void DescribeOpponent(ComponentTable<T>& t) {
    t.Field("timerSlider", &T::timerSlider)
        .Doc("The swing bar; may be empty.")
        .Field("charClass", &T::charClass)
        .Doc("The class name the opponent plays.")
        .Field("castingRing", &T::castingRing)
        .Doc("The ring template shown at the opponent's feet when a spell begins.")
        .Field("comboText", &T::comboText)
        .Doc("The label template shown when a spell begins as a combo.")
        .Field("targetable", &T::targetable)
        .Doc("The player may pick this opponent as the target.");
}
