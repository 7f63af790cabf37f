/*
 * Drives a boss who adds two timed spells to the shared speaking-boss turn. The timer hooks fill
 * one timer per spell, and TryAbilities turns a full timer into a coroutine. Each routine fixes
 * its damage first, plays its opening under a BattleLock, tests the target, picks the heroes to
 * hit late in the cast and hands the lock to EndAbility on either path.
 */
#include "bosses/BlindSwordsman.hpp"

#include "battle/BattleManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/SpellAnnouncer.hpp"
#include "bosses/StoryCasts.hpp"
#include "core/GameController.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

using namespace enemy_abilities;

REGISTER_COMPONENT(BlindSwordsman) {
    DescribeSpeakingBoss(t);
    t.Field("spellCooldown", &BlindSwordsman::spellCooldown)
        .Doc("Battle seconds between Shadow Strikes.")
        .Field("spell2Cooldown", &BlindSwordsman::spell2Cooldown)
        .Doc("Battle seconds between Shockwaves; the timer runs only while health is low.")
        .Field("physicalHit", &BlindSwordsman::physicalHit)
        .Doc("Hit effect shown on each hero the Shadow Strike reaches.")
        .Field("shockwave", &BlindSwordsman::shockwave)
        .Doc("Effect of the Shockwave blow.");
}

namespace {
// Nothing reads this constant; it exists so that its initialiser registers RunAway under this name
// at program start.
[[maybe_unused]] const bool kEscapeRegistered =
    story_casts::RegisterCutscene("BlindSwordsman", &BlindSwordsman::RunAway);
}  // namespace

void BlindSwordsman::StartAbilityTimers() {
    spellTimer = world().random().Range(0.0f, spellCooldown);
    // Starts at nine tenths of the period: with a cooldown of 20 it begins at 18, so 2 seconds at
    // low health are enough for the first Shockwave.
    spell2Timer = 0.9f * spell2Cooldown;
}

void BlindSwordsman::AdvanceAbilityTimers(float step) {
    spellTimer += step;
    if (lowHealth) spell2Timer += step;
}

void BlindSwordsman::Update() { UpdateWithFirstLine("We control this forest. \nYou cant stop us."); }

// Neither spell asks for a target before it starts; each tests it after its opening.
void BlindSwordsman::TryAbilities() {
    // A spell that comes due while he is frozen keeps its full timer and starts on the first call
    // after the freeze. The reset drops any overshoot.
    if (spellTimer >= spellCooldown && !Frozen()) {
        spellTimer = 0;
        StartRoutine(ShadowBolt());
    }
    if (spell2Timer >= spell2Cooldown && !Frozen()) {
        spell2Timer = 0;
        StartRoutine(Shockwave());
    }
}

int32_t BlindSwordsman::StrikeDamage() const { return RoundToInt(static_cast<float>(damage) * 0.5f); }

// The front hero is a candidate like any other.
void BlindSwordsman::FindBoltTargets() { EnemyCaster::FindBoltTargets(kFormationBolts); }

Routine BlindSwordsman::ShadowBolt() {
    const int32_t hit = StrikeDamage();
    BattleLock lock;
    co_await CastWindUp(lock, "Shadow Strike");
    if (target) {
        co_await Wait(0.3);
        story_casts::SetChildrenActive(*gameObject(), false);
        co_await Wait(0.3);
        FindBoltTargets();
        // Loops over a copy because the waits below suspend the routine, and another
        // FindBoltTargets call could refill boltTargets meanwhile.
        const std::vector<Ref<GameObject>> chosen = boltTargets;
        for (const Ref<GameObject>& hero : chosen) {
            GameObject* h = hero.get();
            if (!h) continue;  // gone in the meantime
            if (Animator* a = anim.get()) a->SetTrigger("Attack");
            if (physicalHit)
                world().Instantiate(physicalHit, h->transform.position() + Vector3::up() * 0.5f);
            co_await Wait(0.2);
            // Looks the hero up again, since the object behind h may have gone during the wait.
            if (GameObject* still = hero.get())
                if (auto* health = still->GetComponent<PlayerCharHealth>()) health->TakeDamage(hit, DamageType::Physical);
        }
        story_casts::SetChildrenActive(*gameObject(), true);
        // No wait separates this move from the children's return, so he reappears already at his
        // starting place.
        targetPos = startPosition;
        gameObject()->transform.SetPosition(startPosition);
        co_await Wait(0.3);
    }
    EndAbility(lock);
}

Routine BlindSwordsman::Shockwave() {
    const int32_t hit = StrikeDamage();
    BattleLock lock;
    co_await BigCastOpening(lock, "Enough messing around!", "Shockwave", false);
    if (target) {
        SetCameraMode(CameraModes::Manual);
        if (Animator* a = anim.get()) a->SetTrigger("Defend");
        co_await Wait(0.2);
        // If the hero went during the wait, targetPos stays as it was and the blow still follows.
        if (GameObject* t = target.get()) targetPos = t->transform.position() + Vector3::forward() * attackingDistance;
        co_await Wait(0.5);
        Transform& self = gameObject()->transform;
        if (shockwave) world().Instantiate(shockwave, self.position(), self.rotation());
        co_await Wait(0.2);
        // The list is used at once, with no wait in between, so it needs no copy here.
        FindBoltTargets();
        HitHeroes(boltTargets, hit, DamageType::Physical);
        co_await Wait(0.5);
        targetPos = startPosition;
    }
    EndAbility(lock);
}
