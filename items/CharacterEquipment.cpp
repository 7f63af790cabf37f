// The equipment's side that reads the items: the totals of what a hero wears and the items'
// on-equip effects, filled in at start-up as the hooks the hero statistics call
// (core/EquipmentHooks.hpp).
#include "core/CharacterEquipment.hpp"

#include "core/EquipmentHooks.hpp"
#include "frontend/achievements/AchievementManager.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "battle/Character1Stats.hpp"
#include "items/Equipment.hpp"
#include "items/OnEquipEffect.hpp"

namespace {

constexpr size_t kStacksPerGroup = CharacterEquipment::kStacksPerGroup;
constexpr size_t kStackGroups = CharacterEquipment::kStackGroups;

// "Well Equipped" when slots 1, 2 and 3 are all at +10.
void CheckAchieves(CharacterEquipment& gear);

void GetEquipmentStats(CharacterEquipment& gear) {
    // Summed in 64 bits: a stack count or an item value at the edge of its range cannot wrap.
    int64_t sumArmor = 0, sumResist = 0, sumDamage = 0, sumHealth = 0, sumSpeed = 0, sumCrit = 0;

    for (const Ref<GameObject>& slot : gear.Equipment) {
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
            while (gear.Equipment[first].get() != itemObject) ++first;
            const int32_t u = first < gear.upgrades.size() ? gear.upgrades[first] : 0;
            sumHealth += CharacterEquipment::UpgradedValue(item->maxHealthValue, u);
            sumArmor += CharacterEquipment::UpgradedValue(item->maxArmorValue, u);
            sumDamage += CharacterEquipment::UpgradedValue(item->maxdamageValue, u);
            sumResist += CharacterEquipment::UpgradedValue(item->maxResistValue, u);
            sumCrit += CharacterEquipment::UpgradedValue(item->maxCritValue, u);
        }
        // Speed is never scaled by the upgrade level.
        sumSpeed += item->speedValue;
    }

    // Only whole groups of six count.
    for (size_t g = 0; g < kStackGroups && (g + 1) * kStacksPerGroup <= gear.stacks.size(); ++g) {
        const int32_t* s = &gear.stacks[g * kStacksPerGroup];
        sumDamage += 2 * int64_t{s[0]};
        sumHealth += 5 * int64_t{s[1]};
        sumArmor += 2 * int64_t{s[2]};
        sumResist += 1 * int64_t{s[3]};
        sumSpeed += 2 * int64_t{s[4]};
        sumCrit += 1 * int64_t{s[5]};
    }

    gear.armor = ClampToInt32(sumArmor);
    gear.resist = ClampToInt32(sumResist);
    gear.speed = ClampToInt32(sumSpeed);
    gear.critPoints = ClampToInt32(sumCrit);
    gear.damage = ClampToInt32(sumDamage);
    gear.health = ClampToInt32(sumHealth);

    CheckAchieves(gear);
}

void StartEquipmentEffects(CharacterEquipment& gear, bool postStatsCalculation) {
    // The effects follow what the hero wears now: each pass starts from none, so an item taken
    // off takes its effect with it.
    if (!postStatsCalculation) {
        if (auto* stats = gear.GetComponent<Character1Stats>()) stats->xpTrinket = false;
    } else if (auto* unit = gear.GetComponent<BaseCharacterClass>()) {
        unit->dotOnHitEffect = false;
        unit->lightningEffect = false;
        unit->soothingEffect = false;
        unit->stackAtkEffect = false;
        unit->onHitEffectDamage = 0;
    }
    for (const Ref<GameObject>& slot : gear.Equipment) {
        GameObject* itemObject = slot.get();
        if (!itemObject) continue;
        if (auto* effect = itemObject->GetComponent<OnEquipEffect>())
            effect->StartEquipmentEffects(gear.gameObject(), postStatsCalculation);
    }
}

void CheckAchieves(CharacterEquipment& gear) {
    if (gear.upgrades.size() < 3) return;
    if (gear.upgrades[0] == 10 && gear.upgrades[1] == 10 && gear.upgrades[2] == 10)
        if (AchievementManager* am = AchievementManager::am.get()) am->EarnAchievement("Well Equipped");
}

const bool kFilledIn = [] {
    EquipmentHooks& hooks = EquipmentHooks::Get();
    hooks.getEquipmentStats = GetEquipmentStats;
    hooks.startEquipmentEffects = StartEquipmentEffects;
    return true;
}();

}  // namespace
