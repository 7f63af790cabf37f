/*
 * Connects the hero classes' components to the shared hero-class table, so that code working with
 * a BaseCharacterClass can find a hero's component, reach its spell multipliers and start its
 * ultimate without knowing the class. The initializer of kBound makes one Bind call per class, and
 * the templates above it turn class-specific members into the common types the table takes.
 */
#include "core/HeroClasses.hpp"

#include <utility>

#include "heroes/Archer.hpp"
#include "heroes/Berserker.hpp"
#include "heroes/Character1.hpp"
#include "battle/Character1Stats.hpp"
#include "heroes/FrostMage.hpp"
#include "heroes/Healer.hpp"
#include "heroes/Mage.hpp"
#include "heroes/Paladin.hpp"
#include "heroes/Support.hpp"
#include "platform/engine/GameObject.hpp"

// The hero side of the hero-class table, bound at start-up: each class's component, its spell
// multipliers and its signature routine in the party's ultimate.

static_assert(Character1Stats::kMaxLevel == heroclass::kMaxLevel, "the record checks and the hero levels share a cap");

namespace heroclass {

namespace {

// Gives the lookups one common function type by returning the component as its base.
template <class Hero>
BaseCharacterClass* FindAs(const GameObject& hero) {
    return hero.GetComponent<Hero>();
}

// A multiplier field of a class component, reached through its base (applied only to an object
// of that class).
template <class Hero, class Owner>
float BaseCharacterClass::*Multiplier(float Owner::*member) {
    // Works in two steps: from the class that declares the field to Hero, then down to the common
    // base. Owner is deduced separately because a field inherited by Hero yields a pointer typed
    // by the declaring class. Nothing checks the object at run time, so using the result on
    // another class is undefined behaviour.
    return static_cast<float BaseCharacterClass::*>(static_cast<float Hero::*>(member));
}

// A signature routine that takes only multipliers, started without any.
template <class Hero, auto Spell>
Routine UltimateOf(BaseCharacterClass& hero, std::vector<bool>) {
    // The crit flags are ignored and the spell gets an empty multiplier list. The cast is
    // unchecked, so the hero must really be of class Hero.
    return (static_cast<Hero&>(hero).*Spell)({});
}

// Needs its own function because Stun takes two lists; the second, the multipliers, is left empty.
Routine KnightUltimate(BaseCharacterClass& hero, std::vector<bool> crits) {
    // The Knight's Bash takes the ultimate's crit flags.
    return static_cast<Character1&>(hero).Stun(std::move(crits), {});
}

// The lambda is called on the spot, so the table is filled as this constant is initialized. A new
// hero class needs its own Bind here.
const bool kBound = [] {
    Bind(Id::Knight, {&FindAs<Character1>,
                      {Multiplier<Character1>(&Character1::stunMultiplier),
                       Multiplier<Character1>(&Character1::defendMultiplier),
                       Multiplier<Character1>(&Character1::blessingMultiplier)},
                      &KnightUltimate});
    // The multipliers stand in spell order: Holy Light, Holy Circle, Photon Blast. Swapping two
    // would compile, as all are floats, but tie upgrades to the wrong spell.
    Bind(Id::Priest, {&FindAs<Healer>,
                      {Multiplier<Healer>(&Healer::singleHealMultiplier), Multiplier<Healer>(&Healer::groupHealMultiplier),
                       Multiplier<Healer>(&Healer::photonMultiplier)},
                      &UltimateOf<Healer, &Healer::HealGroup>});
    Bind(Id::Berserker, {&FindAs<Berserker>,
                         {Multiplier<Berserker>(&Berserker::berserkMultiplier),
                          Multiplier<Berserker>(&Berserker::cleaveMultiplier),
                          Multiplier<Berserker>(&Berserker::rageMultiplier)},
                         &UltimateOf<Berserker, &Berserker::BerserkingAttack>});
    // Fireball is named through MageBase, yet called on a Mage, which a member pointer of a base
    // allows.
    Bind(Id::Mage, {&FindAs<Mage>,
                    {Multiplier<Mage>(&Mage::shockMultiplier), Multiplier<Mage>(&Mage::fireballMultiplier),
                     Multiplier<Mage>(&Mage::cycloneMultiplier)},
                    &UltimateOf<Mage, &MageBase::Fireball>});
    Bind(Id::Archer, {&FindAs<Archer>,
                      {Multiplier<Archer>(&Archer::aimedShotMultiplier), Multiplier<Archer>(&Archer::scatterShotMultiplier),
                       Multiplier<Archer>(&Archer::takeCoverMultiplier)},
                      &UltimateOf<Archer, &Archer::ScatterShot>});
    Bind(Id::Monk, {&FindAs<Support>,
                    {Multiplier<Support>(&Support::singleHealMultiplier), Multiplier<Support>(&Support::groupHealMultiplier),
                     Multiplier<Support>(&Support::ironFistMultiplier)},
                    &UltimateOf<Support, &Support::SupportBuff>});
    // The third multiplier, despite its name, scales Ice Rain.
    Bind(Id::FrostMage, {&FindAs<FrostMage>,
                         {Multiplier<FrostMage>(&FrostMage::icicleMultiplier),
                          Multiplier<FrostMage>(&FrostMage::fireballMultiplier),
                          Multiplier<FrostMage>(&FrostMage::cycloneMultiplier)},
                         &UltimateOf<FrostMage, &FrostMage::Icicles>});
    Bind(Id::Paladin, {&FindAs<Paladin>,
                       {Multiplier<Paladin>(&Paladin::holySwordMultiplier), Multiplier<Paladin>(&Paladin::protectMultiplier),
                        Multiplier<Paladin>(&Paladin::magicBarrierMultiplier)},
                       &UltimateOf<Paladin, &Paladin::HolySword>});
    return true;
}();

}  // namespace

}  // namespace heroclass
