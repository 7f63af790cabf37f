/*
 * Runs the Priest's auto attack, three spells and resurrection as timed routines that take a
 * battle lock, wait between steps and release the lock at the end. Start collects the allies in
 * group, and GetLowestHealth picks from that list for both Holy Light and the resurrection.
 * HoldsSwing turns a waiting resurrection into a running one. Targets and allies can vanish during
 * a wait, so the routines read them again afterwards. Healing travels as negative damage through
 * TakeDamage. Offline the numbers are used as they are; online the spells scale them by the
 * multipliers passed in with the cast.
 */
#include "heroes/Healer.hpp"

#include "battle/CastingRing.hpp"
#include "battle/SpellTable.hpp"
#include "battle/Simulator.hpp"
#include "battle/BattleManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/SpellAnnouncer.hpp"
#include "battle/Character1Stats.hpp"
#include "core/UnitSound.hpp"
#include "core/GameController.hpp"
#include "core/MainCamera.hpp"
#include "battle/EnemyController.hpp"
#include "battle/EnemyHealth.hpp"
#include "battle/SpellRolls.hpp"
#include "battle/HeroFields.hpp"
#include "heroes/LightBlast.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/World.hpp"

// The names given here are the ones remote calls use: HoldsSwing sends "ResurrectionRPC" by this
// string, so the two must change together. The same holds for the routine names and the spell
// table's rows.
REGISTER_COMPONENT(Healer) {
    using H = Healer;
    DescribeHeroFields(t);
    t.Field("singleHealMultiplier", &H::singleHealMultiplier)
        .Doc("Multiplier of Holy Light's strength, 1 plus 0.1 per upgrade point; worked out from the hero's "
             "spell points whenever its statistics are set.")
        .Field("groupHealMultiplier", &H::groupHealMultiplier)
        .Doc("Multiplier of Holy Circle's strength, 1 plus 0.05 per upgrade point; worked out from the "
             "hero's spell points whenever its statistics are set.")
        .Field("photonMultiplier", &H::photonMultiplier)
        .Doc("Multiplier of Photon Blast's strength, 1 plus 0.1 per upgrade point; worked out from the "
             "hero's spell points whenever its statistics are set.")
        .Field("lightSpell", &H::lightSpell)
        .Doc("The light shown on each ally Holy Light heals or the resurrection brings back.")
        .Field("areaLightSpell", &H::areaLightSpell)
        .Doc("The light shown where its template stands when Holy Circle heals the party.")
        .Field("photonSpell", &H::photonSpell)
        .Doc("The Photon Blast projectile that flies to the target.")
        .Field("comboText", &H::comboText)
        .Doc("The text shown over the Priest when it casts a spell inside the combo window.")
        .Field("castingRing", &H::castingRing)
        .Doc("The ring shown at the Priest's feet when it casts a spell.")
        .Rpc("AutoAttackRPC", &H::AutoAttack)
        .Rpc("ResurrectionRPC", &H::ResurrectionRPC);
    // The spell routines the spell book's rows name, with their remote calls.
    spelltable::DeclareRoutines(t, spelltable::HeroClass::Priest, {
        {"SingleHeal", &spelltable::Cast<&Healer::SingleHeal>, "SingleHealRPC"},
        {"HealGroup", &spelltable::Cast<&Healer::HealGroup>, "HealGroupRPC"},
        {"PhotonBlast", &spelltable::Cast<&Healer::PhotonBlast>, "PhotonBlastRPC"},
    });
}

// Outside combat the group stays empty, and GetLowestHealth then answers with the Priest itself.
// Clearing first keeps a repeated Start from listing an ally twice.
void Healer::Start() {
    FirstFrame();
    group.clear();
    if (GameController* gc = gameController.get(); gc && gc->inCombat) {
        for (GameObject* member : world().FindGameObjectsWithTag("Player")) {
            // In a versus battle both sides' heroes can carry the "Player" tag, so ownership
            // decides who joins the group.
            if (VersusBattle()) {
                auto* unit = member->GetComponent<BaseCharacterClass>();
                if (!unit || !unit->IsMine()) continue;
            }
            group.push_back(member);
        }
    }
    canStillRessurect = true;
}

