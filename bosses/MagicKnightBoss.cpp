/*
 * Runs the last boss's turn as timers feeding coroutines. StartAbilityTimers() seeds the timers,
 * AdvanceAbilityTimers() moves those the current stage uses, and TryAbilities() turns a full one
 * into a cast. Each cast holds a BattleLock from its opening to its end and looks at its target
 * again after waiting, since the hero may be gone by then. The lowHealth and phase2 flags choose
 * the stage, and Update() rewrites cooldowns from them before the common turn runs. Downed() stops
 * whatever is running and starts the death cinematic, which ends by completing the battle.
 */
#include "bosses/MagicKnightBoss.hpp"

#include <algorithm>

#include "battle/BattleManager.hpp"
#include "battle/CastingRing.hpp"
#include "battle/Explosion.hpp"
#include "battle/HealthBar.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/SpellAnnouncer.hpp"
#include "battle/effects/IcicleParticleController.hpp"
#include "bosses/BossCasts.hpp"
#include "bosses/StoryCasts.hpp"
#include "core/GameController.hpp"
#include "core/MainCamera.hpp"
#include "battle/EnemyHealth.hpp"
#include "core/StoryLink.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

using namespace enemy_abilities;

// Only template values are registered here. The timers and transition are run state, which
// StartAbilityTimers() sets.
REGISTER_COMPONENT(MagicKnightBoss) {
    DescribeEnemyTurn(t);
    using M = MagicKnightBoss;
    t.Field("defendCooldown", &M::defendCooldown)
        .Doc("Battle seconds between Protects; shorter for good once health is low.")
        .Field("judgementCooldown", &M::judgementCooldown)
        .Doc("Battle seconds between Judgements, cast only at low health.")
        .Field("iciclesCooldown", &M::iciclesCooldown)
        .Doc("Battle seconds between Ice Lances.")
        .Field("shockCooldown", &M::shockCooldown)
        .Doc("Battle seconds between Shocks before low health; shorter in the second phase.")
        .Field("shadowBombCooldown", &M::shadowBombCooldown)
        .Doc("Battle seconds between Shadow Bombs before low health and the second phase.")
        .Field("castingRingAdvanced", &M::castingRingAdvanced)
        .Doc("Large ring placed at the boss's feet for its summons.")
        .Field("judgementPrefab", &M::judgementPrefab)
        .Doc("Effect of Judgement.")
        .Field("icicles", &M::icicles)
        .Doc("Icicle spray of Ice Lance.")
        .Field("defendSpell", &M::defendSpell)
        .Doc("Shield effect of Protect; without it the boss never protects itself.")
        .Field("shadowBomb", &M::shadowBomb)
        .Doc("Shadow bomb template brought on by Shadow Bomb.")
        .Field("shock", &M::shock)
        .Doc("Homing bolt of Shock.")
        .Field("minions", &M::minions)
        .Doc("Templates Summon Minion picks from at random.");
}

namespace {
// The constant exists for its initialiser: registration happens during static initialisation, and
// the value itself is not read. It lets the story side start FalkersDeath() by the name
// "MagicKnightBoss".
[[maybe_unused]] const bool kDeathRegistered = story_casts::RegisterCutscene("MagicKnightBoss", &MagicKnightBoss::FalkersDeath);
}  // namespace

// ---------------------------------------------------------------- timers

void MagicKnightBoss::StartAbilityTimers() {
    Random& rng = world().random();
    // Protect starts from an empty timer, so a full defendCooldown passes before the first one.
    // The timers below start part-way: with a shockCooldown of 6 and a draw of 4, the first Shock
    // is due after 2 battle seconds.
    spellTimer = 0;
    iciclesTimer = rng.Range(0.0f, iciclesCooldown);
    shockTimer = rng.Range(0.0f, shockCooldown);
    // A cooldown shorter than the first pause gives a timer anywhere in it, never beyond it.
    shadowBombTimer = rng.Range(std::min(kFirstBombAfter, shadowBombCooldown), shadowBombCooldown);
    judgementTimer = rng.Range(std::min(kFirstJudgementAfter, judgementCooldown), judgementCooldown);
    transition = 0;
}

