/*
 * Adds the BaseCharacterClass fields to a hero class's component table, so that a hero's
 * registration gets the shared ones in one call.
 */
#pragma once
// The editor fields every hero component shares, for the field table of each hero class.
#include "heroes/BaseCharacterClass.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/ui/Ui.hpp"

// Called with the hero's own table, as Mage's registration does before it adds the fields of the
// fire casters.
template <class T>
void DescribeHeroFields(ComponentTable<T>& t) {
    using B = BaseCharacterClass;
    // The member pointers are taken from the base class, so one list serves different hero types.
    t.Field("timerSlider", &B::timerSlider)
        .Field("charClass", &B::charClass)
        .Field("unitID", &B::unitID)
        .Field("dotOnHitEffect", &B::dotOnHitEffect)
        .Field("lightningEffect", &B::lightningEffect)
        .Field("stackAtkEffect", &B::stackAtkEffect)
        .Field("soothingEffect", &B::soothingEffect)
        .Field("onHitEffectDamage", &B::onHitEffectDamage)
        .Field("Spell1ID", &B::Spell1ID)
        .Field("Spell2ID", &B::Spell2ID)
        .Field("passiveSpellLearned", &B::passiveSpellLearned)
        .Field("spell3Learned", &B::spell3Learned)
        .Field("levelText", &B::levelText)
        .Field("targetable", &B::targetable);
}
