/*
 * Drives an enemy's turn: level scaling at the start, then walking, timers, auto attacks and
 * shared ability steps. Start links the unit to the battle and raises its figures; after that
 * Update moves it toward targetPos, fills the timers and starts routines. The routines do not move
 * the unit themselves: they set targetPos and wait while Update does the walking. Those that act
 * in the battle hold a BattleLock that has to be released or handed over at the end. Data rows
 * read from JSON select the formulas and the attack steps.
 */
#include "enemies/EnemyTurn.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "battle/BattleManager.hpp"
#include "battle/CastingRing.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/SpellAnnouncer.hpp"
#include "core/GameController.hpp"
#include "core/MainCamera.hpp"
#include "enemies/EnemyAbilities.hpp"
#include "battle/EnemyHealth.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/RowKeys.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

// ---------------------------------------------------------------- first frame

void EnemyTurn::Awake() { gameController = GameController::gameController; }

// Home and walk target start out equal, so the unit stands still until a routine sends it
// somewhere.
void EnemyTurn::LinkToBattle(Vector3 home) {
    World& w = world();
    if (GameObject* o = w.FindWithTag("BattleManager")) bm = o->GetComponent<BattleManager>();
    anim = GetComponent<Animator>();
    spellAnnouncer = SpellAnnouncer::Find(w);
    if (Slider* bar = timerSlider.get()) bar->maxValue = swingTime;
    startPosition = targetPos = home;
}

// The link comes first because GainLevels may read waves and enemies per wave from the battle. An
// attacking distance of 0 counts as unset and becomes 1.
void EnemyTurn::Start() {
    LinkToBattle(gameObject()->transform.position());
    if (attackingDistance == 0) attackingDistance = 1;
    // Random starting points, so the enemies of a wave do not all act at once.
    swingTimer = world().random().Range(0.0f, swingTime);
    StartAbilityTimers();
    GainLevels();
}

// ---------------------------------------------------------------- the rows as template fields

namespace {

using rowkeys::Key;
using rowkeys::ReadKeys;

using ScalingKeys = std::map<std::string, std::function<void(const nlohmann::json&, EnemyScalingRow&, LoadContext&)>>;
using TurnKeys = std::map<std::string, std::function<void(const nlohmann::json&, EnemyTurnRow&, LoadContext&)>>;

// Maps each JSON key to the member it fills, with the accepted range where one is given. The table
// is built once, on first use; a new row member needs an entry here before templates can set it.
const ScalingKeys& ScalingReaders() {
    using R = EnemyScalingRow;
    static const ScalingKeys keys = {
        {"damage", Key(&R::damage)},
        {"damagePerLevel", Key(&R::damagePerLevel, {0, 1000})},
        {"bossDamagePerLevel", Key(&R::bossDamagePerLevel, {0, 1000})},
        {"bossLevelFrom", Key(&R::bossLevelFrom, {0, 1000})},
        {"bossLevelTo", Key(&R::bossLevelTo, {0, 1000})},
        {"healthPerLevel", Key(&R::healthPerLevel, {0, 100000})},
        {"bossHealthPerLevel", Key(&R::bossHealthPerLevel, {0, 100000})},
        {"armor", Key(&R::armor)},
        {"armorPerLevel", Key(&R::armorPerLevel, {0, 1000})},
        {"experience", Key(&R::experience)},
        {"olderExponent", Key(&R::olderExponent, {0.1, 10})},
        {"olderBossExponent", Key(&R::olderBossExponent, {0.1, 10})},
    };
    return keys;
}

// The attack clips a turn may name.
const std::pair<const char*, UnitClip> kClips[] = {
    {"attackSound1", UnitClip::attackSound1},
    {"attackSound2", UnitClip::attackSound2},
    {"attackSound3", UnitClip::attackSound3},
};

const TurnKeys& TurnReaders() {
    using R = EnemyTurnRow;
    static const TurnKeys keys = {
        {"attack", Key(&R::attack)},
        {"levelFactor", Key(&R::levelFactor, {0, 10})},
        {"approach", Key(&R::approach)},
        {"stationaryApproach", Key(&R::stationaryApproach)},
        {"attackTrigger", Key(&R::attackTrigger)},
        {"attackClip",
         [](const nlohmann::json& j, R& row, LoadContext&) {
             // An explicit null means an attack without a sound, which PlayEffect accepts.
             if (j.is_null()) {
                 row.attackClip = std::nullopt;
                 return;
             }
             std::string names;
             for (const auto& [name, clip] : kClips) {
                 if (j.is_string() && j.get<std::string>() == name) {
                     row.attackClip = clip;
                     return;
                 }
                 // The names are gathered while the search fails, so by the time the error is
                 // thrown the list is complete.
                 names += (names.empty() ? "" : ", ") + std::string(name);
             }
             throw FieldError("expected one of " + names + " or null, got " + j.dump());
         }},
        {"locks", Key(&R::locks)},
    };
    return keys;
}

}  // namespace

