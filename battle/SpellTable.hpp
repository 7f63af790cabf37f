#pragma once
// The spell table: for every bar spell its base cooldown, its auto-cast priority, the hero
// class that casts it, the routine it starts, and the remote call of an online cast with the
// arrays it carries. The numbers, names and descriptions are content (the SpellBook template,
// one row per spell ID); the routines stay code: each hero class declares its routines with
// their remote calls when it registers, and a row names its routine by class and name. The
// receivers are built from the routines, so a call and its receiver always agree. The
// passives (16 to 19, 21, 23) and unknown IDs have no bar row. Also the spell book's names and
// descriptions that the bar's panel, the spell pages and the announcer show.
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "battle/SpellBook.hpp"
#include "core/HeroClasses.hpp"
#include "platform/engine/Registry.hpp"

class BaseCharacterClass;
class Content;
class GameObject;
class NetworkView;

namespace spelltable {

// The hero component a row's spell belongs to.
using HeroClass = heroclass::Id;

// The arrays a cast hands over. Offline every routine but the Knight's Stun gets empty
// arrays; online the remote call carries them as the routine says.
enum class CastArgs { None, Multipliers, CritsAndMultipliers };

// Starts a routine on a hero component of the routine's class with the cast's rolls.
using CastStart = Routine (*)(Component& hero, std::vector<bool> crits, std::vector<float> multipliers);

// A spell routine as its hero class declares it.
struct SpellRoutine {
    HeroClass heroClass = HeroClass::Knight;
    std::string name;
    CastStart start = nullptr;
    // The remote call of an online cast and what it carries.
    std::string remoteCall;
    CastArgs remoteArgs = CastArgs::Multipliers;
    // What the routine receives offline.
    CastArgs offlineArgs = CastArgs::None;
    // Whether a remote cast of the spell may start on this hero now (the class's check).
    bool (*accepts)(Component& hero, int32_t spellID, const std::string& call, float coolDown) = nullptr;
    // Whether the hero component is the first component of the routine's class on its object.
    bool (*owns)(const Component& hero) = nullptr;
};

// A bar row of the book: its numbers, and the routine the cast starts as its class declared it
// (the class, the routine's name, the call that starts it with the cast's rolls, each routine
// taking what it reads of them, and its remote call).
struct SpellRow {
    int32_t spellID = 0;
    // Seconds, before the hero's speed factor.
    float coolDown = 0.0f;
    // Auto-cast priority: lower wins.
    int32_t priority = 3;
    // Never empty in a book's rows.
    const SpellRoutine* routine = nullptr;
};

// Every bar row of the current world's spell book, in spell ID order.
std::span<const SpellRow> Rows();

// The row of a spell ID; nullptr for the passives and unknown IDs.
const SpellRow* Find(int32_t spellID);

// The row whose routine the receiver of row's remote call starts: the row itself but for the
// Frost Mage's Ice Lance call, which plays Frostball.
const SpellRow& PlayedOnReceipt(const SpellRow& row);

// Starts the routine of spellID on hero with the cast's rolls when the spell belongs to the
// hero's class; false otherwise.
bool Start(Component& hero, int32_t spellID, std::vector<bool> crits, std::vector<float> multipliers);

// The argument list of the row's remote call: the arrays it carries, in order.
nlohmann::json CallArguments(const SpellRow& row, const std::vector<bool>& crits,
                             const std::vector<float>& multipliers);
// An online cast: the row's remote call with the arrays it carries, to every peer.
void Send(NetworkView& view, const SpellRow& row, const std::vector<bool>& crits,
          const std::vector<float>& multipliers);

// The receiver of a routine's remote call: drops a call whose arrays have the wrong length (or
// clamps them), or that no row of the receiving world's book names, then starts the routine
// on the receiving hero.
RpcMethod Receiver(const SpellRoutine& routine);

// Every routine the hero classes declared; the one of a class by name, or nullptr.
const std::deque<SpellRoutine>& Routines();
const SpellRoutine* FindRoutine(HeroClass heroClass, const std::string& name);
// Adds a routine (a hero class's registration does, through DeclareRoutines) and returns it;
// the routines keep their places.
const SpellRoutine& AddRoutine(SpellRoutine routine);

// A routine of a class as its registration writes it: the member routine, its name, its call.
struct RoutineDecl {
    std::string name;
    CastStart start;
    std::string remoteCall;
    CastArgs remoteArgs = CastArgs::Multipliers;
    CastArgs offlineArgs = CastArgs::None;
};

// Starts a class's spell routine with what it takes of the cast's rolls.
template <class Owner, class... Args>
Owner& ClassOf(Routine (Owner::*)(Args...));

template <auto Spell>
Routine Cast(Component& hero, std::vector<bool> crits, std::vector<float> multipliers) {
    auto& self = static_cast<std::remove_reference_t<decltype(ClassOf(Spell))>&>(hero);
    if constexpr (std::is_invocable_v<decltype(Spell), decltype(self), std::vector<bool>, std::vector<float>>)
        return (self.*Spell)(std::move(crits), std::move(multipliers));
    else if constexpr (std::is_invocable_v<decltype(Spell), decltype(self), std::vector<float>>)
        return (self.*Spell)(std::move(multipliers));
    else
        return (self.*Spell)();
}

// Declares the spell routines of one hero class and the receivers of their calls in the
// class's component table.
template <class Hero>
void DeclareRoutines(ComponentTable<Hero>& t, HeroClass heroClass, std::initializer_list<RoutineDecl> routines) {
    for (const RoutineDecl& d : routines) {
        SpellRoutine r;
        r.heroClass = heroClass;
        r.name = d.name;
        r.start = d.start;
        r.remoteCall = d.remoteCall;
        r.remoteArgs = d.remoteArgs;
        r.offlineArgs = d.offlineArgs;
        r.accepts = [](Component& hero, int32_t spellID, const std::string& call, float coolDown) {
            return static_cast<Hero&>(hero).AcceptsRemoteCast(spellID, call, coolDown);
        };
        r.owns = [](const Component& hero) {
            return static_cast<const Component*>(hero.gameObject()->template GetComponent<Hero>()) == &hero;
        };
        const SpellRoutine& added = AddRoutine(std::move(r));
        t.Rpc(added.remoteCall, Receiver(added));
    }
}

// The component of a row's hero class on a hero object; nullptr when it has none.
BaseCharacterClass* HeroComponent(const GameObject* hero, HeroClass heroClass);

// The spell book's short description of a spell ID ("" for unknown IDs).
const std::string& Description(int32_t spellID);

// The hero's speed shortens its spell cooldowns: 1 + (speed - baseSpeed) x -0.4 x 0.01, never
// below kMinSpeedFactor so a very fast hero still has a cooldown.
inline constexpr float kMinSpeedFactor = 0.1f;
float SpeedFactor(int32_t speed, int32_t baseSpeed);

}  // namespace spelltable
