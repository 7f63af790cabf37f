#pragma once
// The health of an enemy, a boss, the training dummy or an arena hero. Every hit and heal on
// such a unit passes through TakeDamage: armour and resistance reduce it, the low-health and
// phase-2 flags the enemies' routines read are kept, and at 0 health the enemy death sequence
// pays the rewards, rolls the loot, earns the boss achievements, opens the next targeting row
// and hands over to transforming bosses, story dialogue and boss death scenes.
#include <cstdint>
#include <vector>

#include "battle/DamageType.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class Slider;
class BattleManager;
class LootManager;
class Animator;
class EnemyController;

// What a unit's death pays out and how it ends; scene data of the unit's template. Shared by
// EnemyHealth and by an enemy-tagged carrier of the hero health component.
struct EnemyDeathSettings {
    // Experience granted at death (set by the unit's level scaling).
    int32_t experiencePoints = 0;
    int32_t goldToDrop = 0;
    // Chance in percent, per try, that an item drops.
    int32_t lootChance = 0;
    std::vector<Prefab> drops;
    // Extra loot tries: a death makes bossDrops + 1 tries.
    int32_t bossDrops = 0;
    // The death pauses for a story line of story scene storyStage (cleared when it is shown).
    bool hasDialogue = false;
    int32_t storyStage = 0;
    // The death hands over to the unit's transformation.
    bool hasTransformation = false;
    // The death ends the fight with a boss death scene.
    bool cinematicDeath = false;
    // The target cursor stands higher over this unit.
    bool tallEnemy = false;
    // The body stays and plays its death animation instead of vanishing.
    bool useDeathAnimation = false;
    bool sandWyrm = false;
    // Spawned where the unit dies.
    Prefab deathEffect;
};

class EnemyHealth : public Component, public EnemyDeathSettings {
public:
    using DamageType = ::DamageType;

    Ref<Slider> healthSlider;
    Prefab battleText;
    // Maximum health: the template's value, raised by the unit's level scaling.
    int32_t startingHealth = 0;
    int32_t currentHealth = 0;
    // The death sequence has run.
    bool dead = false;
    Ref<BattleManager> bm;
    Ref<LootManager> lootManager;
    Ref<Animator> anim;
    Ref<EnemyController> stats;

    void Start() override;

    // One hit or heal; crit marks a critical strike the caller has already multiplied in.
    void TakeDamage(int32_t amount, DamageType type, bool crit = false);
    // The bar's maximum and value become startingHealth.
    void SetHealthSlider();
    // The enemy death sequence; it runs once.
    void Death();
    void DropLoot();
    void CheckForAchievements();
    // Holds the unit at 1 health for 3 s, then shows the next story line.
    Routine WaitAndShowDialogue();

    // The amount a hit of this type does to a unit with armour A and resistance Q (no spread).
    static int32_t Reduce(int32_t amount, DamageType type, int32_t armor, int32_t resist);
};
