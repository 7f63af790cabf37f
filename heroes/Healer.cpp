#include "heroes/Healer.hpp"

#include "battle/BattleManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/SpellAnnouncer.hpp"
#include "core/Character1Stats.hpp"
#include "core/GameController.hpp"
#include "core/MainCamera.hpp"
#include "heroes/HeroFields.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(Healer) {
    using H = Healer;
    DescribeHeroFields(t);
    t.Field("singleHealMultiplier", &H::singleHealMultiplier)
        .Field("groupHealMultiplier", &H::groupHealMultiplier)
        .Field("photonMultiplier", &H::photonMultiplier)
        .Field("lightSpell", &H::lightSpell)
        .Field("areaLightSpell", &H::areaLightSpell)
        .Field("photonSpell", &H::photonSpell)
        .Field("comboText", &H::comboText)
        .Field("castingRing", &H::castingRing)
        .Rpc("AutoAttackRPC", &H::AutoAttackRPC)
        .Rpc("ResurrectionRPC", &H::ResurrectionRPC);
}

void Healer::Start() {
    FirstFrame();
    group.clear();
    if (GameController* gc = gameController.get(); gc && gc->inCombat) {
        for (GameObject* member : world().FindGameObjectsWithTag("Player")) {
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
    Turn(rules);
}

bool Healer::HoldsSwing() {
    // The resurrection waits for a frame in which the Priest is free and nothing holds the battle.
    if (waitingToRessurect && !stunned && !GameController::frozen) {
        waitingToRessurect = false;
        if (!OnlineBattle()) {
            StartRoutine(Resurrection());
        } else if (IsMine()) {
            if (NetworkView* view = View()) view->Rpc("ResurrectionRPC");
        }
    }
    return stunned || waitingToRessurect;
}

Routine Healer::AutoAttack(int32_t magnitude) {
    // Only a lock this swing took is released at its end.
    bool tookLock = false;
    if (target) {
        GameController::frozen = true;
        tookLock = true;
        targetPos = StepInPosition();
        co_await Wait(0.2);
        Trigger("Attack");
        co_await Wait(0.3);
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
    if (tookLock) GameController::frozen = false;
}

void Healer::AutoAttackRPC(int32_t magnitude) { StartRoutine(AutoAttack(magnitude)); }

void Healer::BeginAutoAttack(bool, int32_t magnitude) { StartRoutine(AutoAttack(magnitude)); }

GameObject* Healer::GetLowestHealth(bool resurrection) {
    float best = 1.0f;
    GameObject* choice = nullptr;
    for (const Ref<GameObject>& ref : group) {
        GameObject* member = ref.get();
        if (!member) continue;
        auto* health = member->GetComponent<PlayerCharHealth>();
        if (!health || health->startingHealth == 0) continue;
        float ratio = static_cast<float>(health->currentHealth) / static_cast<float>(health->startingHealth);
        if (!(ratio < best) || health->dead != resurrection) continue;
        if (VersusBattle()) {
            auto* unit = member->GetComponent<BaseCharacterClass>();
            if (!unit || unit->IsMine() != IsMine()) continue;
        }
        best = ratio;
        choice = member;
    }
    return choice ? choice : gameObject();
}

Routine Healer::Resurrection() {
    GameController::frozen = true;
    if (SpellAnnouncer* announcer = spellAnnouncer.get()) StartRoutine(announcer->AnnounceSpell("Ressurection"));
    MainCamera* camera = MainCamera::Find(world());
    if (camera) {
        camera->camTarget = gameObject();
        camera->cameraMode = CameraModes::Focus;
    }
    Vector3 home = gameObject()->transform.position();
    if (castingRing)
        world().Instantiate(castingRing, home + Vector3::up() * 0.05f, Quaternion::Euler(castingRing.spec()->rotation));
    GameObject* first = GetLowestHealth(true);
    auto* firstHealth = first->GetComponent<PlayerCharHealth>();
    int32_t healing = firstHealth ? RoundToInt(static_cast<float>(firstHealth->startingHealth) * 0.2f) : 0;
    if (!target) {
        GameController* gc = GameController::gameController.get();
        if (!gc || !gc->ulting) GameController::frozen = false;
        if (camera) camera->cameraMode = CameraModes::Manual;
        co_return;
    }
    co_await Wait(1.0);
    Ref<GameObject> ally = GetLowestHealth(true);
    if (GameObject* a = ally.get()) {
        if (lightSpell)
            world().Instantiate(lightSpell, a->transform.position() + Vector3::up() * 0.5f,
                                Quaternion::Euler(lightSpell.spec()->rotation), a);
        if (MainCamera* cam = MainCamera::Find(world())) cam->camTarget = a;
    }
    co_await Wait(0.8);
    Trigger("Attack");
    if (GameObject* a = ally.get()) {
        auto* health = a->GetComponent<PlayerCharHealth>();
        if (health) health->suicide = false;
        if (auto* unit = a->GetComponent<BaseCharacterClass>()) unit->targetPos = unit->startPosition;
        if (health) {
            if (!OnlineBattle()) {
                health->UnDeath();
            } else if (auto* unit = a->GetComponent<BaseCharacterClass>(); unit && unit->IsMine()) {
                if (NetworkView* view = a->GetComponent<NetworkView>()) view->Rpc("UnDeathRPC");
            }
        }
    }
    co_await Wait(0.3);
    if (GameObject* a = ally.get())
        if (auto* health = a->GetComponent<PlayerCharHealth>())
            health->TakeDamage(-healing, PlayerCharHealth::DamageType::Healing);
    co_await Wait(1.0);
    GameController* gc = GameController::gameController.get();
    if (!gc || !gc->ulting) {
        GameController::frozen = false;
        if (MainCamera* cam = MainCamera::Find(world())) cam->cameraMode = CameraModes::Manual;
    }
}

void Healer::ResurrectionRPC() { StartRoutine(Resurrection()); }