void ReadField(const nlohmann::json& j, EnemyScalingRow& out, LoadContext& ctx) {
    ReadKeys(j, out, ctx, ScalingReaders());
}

// Null removes the row. Otherwise reading starts from the row already there, so a template that
// names a few keys keeps the rest, and out is assigned only after the read succeeds.
void ReadField(const nlohmann::json& j, std::optional<EnemyScalingRow>& out, LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    EnemyScalingRow row = out.value_or(EnemyScalingRow{});
    ReadField(j, row, ctx);
    out = row;
}

void ReadField(const nlohmann::json& j, AttackStep& out, LoadContext& ctx) {
    if (!j.is_array() || j.empty() || j.size() > 2) throw FieldError("expected a step: [\"Wait\", 0.2] or [\"Hit\"]");
    AttackStep step;
    fields::Read(j[0], step.kind, ctx);
    const bool valued = step.kind == AttackStep::Kind::Wait || step.kind == AttackStep::Kind::StepIn;
    // The length has to match the kind: ["Wait"] fails for lack of a number and ["Hit", 1] for
    // having one.
    if (valued != (j.size() == 2))
        throw FieldError(std::string(EnumName(step.kind)) + (valued ? " takes a number" : " takes no number"));
    if (valued) fields::Read(j[1], step.value, ctx);
    out = step;
}

void ReadField(const nlohmann::json& j, EnemyTurnRow& out, LoadContext& ctx) { ReadKeys(j, out, ctx, TurnReaders()); }

// The ten-man row replaces the normal one as a whole, and only while the controller reports such a
// fight.
const EnemyScalingRow& EnemyTurn::ScalingRow() const {
    const GameController* gc = GameController::gameController.get();
    if (tenManScaling && gc && gc->tenManBossFight) return *tenManScaling;
    return scaling;
}

// ---------------------------------------------------------------- level scaling

int32_t EnemyTurn::StandardExperience(int32_t lvl, int32_t base, float exponent) {
    lvl = std::max(lvl, 1);
    const float upper = std::pow(static_cast<float>(lvl), exponent) * static_cast<float>(base);
    const float lower = std::pow(static_cast<float>(lvl - 1), exponent) * static_cast<float>(base);
    if (!std::isfinite(upper) || !std::isfinite(lower)) return 0;
    const int64_t c = RoundToInt(upper);
    const int64_t d = RoundToInt(lower);
    return RoundToInt(static_cast<float>(c - d) / 3.0f + 1.0f);
}

// Shares one level's step among all enemies of the battle: level 5 with exponent 2 gives 2500 -
// 1600 = 900, and 3 waves of 4 make that 75 each. The zero test guards the divisions.
int32_t EnemyTurn::OlderExperience(int32_t lvl, float exponent, int32_t waves, int32_t enemiesPerWave) {
    if (waves == 0 || enemiesPerWave == 0) return 0;
    lvl = std::max(lvl, 1);
    const float upper = std::pow(static_cast<float>(lvl), exponent) * 100.0f;
    const float lower = std::pow(static_cast<float>(lvl - 1), exponent) * 100.0f;
    if (!std::isfinite(upper) || !std::isfinite(lower)) return 0;
    const int64_t a = RoundToInt(upper);
    const int64_t b = RoundToInt(lower);
    const float share = static_cast<float>(a - b) / static_cast<float>(waves) / static_cast<float>(enemiesPerWave);
    return std::isfinite(share) ? RoundToInt(share) : 0;
}

