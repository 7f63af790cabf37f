/*
 * Finds the heroes a target rule allows, damages them, and builds the casters' bolts, sprays and
 * volley on top of that. A rule is applied in two steps: its reach and ten-hero setting give the
 * candidates, then its standing test filters them. Target lists hold Refs and can outlive a wait,
 * so code that uses one later checks each entry again. The spell timers are set once by
 * StartSpellTimers, moved by AdvanceSpellTimers and reset when a spell is cast.
 */
#include "enemies/EnemyAbilities.hpp"

#include <algorithm>

#include "battle/BattleManager.hpp"
#include "battle/BuffManager.hpp"
#include "battle/Explosion.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/effects/IcicleParticleController.hpp"
#include "core/GameController.hpp"
#include "battle/EnemyHealth.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "battle/Character1Stats.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/World.hpp"

namespace enemy_abilities {

bool IsStanding(const GameObject& hero, TargetRule::Standing standing) {
    switch (standing) {
        case TargetRule::Standing::NotDead: {
            const auto* health = hero.GetComponent<PlayerCharHealth>();
            // A hero without a health component counts as standing here, while under HeroEnabled a
            // missing hero component means not standing.
            return !health || !health->dead;
        }
        case TargetRule::Standing::HeroEnabled: {
            const auto* hc = hero.GetComponent<BaseCharacterClass>();
            return hc && hc->enabled();
        }
        case TargetRule::Standing::Present:
            break;
    }
    return true;
}

namespace {

bool TenManReach(const TargetRule& rule) {
    switch (rule.tenMan) {
        case TargetRule::TenMan::Always:
            return true;
        case TargetRule::TenMan::Never:
            return false;
        case TargetRule::TenMan::Controller: {
            const GameController* gc = GameController::gameController.get();
            // Without a controller the flag reads as off, so the rule stays at five heroes.
            return gc && gc->tenManBossFight;
        }
        case TargetRule::TenMan::Battle: {
            const BattleManager* bm = BattleManager::bm.get();
            return bm && bm->tenManBoss;
        }
    }
    return false;
}

void AddIfStanding(std::vector<Ref<GameObject>>& out, GameObject* hero, TargetRule::Standing standing) {
    if (hero && IsStanding(*hero, standing)) out.push_back(hero);
}

}  // namespace

std::vector<Ref<GameObject>> FindTargets(World& w, const TargetRule& rule) {
    std::vector<Ref<GameObject>> out;
    const bool tenMan = TenManReach(rule);
    switch (rule.reach) {
        case TargetRule::Reach::Formation:
        case TargetRule::Reach::FormationBehindFront: {
            const BattleManager* bm = BattleManager::bm.get();
            if (!bm) break;
            // The party's size caps the count: a party of 3 gives 3 slots, with or without the
            // ten-hero flag.
            const size_t slots = std::min<size_t>(tenMan ? 10 : 5, bm->party.size());
            const size_t first = rule.reach == TargetRule::Reach::FormationBehindFront ? 1 : 0;
            for (size_t i = first; i < slots; ++i) AddIfStanding(out, bm->party[i].get(), rule.standing);
            // The front hero is a target only when nobody behind it stands.
            if (first == 1 && out.empty() && !bm->party.empty())
                AddIfStanding(out, bm->party[0].get(), rule.standing);
            break;
        }
        case TargetRule::Reach::Roster:
        case TargetRule::Reach::RosterFromSecond: {
            const GameController* gc = GameController::gameController.get();
            if (!gc) break;
            // Roster entries count from 1, unlike the party's slots, so RosterFromSecond with the
            // ten-hero reach tries entries 2 to 10, nine heroes.
            const int first = rule.reach == TargetRule::Reach::RosterFromSecond ? 2 : 1;
            const int last = tenMan ? 10 : 5;
            for (int n = first; n <= last; ++n) AddIfStanding(out, gc->partySlot(n).get(), rule.standing);
            break;
        }
        case TargetRule::Reach::TaggedPlayers:
            for (GameObject* hero : w.FindGameObjectsWithTag("Player")) AddIfStanding(out, hero, rule.standing);
            break;
    }
    return out;
}

int HitHeroes(const std::vector<Ref<GameObject>>& heroes, int32_t amount, DamageType type,
              TargetRule::Standing standing) {
    int hits = 0;
    for (const Ref<GameObject>& hero : heroes) {
        GameObject* h = hero.get();
        // The list may be older than this call, so a hero may have gone or fallen since it was
        // searched.
        if (!h || !IsStanding(*h, standing)) continue;
        if (auto* health = h->GetComponent<PlayerCharHealth>()) {
            health->TakeDamage(amount, type);
            // Counts heroes that have a health component, whatever damage TakeDamage ends up
            // applying.
            ++hits;
        }
    }
    return hits;
}

int Blast(World& w, const TargetRule& rule, int32_t amount, DamageType type) {
    // Each hero is tested at the moment of its hit, so one that falls to an earlier hit of the
    // same blast (a shared health pool) is skipped.
    return HitHeroes(FindTargets(w, rule), amount, type, rule.standing);
}

int32_t RatioDamage(int32_t enemyLevel, int32_t heroLevel, int32_t damage) {
    // Divided as floats to keep the fraction: enemy level 6 against hero level 4 with damage 10
    // gives 1.5 x 10 = 15, where whole-number division would give 10.
    const float ratio = static_cast<float>(enemyLevel) / static_cast<float>(std::max(heroLevel, 1));
    return RoundToInt(ratio * static_cast<float>(damage));
}

int32_t HeroLevel(const GameObject* hero, int32_t fallback) {
    if (!hero) return fallback;
    const auto* stats = hero->GetComponent<Character1Stats>();
    return stats ? stats->currentLevel : fallback;
}

int32_t Tick(int32_t damage, float factor) { return RoundToInt(static_cast<float>(damage) * factor); }

GameObject* MostWoundedEnemy(World& w, GameObject* self, const std::string& excludedName) {
    // Starting at full health with a strict comparison leaves out unhurt enemies and keeps the
    // first of equals. With 80/100, 30/100 and 30/100 the second is chosen.
    float best = 1.0f;
    GameObject* chosen = nullptr;
    for (GameObject* e : w.FindGameObjectsWithTag("Enemy")) {
        // An object already queued for destruction can still turn up in the tag search, and
        // helping it would be wasted.
        if (!e || e->destroyPending()) continue;
        const auto* health = e->GetComponent<EnemyHealth>();
        if (!health) continue;
        const float ratio = static_cast<float>(health->currentHealth) /
                            static_cast<float>(std::max(health->startingHealth, 1));
        if (ratio < best && e->name != excludedName) {
            chosen = e;
            best = ratio;
        }
    }
    return chosen ? chosen : self;
}

void StartDefend(Component& host, GameObject& unit, int32_t duration) {
    // The routine runs on host while the status goes to unit; a unit without a status manager gets
    // nothing.
    if (BuffManager* buffs = BuffManager::Of(unit)) host.StartRoutine(buffs->DefendBuff(duration, &unit));
}

void StartEnrage(Component& host, GameObject& unit, int32_t duration) {
    if (BuffManager* buffs = BuffManager::Of(unit)) host.StartRoutine(buffs->Enrage(duration, &unit));
}

void SetMainLight(bool on) {
    if (GameController* gc = GameController::gameController.get())
        if (GameObject* light = gc->mainLight.get()) light->SetActive(on);
}

}  // namespace enemy_abilities