void Healer::Update() {
    TurnRules rules;  // the Knight's frame: the walk always, the rest in combat
    rules.endsWhenTargetUnknown = true;
    rules.startWaitsForLock = false;  // a full timer starts the shot even under the lock
    Turn(rules);
}

// Besides answering whether the swing must wait, this starts a pending resurrection, so calling it
// has an effect. While the Priest is stunned or the game is frozen the request stays pending and
// the answer is true; in the frame that starts it, the answer is false.
bool Healer::HoldsSwing() {
    // The resurrection waits for a frame in which the Priest is free and nothing holds the battle.
    if (waitingToRessurect && !stunned && !GameController::frozen) {
        // Cleared before the start, so the next call can't start a second resurrection for the
        // same request.
        waitingToRessurect = false;
        if (!OnlineBattle()) {
            // Online only the owner's copy sends the call, and the routine then starts through
            // ResurrectionRPC; otherwise each copy of the Priest would send its own.
            StartRoutine(Resurrection());
        } else if (IsMine()) {
            if (NetworkView* view = View()) view->Rpc("ResurrectionRPC");
        }
    }
    return stunned || waitingToRessurect;
}

Routine Healer::AutoAttack(int32_t magnitude) {
    if (!AcceptsAutoAttack(false, magnitude)) co_return;
    // Only a lock this swing took is released at its end.
    BattleLock lock;
    // Without a target the swing, hit and sounds are skipped, but the attack point is still gained
    // and the walk home still set.
    if (target) {
        lock.Take();
        co_await StepInAndSwing();
        // The step-in takes time, so the target is read again; if it is gone by now, the swing
        // plays out without a hit.
        if (GameObject* t = target.get()) {
            int32_t amount = magnitude != 0 ? magnitude : (stats ? stats->damage : 0);
            DealHit(t, amount, false, false);
            OnHitEffects(t);
        }
        PlayVoice();
        PlayAttackSound();
    }
    GainAttackPoint();
    co_await Wait(0.3);
    targetPos = startPosition;
    lock.Release();
}

// The crit flag is dropped here: AutoAttack takes a magnitude and nothing else.
void Healer::BeginAutoAttack(bool, int32_t magnitude) { StartRoutine(AutoAttack(magnitude)); }

// Never returns null, so callers that need a real patient must allow for getting the Priest.
// Example: allies at 30/100 and 50/200 have shares 0.3 and 0.25, so the second is chosen.
GameObject* Healer::GetLowestHealth(bool resurrection) {
    float best = 1.0f;
    GameObject* choice = nullptr;
    for (const Ref<GameObject>& ref : group) {
        GameObject* member = ref.get();
        if (!member) continue;
        auto* health = member->GetComponent<PlayerCharHealth>();
        // A starting health of 0 would make the division below meaningless.
        if (!health || health->startingHealth == 0) continue;
        float ratio = static_cast<float>(health->currentHealth) / static_cast<float>(health->startingHealth);
        // The strict comparison from 1.0 leaves out allies at full health and lets the earlier one
        // in the group win a tie. The dead flag must match the request, so a heal never picks the
        // fallen and a revival never picks the living.
        if (!(ratio < best) || health->dead != resurrection) continue;
        if (VersusBattle()) {
            auto* unit = member->GetComponent<BaseCharacterClass>();
            if (!unit || unit->IsMine() != IsMine()) continue;
        }
        // Lowered only after the side check, so a rejected hero can't hide a valid one with a
        // higher share.
        best = ratio;
        choice = member;
    }
    return choice ? choice : gameObject();
}

