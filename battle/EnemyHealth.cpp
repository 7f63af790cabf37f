/*
 * Turns hits and heals into changes of a unit's health and starts its death when none is left.
 * Start fills the health and looks up the components used later. TakeDamage then spreads, reduces
 * and subtracts an amount, updates the bar and the flags on the EnemyController, and calls Death
 * at 0 or below. The death steps are templates in enemy_death that call back into DropLoot,
 * CheckForAchievements and WaitAndShowDialogue, so the thin wrappers at the end are part of that
 * sequence.
 */
#include "battle/EnemyHealth.hpp"

#include <algorithm>

#include "battle/BattleManager.hpp"
#include "battle/EnemyController.hpp"
#include "battle/EnemyDeath.hpp"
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
        .Doc("Health bar of the unit's health frame.")
        .Field("battleText", &E::battleText)
        .Doc("Floating text shown for each hit and heal on the unit.")
        .Field("deathEffect", &E::deathEffect)
        .Doc("Effect spawned where the unit dies.")
        .Field("startingHealth", &E::startingHealth, {1, 100000000})
        .Doc("Maximum health before the level scaling adds its per-level health.")
        .Field("currentHealth", &E::currentHealth)
        .Doc("Health the unit has now; the level scaling fills it to the maximum at the first frame.")
        .Field("experiencePoints", &E::experiencePoints, {0, 100000000})
        .Doc("Experience the unit's death pays; the level scaling sets it unless the class scales none.")
        .Field("goldToDrop", &E::goldToDrop, {0, 1000000})
        .Doc("Gold the unit's death pays.")
        .Field("lootChance", &E::lootChance, {0, 100})
        .Doc("Chance in percent, per try, that one of the drops falls.")
        .Field("drops", &E::drops)
        .Doc("Items the unit's death may drop.")
        .Field("bossDrops", &E::bossDrops)
        .Doc("Extra loot tries: a death makes bossDrops + 1 tries.")
        .Field("hasDialogue", &E::hasDialogue)
        .Doc("The death pauses for the story line of story scene storyStage.")
        .Field("storyStage", &E::storyStage)
        .Doc("Story scene whose line the death shows when hasDialogue is set.")
        .Field("hasTransformation", &E::hasTransformation)
        .Doc("The death hands over to the unit's transformation instead of ending it.")
        .Field("cinematicDeath", &E::cinematicDeath)
        .Doc("The death ends the fight with the boss's death scene.")
        .Field("tallEnemy", &E::tallEnemy)
        .Doc("The target cursor stands higher over this unit.")
        .Field("useDeathAnimation", &E::useDeathAnimation)
        .Doc("The body stays and plays its death animation instead of vanishing.")
        .Field("sandWyrm", &E::sandWyrm)
        .Doc("A sand wyrm: its cinematic death leaves the heroes where they stand.");
}

void EnemyHealth::Start() {
    anim = GetComponent<Animator>();
    bm = BattleManager::bm;
    lootManager = LootManager::Find(world());
    currentHealth = startingHealth;
    SetHealthSlider();
    stats = GetComponent<EnemyController>();
}

void EnemyHealth::SetHealthSlider() {
    if (Slider* bar = healthSlider.get()) {
        bar->maxValue = static_cast<float>(startingHealth);
        bar->value = static_cast<float>(startingHealth);
    }
}

// With amount 200, armour 50 and resistance 20, a physical hit does 0.67 * 200 = 134 and a magic
// hit 0.635 * 200 = 127. The floor of 1 matters once the factor reaches zero or below, as with
// armour 200 against a physical hit.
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
            // Other types pass unreduced. A heal is a negative amount and has to come this way,
            // because the floor of 1 above would turn it into damage.
            return amount;
    }
}

void EnemyHealth::TakeDamage(int32_t amount, DamageType type, bool /*crit*/) {
    // There is no test of dead: a fallen unit still takes hits; its death does not run twice.
    World& w = world();
    GameController* gc = GameController::gameController.get();
    // The spread applies outside a network room and comes before the reduction: 100 becomes 90 to
    // 110, and armour then works on that number.
    if (!w.services().room().connected() && gc && gc->useRandomizedDamage)
        amount = RoundToInt(w.random().Range(0.9f, 1.1f) * static_cast<float>(amount));

    EnemyController* unit = stats.get();
    // Covers a hit that arrives while stats is still empty, for example before Start has run.
    if (!unit) unit = GetComponent<EnemyController>();
    amount = Reduce(amount, type, unit ? unit->armor : 0, unit ? unit->resist : 0);

    currentHealth -= amount;
    SimulatorManager::AddDamage(w, amount);  // the damage test's meter
    if (ScrollingBattleText* text = ScrollingBattleText::Spawn(battleText, *gameObject())) text->hitAmount = amount;
    if (Slider* bar = healthSlider.get()) bar->value = static_cast<float>(currentHealth);

    if (unit) {
        const float s = static_cast<float>(startingHealth);
        const float hp = static_cast<float>(currentHealth);
        // The comparison is strict: with 1000 starting health and a threshold of 30, 299 counts as
        // low and 300 does not. Healing back to the threshold clears the flag.
        if (hp < unit->lowHealthPercentThreshold * 0.01f * s) {
            unit->lowHealth = true;
            unit->phase2 = false;
        } else {
            unit->lowHealth = false;
        }
        // Comes after the low-health test and so has the last word: with thresholds 50 and 20, a
        // unit at 150 of 1000 has phase2 cleared above and set again here. Healing past the
        // threshold does not clear it.
        if (unit->phase2HealthPercentThreshold * 0.01f * s > hp) unit->phase2 = true;
    }

    if (currentHealth <= 0) {
        currentHealth = 0;
        // Must be asked before Death, which clears hasDialogue when it starts the story pause.
        if (enemy_death::DialogueHoldsHealth(*this)) currentHealth = 1;
        Death();
    } else if (Animator* a = anim.get()) {
        a->SetTrigger("Hit");
    }
    // Caps a heal: 950 of 1000 healed by 100 reaches 1050 and is cut back to 1000.
    if (currentHealth > startingHealth) currentHealth = startingHealth;
}

void EnemyHealth::Death() { enemy_death::Run(*this); }

// With bossDrops 2 there are three separate tries, each rolling 1 to 99 against lootChance, so 99
// already wins every roll. A winning try still gives nothing when the loot manager is absent or
// full, or drops is empty.
void EnemyHealth::DropLoot() { enemy_death::DropLoot(*this); }

void EnemyHealth::CheckForAchievements() { enemy_death::CheckForAchievements(*this); }

// Hands over a Ref instead of a plain pointer because the routine waits across frames and checks
// on each turn that the unit still exists.
Routine EnemyHealth::WaitAndShowDialogue() { return enemy_death::WaitAndShowDialogue(Ref<EnemyHealth>(this)); }
