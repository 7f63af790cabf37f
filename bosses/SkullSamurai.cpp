/*
 * Plays the general's strike, its fire spells, its enrage and the cut-scene of its fall as
 * routines that pause on timed waits. The strike, the leap and the enrage hold the battle lock
 * from their first steps to their last, and move the body only by setting targetPos, with
 * startPosition as the way home. Cleave and bolts hand their work to the base class's shared
 * casts. The ambush stands apart from the turn: it works through handles, follows the story's
 * progress and ends by destroying the general.
 */
#include "bosses/SkullSamurai.hpp"

#include "battle/BattleManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/SpellAnnouncer.hpp"
#include "bosses/BossCasts.hpp"
#include "bosses/StoryCasts.hpp"
#include "core/GameController.hpp"
#include "core/MainCamera.hpp"
#include "battle/EnemyHealth.hpp"
#include "core/StoryLink.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

using namespace enemy_abilities;

REGISTER_COMPONENT(SkullSamurai) {
    DescribeFireBlade(t);
    using S = SkullSamurai;
    t.Field("castingRingAdvanced", &S::castingRingAdvanced)
        .Doc("Large ring fixed to the general as Enrage begins.")
        .Field("buffSpell", &S::buffSpell)
        .Doc("Effect of Enrage; without it the general never enrages.")
        .Field("falker", &S::falker)
        .Doc("Falker's template, brought on for the ambush that ends story scene 9.")
        .Field("falkersAttack", &S::falkersAttack)
        .Doc("Effect of Falker's blow that strikes the general down in the ambush.");
}

namespace {
// Runs during static initialisation, so the routine is known to the story player before a battle
// exists. The constant is there only for that side effect and is not read, hence maybe_unused.
[[maybe_unused]] const bool kAmbushRegistered = story_casts::RegisterCutscene("SkullSamurai", &SkullSamurai::FalkerKillsTheSamurai);
}  // namespace

// With damage 50 the burn is 20.
int32_t SkullSamurai::FireBlastDamage() const { return RoundToInt(0.4f * static_cast<float>(damage)); }
int32_t SkullSamurai::FireCleaveDamage() const { return RoundToInt(0.75f * static_cast<float>(damage)); }
// Works from baseDamage, so the steps that Buff adds to damage do not raise later heals. At level
// 30 with baseDamage 40: (45 + 40) * 3 = 255.
int32_t SkullSamurai::EnrageHeal() const {
    return RoundToInt((1.5f * static_cast<float>(level) + static_cast<float>(baseDamage)) * 3.0f);
}

// ---------------------------------------------------------------- strike

Routine SkullSamurai::AutoAttack() {
    // Chosen before the lock is taken: with nobody to hit, the routine ends without having held up
    // the battle.
    Ref<GameObject> victim = ChooseVictim();
    if (!victim) co_return;
    BattleLock lock;
    lock.Take();
    co_await StepInFront(victim, 1.7f, 0.1);
    if (Animator* a = anim.get()) a->SetTrigger("Attack");
    co_await Wait(0.3);
    // Both hits go to the health the frame step last saw (the target of that moment).
    for (double after : {0.5, 0.8}) {
        SpawnFireHit();
        // damage is read at each hit, not fixed at the start as in FireBlast. The hits fall 0.3 s
        // and 0.8 s after the trigger; without a health to strike, the effect still shows and the
        // timing stays the same.
        if (PlayerCharHealth* health = playerHealth.get()) health->TakeDamage(damage, DamageType::Physical);
        co_await Wait(after);
    }
    targetPos = startPosition;
    co_await Wait(0.2);
    lock.Release();
}

// ---------------------------------------------------------------- FireBlast

Routine SkullSamurai::FireBlast() {
    // Fixed before the first wait, so a change of damage during the wind-up does not alter this
    // blast.
    const int32_t burn = FireBlastDamage();
    BattleLock lock;
    BeginAbility(lock, "FireBlast");
    PlaceCastingRing(true);
    co_await Wait(0.7);
    // Tested only after the wind-up, since the target can vanish during it. Without a target or an
    // effect the cast deals nothing but still reaches the release at the end.
    if (target && fireBlast) {
        if (Animator* a = anim.get()) a->SetTrigger("JumpStrike");
        co_await Wait(0.35);
        // The handle is read again after the wait. The landing spot is 1.5 units along the world's
        // forward axis, whichever way the hero faces: a target at z = -4 gives z = -2.5. If the
        // target has gone, the old goal stays and the blast still follows.
        if (GameObject* t = target.get()) targetPos = t->transform.position() + Vector3::forward() * 1.5f;
        co_await Wait(0.15);
        SpawnFireHit();
        co_await Wait(0.08);
        world().Instantiate(fireBlast);
        Blast(world(), kPartyBlast, burn, DamageType::Magic);
        co_await Wait(0.5);
        targetPos = startPosition;
        co_await Wait(0.5);
    }
    ReleaseUnlessUlting(lock);
}

// ---------------------------------------------------------------- fireCleave

Routine SkullSamurai::FireCleave() { return CleaveCast("fireCleave", "Attack", 0.85, FireCleaveDamage()); }

// ---------------------------------------------------------------- Shadow Bolt

