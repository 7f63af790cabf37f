#pragma once
// The turn every enemy and boss class shares: the first-frame step that ends with the level
// scaling, the per-frame step (walk, choose a target, run the timers, start the actions), the
// timed auto attack, and the frame of the ability routines. Each class's template gives its
// constants as two rows (the level scaling and the turn, fields "scaling" and "turn"); the class
// adds its own ability timers and routines.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/BattleLock.hpp"  // every ability holds the battle's lock through it
#include "core/MainCamera.hpp"
#include "battle/EnemyController.hpp"
#include "core/UnitSound.hpp"
#include "platform/engine/ComponentMemo.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/Registry.hpp"

class Slider;
class PlayerCharHealth;
class GameController;
class SpellAnnouncer;
class Animator;
class BattleManager;
namespace enemy_abilities {
struct TargetRule;
}

// Level scaling of one class (GainLevels). M = GameController::multiplyPlayerHealthBy, L = level.
struct EnemyScalingRow {
    enum class Damage { Scaled, Unscaled, None };  // nearest(M x (base + k L)) / base + k L / none
    enum class Armor { PerLevel, Template, None };
    enum class Experience { Standard, Older, None };
    Damage damage = Damage::Scaled;
    float damagePerLevel = 1.0f;
    float bossDamagePerLevel = 1.0f;
    // A boss spawned at this level fights at bossLevelTo instead (0: no such rule).
    int32_t bossLevelFrom = 0;
    int32_t bossLevelTo = 0;
    int32_t healthPerLevel = 0;
    int32_t bossHealthPerLevel = 0;
    Armor armor = Armor::PerLevel;
    int32_t armorPerLevel = 1;
    Experience experience = Experience::Standard;
    // The per-battle formula's exponent, and the boss variant's.
    float olderExponent = 1.4f;
    float olderBossExponent = 1.4f;
};

// One step of an auto attack's approach.
struct AttackStep {
    enum class Kind { Trigger, Wait, StepIn, Hit, Home };
    Kind kind;
    // Wait: seconds; StepIn: distance in front of the target (negative: attackingDistance).
    float value = 0;
};

// The turn of one class: the auto attack's kind, its approach and sound, and the lock.
struct EnemyTurnRow {
    enum class Attack { LevelAdjusted, Ratio, Flat, None };
    Attack attack = Attack::LevelAdjusted;
    float levelFactor = 0.05f;  // f of the level-adjusted kind
    std::vector<AttackStep> approach;
    std::vector<AttackStep> stationaryApproach;
    // The animator trigger of the approach's Trigger steps.
    std::string attackTrigger = "Attack";
    // The approach's sound; none for a silent class.
    std::optional<UnitClip> attackClip = UnitClip::attackSound1;
    // Every auto attack and ability holds the battle's lock for its whole action.
    bool locks = true;
};

ENUM_NAMES(EnemyScalingRow::Damage, {"Scaled", EnemyScalingRow::Damage::Scaled},
           {"Unscaled", EnemyScalingRow::Damage::Unscaled}, {"None", EnemyScalingRow::Damage::None});
ENUM_NAMES(EnemyScalingRow::Armor, {"PerLevel", EnemyScalingRow::Armor::PerLevel},
           {"Template", EnemyScalingRow::Armor::Template}, {"None", EnemyScalingRow::Armor::None});
ENUM_NAMES(EnemyScalingRow::Experience, {"Standard", EnemyScalingRow::Experience::Standard},
           {"Older", EnemyScalingRow::Experience::Older}, {"None", EnemyScalingRow::Experience::None});
ENUM_NAMES(AttackStep::Kind, {"Trigger", AttackStep::Kind::Trigger}, {"Wait", AttackStep::Kind::Wait},
           {"StepIn", AttackStep::Kind::StepIn}, {"Hit", AttackStep::Kind::Hit}, {"Home", AttackStep::Kind::Home});
ENUM_NAMES(EnemyTurnRow::Attack, {"LevelAdjusted", EnemyTurnRow::Attack::LevelAdjusted},
           {"Ratio", EnemyTurnRow::Attack::Ratio}, {"Flat", EnemyTurnRow::Attack::Flat},
           {"None", EnemyTurnRow::Attack::None});