// ---------------------------------------------------------------- casters

void EnemyCaster::FindBoltTargets(const enemy_abilities::TargetRule& rule) {
    boltTargets = enemy_abilities::FindTargets(world(), rule);
}

GameObject* EnemyCaster::SprayIcicles(const Prefab& icicles, int32_t icicleDamage, float rate) {
    if (!icicles) return nullptr;
    Transform& self = gameObject()->transform;
    GameObject* volley = world().Instantiate(icicles, self.position() + self.up() * 1.2f + self.forward() * 0.8f);
    // A template without this controller still appears, but carries neither the damage nor the
    // level.
    if (IcicleParticleController* ice = IcicleParticleController::Of(*volley)) {
        ice->damage = icicleDamage;
        ice->level = level;
    }
    // A rate of 0 or less keeps the template's own emission rate.
    if (rate > 0)
        if (auto* particles = volley->GetComponent<ParticleSystem>()) particles->rateOverTime = rate;
    return volley;
}

void EnemyCaster::ReleaseUnlessUlting(BattleLock& lock) {
    // Without a controller no ultimate can be running, so the lock is released.
    const GameController* gc = GameController::gameController.get();
    if (gc && gc->ulting)
        lock.HandOver();
    else
        lock.Release();
}

GameObject* EnemyCaster::ThrowBolt(const Prefab& bolt, float up, float ahead, GameObject* at, int32_t boltDamage,
                                   bool withLevel) {
    if (!bolt) return nullptr;
    Transform& self = gameObject()->transform;
    const Vector3 from = self.position() + Vector3::up() * up + self.forward() * ahead;
    GameObject* b = world().Instantiate(bolt, from, self.rotation());
    if (auto* shot = b->GetComponent<Explosion>()) {
        shot->target = at;
        shot->damage = boltDamage;
        // Otherwise the bolt keeps the level its template came with.
        if (withLevel) shot->level = level;
    }
    return b;
}

