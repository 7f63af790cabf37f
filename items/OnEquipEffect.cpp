#include "items/OnEquipEffect.hpp"

#include "heroes/BaseCharacterClass.hpp"
#include "heroes/Character1Stats.hpp"
#include "platform/engine/Registry.hpp"

REGISTER_COMPONENT(OnEquipEffect) {
    using E = OnEquipEffect;
    t.Field("healthEffect", &E::healthEffect)
        .Field("dotEffect", &E::dotEffect)
        .Field("lightningEffect", &E::lightningEffect)
        .Field("soothEffect", &E::soothEffect)
        .Field("stackAtkEffect", &E::stackAtkEffect)
        .Field("xpTrinket", &E::xpTrinket)
        .Field("procDamage", &E::procDamage);
}

void OnEquipEffect::StartEquipmentEffects(GameObject* character, bool postStatsCalculation) {
    if (!character) return;
    if (postStatsCalculation) {
        auto* unit = character->GetComponent<BaseCharacterClass>();
        if (!unit) return;
        if (dotEffect) {
            unit->dotOnHitEffect = true;
            unit->onHitEffectDamage = procDamage;
        }
        if (lightningEffect) {
            unit->lightningEffect = true;
            unit->onHitEffectDamage = procDamage;
        }
        if (soothEffect) unit->soothingEffect = true;
        if (stackAtkEffect) unit->stackAtkEffect = true;
    } else if (xpTrinket) {
        XPTrinket(character);
    }
}

void OnEquipEffect::HealthTrinket(GameObject*) {}

void OnEquipEffect::XPTrinket(GameObject* character) {
    if (auto* stats = character->GetComponent<Character1Stats>()) stats->xpTrinket = true;
}
