/*
 * Runs Falker as a fighter and, at the talk stage, as an actor who stays out of the fight. Start
 * picks the role: on other stages he gains levels and takes the common turn, while at the talk
 * stage he is removed unless the story is at his scenes, and the talk sets acting, which makes
 * Update skip the turn. In the fight the blade kit's timers start the cast routines, which hold
 * the battle lock across their waits and give up at once if he has already fallen.
 */
#include "bosses/Falker.hpp"

#include "battle/BattleManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/SpellAnnouncer.hpp"
#include "bosses/BossCasts.hpp"
#include "bosses/StoryCasts.hpp"
#include "core/GameController.hpp"
#include "battle/EnemyHealth.hpp"
#include "core/StoryLink.hpp"
#include "core/TutorialLink.hpp"
#include "enemies/EnemyKnight.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

using namespace enemy_abilities;

REGISTER_COMPONENT(Falker) {
    DescribeFireBlade(t);
    using F = Falker;
    t.Field("defendSpell", &F::defendSpell)
        .Doc("Shield effect of Defend; without it Falker never defends.")
        .Field("falkerAttack", &F::falkerAttack)
        .Doc("Strike effect of his story escape.")
        .Field("stonesOfPower", &F::stonesOfPower)
        .Doc("Stones shown around him as he transforms.")
        .Field("transformingParticle", &F::transformingParticle)
        .Doc("Effect played over him while he transforms.")
        .Field("finalBoss", &F::finalBoss)
        .Doc("Template of the final boss his transformation brings on.")
        .Field("bossMusic", &F::bossMusic)
        .Doc("Music started for the final boss.");
}

namespace {
// Only the call's side effect matters: it runs during static initialisation and ties the name
// "Falker" to FalkerRunsAway. The constant itself is never read.
[[maybe_unused]] const bool kEscapeRegistered = story_casts::RegisterCutscene("Falker", &Falker::FalkerRunsAway);
}  // namespace

// ---------------------------------------------------------------- first frame

void Falker::Start() {
    World& w = world();
    LinkToBattle(gameObject()->transform.position());
    // A distance of 0 would put the strike's stopping point on the victim itself.
    if (attackingDistance == 0) attackingDistance = 1;
    swingTimer = w.random().Range(0.0f, swingTime);
    StartAbilityTimers();
    // His own cloak over his figure, on this figure alone.
    story_casts::TintModels(*gameObject(), kCloakTint);
    if (w.activeSceneIndex() != kTalkScene) {
        GainLevels();
        return;
    }
    // At stage 35 he is there only while the story stands at his talk or the final battle, and
    // he is never levelled there.
    const StoryLink* sm = StoryLink::Of(w);
    // Without a StoryLink the scene counts as 0, which is neither 11 nor 12, so he is removed
    // below.
    const int32_t scene = sm ? sm->currentScene : 0;
    if (scene != kTalkStory && scene != kFinalStory) {
        w.Destroy(gameObject());
        return;
    }
    const std::string& name = gameObject()->name;
    if (name == "Falker" || name == "Falker(Clone)") BeginTalk();
}

void Falker::BeginTalk() {
    acting = true;
    if (StoryLink* sm = StoryLink::Of(world())) sm->storyStage = 0;
    if (TutorialLink* tm = TutorialLink::Of(world())) {
        tm->tutorialMode = true;
        quietModeSet_ = true;
    }
    StartRoutine(HideMinionsWhileITalk());
    StartRoutine(EndQuietModeWithTheBattle());
}

// A missing battle manager counts as a battle still running, so the wait goes on until one exists
// and is complete.
Routine Falker::EndQuietModeWithTheBattle() {
    while (!(BattleManager::bm && BattleManager::bm->complete)) co_await NextFrame();
    EndQuietMode();
}

// May be called repeatedly: the talk, the end of the battle and OnDestroy all come here. The flag
// lets just the first call after BeginTalk clear tutorialMode, so a mode he did not turn on is
// left alone.
void Falker::EndQuietMode() {
    if (!quietModeSet_) return;
    quietModeSet_ = false;
    if (TutorialLink* tm = TutorialLink::Of(world())) tm->tutorialMode = false;
}

// Leaving the battle ends the quiet mode too.
void Falker::OnDestroy() { EndQuietMode(); }

// ---------------------------------------------------------------- timers

void Falker::Update() {
    if (acting) return;
    EnemyTurn::Update();
}

