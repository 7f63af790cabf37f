/*
 * Supplies the steps from which melee heroes build their spells: opening a cast, striking, the
 * combo extra hit and the way back. An opening call announces the spell, places the ring and
 * returns whether the combo window was open; the caller hands that answer to ComboStrikeAndReturn,
 * which ends the cast and gives back the lock. Camera, announcer and game controller are looked up
 * when needed, and a step whose object is missing is skipped.
 */
#include "heroes/MeleeHero.hpp"

#include "battle/CastingRing.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/SpellAnnouncer.hpp"
#include "battle/SpellRolls.hpp"
#include "core/GameController.hpp"
#include "core/MainCamera.hpp"
#include "battle/Character1Stats.hpp"
#include "core/UnitSound.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/NetworkView.hpp"

float MeleeHero::Roll(const std::vector<float>& multipliers, size_t i) const {
    // Online state is asked at each roll, unlike the fire casters, which store it when the cast
    // starts.
    return OnlineBattle() ? spellrolls::At(multipliers, i) : 1.0f;
}

void MeleeHero::Announce(const std::string& spellName) {
    SpellAnnouncer* announcer = spellAnnouncer.get();
    // The found announcer is used for this call only and not kept in spellAnnouncer.
    if (!announcer) announcer = SpellAnnouncer::Find(world());
    if (announcer) StartRoutine(announcer->AnnounceSpell(spellName));
}

void MeleeHero::FocusOn(GameObject* unit) const {
    if (MainCamera* camera = MainCamera::Find(world())) {
        camera->camTarget = unit;
        camera->cameraMode = CameraModes::Focus;
    }
}

void MeleeHero::PointCameraAt(GameObject* unit) const {
    // Changes what the camera looks at but leaves its mode alone, unlike FocusOn.
    if (MainCamera* camera = MainCamera::Find(world())) camera->camTarget = unit;
}

GameObject* MeleeHero::Effect(const Prefab& effect, Vector3 at, Quaternion rotation, GameObject* parent) {
    if (!effect) return nullptr;
    return world().Instantiate(effect, at, rotation, parent);
}

void MeleeHero::StartComboAttack() {
    // The routine is started on the controller and not on this hero, so it belongs to the
    // controller.
    if (GameController* gc = GameController::gameController.get()) gc->StartRoutine(gc->ComboAttack());
}

void MeleeHero::ComboMarker(const Prefab& comboText) {
    StartComboAttack();
    Effect(comboText, gameObject()->transform.position(), gameObject()->transform.rotation());
}

bool MeleeHero::OpenStrikeCast(const std::string& name, Vector3 ringAt, const Prefab& ring, const Prefab& comboText) {
    Announce(name);
    // Read once, before ComboMarker starts the combo attack, so the camera, the marker and the
    // returned value all follow the same answer.
    const bool combo = InComboWindow();
    // During an ultimate the camera is left where it is.
    if (combo && !Ulting()) FocusOn(gameObject());
    PlaceCastingRing(world(), ring, ringAt);
    if (combo) ComboMarker(comboText);
    return combo;
}

bool MeleeHero::OpenBuffCast(const std::string& name, const Prefab& ring, const Prefab& comboText) {
    Announce(name);
    const bool combo = InComboWindow();
    if (combo) FocusOn(gameObject());
    // Parented to the hero, so the ring moves along with it; a strike's ring stays at the given
    // spot.
    PlaceCastingRing(world(), ring, gameObject()->transform.position(), gameObject());
    // The marker needs a target, but the returned value does not: it can be true with no marker
    // shown.
    if (target && combo) ComboMarker(comboText);
    return combo;
}

bool MeleeHero::ComboHit(const std::vector<float>& multipliers, size_t rollIndex) {
    GameObject* t = target.get();
    if (!t) return false;
    // A roll of 1.1 on a combo damage of 50 strikes for 55.
    int32_t amount = RoundToInt(Roll(multipliers, rollIndex) * static_cast<float>(ComboDamage()));
    return Strike(t, amount);
}

bool MeleeHero::Strike(GameObject* unit, int32_t amount) { return HitUnit(unit, amount, DamageType::Physical, false); }

void MeleeHero::PlayVoiceClip(int which) {
    unit_sound::PlayVoice(*gameObject(), unit_sound::Voice(which));
}

void MeleeHero::PlayEffectClip(int which) {
    unit_sound::PlayEffect(*gameObject(), unit_sound::Attack(which));
}

PlayerCharHealth* MeleeHero::OwnHealth() const { return GetComponent<PlayerCharHealth>(); }

bool MeleeHero::Ulting() const {
    GameController* gc = GameController::gameController.get();
    return gc && gc->ulting;
}

Routine MeleeHero::ComboStrikeAndReturn(bool combo, BattleLock& lock, std::vector<float> multipliers,
                                        size_t rollIndex) {
    // With the extra hit this takes 0.2 + 0.5 + 0.4 = 1.1 s, without it 0.4 s. The lock is held by
    // reference across these waits, so the caller's lock must outlive the routine.
    if (target && combo) {
        FocusOn(target.get());
        targetPos = StepInPosition();
        co_await Wait(0.2);
        Fire("Attack");
        co_await Wait(0.5);
        // On-hit effects follow only a strike that reports a hit, while the swing timer restarts
        // either way.
        if (ComboHit(multipliers, rollIndex)) OnHitEffects(target.get());
        swingTimer = 0.0f;
    }
    StepBack();
    co_await Wait(0.4);
    ReleaseLock(lock);
}

std::function<void()> MeleeHero::GiveBackWithoutHero(BattleLock& lock) {
    // Captures the lock but not the hero, so it can run after the hero is gone; this is also why
    // it asks World::Current() and not world(). The lock must still exist when it is called.
    return [&lock] {
        if (BattleLock::UltimateRuns()) {
            lock.HandOver();  // the ultimate releases lock and camera itself
            return;
        }
        lock.Release();
        if (MainCamera* camera = MainCamera::Find(World::Current())) camera->cameraMode = CameraModes::Manual;
    };
}

bool MeleeHero::SameSide(const GameObject& a, const GameObject& b) {
    auto owned = [](const GameObject& g) {
        const auto* view = g.GetComponent<NetworkView>();
        // A unit without a network view counts as owned here. Two units are on the same side when
        // both are owned or both are not, so two remote units match as well.
        return !view || view->IsMine();
    };
    return owned(a) == owned(b);
}
