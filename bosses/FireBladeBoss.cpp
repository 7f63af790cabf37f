/*
 * Keeps the timers of the shared blade kit and starts its casts, leaving the blast, the cleave,
 * the bolts and the buff themselves to the derived boss. StartBladeTimers sets the starting
 * points, AdvanceAbilityTimers moves them on and TryAbilities compares them with their cooldowns.
 * CleaveCast and BladeBolts are bodies the derived casts can call with their own animation and
 * damage.
 */
#include "bosses/FireBladeBoss.hpp"

#include "core/GameController.hpp"
#include "core/StoryLink.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/World.hpp"

using namespace enemy_abilities;

void FireBladeBoss::StartBladeTimers(int32_t cleaveFirstInStory) {
    Random& rng = world().random();
    spellTimer = rng.Range(0.0f, enrageCooldown);
    spell2Timer = rng.Range(0.0f, fireBlastCooldown);
    fireCleaveTimer = rng.Range(0.0f, fireCleaveCooldown);
    shadowBoltTimer = 0;
    // Comes after the random start so that it overrides it. Falker passes 9: with a cooldown of 20
    // the cleave begins at 20 in that scene and anywhere from 0 to 20 in others.
    if (const StoryLink* sm = StoryLink::Of(world()); sm && sm->currentScene == cleaveFirstInStory)
        fireCleaveTimer = fireCleaveCooldown;
}

// The buff's timer runs only at low health.
void FireBladeBoss::AdvanceAbilityTimers(float step) {
    // Above low health the timer keeps its value, so the first buff may come soon after health
    // drops.
    if (lowHealth && HasLowHealthBuff()) spellTimer += step;
    if (fireBlast) spell2Timer += step;
    if (fireCleave) fireCleaveTimer += step;
    if (shadowBolt) shadowBoltTimer += step;
}

void FireBladeBoss::TryAbilities() {
    if (HasLowHealthBuff()) CastWhenDue(spellTimer, enrageCooldown, [this] { return LowHealthBuff(); });
    if (fireBlast) CastWhenDue(spell2Timer, fireBlastCooldown, [this] { return FireBlast(); });
    if (fireCleave) CastWhenDue(fireCleaveTimer, fireCleaveCooldown, [this] { return FireCleave(); });
    if (shadowBolt) CastWhenDue(shadowBoltTimer, shadowBoltCooldown, [this] { return ShadowBolt(); });
}

void FireBladeBoss::SpawnFireHit() {
    if (fireHit)
        world().Instantiate(fireHit, gameObject()->transform.position() - Vector3::forward() * 0.8f);
}

// Both texts must outlive the waits, since the coroutine copies only the pointers; string literals
// do.
Routine FireBladeBoss::CleaveCast(const char* name, const char* trigger, double windUp, int32_t hit) {
    BattleLock lock;
    BeginAbility(lock, name);
    SetMainLight(false);
    PlaceCastingRing(true);
    co_await Wait(0.5);
    if (target && fireCleave) {
        if (Animator* a = anim.get()) a->SetTrigger(trigger);
        co_await Wait(windUp);
        world().Instantiate(fireCleave, gameObject()->transform.position());
        co_await Wait(0.5);
        SetCameraMode(CameraModes::Manual);
        co_await Wait(0.5);
        Blast(world(), kPartyBlast, hit, DamageType::Magic);
        co_await Wait(2.0);
    }
    // Outside the condition, so a cast that lost its target in the first 0.5 s also turns the
    // light back on.
    SetMainLight(true);
    lock.Release();  // also while the ultimate runs
    // Falker's Transformation clears inCombat and then directs the camera itself, so a cleave
    // ending out of combat leaves the camera alone here.
    const GameController* gc = GameController::gameController.get();
    if (gc && gc->inCombat) SetCameraMode(CameraModes::Manual);
}

Routine FireBladeBoss::BladeBolts(const char* castTrigger, const char* castFlag) {
    ShadowBoltRow row;
    row.targets = kBoltsBehindFront;
    row.castTrigger = castTrigger;
    row.castFlag = castFlag;
    row.firstUp = row.secondUp = 1.1f;
    row.ahead = 0.6f;
    return ShadowBoltVolley(shadowBolt, damage, row);
}