Routine Healer::Resurrection() {
    // Counted before the first wait and before the target check.
    ++revivesGranted_;
    BattleLock lock(BattleLock::Ultimate::Keeps);
    lock.Take();
    if (SpellAnnouncer* announcer = spellAnnouncer.get()) StartRoutine(announcer->AnnounceSpell("Ressurection"));
    MainCamera* camera = MainCamera::Find(world());
    if (camera) {
        camera->camTarget = gameObject();
        camera->cameraMode = CameraModes::Focus;
    }
    Vector3 home = gameObject()->transform.position();
    PlaceCastingRing(world(), castingRing, home);
    // The heal is fixed now, at a fifth of the candidate's starting health: 150 gives 30. The ally
    // itself is picked after the first wait.
    GameObject* first = GetLowestHealth(true);
    auto* firstHealth = first->GetComponent<PlayerCharHealth>();
    int32_t healing = firstHealth ? RoundToInt(static_cast<float>(firstHealth->startingHealth) * 0.2f) : 0;
    // Without a target the routine ends here, and the resurrection stays spent.
    if (!target) {
        ReleaseLock(lock);
        co_return;
    }
    co_await Wait(1.0);
    // Held as a Ref because the ally may be destroyed during the waits below; each later step asks
    // for it again.
    Ref<GameObject> ally = GetLowestHealth(true);
    if (GameObject* a = ally.get()) {
        if (lightSpell)
            world().Instantiate(lightSpell, a->transform.position() + Vector3::up() * 0.5f, a);
        if (MainCamera* cam = MainCamera::Find(world())) cam->camTarget = a;
    }
    co_await Wait(0.8);
    Trigger("Attack");
    if (GameObject* a = ally.get()) {
        auto* health = a->GetComponent<PlayerCharHealth>();
        if (health) health->suicide = false;
        if (auto* unit = a->GetComponent<BaseCharacterClass>()) unit->targetPos = unit->startPosition;
        if (health) {
            // Online the revival is sent by the machine that owns the ally, not by the Priest's
            // owner.
            if (!OnlineBattle()) {
                health->UnDeath();
            } else if (auto* unit = a->GetComponent<BaseCharacterClass>(); unit && unit->IsMine()) {
                if (NetworkView* view = a->GetComponent<NetworkView>()) view->Rpc("UnDeathRPC");
            }
        }
    }
    co_await Wait(0.3);
    // The heal comes after the revival, so it lands on an ally already brought back. The minus
    // sign turns damage into healing.
    if (GameObject* a = ally.get())
        if (auto* health = a->GetComponent<PlayerCharHealth>())
            health->TakeDamage(-healing, PlayerCharHealth::DamageType::Healing);
    co_await Wait(1.0);
    ReleaseLock(lock);
}

void Healer::ResurrectionRPC() { StartRoutine(Resurrection()); }

// ---------------------------------------------------------------- spells

namespace {
constexpr int32_t kHolyLight = 2;
constexpr int32_t kHolyCircle = 3;
constexpr int32_t kPhotonBlast = 13;

bool Ulting() {
    GameController* gc = GameController::gameController.get();
    return gc && gc->ulting;
}

}  // namespace

float Healer::Roll(const std::vector<float>& multipliers, size_t i) const {
    return OnlineBattle() ? spellrolls::At(multipliers, i) : 1.0f;
}

void Healer::ShowComboText() {
    if (comboText) world().Instantiate(comboText, gameObject()->transform.position(), gameObject()->transform.rotation());
}

void Healer::SpawnCastingRing(Vector3 at) {
    PlaceCastingRing(world(), castingRing, at);
}

// Holy Circle's spot is 1 unit toward negative z: a target at z 5 gives z 4. If the target is
// gone, targetPos stays as it was in that case.
void Healer::ComboStepIn(bool autoAttackStepIn) {
    if (autoAttackStepIn) {
        targetPos = StepInPosition();
    } else if (GameObject* t = target.get()) {
        targetPos = t->transform.position() + Vector3{0, 0, -1} * 1.0f;
    }
}

// Uses multiplier 1, since Holy Light's heal has taken multiplier 0. Combo damage 40 with a
// multiplier of 1.1 strikes for 44; offline the multiplier is 1. The target may be an enemy or,
// with PlayerCharHealth, another hero.
void Healer::ComboStrike(const std::vector<float>& multipliers) {
    GameObject* t = target.get();
    if (!t) return;
    const int32_t combo = ComboDamage();
    const int32_t rolled = RoundToInt(Roll(multipliers, 1) * static_cast<float>(combo));
    if (EnemyHealth* e = t->GetComponent<EnemyHealth>()) {
        e->TakeDamage(OnlineBattle() ? rolled : combo, DamageType::Physical, false);
    } else if (auto* hero = t->GetComponent<PlayerCharHealth>()) {
        hero->TakeDamage(rolled, DamageType::Physical);
    }
    PlayVoice();
    PlayAttackSound();
}

