/*
 * Lists the fields that hero components inherit from BaseCharacterClass in the component table of
 * one hero class. Each hero class passes its own table, so the shared names and texts are written
 * once and stay the same for every class that calls this. The function only describes fields; it
 * reads and sets no hero.
 */
#pragma once
// The editor fields every hero component shares, for the field table of each hero class.
#include "battle/BaseCharacterClass.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/ui/Ui.hpp"

// A template because each hero class has a table type of its own. The pointers name members of the
// base B, so T has to be a class that derives from BaseCharacterClass.
template <class T>
void DescribeHeroFields(ComponentTable<T>& t) {
    using B = BaseCharacterClass;
    // Each Doc describes the Field just before it, so a new field goes in as a pair. Figures in
    // the texts, such as the 4 seconds of the burn, are plain words and must be changed by hand
    // when the effect changes.
    t.Field("timerSlider", &B::timerSlider)
        .Doc("The bar that fills with the swing timer up to the hero's swing time, until its next auto "
             "attack; may be left empty.")
        .Field("charClass", &B::charClass)
        .Doc("The hero's class name (\"Knight\", \"Frost Mage\", ...): it picks the class's model in the "
             "menus and goes into the roster entry.")
        .Field("unitID", &B::unitID)
        .Doc("The id of the roster entry this hero stands for; 0 for none.")
        .Field("dotOnHitEffect", &B::dotOnHitEffect)
        .Doc("Set by equipped gear: each hit of the hero also burns the target, onHitEffectDamage in total "
             "over 4 seconds.")
        .Field("lightningEffect", &B::lightningEffect)
        .Doc("Set by equipped gear: each hit of the hero also strikes the target with lightning for 5% of "
             "onHitEffectDamage as magic damage.")
        .Field("stackAtkEffect", &B::stackAtkEffect)
        .Doc("Set by equipped gear: each hit of the hero adds 1 to its damage and attack power, until its "
             "statistics are next set.")
        .Field("soothingEffect", &B::soothingEffect)
        .Doc("Set by equipped gear: each hit of the hero heals it by 10 health over 2 seconds.")
        .Field("onHitEffectDamage", &B::onHitEffectDamage)
        .Doc("Damage of the gear's burning and lightning effects on hit (the burn's total over its 4 seconds).")
        .Field("Spell1ID", &B::Spell1ID)
        .Doc("The spell id on the hero's first spell button.")
        .Field("Spell2ID", &B::Spell2ID)
        .Doc("The spell id on the hero's second spell button.")
        .Field("passiveSpellLearned", &B::passiveSpellLearned)
        .Doc("Whether the hero has learned its class's passive spell; set when its level reaches the learning level.")
        .Field("spell3Learned", &B::spell3Learned)
        .Doc("Whether the hero has learned its class's third spell; set when its level reaches the learning level.")
        .Field("levelText", &B::levelText)
        .Doc("The text that shows the hero's level when its numbers arrive from another player in an online battle.")
        .Field("targetable", &B::targetable)
        .Doc("Whether, in a versus battle, the other side may pick this hero as its target by a tap.");
}