void Falker::TryAbilities() {
    FireBladeBoss::TryAbilities();
    // Reached only without the slash's template or a target: the slash ends after its opening.
    if (lowHealth && fireCleaveTimer >= fireCleaveCooldown && !Frozen()) {
        // Without the template this timer stands still at its starting value, which
        // StartBladeTimers sets to the full cooldown in story scene 9. Setting it to 0 keeps the
        // cast from coming due again on the next frame.
        fireCleaveTimer = 0;
        StartRoutine(FireCleave());
    }
}

// With a damage of 120 Shockwave deals 48 and Thunder Slash 90 to each hero hit.
int32_t Falker::ShockwaveDamage() const { return RoundToInt(static_cast<float>(damage) * 0.4f); }
int32_t Falker::ThunderSlashDamage() const { return RoundToInt(static_cast<float>(damage) * 0.75f); }

// A missing EnemyHealth counts as not fallen. The cast routines ask this once, before taking the
// lock, and not again after their waits.
bool Falker::Fallen() const {
    const auto* health = GetComponent<EnemyHealth>();
    return health && health->currentHealth == 0;
}

// ---------------------------------------------------------------- strike

Routine Falker::AutoAttack() {
    if (Fallen()) co_return;
    Ref<GameObject> victim = ChooseVictim();
    if (!victim) co_return;
    BattleLock lock;
    lock.Take();
    // Heroes stand on the negative forward side of the enemies, so adding forward stops him on his
    // own side of the victim.
    targetPos = victim->transform.position() + Vector3::forward() * attackingDistance;
    co_await Wait(0.2);
    if (Animator* a = anim.get()) a->SetTrigger("Attack");
    co_await Wait(0.3);
    // The blow lands 0.5 s after the victim was chosen, so the health reference is resolved only
    // now and a lost one takes no damage.
    if (PlayerCharHealth* health = playerHealth.get()) health->TakeDamage(damage, DamageType::Physical);
    co_await Wait(0.3);
    targetPos = startPosition;
    lock.Release();
}

// ---------------------------------------------------------------- Defend

Routine Falker::Defend() {
    if (Fallen()) co_return;
    BattleLock lock;
    BeginAbility(lock, "Defend");
    PlaceCastingRing(true);
    co_await Wait(0.5);
    // The extra 0.3 s is spent only when he really changes places; if he already leads, the
    // gesture follows directly.
    if (BattleManager* battle = BattleManager::bm.get())
        if (EnemyKnight::FirstEnemyInFront(*battle) != gameObject()) {
            EnemyKnight::SwapToFront(*battle, *gameObject());
            co_await Wait(0.3);
        }
    co_await BuffGesture(lock, defendSpell, {.trigger = "Block", .up = 0.7f, .scale = 0.7f});
    Buff();
    targetPos = startPosition;
    lock.Release();
}

void Falker::Buff() { StartDefend(*this, *gameObject(), kDefendSeconds); }

// ---------------------------------------------------------------- Shockwave

Routine Falker::FireBlast() {
    if (Fallen()) co_return;
    // Fixed before the wind-up, so a change to his damage during the cast does not alter this
    // blow.
    const int32_t hit = ShockwaveDamage();
    BattleLock lock;
    BeginAbility(lock, "Shockwave");
    PlaceCastingRing(true);
    co_await Wait(0.7);
    // Checked after the 0.7 s wind-up because the target may be gone by then; the cast then goes
    // straight to releasing the lock.
    if (target && fireBlast) {
        if (Animator* a = anim.get()) a->SetTrigger("Defend");
        co_await Wait(0.85);
        co_await Wait(0.15);
        SpawnFireHit();
        co_await Wait(0.08);
        // The effect appears at a fixed point of the field, not at Falker, and the damage follows
        // in the same frame, 1.78 s into the cast (0.7 + 0.85 + 0.15 + 0.08).
        world().Instantiate(fireBlast, Vector3{0, 0, 1},
                            TurnOf(fireHit));
        Blast(world(), kPartyBlast, hit, DamageType::Magic);
        co_await Wait(0.5);
        targetPos = startPosition;
        co_await Wait(0.5);
    }
    ReleaseUnlessUlting(lock);
}

// ---------------------------------------------------------------- Thunder Slash

Routine Falker::FireCleave() {
    if (Fallen()) co_return;
    co_await CleaveCast("Thunder Slash", "Thunderslash", 0.2, ThunderSlashDamage());
}

// ---------------------------------------------------------------- Shadow Bolt

Routine Falker::ShadowBolt() {
    if (Fallen()) co_return;
    co_await BladeBolts("Casting", nullptr);
}