void MagicKnightBoss::AdvanceAbilityTimers(float step) {
    iciclesTimer += step;
    shadowBombTimer += step;
    // Without a shield template the timer stays at 0.
    if (defendSpell) spellTimer += step;
    // Shock and Judgement swap over at low health: one timer stops where it is and the other
    // begins to move from its starting draw.
    if (!lowHealth) shockTimer += step;
    if (lowHealth) judgementTimer += step;
}

void MagicKnightBoss::Update() {
    // The stages' cooldowns, for the rest of the fight.
    if (lowHealth) defendCooldown = kLowHealthDefendCooldown;
    if (phase2) {
        // transition is set before the routine starts, so the summon happens once. If the boss is
        // frozen when phase 2 begins, transition stays 0 and the next frame tries again. The check
        // sits here and not in TryAbilities(), so the summon needs no target.
        if (transition == 0 && !Frozen()) {
            transition = 1;
            StartRoutine(SummonMinions());
        }
        shockCooldown = kPhase2ShockCooldown;
    }
    // Comes after the cooldown changes so that whatever the common turn does this frame already
    // works with them.
    EnemyTurn::Update();
}

void MagicKnightBoss::TryAbilities() {
    // Without a target no timer is reset, so a filled one keeps its cast ready until a hero can be
    // aimed at.
    if (!target) return;
    // The order of the checks is the order of priority when several timers are full. Frozen() is
    // asked again before each cast, because one started just above may already hold the boss; the
    // later timer then stays full and waits its turn.
    if (spellTimer >= defendCooldown && defendSpell && !Frozen()) {
        spellTimer = 0;
        StartRoutine(Defend());
    }
    if (iciclesTimer >= iciclesCooldown && !Frozen()) {
        iciclesTimer = 0;
        StartRoutine(Icicles());
    }
    if (!lowHealth) {
        if (shockTimer >= shockCooldown && !Frozen()) {
            shockTimer = 0;
            StartRoutine(Shock());
        }
        if (shadowBombTimer >= shadowBombCooldown && !Frozen()) {
            shadowBombTimer = 0;
            // In phase 2 the timer still resets, but no bomb comes.
            if (!phase2) StartRoutine(ShadowBomb());
        }
    } else if (judgementTimer >= judgementCooldown && !Frozen()) {
        judgementTimer = 0;
        StartRoutine(Judgement());
    }
}

// The three amounts derive from the current damage. With 84, an icicle does 8 (from 8.4), Shock 42
// and each Judgement tick 17 (from 16.8).
int32_t MagicKnightBoss::IcicleDamage() const { return RoundToInt(static_cast<float>(damage) / 10.0f); }
int32_t MagicKnightBoss::ShockDamage() const { return RoundToInt(0.5f * static_cast<float>(damage)); }
int32_t MagicKnightBoss::JudgementDamage() const { return RoundToInt(0.2f * static_cast<float>(damage)); }

// Every hero of the formation, front slot included, with no fallback.
void MagicKnightBoss::FindBoltTargets() { EnemyCaster::FindBoltTargets(kFormationBolts); }

// ---------------------------------------------------------------- Protect

Routine MagicKnightBoss::Defend() {
    // Passes the shared routine straight on. Buff() is handed over as the action for that cast to
    // carry out.
    return SelfBuffCast("Protect", defendSpell, {.trigger = "Defend", .up = 0.7f, .scale = 0.7f}, [this] { Buff(); });
}

void MagicKnightBoss::Buff() {
    StartDefend(*this, *gameObject(), kBuffSeconds);
    StartEnrage(*this, *gameObject(), kBuffSeconds);
}

// ---------------------------------------------------------------- Ice Lance

