// The spell table's calls against the receivers the hero classes declare: every spell's call,
// as a cast sends it, reaches a receiver of the spell's class that takes what it carries, and
// a call of the wrong shape is refused before anything runs. The book itself is content: a
// changed row changes the game, and a bad row is refused naming where it is.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "battle/SpellRolls.hpp"
#include "battle/SpellTable.hpp"
#include "core/HeroClasses.hpp"
#include "platform/engine/BuildInfo.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"

// Goes from each row to its routine, the routine's hero class, the component registered for that
// class and the receiver listed there under the call's name. The arguments are only bound, so the
// test needs no world, hero or battle.
TEST(SpellTable, EverySpellsCallReachesAReceiverOfItsClassThatTakesWhatItCarries) {
    // Both arrays have kCount entries and neutral values, no crits and multipliers of one, because
    // only the shape of the call is tested here.
    const std::vector<bool> crits(spellrolls::kCount, false);
    const std::vector<float> multipliers(spellrolls::kCount, 1.0f);
    ASSERT_FALSE(spelltable::Rows().empty());
    for (const spelltable::SpellRow& row : spelltable::Rows()) {
        SCOPED_TRACE(row.spellID);
        // Compares addresses, not contents: Find has to hand back this very row. If two rows
        // shared an id, at least one of them would fail here.
        EXPECT_EQ(spelltable::Find(row.spellID), &row);
        // The checks whose results are dereferenced further down are ASSERTs. A failure there ends
        // the whole test, so the rows after it go unchecked.
        ASSERT_NE(row.routine->start, nullptr);
        const ComponentType* type = ComponentRegistry::Instance().Find(heroclass::Get(row.routine->heroClass).component);
        ASSERT_NE(type, nullptr);
        auto receiver = type->rpcs.find(row.routine->remoteCall);
        ASSERT_NE(receiver, type->rpcs.end()) << row.routine->remoteCall;
        const nlohmann::json args = spelltable::CallArguments(row, crits, multipliers);
        // The size of args counts whole arrays, not the kCount values inside them. A call that
        // carries crits and multipliers counts as two, one that carries nothing as zero.
        EXPECT_EQ(receiver->second.argumentCount, args.size());
        EXPECT_NO_THROW(receiver->second.bind(args)) << args.dump();
        // One array fewer or more, or an array in place of the other, is refused.
        nlohmann::json extra = args;
        // Pushing a vector appends it as one nested array, so the count grows by exactly one, even
        // for a call that carries nothing.
        extra.push_back(multipliers);
        EXPECT_THROW(receiver->second.bind(extra), FieldError);
        // A call without arguments has nothing to drop or replace, and size() - 1 would wrap round
        // to a huge index.
        if (!args.empty()) {
            nlohmann::json fewer = args;
            fewer.erase(fewer.size() - 1);
            EXPECT_THROW(receiver->second.bind(fewer), FieldError);
            nlohmann::json swapped = args;
            // The count stays right here, so the refusal has to come from the type of the last
            // argument.
            swapped[swapped.size() - 1] = "not an array";
            EXPECT_THROW(receiver->second.bind(swapped), FieldError);
        }
    }
}

// Ties the class table to the spell table: the three bar spells of a class must have rows whose
// routines belong to that same class, so no class can be given another's spell.
TEST(SpellTable, EachClassStartsOnlyItsOwnSpells) {
    for (const heroclass::Row& cls : heroclass::All()) {
        SCOPED_TRACE(cls.className);
        const ClassSpellSet& spells = cls.spells;
        for (int32_t id : {spells.defaultSpell1, spells.defaultSpell2, spells.thirdSpell}) {
            const spelltable::SpellRow* row = spelltable::Find(id);
            ASSERT_NE(row, nullptr) << id;
            EXPECT_EQ(row->routine->heroClass, cls.id) << id;
        }
        // A passive is never cast, so it has no row in the spell table and Find gives null for it.
        EXPECT_EQ(spelltable::Find(spells.passiveSpell), nullptr);
    }
}

namespace {

// The spell book as the game ships it.
nlohmann::json ShippedBook() {
    std::ifstream in(std::string(BuiltInContentDir()) + "/templates/spellbar/SpellBook.json");
    // Each call parses the file anew and returns its own value, so a test may edit its copy
    // freely. If the file can't be opened, parse throws and the test fails instead of going on
    // with an empty book.
    return nlohmann::json::parse(in);
}

// Returns a reference into the caller's book, so writes through it change that book. The spell's
// id serves as the array index, which holds because row n is spell n. Use it for existing rows
// only: indexing past the end would pad the array with nulls.
nlohmann::json& BookRow(nlohmann::json& book, size_t spellID) {
    return book["components"][0]["fields"]["spells"][spellID];
}

// The content holds this one template and nothing else. Build is where the book is checked, so a
// bad row throws ContentError from here.
std::shared_ptr<const Content> ContentWithBook(const nlohmann::json& book) {
    return Content::Builder().Template("templates/spellbar/SpellBook.json", book).Build();
}

}  // namespace