Routine Healer::SingleHeal(std::vector<float> multipliers) {
    co_await TieTo(gameObject());  // ends with its hero
    BattleLock lock(BattleLock::Ultimate::Keeps);
    lock.Take();
    if (SpellAnnouncer* announcer = spellAnnouncer.get()) announcer->StartRoutine(announcer->AnnounceSpell("Holy Light"));
    SpawnCastingRing(startPosition);
    // Fixed before the waits, so later changes to the statistics don't alter this cast: 1.2 x 50
    // heals 60.
    const int32_t healing = RoundToInt(singleHealMultiplier * static_cast<float>(stats ? stats->healing : 0));
    if (target) {
        const bool combo = InComboWindow();
        if (combo) ShowComboText();
        co_await Wait(1.0);
        if (GameObject* ally = GetLowestHealth(false); ally && lightSpell)
            world().Instantiate(lightSpell, ally->transform.position() + Vector3::up() * 0.5f, ally);
        co_await Wait(0.8);
        Trigger("Attack");
        co_await Wait(0.15);
        unit_sound::PlayEffect(*gameObject(), UnitClip::attackSound2);
        co_await Wait(0.15);
        // Picked again 1.1 s after the light was shown, so the heal goes to whoever is worst off
        // now, which may be another ally.
        Ref<GameObject> healed = GetLowestHealth(false);
        if (GameObject* ally = healed.get())
            if (auto* health = ally->GetComponent<PlayerCharHealth>()) {
                const int32_t amount = OnlineBattle() ? RoundToInt(Roll(multipliers, 0) * static_cast<float>(-healing))
                                                      : -healing;
                health->TakeDamage(amount, DamageType::Healing);
            }
        co_await Wait(1.0);
        if (GameObject* ally = healed.get())
            if (auto* unit = ally->GetComponent<BaseCharacterClass>()) unit->targetPos = unit->startPosition;
        // The window is checked anew after the waits; the earlier result only decided the combo
        // text.
        if (target && InComboWindow()) co_await ComboFollowUp(true, multipliers);
    }
    targetPos = startPosition;
    lock.Release();
}

Routine Healer::HealGroup(std::vector<float> multipliers) {
    co_await TieTo(gameObject());  // ends with its hero
    // The halving is in whole numbers and comes before the multiplier: healing 45 gives 22, and 22
    // x 1.1 rounds to 24.
    const int32_t baseHeal = (stats ? stats->healing : 0) / 2;
    groupHealAmount = RoundToInt(groupHealMultiplier * static_cast<float>(baseHeal));
    BattleLock lock(BattleLock::Ultimate::Keeps);
    lock.Take();
    if (SpellAnnouncer* announcer = spellAnnouncer.get()) announcer->StartRoutine(announcer->AnnounceSpell("Holy Circle"));
    SpawnCastingRing(gameObject()->transform.position());
    if (target) {
        if (InComboWindow()) ShowComboText();
        co_await Wait(1.0);
        Trigger("Attack");
        co_await Wait(0.3);
        if (areaLightSpell) world().Instantiate(areaLightSpell);
        co_await Wait(0.2);
        unit_sound::PlayEffect(*gameObject(), UnitClip::attackSound2);
        co_await Wait(0.6);
        // The index also picks the multiplier, so a skipped member leaves its number unused and
        // the others keep theirs. The fallen, below 1 health, get nothing.
        for (size_t i = 0; i < group.size(); ++i) {
            GameObject* member = group[i].get();
            if (!member) continue;
            auto* health = member->GetComponent<PlayerCharHealth>();
            if (!health || health->currentHealth < 1) continue;
            if (VersusBattle()) {
                auto* unit = member->GetComponent<BaseCharacterClass>();
                if (!unit || unit->IsMine() != IsMine()) continue;
            }
            const int32_t amount = OnlineBattle()
                                       ? RoundToInt(Roll(multipliers, i) * static_cast<float>(-groupHealAmount))
                                       : -groupHealAmount;
            health->TakeDamage(amount, DamageType::Healing);
        }
        co_await Wait(1.0);
        if (target && InComboWindow()) co_await ComboFollowUp(false, multipliers);
    }
    targetPos = startPosition;
    co_await Wait(1.0);
    lock.Release();
}

