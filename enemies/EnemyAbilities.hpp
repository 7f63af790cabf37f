#pragma once
// Ability pieces that several enemy classes share: who a blast or a bolt may reach, hits on a
// list of heroes, the ratio damage, the most wounded ally, the common defend and enrage
// statuses, earthquake ticks, and the Shadow Bolt volley. The differences between the classes
// that use them are data: a target rule, a bolt row.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/DamageType.hpp"
#include "enemies/EnemyTurn.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class World;

namespace enemy_abilities {

// Which heroes a blast, a bolt or a quake may reach.
struct TargetRule {
    enum class Reach {
        // BattleManager::party slots 0..4 (5..9 with the ten-hero flag), front first.
        Formation,
        // The same without slot 0, which is taken only when no other slot has a hero standing.
        FormationBehindFront,
        // GameController::party1..party5 (..party10 with the ten-hero flag), roster order.
        Roster,
        // GameController::party2..party10: roster entry 1 is never chosen.
        RosterFromSecond,
        // Every object tagged "Player", in creation order.
        TaggedPlayers,
    };
    // Whose flag reaches slots 5..9: none, GameController::tenManBossFight, BattleManager::tenManBoss.
    enum class TenMan { Always, Never, Controller, Battle };
    // What counts as standing: not marked dead, or the hero component still enabled (a hero
    // at 0 health whose fall is not processed yet is still "not dead").
    enum class Standing { NotDead, HeroEnabled, Present };
    Reach reach = Reach::Formation;
    TenMan tenMan = TenMan::Battle;
    Standing standing = Standing::NotDead;
};

// The usual rules.
inline constexpr TargetRule kPartyBlast{TargetRule::Reach::Formation, TargetRule::TenMan::Controller,
                                        TargetRule::Standing::HeroEnabled};
inline constexpr TargetRule kFormationBolts{TargetRule::Reach::Formation, TargetRule::TenMan::Battle,
                                            TargetRule::Standing::NotDead};
inline constexpr TargetRule kBoltsBehindFront{TargetRule::Reach::FormationBehindFront, TargetRule::TenMan::Battle,
                                              TargetRule::Standing::NotDead};
inline constexpr TargetRule kRosterBolts{TargetRule::Reach::RosterFromSecond, TargetRule::TenMan::Always,
                                         TargetRule::Standing::NotDead};
// Every hero on the field, in creation order, fallen ones included.
inline constexpr TargetRule kEveryHero{TargetRule::Reach::TaggedPlayers, TargetRule::TenMan::Never,
                                       TargetRule::Standing::Present};
inline constexpr TargetRule kWholeRoster{TargetRule::Reach::Roster, TargetRule::TenMan::Always,
                                         TargetRule::Standing::NotDead};

bool IsStanding(const GameObject& hero, TargetRule::Standing standing);
// The heroes the rule reaches now, in its order.
std::vector<Ref<GameObject>> FindTargets(World& w, const TargetRule& rule);
// Each hero of the list still present and standing takes amount; returns how many were hit.
int HitHeroes(const std::vector<Ref<GameObject>>& heroes, int32_t amount, DamageType type,
              TargetRule::Standing standing = TargetRule::Standing::Present);
// Every hero the rule reaches at this moment takes amount.
int Blast(World& w, const TargetRule& rule, int32_t amount, DamageType type);

// nearest(enemyLevel / heroLevel x damage); a hero level below 1 counts as 1.
int32_t RatioDamage(int32_t enemyLevel, int32_t heroLevel, int32_t damage);
// The hero's Character1Stats::currentLevel, or fallback without statistics.
int32_t HeroLevel(const GameObject* hero, int32_t fallback);
// A quake tick: nearest(damage x factor).
int32_t Tick(int32_t damage, float factor);

// The "Enemy"-tagged object with the lowest health ratio strictly below full (the first found
// on equal ratios), skipping objects named excludedName; self when every enemy is at full
// health. A starting health below 1 counts as 1.
GameObject* MostWoundedEnemy(World& w, GameObject* self, const std::string& excludedName);

// The common statuses on the unit's own status manager, started on host.
void StartDefend(Component& host, GameObject& unit, int32_t duration);
void StartEnrage(Component& host, GameObject& unit, int32_t duration);

// The main light of the battle scene on or off.
void SetMainLight(bool on);

}  // namespace enemy_abilities