// Run this once per unit: health is added onto startingHealth, so a second call would add the
// level bonus again, while damage and armour are worked out afresh from their base values.
void EnemyTurn::GainLevels() {
    const EnemyScalingRow& row = ScalingRow();
    // The boss level is replaced first so that damage, health, armour and experience all use the
    // new one.
    if (boss && row.bossLevelFrom != 0 && level == row.bossLevelFrom) level = row.bossLevelTo;
    // A level below 1 has no meaning in any formula (the experience would be NaN).
    level = std::max(level, 1);
    const GameController* gc = gameController.get();
    if (!gc) gc = GameController::gameController.get();
    const float m = gc ? gc->multiplyPlayerHealthBy : 1.0f;
    const float lvl = static_cast<float>(level);

    const float perLevel = boss ? row.bossDamagePerLevel : row.damagePerLevel;
    switch (row.damage) {
        case EnemyScalingRow::Damage::Scaled:
            // With base 20, 1.5 per level, level 10 and m = 2 this gives 2 * 35 = 70; the unscaled
            // case gives 35, as it leaves m out.
            damage = RoundToInt(m * (static_cast<float>(baseDamage) + perLevel * lvl));
            break;
        case EnemyScalingRow::Damage::Unscaled:
            damage = ClampToInt32(int64_t{baseDamage} + RoundToInt(perLevel * lvl));
            break;
        case EnemyScalingRow::Damage::None:
            break;
    }

    EnemyHealth* health = GetComponent<EnemyHealth>();
    if (health) {
        const int64_t perLevelHealth = boss ? row.bossHealthPerLevel : row.healthPerLevel;
        // The full level counts, so level 1 already adds one step: 500 health with 40 per level is
        // 900 at level 10. The 64-bit sum is clamped, so it cannot wrap.
        health->startingHealth = ClampToInt32(int64_t{health->startingHealth} + perLevelHealth * level);
        health->currentHealth = health->startingHealth;
    }

    if (row.armor == EnemyScalingRow::Armor::PerLevel)
        armor = ClampToInt32(int64_t{baseArmor} + int64_t{row.armorPerLevel} * level);

    if (health) {
        switch (row.experience) {
            case EnemyScalingRow::Experience::Standard:
                if (gc)
                    health->experiencePoints =
                        boss ? StandardExperience(level, gc->bossBaseXP, gc->bossExpExponent)
                             : StandardExperience(level, gc->enemyBaseXP, gc->enemyExpExponent);
                break;
            case EnemyScalingRow::Experience::Older:
                if (const BattleManager* b = bm.get())
                    health->experiencePoints = OlderExperience(
                        level, boss ? row.olderBossExponent : row.olderExponent, b->waves, b->enemiesPerWave);
                break;
            case EnemyScalingRow::Experience::None:
                break;
        }
    }

    // Level text and bar come last because they show the values set above.
    ShowLevel();
    if (health) health->SetHealthSlider();
}

// ---------------------------------------------------------------- per frame

float EnemyTurn::BattleStep() const { return world().deltaTime() * GameController::battleSpeed; }

bool EnemyTurn::Frozen() const { return GameController::frozen; }

void EnemyTurn::Update() {
    Transform& tr = gameObject()->transform;
    // Outside the stun and freeze test, so a unit finishes its walk even while its timers stand
    // still.
    tr.SetPosition(Vector3::MoveTowards(tr.position(), targetPos, WalkSpeed() * world().deltaTime()));

    if (!target) target = PickTarget();
    if (GameObject* t = target.get()) playerHealth = targetHealth_.Of(t);

    if (!stunned && !Frozen() && TimersRun()) {
        const float step = BattleStep();
        swingTimer += step;
        AdvanceAbilityTimers(step);
        // Without a target the timer keeps filling, and the attack starts in the first timed frame
        // that has one. The reset to 0 drops any overshoot.
        if (swingTimer >= swingTime && target && TurnRow().attack != EnemyTurnRow::Attack::None) {
            swingTimer = 0;
            StartAutoAttack();
        }
    }
    if (Slider* bar = timerSlider.get()) bar->value = swingTimer;

    // The stun does not stop this test: a timer that filled before the stun fires once the
    // lock is free.
    TryAbilities();
}