Routine Healer::PhotonBlast(std::vector<float> multipliers) {
    co_await TieTo(gameObject());  // ends with its hero
    // Attack power 40 with a multiplier of 1.2 gives 72. Online that rounded value is scaled and
    // rounded again: 72 x 1.1 becomes 79.
    int32_t shotDamage = RoundToInt(static_cast<float>(stats ? stats->attackPower : 0) * 1.5f * photonMultiplier);
    if (OnlineBattle()) shotDamage = RoundToInt(Roll(multipliers, 0) * static_cast<float>(shotDamage));
    BattleLock lock(BattleLock::Ultimate::Keeps);
    lock.Take();
    if (SpellAnnouncer* announcer = spellAnnouncer.get()) announcer->StartRoutine(announcer->AnnounceSpell("Photon Blast"));
    // Read once and kept for the whole cast, so the second shot depends on the window at the
    // start, not after the wait.
    const bool combo = InComboWindow();
    if (combo && !Ulting())
        if (MainCamera* camera = MainCamera::Find(world())) {
            camera->camTarget = gameObject();
            camera->cameraMode = CameraModes::Focus;
        }
    SpawnCastingRing(gameObject()->transform.position());
    if (combo) ShowComboText();
    co_await Wait(1.0);
    if (!target) {
        co_await Wait(1.5);
    } else {
        const Vector3 home = gameObject()->transform.position();
        // Captures the routine's locals by reference, so it must not outlive this block. Without a
        // projectile template it neither fires nor counts damage.
        auto fire = [&](Vector3 at, Ref<GameObject> aim) {
            if (!photonSpell) return;
            GameObject* shot = world().Instantiate(photonSpell, at);
            if (auto* blast = shot->GetComponent<LightBlast>()) {
                blast->target = aim;
                blast->damage = shotDamage;
                blast->level = stats ? stats->currentLevel : 1;
            }
            // Counted per shot when fired, so a combo cast of 72 adds 144.
            SimulatorManager::AddSkillDamage(world(), shotDamage);
        };
        fire(home + Vector3::up() * 0.75f + Vector3::forward() * 0.6f, target);
        co_await Wait(0.3);
        if (combo) {
            // The second shot aims at the battle manager's current target, which may differ from
            // the Priest's own.
            BattleManager* battle = bm.get();
            fire(home + Vector3::up() * 1.75f + Vector3::forward() * 1.6f,
                 battle ? battle->target : Ref<GameObject>{});
            co_await Wait(0.9);
            co_await Wait(0.2);
            swingTimer = 0.0f;
            if (MainCamera* camera = MainCamera::Find(world())) {
                camera->camTarget = target;
                camera->cameraMode = CameraModes::SpellView;
            }
        }
        Trigger("Attack2");
        co_await Wait(0.2);
        unit_sound::PlayVoice(*gameObject(), UnitClip::voiceSound2);
        co_await Wait(1.1);
        co_await Wait(1.5);
    }
    lock.Release();
    if (!Ulting())
        if (MainCamera* camera = MainCamera::Find(world())) camera->cameraMode = CameraModes::Manual;
}

// Holds the multipliers by reference, so the calling spell must await it: the vector lives in that
// spell's routine.
Routine Healer::ComboFollowUp(bool autoAttackStepIn, const std::vector<float>& multipliers) {
    ComboStepIn(autoAttackStepIn);
    co_await Wait(0.2);
    Trigger("Attack");
    co_await Wait(0.3);
    ComboStrike(multipliers);
    co_await Wait(0.3);
    swingTimer = 0.0f;
}
