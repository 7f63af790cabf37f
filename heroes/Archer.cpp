#include "heroes/Archer.hpp"

#include "battle/BattleManager.hpp"
#include "core/Character1Stats.hpp"
#include "core/GameController.hpp"
#include "heroes/ArrowParticleController.hpp"
#include "heroes/HeroFields.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(Archer) {
    using A = Archer;
    DescribeHeroFields(t);
    t.Field("scatterShotMultiplier", &A::scatterShotMultiplier)
        .Field("aimedShotMultiplier", &A::aimedShotMultiplier)
        .Field("takeCoverMultiplier", &A::takeCoverMultiplier)
        .Field("castingRing", &A::castingRing)
        .Field("autoShot", &A::autoShot)
        .Field("aimedShot", &A::aimedShot)
        .Field("scatterShot", &A::scatterShot)
        .Field("comboText", &A::comboText)
        .Rpc("AutoAttackRPC", &A::AutoAttackRPC);
}

void Archer::Start() { FirstFrame(); }

void Archer::Update() {
    TurnRules rules;
    rules.combatOnlySteps = kAllSteps;
    rules.endsWhenStunned = true;
    rules.endsWhenTargetUnknown = true;
    Turn(rules);
}

Routine Archer::AutoAttack(int32_t) {
    GameController::frozen = true;
    // Every peer shoots at its own battle's current target.
    BattleManager* battle = bm.get();
    target = battle ? battle->target : Ref<GameObject>();
    Trigger("Attack");
    co_await Wait(0.6);
    if (autoShot) {
        Vector3 from = gameObject()->transform.position() + Vector3::up() * 0.5f + Vector3::forward() * 0.6f;
        GameObject* arrow = world().Instantiate(autoShot, from, Quaternion::Euler(autoShot.spec()->rotation));
        if (auto* shot = arrow->GetComponent<ArrowParticleController>()) {
            // An empty target makes the arrow take the battle's target when it flies.
            shot->target = target;
            shot->damage = stats ? stats->damage : 0;
            shot->level = stats ? stats->currentLevel : 0;
            shot->baseChar = this;
        }
    }
    GainAttackPoint();
    co_await Wait(0.5);
    GameController::frozen = false;
}

void Archer::AutoAttackRPC(int32_t magnitude) { StartRoutine(AutoAttack(magnitude)); }

void Archer::BeginAutoAttack(bool, int32_t magnitude) { StartRoutine(AutoAttack(magnitude)); }
