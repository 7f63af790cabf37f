/*
 * Keeps an enemy's hit points and turns each hit into its visible and tactical results. TakeDamage
 * varies the amount, reduces it by the armour and resistance on the EnemyController, subtracts it,
 * and then updates the meter, text, bar and phase flags before it decides between a hit reaction
 * and death. What happens at death lives in enemy_death, to which the last methods only forward.
 */
#include "enemies/EnemyHealth.hpp"

#include <algorithm>

#include "battle/BattleManager.hpp"
#include "enemies/EnemyController.hpp"
#include "enemies/EnemyDeath.hpp"
#include "battle/LootManager.hpp"
#include "battle/Simulator.hpp"
#include "battle/ScrollingBattleText.hpp"
#include "core/GameController.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(EnemyHealth) {
    using E = EnemyHealth;
    t.Field("healthSlider", &E::healthSlider)
        .Field("battleText", &E::battleText)
        .Field("deathEffect", &E::deathEffect)
        .Field("startingHealth", &E::startingHealth, {1, 100000000})
        .Field("currentHealth", &E::currentHealth)
        .Field("experiencePoints", &E::experiencePoints)
        .Field("goldToDrop", &E::goldToDrop)
        .Field("lootChance", &E::lootChance, {0, 100})
        .Field("drops", &E::drops)
        .Field("bossDrops", &E::bossDrops)
        .Field("hasDialogue", &E::hasDialogue)
        .Field("storyStage", &E::storyStage)
        .Field("hasTransformation", &E::hasTransformation)
        .Field("cinematicDeath", &E::cinematicDeath)
        .Field("tallEnemy", &E::tallEnemy)
        .Field("useDeathAnimation", &E::useDeathAnimation)
        .Field("sandWyrm", &E::sandWyrm);
}

void EnemyHealth::Start() {
    anim = GetComponent<Animator>();
    bm = BattleManager::bm;
    lootManager = LootManager::Find(world());
    // Level scaling in EnemyTurn::GainLevels also writes both health values, so the unit ends up
    // at full scaled health whichever of the two starts first.
    currentHealth = startingHealth;
    SetHealthSlider();
    stats = GetComponent<EnemyController>();
}

// Draws a full bar whatever currentHealth is, so call it only while the unit is at full health.
void EnemyHealth::SetHealthSlider() {
    if (Slider* bar = healthSlider.get()) {
        bar->maxValue = static_cast<float>(startingHealth);
        bar->value = static_cast<float>(startingHealth);
    }
}

// Physical example: 100 damage against 50 armour gives 0.67 * 100 = 67. Magic example: 30 armour
// and 20 resistance take 0.099 + 0.2, leaving 70 of 100. Both have a floor of 1, which also covers
// armour high enough to make the factor negative; other types pass unreduced.
int32_t EnemyHealth::Reduce(int32_t amount, DamageType type, int32_t armor, int32_t resist) {
    const float a = static_cast<float>(armor);
    const float q = static_cast<float>(resist);
    const float x = static_cast<float>(amount);
    switch (type) {
        case DamageType::Magic:
            // Against magic armour counts half as much as against physical hits; each point of
            // resistance takes 1 %.
            return std::max(1, RoundToInt((1.0f - (a * 0.0033f + q * 0.01f)) * x));
        case DamageType::Physical:
            return std::max(1, RoundToInt((a * -0.0066f + 1.0f) * x));
        default:
            return amount;
    }
}

void EnemyHealth::TakeDamage(int32_t amount, DamageType type, bool /*crit*/) {
    // There is no test of dead: a fallen unit still takes hits; its death does not run twice.
    World& w = world();
    GameController* gc = GameController::gameController.get();
    if (!w.services().room().connected() && gc && gc->useRandomizedDamage)
        amount = RoundToInt(w.random().Range(0.9f, 1.1f) * static_cast<float>(amount));

    EnemyController* unit = stats.get();
    // Covers a hit that arrives before Start has filled stats.
    if (!unit) unit = GetComponent<EnemyController>();
    amount = Reduce(amount, type, unit ? unit->armor : 0, unit ? unit->resist : 0);

    currentHealth -= amount;
    SimulatorManager::AddDamage(w, amount);  // the damage test's meter
    if (ScrollingBattleText* text = ScrollingBattleText::Spawn(battleText, *gameObject())) text->hitAmount = amount;
    if (Slider* bar = healthSlider.get()) bar->value = static_cast<float>(currentHealth);

    if (unit) {
        const float s = static_cast<float>(startingHealth);
        const float hp = static_cast<float>(currentHealth);
        // With 1000 starting health and a threshold of 30, low health begins below 300, not at it.
        // The phase2 test comes afterwards, so it can set again what this branch has just cleared.
        if (hp < unit->lowHealthPercentThreshold * 0.01f * s) {
            unit->lowHealth = true;
            unit->phase2 = false;
        } else {
            unit->lowHealth = false;
        }
        if (unit->phase2HealthPercentThreshold * 0.01f * s > hp) unit->phase2 = true;
    }

    if (currentHealth <= 0) {
        currentHealth = 0;
        // A unit held for its dialogue stays at 1 health, yet Death still runs.
        if (enemy_death::DialogueHoldsHealth(*this)) currentHealth = 1;
        Death();
    } else if (Animator* a = anim.get()) {
        a->SetTrigger("Hit");
    }
    if (currentHealth > startingHealth) currentHealth = startingHealth;
}

void EnemyHealth::Death() { enemy_death::Run(*this); }

void EnemyHealth::DropLoot() { enemy_death::DropLoot(*this); }

void EnemyHealth::CheckForAchievements() { enemy_death::CheckForAchievements(*this); }

Routine EnemyHealth::WaitAndShowDialogue() { return enemy_death::WaitAndShowDialogue(Ref<EnemyHealth>(this)); }
