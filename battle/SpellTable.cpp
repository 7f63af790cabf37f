#include "battle/SpellTable.hpp"

#include <algorithm>
#include <array>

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

namespace spelltable {

namespace {

using H = HeroClass;
using A = CastArgs;

constexpr std::array kRows = {
    SpellRow{0, 4, 3, H::Knight, "Stun", "StunRPC", A::CritsAndMultipliers, A::CritsAndMultipliers},
    SpellRow{1, 8, 3, H::Knight, "Defend", "DefendRPC", A::Multipliers, A::None},
    SpellRow{2, 3, 1, H::Priest, "SingleHeal", "SingleHealRPC", A::Multipliers, A::None},
    SpellRow{3, 2, 2, H::Priest, "HealGroup", "HealGroupRPC", A::Multipliers, A::None},
    SpellRow{4, 4, 3, H::Berserker, "BerserkingAttack", "BerserkingAttackRPC", A::Multipliers, A::None},
    SpellRow{5, 3, 3, H::Berserker, "Cleave", "CleaveRPC", A::Multipliers, A::None},
    SpellRow{6, 3, 3, H::Mage, "Shock", "ShockRPC", A::Multipliers, A::None},
    SpellRow{7, 8, 3, H::Mage, "Fireball", "FireballRPC", A::Multipliers, A::None},
    SpellRow{8, 3, 3, H::Archer, "AimedShot", "AimedShotRPC", A::Multipliers, A::None},
    SpellRow{9, 8, 3, H::Archer, "ScatterShot", "ScatterShotRPC", A::Multipliers, A::None},
    SpellRow{10, 8, 1, H::Monk, "Guardian", "GuardianRPC", A::Multipliers, A::None},
    SpellRow{11, 4, 2, H::Monk, "SupportBuff", "SupportBuffRPC", A::Multipliers, A::None},
    SpellRow{12, 8, 2, H::Knight, "Blessing", "BlessingRPC", A::None, A::None},
    SpellRow{13, 8, 3, H::Priest, "PhotonBlast", "PhotonBlastRPC", A::Multipliers, A::None},
    SpellRow{14, 10, 2, H::Berserker, "PowerUp", "PowerUpRPC", A::None, A::None},
    SpellRow{15, 8, 3, H::Mage, "Cyclone", "ExplosionBlastRPC", A::Multipliers, A::None},
    SpellRow{20, 1, 3, H::Archer, "TakeCover", "TakeCoverRPC", A::Multipliers, A::None},
    SpellRow{22, 4, 3, H::Monk, "IronFist", "IronFistRPC", A::Multipliers, A::None},
    SpellRow{24, 4, 3, H::FrostMage, "Icicles", "IciclesRPC", A::Multipliers, A::None},
    SpellRow{25, 8, 3, H::FrostMage, "Fireball", "FireballRPC", A::Multipliers, A::None},
    SpellRow{26, 4, 2, H::Paladin, "HolySword", "HolySwordRPC", A::Multipliers, A::None},
    SpellRow{27, 8, 3, H::Paladin, "Defend", "DefendRPC", A::Multipliers, A::None},
    SpellRow{28, 8, 3, H::Paladin, "MagicZone", "MagicZoneRPC", A::Multipliers, A::None},
    SpellRow{29, 8, 3, H::FrostMage, "IceRain", "IceRainRPC", A::Multipliers, A::None},
};

}  // namespace

const SpellRow* Find(int32_t spellID) {
    for (const SpellRow& row : kRows)
        if (row.spellID == spellID) return &row;
    return nullptr;
}

BaseCharacterClass* HeroComponent(const GameObject* hero, HeroClass heroClass) {
    if (!hero) return nullptr;
    switch (heroClass) {
        case H::Knight: return hero->GetComponent<Character1>();
        case H::Priest: return hero->GetComponent<Healer>();
        case H::Berserker: return hero->GetComponent<Berserker>();
        case H::Mage: return hero->GetComponent<Mage>();
        case H::Archer: return hero->GetComponent<Archer>();
        case H::Monk: return hero->GetComponent<Support>();
        case H::FrostMage: return hero->GetComponent<FrostMage>();
        case H::Paladin: return hero->GetComponent<Paladin>();
    }
    return nullptr;
}

const std::string& Description(int32_t spellID) { return spellbook::ShortDescription(spellID); }

float SpeedFactor(int32_t speed, int32_t baseSpeed) {
    float factor = 1.0f + static_cast<float>(speed - baseSpeed) * -0.4f * 0.01f;
    return std::max(kMinSpeedFactor, factor);
}

}  // namespace spelltable
