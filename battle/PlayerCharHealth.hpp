#pragma once
// A hero's health. Every combat hit and heal on a hero passes through TakeDamage: armour and
// resistance reduce it, the Paladin's barrier absorbs magic, the result stays within 0..maximum,
// a floating number rises and the bar follows. A hero at 0 health goes down in the first frame
// in which GameController::frozen is clear (online the owning peer decides and tells every peer
// with "DeathRPC", which another peer takes only for a copy that is down to 0 there as well);
// "UnDeathRPC" revives it everywhere.
//
// The same component may sit on a unit tagged "Enemy": it then reads armour and resistance from
// the unit's EnemyController and runs the enemy death sequence at 0 health.
#include <cstdint>

#include "battle/DamageType.hpp"
#include "battle/NamedComponentMemo.hpp"
#include "core/HeroClasses.hpp"
#include "battle/EnemyHealth.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class Slider;
class Character1Stats;
class Animator;
class LootManager;

class PlayerCharHealth : public Component, public EnemyDeathSettings {
public:
    using DamageType = ::DamageType;

    // Down: TakeDamage ignores the unit; it stays on the field, disabled, until revived.
    bool dead = false;
    // A Berserk hit brought the hero to 0 or below: it goes down at the next unfrozen frame even
    // if healed in between. Cleared only by the priest's resurrection.
    bool suicide = false;
    // Under the Paladin's magic barrier (set and cleared by MagicZone).
    bool magicShielded = false;
    int32_t startingHealth = 0;
    // Kept within 0..startingHealth by every TakeDamage.
    int32_t currentHealth = 0;
    Ref<Slider> healthSlider;
    Prefab battleText;
    // Build index of the scene, recorded in the first frame.
    int32_t scene = 0;
    Ref<Character1Stats> stats;
    Ref<Animator> anim;
    Ref<LootManager> lootManager;
    // The object was tagged "Enemy" in the first frame.
    bool enemy = false;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    // One hit or heal (healing is a negative amount of type Healing).
    void TakeDamage(int32_t amount, DamageType type);
    // The hero's death; offline the per-frame check calls it, online "DeathRPC".
    void Death();
    void DeathRPC();
    // Revives a fallen hero without changing its health (the reviver heals it separately).
    void UnDeath();
    void UnDeathRPC();
    // The enemy death sequence, for enemy-tagged carriers.
    void EnemyDeath();
    void DropLoot();
    void CheckForAchievements();
    Routine WaitAndShowDialogue();
    // Wait 2 s, then disable / enable the unit's health canvas.
    Routine HideHealthBar();
    Routine ShowHealthBar();
    // Disables the health canvas at once.
    void MenuMode();
    void SetHealthSlider();

    // The amount a hit of this type does to a hero with armour A and resistance Q (no spread,
    // no barrier).
    static int32_t Reduce(int32_t amount, DamageType type, int32_t armor, int32_t resist);

private:
    // Another peer reported this copy's hero down before its health here reached 0.
    bool deathReported_ = false;
    int32_t Armor() const;
    int32_t Resistance() const;
    bool Online() const;
    void UpdateSwingBar();
    // The class component whose swing bar the health keeps in range.
    heroclass::NamedComponentMemo swingHero_;
};

// Deals one hit to whatever health a unit carries: its EnemyHealth when it has one, otherwise
// its PlayerCharHealth. Returns false, and does nothing, when the unit is gone or carries
// neither (a target that vanished is skipped, not dereferenced).
bool HitUnit(GameObject* unit, int32_t amount, DamageType type, bool crit = false);