TEST(SpellTable, AnotherCopyOfTheBookCastsItsOwnNumbersAndTextsAndTheShippedOneStays) {
    nlohmann::json book = ShippedBook();
    BookRow(book, 0)["coolDown"] = 6;
    BookRow(book, 0)["priority"] = 1;
    BookRow(book, 0)["name"] = "Shield Bash";
    BookRow(book, 0)["description"] = "Bashes.";
    // A passive made a bar spell of the Knight by its row alone.
    BookRow(book, 16)["hero"] = "Knight";
    // On the shipped book Find(16) is null, as the end of this test checks. Hero and routine
    // together bring the row into the spell table; a routine without its hero is refused.
    BookRow(book, 16)["routine"] = "Blessing";
    BookRow(book, 16)["coolDown"] = 9;
    WorldOptions o;
    o.content = ContentWithBook(book);
    World edited(o);
    {
        // While the scope lives, the spell table and the spell book answer from this world's
        // content, so the same calls give other results in the blocks below.
        World::Scope scope(edited);
        const spelltable::SpellRow* bash = spelltable::Find(0);
        ASSERT_NE(bash, nullptr);
        EXPECT_EQ(bash->coolDown, 6.0f);
        EXPECT_EQ(bash->priority, 1);
        // Only the row's texts and numbers were edited. The call follows the routine, so renaming
        // the spell leaves it as it was.
        EXPECT_EQ(bash->routine->remoteCall, "StunRPC");
        EXPECT_EQ(spellbook::Name(0), "Shield Bash");
        EXPECT_EQ(spellbook::ShortDescription(0), "Bashes.");
        EXPECT_EQ(spellbook::PageDescription(0), "Bashes.");
        const spelltable::SpellRow* fortified = spelltable::Find(16);
        ASSERT_NE(fortified, nullptr);
        EXPECT_EQ(fortified->routine->heroClass, heroclass::Id::Knight);
        EXPECT_EQ(fortified->routine->name, "Blessing");
        EXPECT_EQ(fortified->coolDown, 9.0f);
    }
    // A world on the game's own content, and one without content, keep the shipped book.
    WorldOptions shipped;
    shipped.content = Content::LoadDirectory(BuiltInContentDir(), false);
    World game(shipped);
    World bare{WorldOptions{}};
    // The edited world is still alive at this point, so these checks also show that its book does
    // not leak into other worlds.
    for (World* w : {&game, &bare}) {
        World::Scope scope(*w);
        ASSERT_NE(spelltable::Find(0), nullptr);
        EXPECT_EQ(spelltable::Find(0)->coolDown, 4.0f);
        EXPECT_EQ(spelltable::Find(0)->priority, 3);
        EXPECT_EQ(spellbook::Name(0), "Bash");
        // Row 30 is the placeholder, and its name is also what an id outside the book gets.
        EXPECT_EQ(spellbook::Name(30), "????");
        EXPECT_EQ(spellbook::PageDescription(12), "Increases Defense of the Knights allys by 20%");
        EXPECT_EQ(spelltable::Find(16), nullptr);
    }
}

