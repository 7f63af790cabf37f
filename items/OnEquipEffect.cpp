/*
 * Copies an item's effect settings onto the hero who wears it. The caller runs
 * StartEquipmentEffects twice for an item, once on each side of the statistics pass, and the flag
 * picks which half is applied. A hero without the component that an effect needs is left
 * unchanged.
 */
#include "items/OnEquipEffect.hpp"

#include "battle/BaseCharacterClass.hpp"
#include "battle/Character1Stats.hpp"
#include "platform/engine/Registry.hpp"

REGISTER_COMPONENT(OnEquipEffect) {
    using E = OnEquipEffect;
    t.Field("healthEffect", &E::healthEffect)
        .Doc("Kept for content; it gives the wearer nothing.")
        .Field("dotEffect", &E::dotEffect)
        .Doc("Whether the wearer's hits put damage over time on the target.")
        .Field("lightningEffect", &E::lightningEffect)
        .Doc("Whether the wearer's hits call down lightning on the target.")
        .Field("soothEffect", &E::soothEffect)
        .Doc("Whether the wearer's hits heal the wearer over time.")
        .Field("stackAtkEffect", &E::stackAtkEffect)
        .Doc("Whether each of the wearer's hits raises the wearer's attack by 1.")
        .Field("xpTrinket", &E::xpTrinket)
        .Doc("Whether the wearer gains double experience.")
        .Field("procDamage", &E::procDamage)
        .Doc("Damage of the damage-over-time and lightning effects, in health points.");
}

void OnEquipEffect::StartEquipmentEffects(GameObject* character, bool postStatsCalculation) {
    if (!character) return;
    if (postStatsCalculation) {
        auto* unit = character->GetComponent<BaseCharacterClass>();
        if (!unit) return;
        if (dotEffect) {
            unit->dotOnHitEffect = true;
            // Both on-hit effects share this one damage field on the hero. With two such items the
            // one applied last decides: a damage-over-time item of 5 followed by a lightning item
            // of 8 leaves 8 for both.
            unit->onHitEffectDamage = procDamage;
        }
        if (lightningEffect) {
            unit->lightningEffect = true;
            unit->onHitEffectDamage = procDamage;
        }
        if (soothEffect) unit->soothingEffect = true;
        if (stackAtkEffect) unit->stackAtkEffect = true;
    } else if (xpTrinket) {
        // Experience goes to Character1Stats, not to the battle class that the on-hit flags need,
        // so this half also works on a hero without a BaseCharacterClass.
        XPTrinket(character);
    }
}

void OnEquipEffect::XPTrinket(GameObject* character) {
    if (auto* stats = character->GetComponent<Character1Stats>()) stats->xpTrinket = true;
}