// ---------------------------------------------------------------- auto attack

int32_t EnemyTurn::AutoAttackDamageOn(const GameObject& hero) const {
    return AutoAttackDamage(enemy_abilities::HeroLevel(&hero, level));
}

// Picks afresh for each attack and stores the choice, so target and victim agree as the attack
// begins.
Ref<GameObject> EnemyTurn::ChooseVictim() {
    target = PickTarget();
    return target;
}

int32_t EnemyTurn::AutoAttackDamage(int32_t heroLevel) const {
    const EnemyTurnRow& row = TurnRow();
    const float d = static_cast<float>(damage);
    switch (row.attack) {
        case EnemyTurnRow::Attack::LevelAdjusted: {
            // Level 12 against 10 with factor 0.05 and damage 100 gives 2 * 0.05 * 100 + 100 =
            // 110. The clamp bounds this factor's result to 50 to 150, however far the levels lie
            // apart.
            const int32_t diff = std::clamp(level - heroLevel, -10, 10);
            return RoundToInt(static_cast<float>(diff) * row.levelFactor * d + d);
        }
        case EnemyTurnRow::Attack::Ratio:
            // Level 12 against 10 turns 100 damage into 120; the lower bound of 1 avoids dividing
            // by zero.
            return RoundToInt(static_cast<float>(level) / static_cast<float>(std::max(heroLevel, 1)) * d);
        case EnemyTurnRow::Attack::Flat:
        case EnemyTurnRow::Attack::None:
            break;
    }
    return damage;
}

void EnemyTurn::PlayEffect(std::optional<UnitClip> clip) {
    if (!clip) return;  // a class without an attack sound
    unit_sound::PlayEffect(*gameObject(), *clip);
}

// Plays the row's steps in order. The row is held by reference across the waits, so it must
// outlive the routine, while the amount is fixed at the start.
Routine EnemyTurn::AutoAttack() {
    Ref<GameObject> victim = ChooseVictim();
    if (!victim) co_return;
    const EnemyTurnRow& row = TurnRow();
    const int32_t amount = AutoAttackDamageOn(*victim);

    BattleLock lock;
    if (row.locks) lock.Take();
    for (const AttackStep& step : stationaryEnemy ? row.stationaryApproach : row.approach) {
        switch (step.kind) {
            case AttackStep::Kind::Trigger:
                if (Animator* a = anim.get()) a->SetTrigger(row.attackTrigger);
                break;
            case AttackStep::Kind::Wait:
                co_await Wait(step.value);
                break;
            case AttackStep::Kind::StepIn:
                // Only sets the goal, so a Wait step has to follow to give the unit time to
                // arrive. A negative value stands for the unit's own attackingDistance.
                if (GameObject* v = victim.get())
                    targetPos = v->transform.position() +
                                Vector3::forward() * (step.value < 0 ? attackingDistance : step.value);
                break;
            case AttackStep::Kind::Hit:
                // A hero that is gone by now is skipped; the action still ends and releases.
                if (GameObject* v = victim.get())
                    if (auto* health = v->GetComponent<PlayerCharHealth>())
                        health->TakeDamage(amount, PlayerCharHealth::DamageType::Physical);
                PlayEffect(row.attackClip);
                break;
            case AttackStep::Kind::Home:
                targetPos = startPosition;
                break;
        }
    }
    // Always, even while the heroes' ultimate runs.
    lock.Release();
}

// ---------------------------------------------------------------- ability frame

void EnemyTurn::BeginAbility(BattleLock& lock, const std::string& name) {
    lock.Take();
    if (SpellAnnouncer* banner = spellAnnouncer.get()) StartRoutine(banner->AnnounceSpell(name));
}

