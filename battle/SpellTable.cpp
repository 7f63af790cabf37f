#include "battle/SpellTable.hpp"

#include <algorithm>
#include <array>
#include <tuple>
#include <type_traits>
#include <utility>

#include "battle/SpellRolls.hpp"
#include "heroes/Archer.hpp"
#include "heroes/Berserker.hpp"
#include "heroes/Character1.hpp"
#include "heroes/ClassSpells.hpp"
#include "heroes/FrostMage.hpp"
#include "heroes/Healer.hpp"
#include "heroes/Mage.hpp"
#include "heroes/Paladin.hpp"
#include "heroes/Support.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/services/NetworkView.hpp"

namespace spelltable {

namespace {

using H = HeroClass;
using A = CastArgs;

// Starts a class's spell routine with what it takes of the cast's rolls.
template <class Owner, class... Args>
Owner& ClassOf(Routine (Owner::*)(Args...));

template <auto Spell>
Routine Cast(BaseCharacterClass& hero, std::vector<bool> crits, std::vector<float> multipliers) {
    auto& self = static_cast<std::remove_reference_t<decltype(ClassOf(Spell))>&>(hero);
    if constexpr (std::is_invocable_v<decltype(Spell), decltype(self), std::vector<bool>, std::vector<float>>)
        return (self.*Spell)(std::move(crits), std::move(multipliers));
    else if constexpr (std::is_invocable_v<decltype(Spell), decltype(self), std::vector<float>>)
        return (self.*Spell)(std::move(multipliers));
    else
        return (self.*Spell)();
}

constexpr std::array kRows = {
    SpellRow{0, 4, 3, H::Knight, "Stun", &Cast<&Character1::Stun>, "StunRPC", A::CritsAndMultipliers, A::CritsAndMultipliers},
    SpellRow{1, 8, 3, H::Knight, "Defend", &Cast<&Character1::Defend>, "DefendRPC", A::Multipliers, A::None},
    SpellRow{2, 3, 1, H::Priest, "SingleHeal", &Cast<&Healer::SingleHeal>, "SingleHealRPC", A::Multipliers, A::None},
    SpellRow{3, 2, 2, H::Priest, "HealGroup", &Cast<&Healer::HealGroup>, "HealGroupRPC", A::Multipliers, A::None},
    SpellRow{4, 4, 3, H::Berserker, "BerserkingAttack", &Cast<&Berserker::BerserkingAttack>, "BerserkingAttackRPC", A::Multipliers, A::None},
    SpellRow{5, 3, 3, H::Berserker, "Cleave", &Cast<&Berserker::Cleave>, "CleaveRPC", A::Multipliers, A::None},
    SpellRow{6, 3, 3, H::Mage, "Shock", &Cast<&MageBase::Shock>, "ShockRPC", A::Multipliers, A::None},
    SpellRow{7, 8, 3, H::Mage, "Fireball", &Cast<&Mage::Fireball>, "FireballRPC", A::Multipliers, A::None},
    SpellRow{8, 3, 3, H::Archer, "AimedShot", &Cast<&Archer::AimedShot>, "AimedShotRPC", A::Multipliers, A::None},
    SpellRow{9, 8, 3, H::Archer, "ScatterShot", &Cast<&Archer::ScatterShot>, "ScatterShotRPC", A::Multipliers, A::None},
    SpellRow{10, 8, 1, H::Monk, "Guardian", &Cast<&Support::Guardian>, "GuardianRPC", A::Multipliers, A::None},
    SpellRow{11, 4, 2, H::Monk, "SupportBuff", &Cast<&Support::SupportBuff>, "SupportBuffRPC", A::Multipliers, A::None},
    SpellRow{12, 8, 2, H::Knight, "Blessing", &Cast<&Character1::Blessing>, "BlessingRPC", A::None, A::None},
    SpellRow{13, 8, 3, H::Priest, "PhotonBlast", &Cast<&Healer::PhotonBlast>, "PhotonBlastRPC", A::Multipliers, A::None},
    SpellRow{14, 10, 2, H::Berserker, "PowerUp", &Cast<&Berserker::PowerUp>, "PowerUpRPC", A::None, A::None},
    SpellRow{15, 8, 3, H::Mage, "Cyclone", &Cast<&Mage::Cyclone>, "ExplosionBlastRPC", A::Multipliers, A::None},
    SpellRow{20, 1, 3, H::Archer, "TakeCover", &Cast<&Archer::TakeCover>, "TakeCoverRPC", A::Multipliers, A::None},
    SpellRow{22, 4, 3, H::Monk, "IronFist", &Cast<&Support::IronFist>, "IronFistRPC", A::Multipliers, A::None},
    SpellRow{24, 4, 3, H::FrostMage, "Icicles", &Cast<&FrostMage::Icicles>, "IciclesRPC", A::Multipliers, A::None},
    SpellRow{25, 8, 3, H::FrostMage, "Fireball", &Cast<&FrostMage::Fireball>, "FireballRPC", A::Multipliers, A::None},
    SpellRow{26, 4, 2, H::Paladin, "HolySword", &Cast<&Paladin::HolySword>, "HolySwordRPC", A::Multipliers, A::None},
    SpellRow{27, 8, 3, H::Paladin, "Defend", &Cast<&Paladin::Defend>, "DefendRPC", A::Multipliers, A::None},
    SpellRow{28, 8, 3, H::Paladin, "MagicZone", &Cast<&Paladin::MagicZone>, "MagicZoneRPC", A::Multipliers, A::None},
    SpellRow{29, 8, 3, H::FrostMage, "IceRain", &Cast<&FrostMage::IceRain>, "IceRainRPC", A::Multipliers, A::None},
};

// Calls whose receiver starts another row's routine than the one that sends it: online the
// Frost Mage's Ice Lance button plays Frostball on every peer, its banner included, and every
// peer of this version plays it so.
struct PlaysAnother {
    int32_t sentFor = 0;
    int32_t plays = 0;
};
constexpr std::array kPlaysAnother = {PlaysAnother{24, 25}};

}  // namespace

std::span<const SpellRow> Rows() { return kRows; }

const SpellRow& PlayedOnReceipt(const SpellRow& row) {
    for (const PlaysAnother& p : kPlaysAnother)
        if (p.sentFor == row.spellID) return *Find(p.plays);
    return row;
}

const SpellRow* Find(int32_t spellID) {
    for (const SpellRow& row : kRows)
        if (row.spellID == spellID) return &row;
    return nullptr;
}

BaseCharacterClass* HeroComponent(const GameObject* hero, HeroClass heroClass) {
    return heroclass::Component(hero, heroClass);
}

bool Start(BaseCharacterClass& hero, int32_t spellID, std::vector<bool> crits, std::vector<float> multipliers) {
    const SpellRow* row = Find(spellID);
    if (!row || HeroComponent(hero.gameObject(), row->heroClass) != &hero) return false;
    hero.StartRoutine(row->start(hero, std::move(crits), std::move(multipliers)));
    return true;
}

nlohmann::json CallArguments(const SpellRow& row, const std::vector<bool>& crits,
                             const std::vector<float>& multipliers) {
    switch (row.remoteArgs) {
        case A::None: return RpcArgs();
        case A::Multipliers: return RpcArgs(multipliers);
        case A::CritsAndMultipliers: return RpcArgs(crits, multipliers);
    }
    return RpcArgs();
}

void Send(NetworkView& view, const SpellRow& row, const std::vector<bool>& crits,
          const std::vector<float>& multipliers) {
    view.SendRpc(row.remoteCall, CallArguments(row, crits, multipliers));
}

namespace {

// The arguments of a call, decoded and checked left to right before anything runs.
template <class... Args, size_t... I>
std::tuple<Args...> Decode(const nlohmann::json& args, std::index_sequence<I...>) {
    if (!args.is_array()) throw FieldError("the arguments are not a list");
    if (args.size() != sizeof...(Args))
        throw FieldError("expected " + std::to_string(sizeof...(Args)) + " argument(s), got " +
                         std::to_string(args.size()));
    return std::tuple<Args...>{detail::RpcArgumentAt<Args>(args, I)...};
}

// A receiver that takes what the row's call carries, drops a call whose arrays have the wrong
// length, and starts the row's routine on the hero that receives it.
template <class... Args>
RpcMethod MakeReceiver(const SpellRow& row) {
    RpcMethod m;
    m.argumentCount = sizeof...(Args);
    const SpellRow* r = &row;
    const SpellRow* played = &PlayedOnReceipt(row);
    m.bind = [r, played](const nlohmann::json& args) -> std::function<void(Component&)> {
        std::tuple<Args...> decoded = Decode<Args...>(args, std::index_sequence_for<Args...>{});
        return [r, played, decoded = std::move(decoded)](Component& c) {
            auto& hero = static_cast<BaseCharacterClass&>(c);
            std::vector<bool> crits;
            std::vector<float> multipliers;
            if constexpr (sizeof...(Args) == 2) {
                crits = std::get<0>(decoded);
                multipliers = std::get<1>(decoded);
                if (!spellrolls::AcceptRemote(multipliers, &crits)) return;
            } else if constexpr (sizeof...(Args) == 1) {
                multipliers = std::get<0>(decoded);
                if (!spellrolls::AcceptRemote(multipliers)) return;
            }
            if (!hero.AcceptsRemoteCast(r->spellID, r->remoteCall, r->coolDown)) return;
            hero.StartRoutine(played->start(hero, std::move(crits), std::move(multipliers)));
        };
    };
    return m;
}

}  // namespace

RpcMethod Receiver(const SpellRow& row) {
    switch (row.remoteArgs) {
        case A::None: return MakeReceiver<>(row);
        case A::Multipliers: return MakeReceiver<std::vector<float>>(row);
        case A::CritsAndMultipliers: return MakeReceiver<std::vector<bool>, std::vector<float>>(row);
    }
    return {};
}

const std::string& Description(int32_t spellID) { return spellbook::ShortDescription(spellID); }

float SpeedFactor(int32_t speed, int32_t baseSpeed) {
    float factor = 1.0f + static_cast<float>(speed - baseSpeed) * -0.4f * 0.01f;
    return std::max(kMinSpeedFactor, factor);
}

}  // namespace spelltable