// How one class's Shadow Bolt differs.
struct ShadowBoltRow {
    enemy_abilities::TargetRule targets = enemy_abilities::kBoltsBehindFront;
    // The boss's bolts (one at every target, half damage) carry the caster's level.
    bool bossBoltsCarryLevel = true;
    // The animator trigger set as the caster aims, or (castFlag) an animator flag held on from
    // the aim to the last bolt.
    const char* castTrigger = "Attack";
    const char* castFlag = nullptr;
    // Where a bolt leaves: up above the caster (the first bolt of the ordinary volley and all of
    // the boss's at firstUp, the second at secondUp), ahead along its facing.
    float firstUp = 1.5f;
    float secondUp = 1.2f;
    float ahead = 0.5f;
    // Seconds after the ordinary volley's first and second bolt, and between the boss's bolts.
    double firstGap = 0.8;
    double secondGap = 1.2;
    double bossGap = 0.2;
};

// The wave casters' volley: its gaps are kept in single precision.
inline ShadowBoltRow CasterBolts(const enemy_abilities::TargetRule& targets, bool bossBoltsCarryLevel) {
    ShadowBoltRow row;
    row.targets = targets;
    row.bossBoltsCarryLevel = bossBoltsCarryLevel;
    row.firstGap = 0.8f;
    row.secondGap = 1.2f;
    row.bossGap = 0.2f;
    return row;
}

// An enemy class with casting abilities: the turn plus the shared ability routines.
class EnemyCaster : public EnemyTurn {
public:
    // The two-spell timetable (battle seconds): its periods and the time run on each.
    float spellCooldown = 0;
    float spell2Cooldown = 0;
    float spellTimer = 0;
    float spell2Timer = 0;
    // The heroes the last bolt search found.
    std::vector<Ref<GameObject>> boltTargets;

    // Fills boltTargets by rule.
    void FindBoltTargets(const enemy_abilities::TargetRule& rule);

protected:
    // "Shadow Bolt": lock, banner, focus, ring, 1 s; without a target or a bolt template it
    // ends there. Otherwise the cast animation, 0.5 s, spell view, then an ordinary caster
    // throws two bolts of boltDamage at random targets (searched afresh for each), a boss one
    // bolt of half boltDamage at every target still there. The bolts fly on alone.
    Routine ShadowBoltVolley(Prefab bolt, int32_t boltDamage, ShadowBoltRow row);
    // One bolt at height up above the caster and ahead along its facing, with its rotation,
    // flying at at with boltDamage (and, withLevel, the caster's level); nullptr without a bolt.
    GameObject* ThrowBolt(const Prefab& bolt, float up, float ahead, GameObject* at, int32_t boltDamage,
                          bool withLevel);
    // An icicle spray 1.2 above the caster and 0.8 ahead along its facing, with the template's
    // rotation: each icicle carries icicleDamage and the caster's level; a rate above 0 sets
    // the icicles a second. nullptr without a template.
    GameObject* SprayIcicles(const Prefab& icicles, int32_t icicleDamage, float rate);
    // The lock released unless the heroes' ultimate runs (the camera is left alone).
    void ReleaseUnlessUlting(BattleLock& lock);

    // The casters' timetable for a first and a second spell: with both, the first comes every 7
    // battle seconds and the second every 4 on its own timer; the first alone every 9; the
    // second alone every 6 on the first timer. The timers start at random points of their
    // periods and run only for the spells the caster has.
    void StartSpellTimers(bool hasFirst, bool hasSecond);
    void AdvanceSpellTimers(float step, bool hasFirst, bool hasSecond);
    // Casts what is due (each cast resets its timer): the first timer casts the first spell, or
    // the second when there is no first, and only with a target; the second timer casts the
    // second spell when the caster has both.
    template <class First, class Second>
    void CastDueSpells(bool hasFirst, bool hasSecond, First castFirst, Second castSecond) {
        if (spellTimer >= spellCooldown && !Frozen()) {
            if (target && hasFirst) {
                spellTimer = 0;
                castFirst();
            } else if (target && hasSecond && !hasFirst) {
                spellTimer = 0;
                castSecond();
            }
        }
        if (hasFirst && hasSecond && spell2Timer >= spell2Cooldown && !Frozen()) {
            spell2Timer = 0;
            castSecond();
        }
    }
};
