#include "core/CharacterEquipment.hpp"

#include "frontend/achievements/AchievementManager.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "battle/Character1Stats.hpp"
#include "items/Equipment.hpp"
#include "items/OnEquipEffect.hpp"
#include "platform/engine/Registry.hpp"

REGISTER_COMPONENT(CharacterEquipment) {
    using C = CharacterEquipment;
    t.Field("Equipment", &C::Equipment)
        .Doc("The four equipped items in slot order (weapon, head, chest, accessory); an entry may be empty.")
        .Field("upgrades", &C::upgrades, {0, 10})
        .Doc("The upgrade level (0 to 10) of each equipped item, in slot order.")
        .Field("stacks", &C::stacks, {0, 10000})
        .Doc("The 18 bonus stack counters: for weapon, head and chest in turn, damage, health, armour, resistance, speed and crit.")
        .Field("weaponClass", &C::weaponClass)
        .Doc("The weapon class this hero may wield; 0 for any.")
        .Field("armorClass", &C::armorClass)
        .Doc("The armour class this hero may wear: 1 light, 2 heavy, 0 any.")
        .Method("GetEquipmentStats", &C::GetEquipmentStats);
}

void CharacterEquipment::Awake() {
    stacks.insert(stacks.end(), kStacksPerGroup * kStackGroups, 0);
    // Every hero has its four slots, empty and at +0 unless the template says otherwise.
    if (Equipment.size() < kSlots) Equipment.resize(kSlots);
    if (upgrades.size() < kSlots) upgrades.resize(kSlots, 0);
}

int32_t CharacterEquipment::UpgradedValue(int32_t maxValue, int32_t upgradeLevel) {
    const float v = static_cast<float>(maxValue);
    return RoundToInt(v * 0.3f + (v * 0.07f) * static_cast<float>(upgradeLevel));
}

void CharacterEquipment::GetEquipmentStats() {
    // Summed in 64 bits: a stack count or an item value at the edge of its range cannot wrap.
    int64_t sumArmor = 0, sumResist = 0, sumDamage = 0, sumHealth = 0, sumSpeed = 0, sumCrit = 0;

    for (const Ref<GameObject>& slot : Equipment) {
        GameObject* itemObject = slot.get();
        if (!itemObject) continue;
        const ::Equipment* item = itemObject->GetComponent<::Equipment>();
        if (!item) continue;  // not an item: it adds nothing
        if (item->canNotUpgrade) {
            sumHealth += item->maxHealthValue;
            sumArmor += item->maxArmorValue;
            sumResist += item->maxResistValue;
            sumDamage += item->maxdamageValue;
            sumCrit += item->maxCritValue;
        } else {
            // The same item object in two slots takes the upgrade level of its first slot.
            size_t first = 0;
            while (Equipment[first].get() != itemObject) ++first;
            const int32_t u = first < upgrades.size() ? upgrades[first] : 0;
            sumHealth += UpgradedValue(item->maxHealthValue, u);
            sumArmor += UpgradedValue(item->maxArmorValue, u);
            sumDamage += UpgradedValue(item->maxdamageValue, u);
            sumResist += UpgradedValue(item->maxResistValue, u);
            sumCrit += UpgradedValue(item->maxCritValue, u);
        }
        // Speed is never scaled by the upgrade level.
        sumSpeed += item->speedValue;
    }

    // Only whole groups of six count.
    for (size_t g = 0; g < kStackGroups && (g + 1) * kStacksPerGroup <= stacks.size(); ++g) {
        const int32_t* s = &stacks[g * kStacksPerGroup];
        sumDamage += 2 * int64_t{s[0]};
        sumHealth += 5 * int64_t{s[1]};
        sumArmor += 2 * int64_t{s[2]};
        sumResist += 1 * int64_t{s[3]};
        sumSpeed += 2 * int64_t{s[4]};
        sumCrit += 1 * int64_t{s[5]};
    }

    armor = ClampToInt32(sumArmor);
    resist = ClampToInt32(sumResist);
    speed = ClampToInt32(sumSpeed);
    critPoints = ClampToInt32(sumCrit);
    damage = ClampToInt32(sumDamage);
    health = ClampToInt32(sumHealth);

    CheckAchieves();
}

void CharacterEquipment::StartEquipmentEffects(bool postStatsCalculation) {
    // The effects follow what the hero wears now: each pass starts from none, so an item taken
    // off takes its effect with it.
    if (!postStatsCalculation) {
        if (auto* stats = GetComponent<Character1Stats>()) stats->xpTrinket = false;
    } else if (auto* unit = GetComponent<BaseCharacterClass>()) {
        unit->dotOnHitEffect = false;
        unit->lightningEffect = false;
        unit->soothingEffect = false;
        unit->stackAtkEffect = false;
        unit->onHitEffectDamage = 0;
    }
    for (const Ref<GameObject>& slot : Equipment) {
        GameObject* itemObject = slot.get();
        if (!itemObject) continue;
        if (auto* effect = itemObject->GetComponent<OnEquipEffect>())
            effect->StartEquipmentEffects(gameObject(), postStatsCalculation);
    }
}

void CharacterEquipment::CheckAchieves() {
    if (upgrades.size() < 3) return;
    if (upgrades[0] == 10 && upgrades[1] == 10 && upgrades[2] == 10)
        if (AchievementManager* am = AchievementManager::am.get()) am->EarnAchievement("Well Equipped");
}