Routine MagicKnightBoss::Icicles() {
    // Taken before the first wait, so a change of damage during the cast does not alter this
    // spray.
    const int32_t icicle = IcicleDamage();
    BattleLock lock;
    BeginAbility(lock, "Ice Lance");
    FocusCamera();
    SetMainLight(false);
    PlaceCastingRing();
    co_await Wait(1.0);
    // The target can be lost during the opening second. The spray is then skipped, but the ability
    // still ends and the light comes back on below.
    if (target) {
        if (Animator* a = anim.get()) a->SetBool("Casting", true);
        co_await Wait(1.3);
        SetCameraMode(CameraModes::SpellView);
        SprayIcicles(icicles, icicle, 0);
        co_await Wait(3.0);
        if (Animator* a = anim.get()) a->SetBool("Casting", false);
    }
    EndAbility(lock);
    // Pairs with SetMainLight(false) above and lies outside the target check, so both paths
    // restore the light.
    SetMainLight(true);
}

// ---------------------------------------------------------------- Shock

Routine MagicKnightBoss::Shock() {
    const int32_t bolt = ShockDamage();
    const std::vector<GameObject*> heroes = world().FindGameObjectsWithTag("Player");
    // The list outlives several waits, so it holds Refs: a hero destroyed meanwhile reads as null
    // where a raw pointer would dangle.
    std::vector<Ref<GameObject>> listed(heroes.begin(), heroes.end());
    BattleLock lock;
    co_await CastWindUp(lock, "Shock");
    if (!target) {
        co_await Wait(2.0);
    } else {
        if (Animator* a = anim.get()) a->SetBool("Casting", true);
        co_await Wait(1.1);
        std::vector<GameObject*> standing;
        // Filters at the moment of the throw. Heroes who died during the wind-up drop out, and
        // heroes who joined after the cast began are not considered.
        for (const Ref<GameObject>& h : listed)
            if (GameObject* g = h.get(); g && IsStanding(*g, TargetRule::Standing::NotDead)) standing.push_back(g);
        // With nobody standing or no bolt template the cast plays out without a shot.
        if (!standing.empty() && shock) {
            Transform& self = gameObject()->transform;
            GameObject* b = world().Instantiate(shock, self.position() + Vector3::up() * 0.8f + self.forward() * 0.5f,
                                                self.rotation());
            if (auto* shot = b->GetComponent<Explosion>()) {
                // The draw must leave out its upper bound: three standing heroes give an index of
                // 0, 1 or 2.
                const auto pick = static_cast<size_t>(world().random().Range(0, static_cast<int32_t>(standing.size())));
                shot->target = standing[pick];
                shot->damage = bolt;
                shot->level = level;
                // The phase is read at the throw, so a Shock begun just before phase 2 can still
                // stun for 3.
                shot->stunDuration = phase2 ? 3 : 2;
            }
        }
        co_await Wait(2.0);
    }
    // Outside the branch, so the animation flag is cleared even when the target was lost.
    if (Animator* a = anim.get()) a->SetBool("Casting", false);
    EndAbilityAlways(lock);
}

// ---------------------------------------------------------------- Shadow Bomb and Summon Minion

void MagicKnightBoss::BringOn(const Prefab& first, const Prefab& second, float right, float up,
                              const int32_t (&slots)[2]) {
    Transform& self = gameObject()->transform;
    // Both kinds of summons take the bomb template's rotation, minions included.
    const Quaternion turn = TurnOf(shadowBomb);
    const Prefab* kinds[2] = {&first, &second};
    const float sides[2] = {right, -right};
    BattleManager* battle = BattleManager::bm.get();
    for (int i = 0; i < 2; ++i) {
        // An empty template is skipped before the count goes up, so enemyCount rises only for
        // units really made.
        if (!*kinds[i]) continue;
        // The first unit stands on the boss's right and the second mirrors it: a right of 2 gives
        // offsets of +2 and -2.
        const Vector3 at = self.position() + self.right() * sides[i] + Vector3::up() * up;
        const int32_t lvl = level;
        const int32_t slot = slots[i];
        // Level and slot are set by the callback while the unit is being made. The captures are
        // plain copies and do not refer to this loop's variables.
        world().Instantiate(*kinds[i], at, turn, nullptr, [lvl, slot](GameObject& unit) {
            if (auto* e = unit.GetComponent<EnemyController>()) {
                e->level = lvl;
                e->targetable = true;
                e->targetingSlot = slot;
            }
        });
        if (battle) battle->enemyCount += 1;
    }
    if (battle) {
        // The target list is rebuilt from the "Enemy" tag instead of being appended to, so it
        // holds whatever stands on the field now, without duplicates.
        battle->targets.clear();
        for (GameObject* e : world().FindGameObjectsWithTag("Enemy")) battle->targets.push_back(e);
    }
}