// A new spell is a row after the placeholder, naming a routine its class declares: the book
// grows by it, its button casts it, its texts and icon are there; the shipped book is unchanged.
TEST(SpellTable, ANewSpellIsARowAfterThePlaceholder) {
    nlohmann::json book = ShippedBook();
    // The shipped book has rows 0 to 30, so the pushed row lands at index 31 and its id must be
    // 31. The braced pairs become one JSON object.
    book["components"][0]["fields"]["spells"].push_back({{"id", 31},
                                                         {"name", "Shield Wall"},
                                                         {"description", "Raises a wall."},
                                                         {"coolDown", 12},
                                                         {"priority", 2},
                                                         {"hero", "Knight"},
                                                         {"routine", "Blessing"}});
    WorldOptions o;
    o.content = ContentWithBook(book);
    World grown(o);
    {
        World::Scope scope(grown);
        EXPECT_EQ(spellbook::Count(), 32);
        const spelltable::SpellRow* wall = spelltable::Find(31);
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(wall->coolDown, 12.0f);
        EXPECT_EQ(wall->priority, 2);
        EXPECT_EQ(wall->routine->heroClass, heroclass::Id::Knight);
        EXPECT_EQ(wall->routine->name, "Blessing");
        EXPECT_EQ(spellbook::Name(31), "Shield Wall");
        EXPECT_EQ(spellbook::PageDescription(31), "Raises a wall.");
        // The sprite's name is built from the id, so a new row needs no icon entry of its own.
        EXPECT_EQ(spellbook::IconSprite(31), "spell31");
        // Id 32 is now the first past the end and gets the placeholder's name. Row 30 stays the
        // placeholder although it is no longer the last row.
        EXPECT_EQ(spellbook::Name(32), "????");
        EXPECT_EQ(spellbook::Name(30), "????");
    }
    World shipped{WorldOptions{}};
    World::Scope scope(shipped);
    EXPECT_EQ(spellbook::Count(), 31);
    EXPECT_EQ(spelltable::Find(31), nullptr);
    EXPECT_EQ(spellbook::Name(31), "????");
    // In the shipped book 31 is out of range, so the icon falls back to the placeholder's,
    // spell30, where the grown book gave spell31.
    EXPECT_EQ(spellbook::IconSprite(31), "spell30");
}

// Each case spoils one thing in a fresh copy of the shipped book and expects the build to throw
// with exactly one message that leads to the spot.
TEST(SpellTable, ABadRowIsRefusedNamingTheFileTheRowAndTheKey) {
    const struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
        // Looked for as a part of the message, so a case can leave the rest open: the negative
        // cooldown pins the row and key but not the wording after them.
        const char* said;
    } cases[] = {
        {"routine the class lacks", [](nlohmann::json& b) { BookRow(b, 0)["routine"] = "Smash"; },
         "[0]: routine: the Knight has no spell routine 'Smash'"},
        {"hero of no class", [](nlohmann::json& b) { BookRow(b, 2)["hero"] = "Wizard"; },
         "[2]: hero: 'Wizard' is no hero class"},
        {"routine without its hero", [](nlohmann::json& b) { BookRow(b, 3).erase("hero"); },
         "[3]: routine: a routine needs its hero"},
        {"rows out of order", [](nlohmann::json& b) { BookRow(b, 4)["id"] = 5; },
         "[4]: id: the row at 4 is spell 4, found 5"},
        {"a spell missing", [](nlohmann::json& b) { b["components"][0]["fields"]["spells"].erase(30); },
         "expected 31 spells"},
        {"misspelt key", [](nlohmann::json& b) { BookRow(b, 5)["cooldown"] = 3; }, "[5]: unknown key 'cooldown'"},
        {"negative cooldown", [](nlohmann::json& b) { BookRow(b, 6)["coolDown"] = -1; }, "[6]: coolDown: "},
        {"no name", [](nlohmann::json& b) { BookRow(b, 7).erase("name"); }, "[7]: name: missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json book = ShippedBook();
        c.spoil(book);
        try {
            ContentWithBook(book);
            // Reached only when the build did not throw. It records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "the book was taken";
        } catch (const ContentError& e) {
            // One mistake must give one error, with no follow-on errors from other rows. The
            // missing spell is the last row for that reason: removing an earlier one would also
            // shift the rows after it out of order.
            ASSERT_EQ(e.errors().size(), 1u);
            const std::string& message = e.errors()[0];
            EXPECT_NE(message.find("templates/spellbar/SpellBook.json"), std::string::npos) << message;
            EXPECT_NE(message.find("SpellBook.spells"), std::string::npos) << message;
            EXPECT_NE(message.find(c.said), std::string::npos) << message;
        }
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
        // The name of the routine that peers run on receipt. In 22 of the 24 cases it is the
        // call's name without "RPC"; spells 15 and 24 differ.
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
    // The sizes must match and each case must be found below, so a castable row added to the book
    // fails here until it gets a case. Ids 16 to 19, 21, 23 and 30 are left out because they have
    // no row.
    EXPECT_EQ(spelltable::Rows().size(), std::size(cases)) << "a row without its case";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spellID);
        const spelltable::SpellRow* row = spelltable::Find(c.spellID);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->routine->remoteCall, c.call);
        EXPECT_EQ(row->routine->remoteArgs, c.carries);
        const spelltable::SpellRow& played = spelltable::PlayedOnReceipt(*row);
        EXPECT_EQ(played.routine->name, c.played);
        // Whatever routine is played in place of the one sent, it must belong to the sender's
        // class, since the receiver sits on that class's component.
        EXPECT_EQ(played.routine->heroClass, row->routine->heroClass);
    }
}