// The rows as template fields: one JSON object each, with the keys of the struct; a key left out
// keeps its default. An unknown key, a wrong type, a number out of range or an unknown name is
// refused with an error naming it. A step is ["Wait", 0.2], ["StepIn", -1] or ["Hit"]; the
// attack clip is "attackSound1", "attackSound2", "attackSound3" or null.
void ReadField(const nlohmann::json& j, EnemyScalingRow& out, LoadContext& ctx);
void ReadField(const nlohmann::json& j, std::optional<EnemyScalingRow>& out, LoadContext& ctx);
void ReadField(const nlohmann::json& j, AttackStep& out, LoadContext& ctx);
void ReadField(const nlohmann::json& j, EnemyTurnRow& out, LoadContext& ctx);

class EnemyTurn : public EnemyController {
public:
    // ---- template values
    // Boss variant: the boss pair of the experience formula and the class's boss formulas.
    bool boss = false;
    // The auto attack strikes from the home spot without stepping in.
    bool stationaryEnemy = false;
    // Auto-attack period in battle seconds.
    float swingTime = 0;
    int32_t baseDamage = 0;
    Ref<Slider> timerSlider;
    // Ring placed at the caster's feet when an ability begins.
    Prefab castingRing;
    // The class's level scaling, its scaling in a ten-hero boss fight where that differs, and
    // its turn.
    EnemyScalingRow scaling;
    std::optional<EnemyScalingRow> tenManScaling;
    EnemyTurnRow turnRow;

    // ---- run time
    Ref<PlayerCharHealth> playerHealth;
    Ref<GameController> gameController;
    Ref<SpellAnnouncer> spellAnnouncer;
    // The hero this enemy attacks; empty until chosen.
    Ref<GameObject> target;
    Ref<Animator> anim;
    Ref<BattleManager> bm;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Turns the template's base values and the level into the combat values.
    void GainLevels();
    Routine AutoAttack();

    // The auto attack's amount against a hero of level heroLevel.
    int32_t AutoAttackDamage(int32_t heroLevel) const;
    // The same against hero at its own level (the unit's level for a hero without statistics).
    int32_t AutoAttackDamageOn(const GameObject& hero) const;
    // Experience of the standard formula for a level with the pair (base, exponent).
    static int32_t StandardExperience(int32_t level, int32_t base, float exponent);
    // Experience of the per-battle formula; 0 when waves or enemiesPerWave is 0.
    static int32_t OlderExperience(int32_t level, float exponent, int32_t waves, int32_t enemiesPerWave);

    static constexpr float kWalkSpeed = 20.0f;

protected:
    // A strike's victim: the target chosen afresh, kept as target too (empty without one).
    Ref<GameObject> ChooseVictim();
    // First-frame links: the battle (by its tag), the animator, the spell banner and the swing
    // bar's range; home becomes the start position and the walk goal.
    void LinkToBattle(Vector3 home);
    // The scaling in force: the ten-hero one in a ten-hero boss fight when the template has one.
    const EnemyScalingRow& ScalingRow() const;
    const EnemyTurnRow& TurnRow() const { return turnRow; }
    // First-frame step 5: the class's ability timers start at random points of their periods.
    virtual void StartAbilityTimers() {}
    // Each ability timer advances by step while its gate holds (not stunned, not frozen).
    virtual void AdvanceAbilityTimers(float /*step*/) {}
    // The abilities, tried in the class's fixed order after the swing test.
    virtual void TryAbilities() {}
    // Starts the auto attack once the swing timer is full (a class with its own attack or a
    // remote call overrides it).
    virtual void StartAutoAttack() { StartRoutine(AutoAttack()); }
    // One timed ability: once timer has reached period, while the lock is free and the unit has
    // a target, the timer starts over and the routine cast() returns runs.
    template <class Cast>
    void CastWhenDue(float& timer, float period, Cast cast) {
        if (timer >= period && !Frozen() && target) {
            timer = 0;
            StartRoutine(cast());
        }
    }
    // Besides the stun and the lock, whatever else holds the class's timers.
    virtual bool TimersRun() const { return true; }
    // Units per scaled second toward the walk goal.
    virtual float WalkSpeed() const { return kWalkSpeed; }