// The lock is a reference into the calling coroutine, which must stay alive by awaiting this one.
// bringOn is taken by value so that it survives the waits before it is called.
Routine MagicKnightBoss::SummonCast(BattleLock& lock, std::function<void()> bringOn) {
    if (Animator* a = anim.get()) a->SetBool("Casting", true);
    co_await Wait(1.3);
    bringOn();
    co_await Wait(0.1);
    if (BattleManager* battle = BattleManager::bm.get()) battle->CheckForTargetable();
    co_await Wait(0.7);
    if (Animator* a = anim.get()) a->SetBool("Casting", false);
    co_await Wait(0.3);
    EndAbility(lock);
}

Routine MagicKnightBoss::ShadowBomb() {
    BattleLock lock;
    co_await CastWindUp(lock, "Shadow Bomb", 1.5);
    // The same template fills both places, 2 to each side and 2.5 up.
    co_await SummonCast(lock, [this] { BringOn(shadowBomb, shadowBomb, 2.0f, 2.5f, kBombSlots); });
}

Routine MagicKnightBoss::SummonMinions() {
    BattleLock lock;
    // The opening is written out here because this summon lays the large ring at the boss's feet.
    // From SummonCast() on it runs like Shadow Bomb.
    BeginAbility(lock, "Summon Minion");
    ::PlaceCastingRing(world(), castingRingAdvanced, gameObject()->transform.position(), TurnOf(castingRing));
    co_await Wait(1.8);
    co_await SummonCast(lock, [this] {
        // With no templates nothing is brought on, yet the cast still runs to its end and gives
        // the lock back.
        if (minions.empty()) return;
        Random& rng = world().random();
        // The two draws are independent, so both minions may come from the same template.
        const Prefab& first = minions[static_cast<size_t>(rng.Range(0, static_cast<int32_t>(minions.size())))];
        const Prefab& second = minions[static_cast<size_t>(rng.Range(0, static_cast<int32_t>(minions.size())))];
        BringOn(first, second, 4.0f, 0.0f, kMinionSlots);
    });
}

// ---------------------------------------------------------------- Judgement

Routine MagicKnightBoss::Judgement() {
    const int32_t tick = JudgementDamage();
    BattleLock lock;
    BeginAbility(lock, "Judgement");
    FocusCamera();
    SetMainLight(false);
    ::PlaceCastingRing(world(), castingRingAdvanced, gameObject()->transform.position(), TurnOf(castingRing));
    co_await Wait(1.0);
    if (target) {
        if (Animator* a = anim.get()) a->SetBool("Casting", true);
        co_await Wait(0.5);
        SetCameraMode(CameraModes::SpellView);
        FindBoltTargets();
        // A copy, because boltTargets is a shared member that could be refilled during the waits.
        // Effects and all three ticks thus go to the same heroes.
        const std::vector<Ref<GameObject>> marked = boltTargets;
        if (judgementPrefab)
            for (const Ref<GameObject>& h : marked)
                if (GameObject* g = h.get())
                    world().Instantiate(judgementPrefab, g->transform.position());
        // Three ticks, half a second apart. At damage 84 each is 17, so a hero is dealt 51 in all
        // before any reduction.
        for (int i = 0; i < 3; ++i) {
            HitHeroes(marked, tick, DamageType::Magic);
            co_await Wait(0.5);
        }
        if (Animator* a = anim.get()) a->SetBool("Casting", false);
    }
    EndAbility(lock);
    SetMainLight(true);
}

// ---------------------------------------------------------------- the death cinematic

void MagicKnightBoss::Downed() {
    const auto* health = GetComponent<EnemyHealth>();
    // Without a cinematic death this method does nothing.
    if (!health || !health->cinematicDeath) return;
    // In the story's own scene the lines play first; the story player starts the cinematic.
    const StoryLink* sm = StoryLink::Of(world());
    if (health->hasDialogue && sm && sm->currentScene != 0 && sm->currentScene == health->storyStage) return;
    world().timeScale = 1.0f;
    // Must come before StartRoutine(), or it would stop the cinematic as well. It ends any cast
    // still under way.
    StopAllRoutines();
    StartRoutine(FalkersDeath());
}