Routine SkullSamurai::ShadowBolt() { return BladeBolts(nullptr, "Casting"); }

// ---------------------------------------------------------------- Enrage

Routine SkullSamurai::Enrage() {
    const int32_t heal = EnrageHeal();
    BattleLock lock;
    BeginAbility(lock, "Enrage");
    Transform& self = gameObject()->transform;
    if (castingRingAdvanced)
        boss_casts::AttachEffect(*this, castingRingAdvanced, self.position() + Vector3::up() * 0.05f,
                                 TurnOf(castingRing));
    co_await Wait(0.8);
    // Awaited, so the heal and the buff below come only after the gesture has finished.
    co_await BuffGesture(lock, buffSpell, {.trigger = "Roar"});
    // Read after the gesture: the health state at this moment, not at the start of the cast,
    // decides whether the heal comes.
    if (lowHealth) {
        // Healing is negative damage: a heal of 255 is passed as -255.
        if (auto* health = GetComponent<EnemyHealth>()) health->TakeDamage(-heal, DamageType::Healing, false);
        co_await Wait(0.3);
    }
    Buff();
    targetPos = startPosition;
    lock.Release();  // also while the ultimate runs
}

void SkullSamurai::Buff() {
    // The step is added for good and piles up: two Enrages take damage 40 to 50. It comes before
    // StartEnrage, which therefore finds the raised value.
    damage += kEnrageStep;
    StartEnrage(*this, *gameObject(), kEnrageSeconds);
}

// ---------------------------------------------------------------- the ambush

Routine SkullSamurai::FalkerKillsTheSamurai() {
    // The general can disappear during any wait, so the handle is tested after each one before the
    // object is touched again. An early return also ends the speed hold, through its destructor.
    Ref<SkullSamurai> self = this;
    World& w = world();
    GameObject& samurai = *gameObject();
    samurai.tag = "Enemy";
    story_casts::CutsceneSpeed speed(w);

    // Falker stands unseen far behind the field, taking no turns.
    Ref<GameObject> rival;
    if (falker) {
        GameObject* f = w.Instantiate(falker, Vector3{0, 0, 30}, Quaternion::Euler({0, 180, 0}));
        if (auto* ec = f->GetComponent<EnemyController>()) ec->SetEnabled(false);
        story_casts::SetChildrenActive(*f, false);
        rival = f;
    }
    StoryLink* sm = StoryLink::Of(w);
    // Stays set until the line after the ambush has been brought up near the end of this routine.
    if (sm) sm->waitForCutscene = true;
    // The player reads the general's last words at their own pace.
    while (!((sm = StoryLink::Of(w)) && sm->storyStage >= kAmbushLine)) {
        // The story link is looked up anew each frame, so a missing one only prolongs the wait.
        co_await NextFrame();
        if (!self) co_return;
    }
    if (MainCamera* cam = MainCamera::Find(w)) {
        cam->actorHeight = 0.5f;
        cam->actorTalkingOffset = {2, 0.5f, 4};
        cam->actorTalkingEndPoint = {1, 1, 1};
    }
    // Asked for again because the break of a story line gives back the player's speed; the timed
    // steps from here on need a scale of 1.
    speed.Hold();
    Transform& st = self->gameObject()->transform;
    if (GameObject* f = rival.get()) {
        // Behind is measured from the general's own facing: standing at z = 4 and looking towards
        // negative z, it gets Falker at z = 5.5.
        f->transform.SetPosition(st.position() - st.forward() * 1.5f);
        if (auto* ec = f->GetComponent<EnemyController>()) ec->targetPos = ec->startPosition = f->transform.position();
        if (const BattleManager* battle = BattleManager::bm.get(); battle && battle->evilSpawn)
            w.Instantiate(battle->evilSpawn, f->transform.position() + Vector3::up() * 0.01f);
    }
    co_await Wait(2.0);
    if (!self) co_return;
    if (GameObject* f = rival.get()) {
        story_casts::SetChildrenActive(*f, true);
        story_casts::SetHealthFrameActive(*f, false);
    }
    co_await Wait(1.5);
    if (!self) co_return;
    if (GameObject* f = rival.get())
        if (auto* a = f->GetComponent<Animator>()) a->SetTrigger("Attack");
    co_await Wait(0.3);
    if (!self) co_return;
    const Vector3 at = self->gameObject()->transform.position() + Vector3::up() * 0.5f;
    if (falkersAttack) w.Instantiate(falkersAttack, at, Quaternion{});
    if (auto* health = self->GetComponent<EnemyHealth>(); health && health->deathEffect)
        w.Instantiate(health->deathEffect, at, Quaternion{});
    // Hidden, not destroyed: with the general gone, the next test of self would end the scene
    // before the camera turn and the closing line.
    story_casts::SetChildrenActive(*self->gameObject(), false);
    co_await Wait(1.0);
    if (!self) co_return;
    if (MainCamera* cam = MainCamera::Find(w)) {
        cam->camTarget = rival;
        cam->cameraMode = CameraModes::Focus;
    }
    if (StoryLink* s = StoryLink::Of(w)) s->IncrementAndShowDialogue();
    co_await Wait(0.1);
    if (StoryLink* s = StoryLink::Of(w)) s->waitForCutscene = false;
    if (self) w.Destroy(self->gameObject());
}