    // ---- the ability frame
    // Takes the lock and shows the ability's name on the battle banner.
    void BeginAbility(BattleLock& lock, const std::string& name);
    // The gesture of a self buff (a shield, an aura, a roar): the trigger, a pause, the effect
    // fixed to the unit at up along its own up axis with its rotation (scaled to scale, unless
    // 0), the lock taken (again), the hold.
    struct BuffGestureRow {
        const char* trigger = "Defend";
        float up = 0;
        float scale = 0;
        double pause = 0.4;
        double hold = 1.8;
    };
    Routine BuffGesture(BattleLock& lock, const Prefab& effect, BuffGestureRow row);
    // A whole self buff: lock, banner, a ring fixed to the unit, 0.5 s, the gesture, the buff,
    // home, the lock released (also while the heroes' ultimate runs).
    Routine SelfBuffCast(std::string name, const Prefab& effect, BuffGestureRow row, std::function<void()> buff);
    // A strike's approach: unless the unit is stationary, the walk goal distance in front of
    // victim (unchanged once it is gone), then seconds.
    Routine StepInFront(Ref<GameObject> victim, float distance, double seconds);
    // The usual opening of an ability, awaited by the cast: the lock, the banner, a ring at the
    // unit's feet, then seconds.
    Routine CastWindUp(BattleLock& lock, const std::string& name, double seconds = 1.0);
    // An earthquake's opening, awaited by the cast: the lock, the banner, a ring fixed to the
    // unit, the camera on the unit, 0.5 s.
    Routine QuakeWindUp(BattleLock& lock);
    // An earthquake's landing, awaited by the cast once its effect shows: 0.5 s, the camera back
    // to the player, 1 s, then four blasts of tick as magic on the heroes in reach, 1 s apart.
    Routine QuakeBlasts(const enemy_abilities::TargetRule& reach, int32_t tick);
    // The main camera frames this enemy.
    void FocusCamera();
    void SetCameraMode(CameraModes mode);
    // A ring at the caster's feet, with the ring template's own rotation (nullptr without a
    // ring template); parented: the ring follows the caster.
    GameObject* PlaceCastingRing(bool parented = false);
    // Turns the unit toward a point at its own height.
    void Face(Vector3 point);
    // End of an ability: unless the heroes' ultimate runs (it owns lock and camera then), the
    // lock is released and the camera given back to the player.
    void EndAbility(BattleLock& lock);
    // The same, unconditionally.
    void EndAbilityAlways(BattleLock& lock);

    float BattleStep() const;
    bool Frozen() const;
    // Plays one of the unit's clips on its effects channel.
    void PlayEffect(std::optional<UnitClip> clip);

private:
    // The target's health component, looked for again only when the answer could differ.
    ComponentMemo<PlayerCharHealth> targetHealth_;
};

// The editor fields of the turn, for each enemy class's registration table.
template <class T>
void DescribeEnemyTurn(ComponentTable<T>& t) {
    DescribeEnemyController(t);
    t.Field("boss", &T::boss)
        .Doc("Boss variant: the boss experience pair and the class's boss forms of its spells.")
        .Field("stationaryEnemy", &T::stationaryEnemy)
        .Doc("The auto attack strikes from the home spot without stepping in.")
        .Field("swingTime", &T::swingTime, {0.1, 1000})
        .Doc("Auto-attack period in battle seconds.")
        .Field("baseDamage", &T::baseDamage)
        .Doc("Damage before the level scaling adds its per-level damage.")
        .Field("timerSlider", &T::timerSlider)
        .Doc("Swing bar of the health frame that shows the auto-attack timer.")
        .Field("castingRing", &T::castingRing)
        .Doc("Ring placed at the unit's feet as an ability begins.")
        .Field("scaling", &T::scaling)
        .Doc("Level scaling of the class: how damage, health, armour and experience grow with the level.")
        .Field("tenManScaling", &T::tenManScaling)
        .Doc("Level scaling used instead of scaling in a ten-hero boss fight; left out, scaling holds there too.")
        .Field("turn", &T::turnRow)
        .Doc("Auto attack of the class: its kind, approach steps, trigger, sound and whether it holds the lock.");
}
