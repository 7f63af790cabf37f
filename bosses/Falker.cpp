#include "bosses/Falker.hpp"

#include "battle/BattleManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/SpellAnnouncer.hpp"
#include "bosses/BossCasts.hpp"
#include "bosses/StoryCasts.hpp"
#include "core/GameController.hpp"
#include "enemies/EnemyHealth.hpp"
#include "enemies/EnemyKnight.hpp"
#include "frontend/story/StoryManager.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

using namespace enemy_abilities;

REGISTER_COMPONENT(Falker) {
    DescribeEnemyTurn(t);
    using F = Falker;
    t.Field("enrageCooldown", &F::enrageCooldown)
        .Field("fireBlastCooldown", &F::fireBlastCooldown)
        .Field("fireCleaveCooldown", &F::fireCleaveCooldown)
        .Field("shadowBoltCooldown", &F::shadowBoltCooldown)
        .Field("fireCleave", &F::fireCleave)
        .Field("shadowBolt", &F::shadowBolt)
        .Field("fireBlast", &F::fireBlast)
        .Field("fireHit", &F::fireHit)
        .Field("defendSpell", &F::defendSpell)
        .Field("falkerAttack", &F::falkerAttack)
        .Field("stonesOfPower", &F::stonesOfPower)
        .Field("transformingParticle", &F::transformingParticle)
        .Field("finalBoss", &F::finalBoss)
        .Field("bossMusic", &F::bossMusic);
}

namespace {
[[maybe_unused]] const bool kEscapeRegistered = [] {
    StoryManager::RegisterCutscene("Falker", [](Component& c) { return static_cast<Falker&>(c).FalkerRunsAway(); });
    return true;
}();
}  // namespace

// ---------------------------------------------------------------- first frame

void Falker::Start() {
    World& w = world();
    if (GameObject* o = w.FindWithTag("BattleManager")) bm = o->GetComponent<BattleManager>();
    anim = GetComponent<Animator>();
    spellAnnouncer = SpellAnnouncer::Find(w);
    if (Slider* bar = timerSlider.get()) bar->maxValue = swingTime;
    startPosition = targetPos = gameObject()->transform.position();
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
    const StoryManager* sm = StoryManager::sm.get();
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
    if (StoryManager* sm = StoryManager::sm.get()) sm->storyStage = 0;
    if (TutorialManager* tm = TutorialManager::tm.get()) {
        tm->tutorialMode = true;
        quietModeSet_ = true;
    }
    StartRoutine(HideMinionsWhileITalk());
    StartRoutine(EndQuietModeWithTheBattle());
}

Routine Falker::EndQuietModeWithTheBattle() {
    while (!(BattleManager::bm && BattleManager::bm->complete)) co_await NextFrame();
    EndQuietMode();
}

void Falker::EndQuietMode() {
    if (!quietModeSet_) return;
    quietModeSet_ = false;
    if (TutorialManager* tm = TutorialManager::tm.get()) tm->tutorialMode = false;
}

// Leaving the battle ends the quiet mode too.
void Falker::OnDestroy() { EndQuietMode(); }

// ---------------------------------------------------------------- timers

void Falker::StartAbilityTimers() {
    Random& rng = world().random();
    spellTimer = rng.Range(0.0f, enrageCooldown);
    spell2Timer = rng.Range(0.0f, fireBlastCooldown);
    fireCleaveTimer = rng.Range(0.0f, fireCleaveCooldown);
    shadowBoltTimer = 0;
    if (const StoryManager* sm = StoryManager::sm.get(); sm && sm->currentScene == kEscapeStory)
        fireCleaveTimer = fireCleaveCooldown;
}

// A spell without its template never comes; Defend waits for low health.
void Falker::AdvanceAbilityTimers(float step) {
    if (lowHealth && defendSpell) spellTimer += step;
    if (fireBlast) spell2Timer += step;
    if (fireCleave) fireCleaveTimer += step;
    if (shadowBolt) shadowBoltTimer += step;
}

void Falker::Update() {
    if (acting) return;
    EnemyTurn::Update();
}

void Falker::TryAbilities() {
    if (spellTimer >= enrageCooldown && !Frozen() && target && defendSpell) {
        spellTimer = 0;
        StartRoutine(Defend());
    }
    if (spell2Timer >= fireBlastCooldown && !Frozen() && fireBlast && target) {
        spell2Timer = 0;
        StartRoutine(FireBlast());
    }
    if (fireCleaveTimer >= fireCleaveCooldown && !Frozen() && fireCleave && target) {
        fireCleaveTimer = 0;
        StartRoutine(FireCleave());
    }
    if (shadowBoltTimer >= shadowBoltCooldown && !Frozen() && shadowBolt && target) {
        shadowBoltTimer = 0;
        StartRoutine(ShadowBolt());
    }
    // Reached only without the slash's template or a target: the slash ends after its opening.
    if (lowHealth && fireCleaveTimer >= fireCleaveCooldown && !Frozen()) {
        fireCleaveTimer = 0;
        StartRoutine(FireCleave());
    }
}