// The lock is a local of the coroutine, so it lasts through all the waits, and each path ends in
// EndAbility. Targets are searched after the aiming delay, not at the start, so heroes that fall
// during the wind-up are left out.
Routine EnemyCaster::ShadowBoltVolley(Prefab bolt, int32_t boltDamage, ShadowBoltRow row) {
    BattleLock lock;
    BeginAbility(lock, "Shadow Bolt");
    FocusCamera();
    PlaceCastingRing();
    co_await Wait(1.0);
    // Tested after the wait because the target may have gone during that second.
    if (target && bolt) {
        if (Animator* a = anim.get()) {
            // A row with a flag never fires its trigger, and the flag must be cleared again after
            // the last bolt.
            if (row.castFlag)
                a->SetBool(row.castFlag, true);
            else
                a->SetTrigger(row.castTrigger);
        }
        co_await Wait(0.5);
        SetCameraMode(CameraModes::SpellView);
        FindBoltTargets(row.targets);
        Random& rng = world().random();
        if (!boss) {
            if (!boltTargets.empty()) {
                // The upper bound is excluded, so the index stays inside the list. Both draws are
                // independent, and the same hero can be hit twice.
                GameObject* at = boltTargets[rng.Range(0, static_cast<int>(boltTargets.size()))].get();
                ThrowBolt(bolt, row.firstUp, row.ahead, at, boltDamage, false);
                co_await Wait(row.firstGap);
            }
            // Searched again because a hero may have fallen during the first gap. If the first
            // search found nobody, no gap was waited and this one follows at once.
            FindBoltTargets(row.targets);
            if (!boltTargets.empty()) {
                GameObject* at = boltTargets[rng.Range(0, static_cast<int>(boltTargets.size()))].get();
                ThrowBolt(bolt, row.secondUp, row.ahead, at, boltDamage, false);
            }
            co_await Wait(row.secondGap);
        } else {
            const int32_t half = RoundToInt(static_cast<float>(boltDamage) * 0.5f);
            // Loops over a copy, since boltTargets is a shared member that another search could
            // refill during the waits, which would invalidate the iteration.
            for (const Ref<GameObject>& hero : std::vector<Ref<GameObject>>(boltTargets)) {
                if (hero) ThrowBolt(bolt, row.firstUp, row.ahead, hero.get(), half, row.bossBoltsCarryLevel);
                // The gap is waited even for a hero that has gone, so five targets at 0.2 s take
                // one second in all.
                co_await Wait(row.bossGap);
            }
        }
        if (row.castFlag)
            if (Animator* a = anim.get()) a->SetBool(row.castFlag, false);
    }
    EndAbility(lock);
}

void EnemyCaster::StartSpellTimers(bool hasFirst, bool hasSecond) {
    if (hasFirst && hasSecond) {
        spellCooldown = 7;
        spell2Cooldown = 4;
    } else if (hasFirst) {
        spellCooldown = 9;
    } else if (hasSecond) {
        spellCooldown = 6;
    } else {
        // With no spells this period is only a placeholder: neither timer advances and
        // CastDueSpells casts nothing.
        spellCooldown = 1;
    }
    Random& rng = world().random();
    // A random start keeps casters that appear together from casting in step. A first timer
    // starting at 5 of 7 comes due after 2 battle seconds.
    spellTimer = rng.Range(0.0f, spellCooldown);
    spell2Timer = rng.Range(0.0f, spell2Cooldown);
}

void EnemyCaster::AdvanceSpellTimers(float step, bool hasFirst, bool hasSecond) {
    // The first timer also serves a caster that has only the second spell. Timers are not capped
    // at their period, so a spell that comes due while the caster is frozen is cast as soon as it
    // may act.
    if (hasFirst || hasSecond) spellTimer += step;
    if (hasFirst && hasSecond) spell2Timer += step;
}
