/*
 * Supplies the behaviour that the arena opponents share: walking, choosing a hero, timing swings
 * and spells, and the common steps of an attack. Update advances the timers and starts routines;
 * those routines set targetPos and leave the walking to later Updates. A routine holds the battle
 * lock while it acts, which keeps the timers still and other starts back. Spell routines open with
 * BeginSpell and must end with EndSpell on every path. The target is picked anew each combat
 * frame, so a routine has to test it after each wait.
 */
#include "modes/arena/PvpOpponent.hpp"

#include "battle/PlayerCharHealth.hpp"
#include "battle/SpellAnnouncer.hpp"
#include "core/GameController.hpp"
#include "frontend/AudioHandler.hpp"
#include "modes/arena/PVPEnemyStats.hpp"
#include "modes/arena/PvpHelper.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

// ---------------------------------------------------------------- first frame

void PvpOpponent::Start() {
    World& w = world();
    gameController = GameController::gameController;
    // Looked up only in combat; elsewhere the reference stays empty and BeginSpell shows no
    // banner.
    if (GameController* gc = gameController.get(); gc && gc->inCombat) spellAnnouncer = SpellAnnouncer::Find(w);
    anim = GetComponent<Animator>();
    stats = GetComponent<PVPEnemyStats>();
    pvpHelper = PvpHelper::Find(w);
    const float swingTime = stats ? stats->swingTime : 0.0f;
    // Scattered, so that the opponents do not swing in step.
    swingTimer = w.random().Range(0.0f, swingTime);
    if (Slider* bar = timerSlider.get()) {
        bar->maxValue = swingTime;
        bar->value = swingTime;
    }
    // The goal starts at the opponent's own place, so it stands still until a routine moves the
    // goal; StepBack returns to this place.
    startPosition = targetPos = gameObject()->transform.position();
    // Called last, so an override finds the fields above already set.
    StartSpellTimers();
}

// ---------------------------------------------------------------- each frame

void PvpOpponent::StartAction(Routine routine) { StartRoutine(std::move(routine)); }

void PvpOpponent::Update() {
    GameController* gc = gameController.get();
    if (!gc || !gc->inCombat) return;
    Transform& self = gameObject()->transform;
    // Walking goes on while the battle is frozen, because a routine that holds the lock needs its
    // opponent to move.
    self.SetPosition(Vector3::MoveTowards(self.position(), targetPos, kWalkSpeed * world().deltaTime()));

    // Runs before the choice of target, so that an override can refresh what it needs first.
    BeforeTarget();
    Retarget();

    if (!stunned) {
        const float step = world().deltaTime() * GameController::battleSpeed;
        // The slots point at the subclass's own timer fields, so the changes below last although
        // the list is rebuilt each frame.
        std::vector<SpellSlot> spells = Spells();
        // The swing timer fills only with a hero to fight, while the spell timers below fill
        // without one too.
        if (!GameController::frozen && target) swingTimer += step;
        if (!GameController::frozen)
            for (SpellSlot& s : spells) *s.timer += step;
        const float swingTime = stats ? stats->swingTime : 0.0f;
        if (swingTimer >= swingTime && target) {
            swingTimer = 0;
            StartAction(AutoAttack());
        }
        // Each routine takes the lock in its first step, so after one start the later tests of
        // this frame, and of every other combatant, see the battle frozen.
        PvpHelper* helper = pvpHelper.get();
        for (SpellSlot& s : spells) {
            if (*s.timer < s.cooldown || GameController::frozen || !target || !helper || !helper->Ready()) continue;
            // An empty condition means the spell has no further requirement.
            if (s.allowed && !s.allowed()) continue;
            *s.timer = 0;
            // The shared cooldown starts with the spell, not at its end, so the other opponents
            // wait from this moment.
            helper->Spend();
            StartAction(s.start());
        }
    }
    if (Slider* bar = timerSlider.get()) bar->value = swingTimer;
}

// ---------------------------------------------------------------- numbers

int32_t PvpOpponent::Level() const { return stats ? stats->level : 1; }

// With k = 0.015 at level 20 this is 1 + 0.3 = 1.3. Without a record the level counts as 1.
float PvpOpponent::Multiplier(float k) const { return 1.0f + k * static_cast<float>(Level()); }

bool PvpOpponent::Combo() const {
    const float swingTime = stats ? stats->swingTime : 0.0f;
    // With a swing time of 2.5 s the follow-up is open from 1.75 s on. Without a record the swing
    // time is 0 and the test holds at once.
    return swingTimer >= 0.7f * swingTime;
}

int32_t PvpOpponent::FollowUpDamage() const {
    const int32_t d = stats ? stats->damage : 0;
    // The half is an integer: 25 gives 25 + 12 = 37.
    return d + d / 2;
}

// ---------------------------------------------------------------- the spell frame

