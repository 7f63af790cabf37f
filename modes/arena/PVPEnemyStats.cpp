/*
 * Works out an opponent's battle values from its level, its gear and its per-level gains. Awake
 * places the listed items in the equipment slots, and Start calls SetStats, which totals that gear
 * and so needs the slots filled. Attack power comes first there, because damage and healing derive
 * from it. The static functions hold the arithmetic and change no state.
 */
#include "modes/arena/PVPEnemyStats.hpp"

#include <cmath>

#include "core/CharacterEquipment.hpp"
#include "core/GameController.hpp"
#include "core/SceneIndex.hpp"
#include "battle/EnemyHealth.hpp"
#include "items/ItemRegistry.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(PVPEnemyStats) {
    using P = PVPEnemyStats;
    DescribeEnemyController(t);
    t.Field("attackPower", &P::attackPower)
        .Doc("Attack power; computed from level and equipment when the battle starts.")
        .Field("swingTime", &P::swingTime, {0.1, 100})
        .Doc("Seconds between two auto attacks at a full swing timer.")
        .Field("healing", &P::healing)
        .Doc("Healing power; computed from attack power when the battle starts.")
        .Field("attackPowerOnLevelUp", &P::attackPowerOnLevelUp)
        .Doc("Attack power gained per level above 1.")
        .Field("baseHealth", &P::baseHealth, {1, 100000000})
        .Doc("Health before level and equipment.")
        .Field("healthOnLevelUp", &P::healthOnLevelUp)
        .Doc("Health gained per level above 1.")
        .Field("armorOnLevelUp", &P::armorOnLevelUp)
        .Doc("Armour gained per level above 1.")
        .Field("items", &P::items, {0, 1000})
        .Doc("The opponent's items by Item ID: weapon, head, chest, accessory (0 for none).");
}

void PVPEnemyStats::Awake() {
    playerCharHealth = GetComponent<EnemyHealth>();
    if (auto* gear = GetComponent<CharacterEquipment>()) {
        // The list only grows, so a longer one stays intact. An item ID of 0 leaves its slot as it
        // was, and IDs beyond the last slot are ignored.
        if (gear->Equipment.size() < CharacterEquipment::kSlots) gear->Equipment.resize(CharacterEquipment::kSlots);
        for (size_t slot = 0; slot < items.size() && slot < CharacterEquipment::kSlots; ++slot)
            if (items[slot] != 0) gear->Equipment[slot] = itemregistry::WornCopy(world(), items[slot]);
    }
}

void PVPEnemyStats::Start() {
    SetStats();
    // The first two of the ten-hero line may be chosen from the start; the others open row by
    // row as the battle manager sees the rows in front fall (the templates leave every rival
    // choosable, as the five-hero line is).
    if (world().activeSceneIndex() == scenes::kTenHeroArena) targetable = targetingSlot == 1 || targetingSlot == 2;
}

// At 2.5 per level, level 11 and 30 from equipment this gives 25 + 30 + 10 = 65; level 1 gets only
// equipment + 10. The sum is made in 64 bits and clamped, so extreme values cannot wrap.
int32_t PVPEnemyStats::AttackPowerFor(float perLevel, int32_t lvl, int32_t equipmentDamage) {
    return ClampToInt32(int64_t{RoundToInt(perLevel * static_cast<float>(lvl - 1))} + equipmentDamage + 10);
}

// Power 65 at a swing of 1.5 gives 32 * 1.5 = 48, so a slower swing hits harder per blow.
int32_t PVPEnemyStats::DamageFor(float swing, int32_t power) {
    // The halving is an integer division before the product.
    return RoundToInt(swing * static_cast<float>(power / 2));
}

int32_t PVPEnemyStats::HealingFor(int32_t power) { return RoundToInt(static_cast<float>(power) * 1.5f); }

int32_t PVPEnemyStats::ArmorFor(int32_t base, int32_t equipmentArmor, float perLevel, int32_t lvl) {
    return ClampToInt32(int64_t{base} + equipmentArmor + RoundToInt(perLevel * static_cast<float>(lvl - 1)));
}

int32_t PVPEnemyStats::HealthFor(float multiplier, int32_t equipmentHealth, int32_t base, int32_t perLevel,
                                 int32_t lvl) {
    // The multiplier applies to the whole sum, equipment included: 200 + 1000 + 50 * 10 at level
    // 11 is 1700, and a multiplier of 2 makes it 3400.
    const int64_t sum = int64_t{equipmentHealth} + base + int64_t{perLevel} * (lvl - 1);
    return RoundToInt(multiplier * static_cast<float>(ClampToInt32(sum)));
}

// The value is the step between two points of a power curve: base 100 and exponent 2 at level 5
// give 2500 - 1600 = 900.
int32_t PVPEnemyStats::ExperienceFor(int32_t lvl, int32_t base, float exponent) {
    const float upper = std::pow(static_cast<float>(lvl), exponent) * static_cast<float>(base);
    const float lower = std::pow(static_cast<float>(lvl - 1), exponent) * static_cast<float>(base);
    // Level 0 (an arena level never chosen) has no experience value: (0 - 1)^e is no number.
    if (!std::isfinite(upper) || !std::isfinite(lower)) return 0;
    return RoundToInt(upper) - RoundToInt(lower);
}

void PVPEnemyStats::SetStats() {
    const int32_t L = level;
    auto* gear = GetComponent<CharacterEquipment>();
    if (gear) {
        // The upgrade levels have to be in place before GetEquipmentStats is called. A list longer
        // than three keeps its further entries.
        if (gear->upgrades.size() < 3) gear->upgrades.resize(3, 0);
        for (size_t i = 0; i < 3; ++i) gear->upgrades[i] = UpgradeLevelFor(L);
        gear->GetEquipmentStats();
        gear->StartEquipmentEffects(false);
    }
    // An opponent without equipment counts 0 here and fights on its level and base values alone.
    const int32_t gearDamage = gear ? gear->damage : 0;
    const int32_t gearArmor = gear ? gear->armor : 0;
    const int32_t gearHealth = gear ? gear->health : 0;

    attackPower = AttackPowerFor(attackPowerOnLevelUp, L, gearDamage);
    damage = DamageFor(swingTime, attackPower);
    healing = HealingFor(attackPower);
    armor = ArmorFor(baseArmor, gearArmor, armorOnLevelUp, L);
    // The base class has its own armour field of the same name; without this line, code reading it
    // through EnemyController would miss the computed value.
    EnemyController::armor = armor;

    const GameController* gc = GameController::gameController.get();
    EnemyHealth* health = playerCharHealth.get();
    // Covers a call made while the reference from Awake is empty.
    if (!health) health = GetComponent<EnemyHealth>();
    if (health) {
        health->startingHealth = HealthFor(gc ? gc->multiplyPlayerHealthBy : 1.0f, gearHealth, baseHealth,
                                           healthOnLevelUp, L);
        // Fills the health up, so calling SetStats again in a battle would heal the opponent
        // fully. The slider is set last because both values must be final.
        health->currentHealth = health->startingHealth;
        health->SetHealthSlider();
    }
    ShowLevel();
    if (gear) gear->StartEquipmentEffects(true);
    // Without a game controller the experience keeps its earlier value, while health simply uses a
    // multiplier of 1.
    if (health && gc) health->experiencePoints = ExperienceFor(L, gc->enemyBaseXP, gc->enemyExpExponent);
}