CHILD_CONTRACT(MagicKnightBoss, "0", "");

Routine MagicKnightBoss::FalkersDeath() {
    // The boss may be destroyed during any wait, so each one is followed by a check of this
    // reference before the object is touched again.
    Ref<MagicKnightBoss> self = this;
    World& w = world();
    story_casts::CutsceneSpeed speed(w);
    co_await Wait(1.0);
    if (!self) co_return;
    // The field is cleared: the bombs go (each one counted), every projectile in flight too.
    BattleManager* battle = BattleManager::bm.get();
    // Bombs are found by the name an instantiated copy gets, so renaming the "ShadowBomb" template
    // would leave them on the field. Other enemies are not removed here.
    for (GameObject* e : w.FindGameObjectsWithTag("Enemy"))
        if (e->name == "ShadowBomb(Clone)") {
            w.Destroy(e);
            if (battle) battle->EnemyKilled();
        }
    for (Explosion* shot : w.FindObjectsOfType<Explosion>(true)) w.Destroy(shot->gameObject());
    speed.Hold();
    GameObject& body = *self->gameObject();
    // If the camera is already in this mode, its offset and the health frames are left as they
    // are.
    if (MainCamera* cam = MainCamera::Find(w); cam && cam->cameraMode != CameraModes::ActorTalking) {
        cam->cameraMode = CameraModes::ActorTalking;
        cam->actorTalkingOffset = {0, 2, 5};
        if (auto* adjust = body.GetComponentInChildren<AdjustHealthFrameHeight>(true)) adjust->SetEnabled(false);
        story_casts::SetHealthFrameActive(body, false);
    }
    if (auto* a = self->GetComponent<Animator>()) a->SetTrigger("BossDeath");
    co_await Wait(0.5);
    if (!self) co_return;
    if (auto* health = self->GetComponent<EnemyHealth>(); health && health->deathEffect)
        boss_casts::AttachEffect(*self, health->deathEffect, self->gameObject()->transform.position() + Vector3::up() * 0.1f,
                                 self->gameObject()->transform.rotation());
    co_await Wait(1.0);
    if (!self) co_return;
    {
        const story_casts::FigureColors colors(*self->gameObject());
        // p grows by 0.8 a second, so the fade to black takes about 1.25 seconds.
        for (float p = 0; p < 1.0f; p += w.deltaTime() * 0.8f) {
            colors.Blend({0, 0, 0, 1}, p);
            co_await NextFrame();
            if (!self) co_return;
        }
        // The loop ends before drawing p at 1, so this sets the full black.
        colors.Blend({0, 0, 0, 1}, 1.0f);
    }
    co_await Wait(4.0);
    if (!self) co_return;
    {
        Transform& tr = self->gameObject()->transform;
        const Vector3 startScale = tr.localScale;
        const Vector3 from = tr.position();
        const Vector3 to{from.x, 1.4f, from.z};
        // p runs to 1.5 but is clamped at 1: the body is gone after about 1.25 seconds, and the
        // rest, about 0.6 seconds, holds it there.
        for (float p = 0; p < 1.5f; p += w.deltaTime() * 0.8f) {
            Transform& t = self->gameObject()->transform;
            t.localScale = Vector3::Lerp(startScale, {0, 0, 0}, Clamp01(p));
            // targetPos moves along with the position, so the two do not disagree while the body
            // drifts to height 1.4.
            self->targetPos = Vector3::Lerp(from, to, Clamp01(p));
            t.SetPosition(self->targetPos);
            co_await NextFrame();
            if (!self) co_return;
        }
    }
    if (GameObject* first = self->gameObject()->GetChild(0)) first->SetActive(false);
    co_await Wait(0.3);
    speed.Release();
    // Started on the battle manager, so the completion does not depend on this boss staying alive.
    // The manager is looked up afresh after the long waits.
    if (BattleManager* b = BattleManager::bm.get()) b->StartRoutine(b->Complete(false, false));
}