// Lock and effect are references used after waits, so the caller must keep both alive until this
// ends, as it does by awaiting it directly.
Routine EnemyTurn::BuffGesture(BattleLock& lock, const Prefab& effect, BuffGestureRow row) {
    if (Animator* a = anim.get()) a->SetTrigger(row.trigger);
    co_await Wait(row.pause);
    if (effect) {
        Transform& self = gameObject()->transform;
        GameObject* e = world().Instantiate(effect, self.position() + self.up() * row.up, self.rotation());
        e->SetParent(gameObject(), true);
        // A scale of 0 leaves the effect at its own size.
        if (row.scale != 0) e->transform.localScale = Vector3{row.scale, row.scale, row.scale};
    }
    lock.Take();
    co_await Wait(row.hold);
}

// The name, row and buff are copied into the routine, but effect is a reference read after the
// first wait: pass a member, not a temporary.
Routine EnemyTurn::SelfBuffCast(std::string name, const Prefab& effect, BuffGestureRow row, std::function<void()> buff) {
    BattleLock lock;
    BeginAbility(lock, name);
    PlaceCastingRing(true);
    co_await Wait(0.5);
    co_await BuffGesture(lock, effect, row);
    buff();
    targetPos = startPosition;
    lock.Release();
}

Routine EnemyTurn::StepInFront(Ref<GameObject> victim, float distance, double seconds) {
    // A stationary enemy skips the wait as well, so its ability goes on sooner.
    if (stationaryEnemy) co_return;
    if (GameObject* v = victim.get()) targetPos = v->transform.position() + Vector3::forward() * distance;
    co_await Wait(seconds);
}

Routine EnemyTurn::CastWindUp(BattleLock& lock, const std::string& name, double seconds) {
    BeginAbility(lock, name);
    PlaceCastingRing();
    co_await Wait(seconds);
}

Routine EnemyTurn::QuakeWindUp(BattleLock& lock) {
    BeginAbility(lock, "Earthquake");
    PlaceCastingRing(true);
    FocusCamera();
    co_await Wait(0.5);
}

// Gives the camera back after half a second, then blasts four times a second apart; tick is the
// amount for one blast, not the total. The whole routine waits 5.5 seconds, and reach must stay
// alive that long.
Routine EnemyTurn::QuakeBlasts(const enemy_abilities::TargetRule& reach, int32_t tick) {
    co_await Wait(0.5);
    SetCameraMode(CameraModes::Manual);
    co_await Wait(1.0);
    for (int i = 0; i < 4; ++i) {
        enemy_abilities::Blast(world(), reach, tick, DamageType::Magic);
        co_await Wait(1.0);
    }
}

void EnemyTurn::FocusCamera() {
    if (MainCamera* cam = MainCamera::Find(world())) {
        cam->camTarget = gameObject();
        cam->cameraMode = CameraModes::Focus;
    }
}

void EnemyTurn::SetCameraMode(CameraModes mode) {
    if (MainCamera* cam = MainCamera::Find(world())) cam->cameraMode = mode;
}

GameObject* EnemyTurn::PlaceCastingRing(bool parented) {
    // The leading :: selects the free function; without it the name would resolve to this member.
    GameObject* ring = ::PlaceCastingRing(world(), castingRing, gameObject()->transform.position());
    if (ring && parented) ring->SetParent(gameObject(), true);
    return ring;
}

void EnemyTurn::Face(Vector3 point) {
    Transform& tr = gameObject()->transform;
    // Taking the unit's own height keeps it from tilting. A point at its own spot gives no
    // direction and is skipped.
    point.y = tr.position().y;
    if (Vector3::Distance(point, tr.position()) > 0) tr.LookAt(point);
}

// Use this where a running ultimate should keep the battle locked; EndAbilityAlways frees lock and
// camera regardless.
void EnemyTurn::EndAbility(BattleLock& lock) {
    const GameController* gc = GameController::gameController.get();
    if (gc && gc->ulting) {
        lock.HandOver();  // the ultimate releases lock and camera itself
        return;
    }
    lock.Release();
    SetCameraMode(CameraModes::Manual);
}

void EnemyTurn::EndAbilityAlways(BattleLock& lock) {
    lock.Release();
    SetCameraMode(CameraModes::Manual);
}