int32_t Falker::ShockwaveDamage() const { return RoundToInt(static_cast<float>(damage) * 0.4f); }
int32_t Falker::ThunderSlashDamage() const { return RoundToInt(static_cast<float>(damage) * 0.75f); }

void Falker::FindBoltTargets() { EnemyCaster::FindBoltTargets(kBoltsBehindFront); }

bool Falker::Fallen() const {
    const auto* health = GetComponent<EnemyHealth>();
    return health && health->currentHealth == 0;
}

// ---------------------------------------------------------------- strike

Routine Falker::AutoAttack() {
    if (Fallen()) co_return;
    target = PickTarget();
    Ref<GameObject> victim = target;
    if (!victim) co_return;
    BattleLock lock;
    lock.Take();
    targetPos = victim->transform.position() + Vector3::forward() * attackingDistance;
    co_await Wait(0.2);
    if (Animator* a = anim.get()) a->SetTrigger("Attack");
    co_await Wait(0.3);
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
    if (BattleManager* battle = BattleManager::bm.get())
        if (EnemyKnight::FirstEnemyInFront(*battle) != gameObject()) {
            EnemyKnight::SwapToFront(*battle, *gameObject());
            co_await Wait(0.3);
        }
    if (Animator* a = anim.get()) a->SetTrigger("Block");
    co_await Wait(0.4);
    Transform& self = gameObject()->transform;
    if (GameObject* shield =
            boss_casts::AttachEffect(*this, defendSpell, self.position() + self.up() * 0.7f, self.rotation()))
        shield->transform.localScale = {0.7f, 0.7f, 0.7f};
    lock.Take();
    co_await Wait(1.8);
    Buff();
    targetPos = startPosition;
    lock.Release();
}

void Falker::Buff() { StartDefend(*this, *gameObject(), kDefendSeconds); }

// ---------------------------------------------------------------- Shockwave

Routine Falker::FireBlast() {
    if (Fallen()) co_return;
    const int32_t hit = ShockwaveDamage();
    BattleLock lock;
    BeginAbility(lock, "Shockwave");
    PlaceCastingRing(true);
    co_await Wait(0.7);
    if (target && fireBlast) {
        if (Animator* a = anim.get()) a->SetTrigger("Defend");
        co_await Wait(0.85);
        co_await Wait(0.15);
        const Quaternion turn = fireHit ? Quaternion::Euler(fireHit.spec()->rotation) : Quaternion{};
        if (fireHit) world().Instantiate(fireHit, gameObject()->transform.position() - Vector3::forward() * 0.8f, turn);
        co_await Wait(0.08);
        world().Instantiate(fireBlast, Vector3{0, 0, 1}, turn);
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
    const int32_t hit = ThunderSlashDamage();
    BattleLock lock;
    BeginAbility(lock, "Thunder Slash");
    SetMainLight(false);
    PlaceCastingRing(true);
    co_await Wait(0.5);
    if (target && fireCleave) {
        if (Animator* a = anim.get()) a->SetTrigger("Thunderslash");
        co_await Wait(0.2);
        world().Instantiate(fireCleave, gameObject()->transform.position(), Quaternion::Euler(fireCleave.spec()->rotation));
        co_await Wait(0.5);
        SetCameraMode(CameraModes::Manual);
        co_await Wait(0.5);
        Blast(world(), kPartyBlast, hit, DamageType::Magic);
        co_await Wait(2.0);
    }
    SetMainLight(true);
    lock.Release();  // also while the ultimate runs
    const GameController* gc = GameController::gameController.get();
    if (gc && gc->inCombat) SetCameraMode(CameraModes::Manual);
}

// ---------------------------------------------------------------- Shadow Bolt

Routine Falker::ShadowBolt() {
    if (Fallen()) co_return;
    BattleLock lock;
    BeginAbility(lock, "Shadow Bolt");
    FocusCamera();
    PlaceCastingRing();
    co_await Wait(1.0);
    if (target && shadowBolt) {
        if (Animator* a = anim.get()) a->SetTrigger("Casting");
        co_await Wait(0.5);
        SetCameraMode(CameraModes::SpellView);
        FindBoltTargets();
        if (boss) {
            const std::vector<Ref<GameObject>> chosen = boltTargets;
            const int32_t half = RoundToInt(static_cast<float>(damage) * 0.5f);
            for (const Ref<GameObject>& hero : chosen) {
                boss_casts::ThrowBolt(*this, shadowBolt, 1.1f, 0.6f, hero.get(), half, true);
                co_await Wait(0.2);
            }
        } else {
            if (!boltTargets.empty()) {
                const auto pick = static_cast<size_t>(world().random().Range(0, static_cast<int32_t>(boltTargets.size())));
                boss_casts::ThrowBolt(*this, shadowBolt, 1.1f, 0.6f, boltTargets[pick].get(), damage, false);
                co_await Wait(0.8);
            }
            FindBoltTargets();
            if (!boltTargets.empty()) {
                const auto pick = static_cast<size_t>(world().random().Range(0, static_cast<int32_t>(boltTargets.size())));
                boss_casts::ThrowBolt(*this, shadowBolt, 1.1f, 0.6f, boltTargets[pick].get(), damage, false);
            }
            co_await Wait(1.2);
        }
    }
    EndAbility(lock);
}
