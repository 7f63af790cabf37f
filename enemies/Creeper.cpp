#include "enemies/Creeper.hpp"

#include <algorithm>

#include "battle/BattleManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "core/GameController.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Navigation.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/ui/Widgets.hpp"

REGISTER_COMPONENT(Creeper) { DescribeEnemyTurn(t); }

REGISTER_COMPONENT(CreeperSpawner) {
    DescribeEnemyController(t);
    t.Field("creepersPerWave", &CreeperSpawner::creepersPerWave, {0, 1000})
        .Doc("Creepers the spawner sends in one wave; 0 takes the battle's number.")
        .Field("creeper", &CreeperSpawner::creeper)
        .Doc("Creeper template the spawner sends.")
        .Field("evilSpawn", &CreeperSpawner::evilSpawn)
        .Doc("Effect shown where each creeper appears.")
        .Field("spawnLineZ", &CreeperSpawner::spawnLineZ, {-100, 100})
        .Doc("Depth of the line the creepers appear on, behind the enemies' places of the battle field.");
}

// ---------------------------------------------------------------- creeper

NavMeshAgent* Creeper::Agent() const { return GetComponent<NavMeshAgent>(); }

void Creeper::Start() {
    World& w = world();
    if (GameObject* o = w.FindWithTag("BattleManager")) bm = o->GetComponent<BattleManager>();
    anim = GetComponent<Animator>();
    startPosition = targetPos = gameObject()->transform.position();
    if (attackingDistance == 0) attackingDistance = 1;
    // Not random: a creeper with a short bite period bites as soon as it first gets close.
    swingTimer = 2.0f;
    GainLevels();
}

void Creeper::StartAutoAttack() { StartRoutine(AutoAttack()); }

void Creeper::Update() {
    auto fallen = [](GameObject* hero) {
        const auto* health = hero ? hero->GetComponent<PlayerCharHealth>() : nullptr;
        return !hero || (health && health->dead);
    };
    if (fallen(target.get())) target = PickTarget();
    GameObject* hero = target.get();
    if (!hero) return;  // nobody left to chase
    playerHealth = hero->GetComponent<PlayerCharHealth>();
    targetPos = hero->transform.position();
    if (Slider* bar = timerSlider.get()) bar->value = swingTimer;

    // A stunned creeper's agent keeps its last destination and its moving or stopped state.
    if (stunned) return;
    NavMeshAgent* agent = Agent();
    if (Frozen()) {
        if (agent) agent->isStopped = true;
        return;
    }
    if (agent) {
        agent->isStopped = false;
        agent->SetDestination(hero->transform.position());
    } else {
        // Without an agent: straight at the hero, stopping at the bite's reach.
        Transform& tr = gameObject()->transform;
        const Vector3 goal = hero->transform.position();
        if (Vector3::Distance(tr.position(), goal) > 1.0f)
            tr.SetPosition(Vector3::MoveTowards(tr.position(), goal, 3.5f * world().deltaTime()));
    }
    // The bite timer counts only within reach and keeps its value outside it.
    if (Vector3::Distance(gameObject()->transform.position(), hero->transform.position()) >= kBiteReach) return;
    swingTimer += BattleStep();
    if (swingTimer >= swingTime) {
        swingTimer = 0;
        StartAutoAttack();
    }
}

Routine Creeper::AutoAttack() {
    if (!target) co_return;
    if (Animator* a = anim.get()) a->SetTrigger("Attack");
    co_await Wait(0.1);
    co_await Wait(0.6);
    // Whatever hero the creeper chases by now takes the bite.
    if (PlayerCharHealth* health = playerHealth.get()) health->TakeDamage(damage, PlayerCharHealth::DamageType::Physical);
    PlayEffect(UnitClip::attackSound1);
}

// ---------------------------------------------------------------- spawner

void CreeperSpawner::Start() {
    spawnTimer = 1.5f;  // the first batch leaves in the first free frame
    spawnedThisWave = 0;
    if (creepersPerWave == 0)
        if (GameObject* o = world().FindWithTag("BattleManager"))
            if (auto* battle = o->GetComponent<BattleManager>()) creepersPerWave = battle->creepersPerWave;
}

int32_t CreeperSpawner::NextBatchSize() const {
    // Whole batches: the count is tested only before a batch, so a last batch of ten can
    // overshoot the wave's count by up to six.
    return spawnedThisWave < creepersPerWave - 3 ? kBatch : 1;
}

void CreeperSpawner::Update() {
    if (GameController::frozen || spawnedThisWave >= creepersPerWave) return;
    World& w = world();
    spawnTimer += w.deltaTime();
    if (spawnTimer < kBatchInterval) return;
    const int32_t n = NextBatchSize();
    Random& rng = w.random();
    for (int32_t i = 0; i < n && creeper; ++i) {
        const Vector3 at{static_cast<float>(rng.RangeInclusive(-4, 3)), 0.0f, spawnLineZ};
        GameObject* c = w.Instantiate(creeper, at);
        if (auto* unit = c->GetComponent<EnemyController>()) unit->level = rng.RangeInclusive(level - 2, level + 1);
        if (evilSpawn) {
            GameObject* effect = w.Instantiate(evilSpawn, at + gameObject()->transform.up() * 0.1f,
                                               Quaternion::Euler({-90.0f, 0.0f, 55.0f}));
            w.Destroy(effect, 5.0f);
        }
        spawnTimer = 0;
        spawnedThisWave += 1;
    }
    if (GameObject* o = w.FindWithTag("BattleManager"))
        if (auto* battle = o->GetComponent<BattleManager>()) {
            battle->targets.clear();
            for (GameObject* e : w.FindGameObjectsWithTag("Enemy")) battle->targets.push_back(e);
        }
}
