#pragma once
// The spell table: for every bar spell its base cooldown, its auto-cast priority, the hero
// class that casts it, the routine it starts, and the remote call of an online cast with the
// arrays it carries. The hero classes' spell starts and their remote-call receivers are built
// from the rows, so a call and its receiver always agree. The passives (16 to 19, 21, 23) and
// unknown IDs have no row. Also the spell book's short descriptions that the bar's description
// panel shows under the spell's name.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/HeroClasses.hpp"
#include "platform/engine/Registry.hpp"

class BaseCharacterClass;
class GameObject;
class NetworkView;

namespace spelltable {

// The hero component a row's spell belongs to.
using HeroClass = heroclass::Id;

// The arrays a cast hands over. Offline every routine but the Knight's Stun gets empty
// arrays; online the remote call carries them as the row says.
enum class CastArgs { None, Multipliers, CritsAndMultipliers };

struct SpellRow {
    int32_t spellID = 0;
    // Seconds, before the hero's speed factor.
    float coolDown = 0.0f;
    // Auto-cast priority: lower wins.
    int32_t priority = 3;
    HeroClass heroClass = HeroClass::Knight;
    // The routine of the hero class the cast starts, by name and as the call that starts it
    // with the cast's rolls (each routine takes what it reads of them).
    const char* routine = "";
    Routine (*start)(BaseCharacterClass& hero, std::vector<bool> crits, std::vector<float> multipliers) = nullptr;
    // The remote call of an online cast and what it carries.
    const char* remoteCall = "";
    CastArgs remoteArgs = CastArgs::Multipliers;
    // What the routine receives offline.
    CastArgs offlineArgs = CastArgs::None;
};

// Every row, in spell ID order.
std::span<const SpellRow> Rows();

// The row of a spell ID; nullptr for the passives and unknown IDs.
const SpellRow* Find(int32_t spellID);

// The row whose routine the receiver of row's remote call starts: the row itself but for the
// Frost Mage's Ice Lance call, which plays Frostball.
const SpellRow& PlayedOnReceipt(const SpellRow& row);

// Starts the routine of spellID on hero with the cast's rolls when the spell belongs to the
// hero's class; false otherwise.
bool Start(BaseCharacterClass& hero, int32_t spellID, std::vector<bool> crits, std::vector<float> multipliers);

// The argument list of the row's remote call: the arrays it carries, in order.
nlohmann::json CallArguments(const SpellRow& row, const std::vector<bool>& crits,
                             const std::vector<float>& multipliers);
// An online cast: the row's remote call with the arrays it carries, to every peer.
void Send(NetworkView& view, const SpellRow& row, const std::vector<bool>& crits,
          const std::vector<float>& multipliers);

// The receiver of a row's remote call: drops a call whose arrays have the wrong length (or
// clamps them), then starts the row's routine on the receiving hero.
RpcMethod Receiver(const SpellRow& row);

// Declares the receivers of every spell call of one hero class in its component table.
template <class Hero>
void DeclareReceivers(ComponentTable<Hero>& t, HeroClass heroClass) {
    for (const SpellRow& row : Rows())
        if (row.heroClass == heroClass) t.Rpc(row.remoteCall, Receiver(row));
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