void PvpOpponent::BeginSpell(BattleLock& lock, const std::string& name, bool ringAttached) {
    // The lock comes before the banner and the ring, so the battle is already frozen when they
    // appear.
    lock.Take();
    if (SpellAnnouncer* banner = spellAnnouncer.get()) StartRoutine(banner->AnnounceSpell(name));
    if (castingRing)
        Effect(castingRing, Position() + Vector3::up() * 0.05f, ringAttached ? gameObject() : nullptr);
}

void PvpOpponent::ShowComboLabel() {
    if (comboText) world().Instantiate(comboText, Position(), gameObject()->transform.rotation());
}

bool PvpOpponent::OpenCombo(bool unlessUlting, bool labelNeedsTarget) {
    const bool combo = Combo();
    // With unlessUlting the camera is left alone during an ultimate, which controls it itself; the
    // label and the result do not depend on that.
    if (combo && !(unlessUlting && Ulting())) Camera(gameObject(), CameraModes::Focus);
    if (combo && (target || !labelNeedsTarget)) ShowComboLabel();
    return combo;
}

void PvpOpponent::FollowTarget() {
    if (MainCamera* cam = MainCamera::Find(world())) cam->camTarget = target;
}

void PvpOpponent::Camera(GameObject* unit, CameraModes mode) {
    if (MainCamera* cam = MainCamera::Find(world())) {
        // A null unit keeps the camera on whom it followed before, yet the mode still changes.
        if (unit) cam->camTarget = unit;
        cam->cameraMode = mode;
    }
}

void PvpOpponent::EndSpell(BattleLock& lock, bool camera) {
    if (Ulting()) {
        lock.HandOver();  // the ultimate releases the lock and the camera itself
        return;
    }
    lock.Release();
    if (camera)
        if (MainCamera* cam = MainCamera::Find(world())) cam->cameraMode = CameraModes::Manual;
}

bool PvpOpponent::Ulting() const {
    const GameController* gc = GameController::gameController.get();
    return gc && gc->ulting;
}

// ---------------------------------------------------------------- attack steps

Vector3 PvpOpponent::Position() const { return gameObject()->transform.position(); }

void PvpOpponent::Retarget() {
    target = PickTarget();
    // With no target the old health reference stays in place, so a user of enemyHealth has to test
    // target first, as HitTarget does.
    if (GameObject* t = target.get()) enemyHealth = t->GetComponent<PlayerCharHealth>();
}

Routine PvpOpponent::MeleeSwing(std::string trigger, double beforeHit, bool withSound) {
    // Tested before the lock is taken, so this early end has nothing to release.
    if (!target) co_return;
    BattleLock lock;
    lock.Take();
    StepIn();
    co_await Wait(0.2);
    Fire(trigger);
    // The hit lands 0.2 s plus beforeHit after the step in: 0.5 s for a value of 0.3.
    co_await Wait(beforeHit);
    Voice(1);
    if (withSound) Sound(1);
    HitTarget(stats ? stats->damage : 0, DamageType::Physical);
    co_await Wait(0.3);
    StepBack();
    lock.Release();
}

void PvpOpponent::StepIn() {
    // The goal is one unit in front of the hero, not the hero's own place. With no target the old
    // goal is kept.
    if (GameObject* t = target.get()) targetPos = t->transform.position() + Vector3::forward();
}

void PvpOpponent::StepBack() { targetPos = startPosition; }

void PvpOpponent::Fire(const std::string& trigger) {
    if (Animator* a = anim.get()) a->SetTrigger(trigger);
}

void PvpOpponent::Voice(int which) {
    auto* audio = GetComponent<AudioHandler>();
    if (!audio) return;
    const std::string* clips[] = {&audio->voiceSound1, &audio->voiceSound2, &audio->voiceSound3};
    // Clips count from 1, so 1 reads the first entry; a number outside 1 to 3 plays nothing and
    // never reaches the array.
    if (which >= 1 && which <= 3) audio->PlayVoice(*clips[which - 1]);
}

void PvpOpponent::Sound(int which) {
    auto* audio = GetComponent<AudioHandler>();
    if (!audio) return;
    const std::string* clips[] = {&audio->attackSound1, &audio->attackSound2, &audio->attackSound3};
    if (which >= 1 && which <= 3) audio->PlayEffect(*clips[which - 1]);
}

void PvpOpponent::HitTarget(int32_t amount, DamageType type) {
    if (!target) return;  // the hero has gone: the step is skipped
    // The hit goes to the hero chosen in the latest frame, who may differ from the one the routine
    // began with.
    if (PlayerCharHealth* health = enemyHealth.get()) health->TakeDamage(amount, type);
}

GameObject* PvpOpponent::Effect(const Prefab& effect, Vector3 at, GameObject* parent) {
    if (!effect) return nullptr;
    return world().Instantiate(effect, at, parent);
}
