// The spell table's calls against the receivers the hero classes declare: every spell's call,
// as a cast sends it, reaches a receiver of the spell's class that takes what it carries, and
// a call of the wrong shape is refused before anything runs.
#include <gtest/gtest.h>

#include "battle/SpellRolls.hpp"
#include "battle/SpellTable.hpp"
#include "core/HeroClasses.hpp"
#include "platform/engine/Registry.hpp"

TEST(SpellTable, EverySpellsCallReachesAReceiverOfItsClassThatTakesWhatItCarries) {
    const std::vector<bool> crits(spellrolls::kCount, false);
    const std::vector<float> multipliers(spellrolls::kCount, 1.0f);
    ASSERT_FALSE(spelltable::Rows().empty());
    for (const spelltable::SpellRow& row : spelltable::Rows()) {
        SCOPED_TRACE(row.spellID);
        EXPECT_EQ(spelltable::Find(row.spellID), &row);
        ASSERT_NE(row.start, nullptr);
        const ComponentType* type = ComponentRegistry::Instance().Find(heroclass::Get(row.heroClass).component);
        ASSERT_NE(type, nullptr);
        auto receiver = type->rpcs.find(row.remoteCall);
        ASSERT_NE(receiver, type->rpcs.end()) << row.remoteCall;
        const nlohmann::json args = spelltable::CallArguments(row, crits, multipliers);
        EXPECT_EQ(receiver->second.argumentCount, args.size());
        EXPECT_NO_THROW(receiver->second.bind(args)) << args.dump();
        // One array fewer or more, or an array in place of the other, is refused.
        nlohmann::json extra = args;
        extra.push_back(multipliers);
        EXPECT_THROW(receiver->second.bind(extra), FieldError);
        if (!args.empty()) {
            nlohmann::json fewer = args;
            fewer.erase(fewer.size() - 1);
            EXPECT_THROW(receiver->second.bind(fewer), FieldError);
            nlohmann::json swapped = args;
            swapped[swapped.size() - 1] = "not an array";
            EXPECT_THROW(receiver->second.bind(swapped), FieldError);
        }
    }
}

TEST(SpellTable, EachClassStartsOnlyItsOwnSpells) {
    for (const heroclass::Row& cls : heroclass::All()) {
        SCOPED_TRACE(cls.className);
        const ClassSpellSet& spells = cls.spells;
        for (int32_t id : {spells.defaultSpell1, spells.defaultSpell2, spells.thirdSpell}) {
            const spelltable::SpellRow* row = spelltable::Find(id);
            ASSERT_NE(row, nullptr) << id;
            EXPECT_EQ(row->heroClass, cls.id) << id;
        }
        EXPECT_EQ(spelltable::Find(spells.passiveSpell), nullptr);
    }
}

// Every spell's online call by the name the peers listen for, what it carries, and the routine
// its receiver starts. Spell 15 keeps "ExplosionBlastRPC" (the spell bar's own rule: every peer
// plays Cyclone); the Ice Lance call plays Frostball on every peer.
TEST(SpellTable, EverySpellSendsTheCallPeersListenForAndItsReceiverStartsTheNamedRoutine) {
    using A = spelltable::CastArgs;
    struct Case {
        int32_t spellID;
        const char* call;
        A carries;
        const char* played;
    };
    const Case cases[] = {
        {0, "StunRPC", A::CritsAndMultipliers, "Stun"},    {1, "DefendRPC", A::Multipliers, "Defend"},
        {2, "SingleHealRPC", A::Multipliers, "SingleHeal"}, {3, "HealGroupRPC", A::Multipliers, "HealGroup"},
        {4, "BerserkingAttackRPC", A::Multipliers, "BerserkingAttack"},
        {5, "CleaveRPC", A::Multipliers, "Cleave"},         {6, "ShockRPC", A::Multipliers, "Shock"},
        {7, "FireballRPC", A::Multipliers, "Fireball"},     {8, "AimedShotRPC", A::Multipliers, "AimedShot"},
        {9, "ScatterShotRPC", A::Multipliers, "ScatterShot"}, {10, "GuardianRPC", A::Multipliers, "Guardian"},
        {11, "SupportBuffRPC", A::Multipliers, "SupportBuff"}, {12, "BlessingRPC", A::None, "Blessing"},
        {13, "PhotonBlastRPC", A::Multipliers, "PhotonBlast"}, {14, "PowerUpRPC", A::None, "PowerUp"},
        {15, "ExplosionBlastRPC", A::Multipliers, "Cyclone"}, {20, "TakeCoverRPC", A::Multipliers, "TakeCover"},
        {22, "IronFistRPC", A::Multipliers, "IronFist"},    {24, "IciclesRPC", A::Multipliers, "Fireball"},
        {25, "FireballRPC", A::Multipliers, "Fireball"},    {26, "HolySwordRPC", A::Multipliers, "HolySword"},
        {27, "DefendRPC", A::Multipliers, "Defend"},        {28, "MagicZoneRPC", A::Multipliers, "MagicZone"},
        {29, "IceRainRPC", A::Multipliers, "IceRain"},
    };
    EXPECT_EQ(spelltable::Rows().size(), std::size(cases)) << "a row without its case";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spellID);
        const spelltable::SpellRow* row = spelltable::Find(c.spellID);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->remoteCall, c.call);
        EXPECT_EQ(row->remoteArgs, c.carries);
        const spelltable::SpellRow& played = spelltable::PlayedOnReceipt(*row);
        EXPECT_STREQ(played.routine, c.played);
        EXPECT_EQ(played.heroClass, row->heroClass);
    }
}
