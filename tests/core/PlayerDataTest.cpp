/*
 * Checks a player record's field table, its binary and JSON forms, their size limits and how the
 * readers handle bad input. Expected values mostly come from test helpers: Populated fills a
 * record by walking the field table, Encode and Serialize build the binary form separately from
 * the tested writer, and WithoutUncarried removes what the writers must drop. Tests either send a
 * record through each entry of kCarriages and compare, or edit an Image, its bytes or a Json value
 * and look for the field's name in the error. Field positions count from 1, while chunks and
 * kPlayerDataFields are indexed from 0.
 */
#include "core/PlayerData.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::json;
using Bytes = std::vector<uint8_t>;

// The int32 limits appear both as stored values and as the edges of what the JSON reader accepts
// for an integer field.
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

// ---- records generated from the field table ---------------------------------------------

// A value per field that differs from the default and from every other field's value.
void SetDistinct(int32_t& value, std::size_t position) {
    // The added 7 keeps the magnitude away from the default 0, and odd positions turn negative so
    // that sign handling is exercised too. Position 2 gives 2007 and position 3 gives -3007.
    const auto magnitude = static_cast<int32_t>(position * 1000 + 7);
    value = position % 2 == 1 ? -magnitude : magnitude;
}
// Position 14 gives about 1.9. The added 0.5 keeps the result positive, so it can't match the
// default 0.0f.
void SetDistinct(float& value, std::size_t position) { value = static_cast<float>(position) * 0.1f + 0.5f; }
// A flag has just one value that differs from its default, so two swapped flags can't be told
// apart in a fully populated record. Setting one field at a time, as Populated(position) does,
// reveals such a swap.
void SetDistinct(bool& value, std::size_t) { value = true; }
// The NUL is appended through std::string(1, '\0') because a "\0" literal would be read as an
// empty C string and add nothing.
void SetDistinct(std::string& value, std::size_t position) {
    // An embedded NUL and multi-byte UTF-8 ("Zoë ✓") travel like any other byte.
    value = "text" + std::to_string(position) + std::string(1, '\0') + "Zo\xc3\xab \xe2\x9c\x93";
}
// Three lists of different lengths: one with both int32 limits, an empty one in the middle, and a
// single stack. A reader that skips empty lists or loses count shifts the third list and fails the
// comparison.
void SetDistinct(std::vector<ListWrapper>& value, std::size_t position) {
    // The position goes into the first list and three times the position into the last, so the
    // three stack-list fields get different contents. Position 235 gives 235 and 705.
    const auto p = static_cast<int32_t>(position);
    value = {ListWrapper{{p, -1, kIntMin, kIntMax, 0}}, ListWrapper{}, ListWrapper{{p * 3}}};
}

// Every field set to its distinct value (only == 0), or just the field at position `only`.
PlayerData Populated(std::size_t only = 0) {
    // Positions start at 1, which leaves 0 free to mean "set them all". Including the table
    // expands PD_FIELD once per field in table order, so `position` matches the field's place in
    // the record. The table undefines its macros at the end, which is why each user defines
    // PD_FIELD again before including it.
    PlayerData data;
    std::size_t position = 0;
#define PD_FIELD(Type, name) \
    ++position;              \
    if (only == 0 || only == position) SetDistinct(data.name, position);
#include "core/PlayerDataFields.def"
    return data;
}

// Positions (from 1) of the fields that differ from a fresh record.
std::vector<std::size_t> NonDefaultPositions(const PlayerData& data) {
    // Fields are compared with ==, so a NaN counts as different from the default while -0.0f
    // counts as equal to it. Tests about the sign of zero or the bits of a NaN therefore need
    // their own comparison.
    const PlayerData fresh;
    std::vector<std::size_t> positions;
    std::size_t position = 0;
#define PD_FIELD(Type, name) \
    ++position;              \
    if (!(data.name == fresh.name)) positions.push_back(position);
#include "core/PlayerDataFields.def"
    return positions;
}

// The fields no carriage ever carries, written out by hand.
const std::vector<std::string>& UncarriedNames() {
    // Thirteen names: three about the password and ten unspent counters. WithoutUncarried resets
    // the same fields by hand, so a change to one list has to be made in the other as well. The
    // list is built once, on first use, and then shared.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list = {"hidePassword", "rememberPassword", "password"};
        for (int n = 1; n <= 10; ++n) list.push_back("char" + std::to_string(n) + "Unspent");
        return list;
    }();
    return names;
}

// Decides by exact name, so "char1Unspent" matches while "char1Level" does not. Tests use it to
// predict which positions come back as defaults.
bool IsUncarried(std::string_view name) {
    const auto& names = UncarriedNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Takes the record by value, so the caller's copy keeps its secrets. The result is what a reader
// should return for that record, and also what a writer should have put on file.
PlayerData WithoutUncarried(PlayerData data) {
    data.hidePassword = false;
    data.rememberPassword = false;
    data.password.clear();
    data.char1Unspent = 0;
    data.char2Unspent = 0;
    data.char3Unspent = 0;
    data.char4Unspent = 0;
    data.char5Unspent = 0;
    data.char6Unspent = 0;
    data.char7Unspent = 0;
    data.char8Unspent = 0;
    data.char9Unspent = 0;
    data.char10Unspent = 0;
    return data;
}

// Converts a position counted from 1 into a table index. The position has to lie between 1 and
// kPlayerRecordFieldCount, since 0 would wrap around to a huge index.
std::string NameAt(std::size_t position) { return std::string(kPlayerDataFields[position - 1].name); }

// ---- an independent encoder of the local layout ------------------------------------------

void PutU32(Bytes& out, uint32_t value) {
    // Lowest byte first, done with shifts so the outcome doesn't depend on the machine's byte
    // order. The field count 341 is 0x155 and becomes 55 01 00 00.
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value >> 16));
    out.push_back(static_cast<uint8_t>(value >> 24));
}
// The length counts bytes, not characters, and no terminator follows. That is what lets an
// embedded NUL survive: "Zoë" is stored with length 4 because ë takes two bytes.
void PutText(Bytes& out, std::string_view text) {
    PutU32(out, static_cast<uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// One field as stored: name length, name, type tag, payload. Each part can be altered separately,
// so a test can break one and leave the others valid.
struct Chunk {
    std::string name;
    // Lets a test claim a false length while the name's bytes stay the same. A claimed 4 in front
    // of "email" makes a reader take "emai" as the name and "l" as the type tag.
    std::optional<uint32_t> nameLength;  // stored instead of name.size() when set
    uint8_t tag = 0;
    Bytes payload;
};

// The defaults describe a valid version 3 header. fieldCount is not derived from chunks.size(), so
// a test that shortens the record has to set both, or leaves them apart on purpose to provoke an
// error.
struct Image {
    std::string magic = "PBPD";
    uint32_t version = 3;
    uint32_t fieldCount = 341;
    std::vector<Chunk> chunks;
    Bytes trailing;
};

// The Payload overloads are chosen by the field's C++ type. The cast to unsigned keeps the two's
// complement bits, so -2 is stored as FE FF FF FF.
Bytes Payload(int32_t value) {
    Bytes out;
    PutU32(out, static_cast<uint32_t>(value));
    return out;
}
// Copies the float's bit pattern instead of converting its value, which keeps NaN, infinity and
// the sign of zero intact. 1.0f is 0x3F800000 and is stored as 00 00 80 3F.
Bytes Payload(float value) {
    Bytes out;
    PutU32(out, std::bit_cast<uint32_t>(value));
    return out;
}
// A flag takes one byte that is 0 or 1. The corruption cases show that readers must refuse other
// values such as 2 and 255.
Bytes Payload(bool value) { return Bytes{static_cast<uint8_t>(value ? 1 : 0)}; }
Bytes Payload(const std::string& value) {
    Bytes out;
    PutText(out, value);
    return out;
}
// Writes the number of lists, then for each list its length and its stacks, all as 32-bit values.
// One list holding 7 becomes 1, 1, 7, which is 12 bytes, and an empty list still costs 4 bytes for
// its length.
Bytes Payload(const std::vector<ListWrapper>& value) {
    Bytes out;
    PutU32(out, static_cast<uint32_t>(value.size()));
    for (const ListWrapper& list : value) {
        PutU32(out, static_cast<uint32_t>(list.stacks.size()));
        for (int32_t stack : list.stacks) PutU32(out, static_cast<uint32_t>(stack));
    }
    return out;
}

// The type tags are spelled out here instead of being taken from the code under test, so a
// renumbered tag there makes the layout tests fail. The argument only selects the overload and its
// value is ignored.
uint8_t Tag(const int32_t&) { return 1; }
uint8_t Tag(const float&) { return 2; }
uint8_t Tag(const bool&) { return 3; }
uint8_t Tag(const std::string&) { return 4; }
uint8_t Tag(const std::vector<ListWrapper>&) { return 5; }

// Puts the field at position p into chunks[p - 1]. Nothing is filtered out, so passwords and
// unspent points are encoded as given. To predict the writer's output, pass the record through
// WithoutUncarried first unless those fields already hold their defaults.
Image Encode(const PlayerData& data) {
    Image image;
#define PD_FIELD(Type, name) image.chunks.push_back(Chunk{#name, std::nullopt, Tag(data.name), Payload(data.name)});
#include "core/PlayerDataFields.def"
    return image;
}

// Writes the header, the chunks in order and any trailing bytes without checking that they agree.
// That lets the corruption tests build files with wrong counts, false lengths or leftovers.
Bytes Serialize(const Image& image) {
    Bytes out(image.magic.begin(), image.magic.end());
    PutU32(out, image.version);
    PutU32(out, image.fieldCount);
    for (const Chunk& chunk : image.chunks) {
        PutU32(out, chunk.nameLength.value_or(static_cast<uint32_t>(chunk.name.size())));
        out.insert(out.end(), chunk.name.begin(), chunk.name.end());
        out.push_back(chunk.tag);
        out.insert(out.end(), chunk.payload.begin(), chunk.payload.end());
    }
    out.insert(out.end(), image.trailing.begin(), image.trailing.end());
    return out;
}

// Returns a reference into image.chunks, so use it before adding or removing chunks. An unknown
// name throws, which keeps a misspelled field in a test from passing as an edit that did nothing.
Chunk& ChunkNamed(Image& image, std::string_view name) {
    const auto found = std::find_if(image.chunks.begin(), image.chunks.end(),
                                    [&](const Chunk& chunk) { return chunk.name == name; });
    if (found == image.chunks.end()) throw std::logic_error("no chunk " + std::string(name));
    return *found;
}

// Compares unsigned bytes with chars by value, so the searched text should be plain ASCII. Where
// char is signed, a byte such as 0xC3 would not match its own character.
bool Contains(const Bytes& haystack, std::string_view needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

// The message of the PlayerRecordError thrown by `action`, or a failure when none is thrown.
template <class Action>
std::string RecordErrorOf(Action&& action) {
    // A missing or wrong exception is recorded as a test failure here and an empty string is
    // returned. Callers that only care about the exception can ignore the result, and those that
    // search the message will not find their text in it.
    try {
        action();
    } catch (const PlayerRecordError& error) {
        return error.what();
    } catch (const std::exception& error) {
        ADD_FAILURE() << "expected PlayerRecordError, got another exception: " << error.what();
        return {};
    }
    ADD_FAILURE() << "expected PlayerRecordError, nothing was thrown";
    return {};
}

// Each of these pairs a writer with its own reader. They are plain functions with one signature so
// that their addresses fit Carriage::roundTrip.
PlayerData ThroughBytes(const PlayerData& data) { return PlayerDataFromBytes(PlayerDataToBytes(data)); }
PlayerData ThroughJson(const PlayerData& data) { return PlayerDataFromJson(PlayerDataToJson(data)); }
PlayerData ThroughJsonText(const PlayerData& data) { return PlayerDataFromJsonText(PlayerDataToJsonText(data)); }

struct Carriage {
    const char* label;
    PlayerData (*roundTrip)(const PlayerData&);
};
// A format added to this table is picked up by each test that loops over it. JSON appears both as
// a value and as text because printing and parsing bring risks of their own, such as lost float
// digits or badly escaped characters.
const Carriage kCarriages[] = {
    {"bytes", ThroughBytes},
    {"json", ThroughJson},
    {"json text", ThroughJsonText},
};

}  // namespace

// ---- the field table ---------------------------------------------------------------------

// The whole field list, written out from the record's documented layout without the table.
TEST(PlayerDataFields, NamesAndTypesFollowTheRecordLayout) {
    using T = PlayerFieldType;
    // The first 29 fields follow no numbering pattern and are listed in full. The loops below add
    // the numbered groups in record order, so the order of the add calls is itself part of the
    // expectation.
    std::vector<std::pair<std::string, T>> expected = {
        {"email", T::Text},           {"gold", T::Int32},           {"rubies", T::Int32},
        {"levelsCleared", T::Int32},  {"arenaLevelsCleared", T::Int32}, {"hardLevelsCleared", T::Int32},
        {"hardModeUnlocked", T::Bool}, {"tutorialStage", T::Int32}, {"upgradeTutorialStage", T::Int32},
        {"storyScene", T::Int32},     {"ultPoints", T::Int32},      {"shopSlots", T::Int32},
        {"hasExpandedShop", T::Bool}, {"masterVolume", T::Float},   {"useShadows", T::Bool},
        {"timePlayed", T::Float},     {"enemiesDowned", T::Float},  {"shopTimeStamp", T::Text},
        {"archersUnlocked", T::Bool}, {"monksUnlocked", T::Bool},   {"paladinsUnlocked", T::Bool},
        {"frostMagesUnlocked", T::Bool}, {"unitIDCount", T::Int32}, {"spellQueueing", T::Bool},
        {"spellDescriptionHints", T::Bool}, {"sortingMode", T::Int32}, {"hidePassword", T::Bool},
        {"rememberPassword", T::Bool}, {"password", T::Text},
    };
    const auto add = [&](std::string name, T type) { expected.emplace_back(std::move(name), type); };
    const auto s = [](int value) { return std::to_string(value); };
    for (int u = 1; u <= 5; ++u) add("formation1unit" + s(u) + "ID", T::Int32);
    for (int u = 1; u <= 10; ++u) add("formation2unit" + s(u) + "ID", T::Int32);
    for (int n = 1; n <= 10; ++n) {
        const std::string c = "char" + s(n);
        add(c + "class", T::Text);
        add(c + "Name", T::Text);
        // Together with class and Name these nine make eleven fields ahead of the block's
        // equipment slots. Unspent is the sixth field of a block, which puts char1Unspent at 45 +
        // 5 = 50.
        for (const char* tail : {"ID", "Level", "Exp", "Unspent", "Spell1Points", "Spell2Points", "Spell3Points",
                                 "Spell1ID", "Spell2ID"}) {
            add(c + tail, T::Int32);
        }
        // Hero n owns four consecutive slots, numbered across the whole roster. Hero 1 has slots 1
        // to 4, hero 7 has 25 to 28 and hero 10 has 37 to 40.
        for (int slot = 4 * n - 3; slot <= 4 * n; ++slot) {
            add("slot" + s(slot) + "ID", T::Int32);
            add("slot" + s(slot) + "upgrades", T::Int32);
        }
    }
    add("bStacks", T::StackLists);
    add("equippedStacks", T::StackLists);
    for (int k = 1; k <= 18; ++k) {
        add("bag" + s(k) + "ID", T::Int32);
        add("bag" + s(k) + "upgrades", T::Int32);
    }
    for (int k = 1; k <= 15; ++k) add("shopItem" + s(k), T::Int32);
    for (int w = 1; w <= 4; ++w) {
        for (int stage = 1; stage <= 10; ++stage) add("world" + s(w) + "Stage" + s(stage) + "Record", T::Int32);
    }
    for (int stage = 1; stage <= 10; ++stage) add("challengeStage" + s(stage) + "Record", T::Int32);
    add("waitingLoot", T::StackLists);
    add("achievementsEarned", T::Int32);
    add("achievementsCollected", T::Int32);
    add("tutorialSwordsGiven", T::Bool);

    // These have to be ASSERTs: the loop below indexes kPlayerDataFields with the size of
    // `expected`, and would read past the table if it were shorter.
    ASSERT_EQ(expected.size(), 341u);
    ASSERT_EQ(kPlayerRecordFieldCount, 341u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("position " + std::to_string(i + 1));
        EXPECT_EQ(kPlayerDataFields[i].name, expected[i].first);
        EXPECT_EQ(kPlayerDataFields[i].type, expected[i].second);
        // The lookup by name must agree with the table's order, which also shows that no earlier
        // field has the same name.
        EXPECT_EQ(PlayerDataFieldPosition(expected[i].first), i + 1);
    }
}

TEST(PlayerDataFields, SpotPositions) {
    // Fixed positions around the borders of the groups, so a field added or lost in one group
    // shows up at the start of the next. A result of 0 means the name is unknown, and "Gold"
    // checks that the lookup respects case.
    const struct {
        const char* name;
        std::size_t position;
    } cases[] = {
        {"email", 1},
        {"sortingMode", 26},
        {"password", 29},
        {"formation1unit1ID", 30},
        {"formation1unit5ID", 34},
        {"formation2unit1ID", 35},
        {"formation2unit10ID", 44},
        {"char1class", 45},
        {"char1Unspent", 50},
        {"char1Spell2ID", 55},
        {"slot1ID", 56},
        {"slot4upgrades", 63},
        {"char2class", 64},
        {"char7class", 159},
        {"slot25ID", 170},
        {"slot28upgrades", 177},
        {"char10class", 216},
        {"char10Spell2ID", 226},
        {"slot37ID", 227},
        {"slot40upgrades", 234},
        {"bStacks", 235},
        {"equippedStacks", 236},
        {"bag1ID", 237},
        {"bag1upgrades", 238},
        {"bag18upgrades", 272},
        {"shopItem1", 273},
        {"shopItem15", 287},
        {"world1Stage1Record", 288},
        {"world2Stage7Record", 304},
        {"world4Stage10Record", 327},
        {"challengeStage1Record", 328},
        {"challengeStage10Record", 337},
        {"waitingLoot", 338},
        {"achievementsEarned", 339},
        {"achievementsCollected", 340},
        {"tutorialSwordsGiven", 341},
        {"noSuchField", 0},
        {"Gold", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(PlayerDataFieldPosition(c.name), c.position) << c.name;

    for (std::size_t n = 1; n <= 10; ++n) {
        // A hero block spans 19 fields: eleven of its own and two for each of four slots. Hero 10
        // starts at 45 + 19 * 9 = 216, its slot37ID is at 227 and its slot40upgrades at 234.
        const std::size_t start = 45 + 19 * (n - 1);
        const std::string block = "char" + std::to_string(n);
        EXPECT_EQ(PlayerDataFieldPosition(block + "class"), start) << block;
        EXPECT_EQ(PlayerDataFieldPosition("slot" + std::to_string(4 * n - 3) + "ID"), start + 11) << block;
        EXPECT_EQ(PlayerDataFieldPosition("slot" + std::to_string(4 * n) + "upgrades"), start + 18) << block;
    }
}

// A roster copy overrides the group macros; the table must hand it every group exactly once
// with the right numbers, and the remaining plain fields through PD_FIELD.
TEST(PlayerDataFields, GroupMacrosCanBeOverridden) {
    // Overriding PD_HERO_BLOCK replaces the whole block, so hero and slot fields no longer arrive
    // through PD_FIELD. The preprocessor check after the include makes a macro that leaks out of
    // the table a build error, since the next include would otherwise pick up a stale definition.
    std::vector<std::vector<int>> heroBlocks;
    // World and challenge records share one list, so comparing it with 1 to 50 also proves that
    // the challenge records come after the world records.
    std::vector<int> recordPositions;
    std::vector<std::pair<int, int>> formationUnits;
    std::vector<int> bagSlots;
    std::vector<int> shopItems;
    std::vector<std::string> plainFields;
    std::vector<std::string> stackFields;
#define PD_FIELD(Type, name) plainFields.push_back(#name);
#define PD_STACKS(name) stackFields.push_back(#name);
#define PD_HERO_BLOCK(N, S1, S2, S3, S4) heroBlocks.push_back({N, S1, S2, S3, S4});
#define PD_FORMATION_UNIT(F, U) formationUnits.emplace_back(F, U);
#define PD_BAG_SLOT(K) bagSlots.push_back(K);
#define PD_SHOP_ITEM(K) shopItems.push_back(K);
// Ten stages per world give a running number: world 2 stage 7 becomes 10 * 1 + 7 = 17. The forty
// world records fill 1 to 40 and the challenge records continue from 41.
#define PD_STAGE_RECORD(W, S) recordPositions.push_back(10 * ((W) - 1) + (S));
#define PD_CHALLENGE_RECORD(S) recordPositions.push_back(40 + (S));
#include "core/PlayerDataFields.def"

#if defined(PD_FIELD) || defined(PD_STACKS) || defined(PD_HERO_BLOCK) || defined(PD_FORMATION_UNIT) || \
    defined(PD_EQUIP_SLOT) || defined(PD_BAG_SLOT) || defined(PD_SHOP_ITEM) || defined(PD_STAGE_RECORD) ||  \
    defined(PD_CHALLENGE_RECORD)
#error "the field table must undefine its macros"
#endif

    ASSERT_EQ(heroBlocks.size(), 10u);
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(heroBlocks[n - 1], (std::vector<int>{n, 4 * n - 3, 4 * n - 2, 4 * n - 1, 4 * n})) << "block " << n;
    }
    std::vector<std::pair<int, int>> expectedUnits;
    for (int u = 1; u <= 5; ++u) expectedUnits.emplace_back(1, u);
    for (int u = 1; u <= 10; ++u) expectedUnits.emplace_back(2, u);
    EXPECT_EQ(formationUnits, expectedUnits);

    std::vector<int> oneTo(50);
    for (int i = 0; i < 50; ++i) oneTo[i] = i + 1;
    EXPECT_EQ(recordPositions, oneTo);  // records positions 1..50 in field order
    EXPECT_EQ(bagSlots, std::vector<int>(oneTo.begin(), oneTo.begin() + 18));
    EXPECT_EQ(shopItems, std::vector<int>(oneTo.begin(), oneTo.begin() + 15));

    EXPECT_EQ(stackFields, (std::vector<std::string>{"bStacks", "equippedStacks", "waitingLoot"}));
    // The 29 leading fields plus the three at the end of the record. Any group member that still
    // came through PD_FIELD would raise this count.
    ASSERT_EQ(plainFields.size(), 32u);
    EXPECT_EQ(plainFields.front(), "email");
    // Index 28 is position 29, the last plain field before the numbered groups begin.
    EXPECT_EQ(plainFields[28], "password");
    EXPECT_EQ(std::vector<std::string>(plainFields.begin() + 29, plainFields.end()),
              (std::vector<std::string>{"achievementsEarned", "achievementsCollected", "tutorialSwordsGiven"}));
}

TEST(PlayerDataFields, FreshRecordIsAllDefaults) {
    // The fresh record is the baseline for NonDefaultPositions, so a few defaults are also checked
    // against literal values. Without them a wrong default would be compared only with itself.
    const PlayerData data;
    EXPECT_TRUE(NonDefaultPositions(data).empty());
    EXPECT_TRUE(data.bStacks.empty());
    EXPECT_TRUE(data.equippedStacks.empty());
    EXPECT_EQ(data.gold, 0);
    EXPECT_EQ(data.masterVolume, 0.0f);
    EXPECT_FALSE(data.hardModeUnlocked);
    EXPECT_EQ(data.email, "");
    EXPECT_TRUE(ListWrapper{}.stacks.empty());
    // The generator really sets every field.
    EXPECT_EQ(NonDefaultPositions(Populated()).size(), 341u);
}

// ---- round trips -------------------------------------------------------------------------

TEST(PlayerDataRoundTrip, FreshRecordThroughEveryCarriage) {
    for (const Carriage& carriage : kCarriages) {
        SCOPED_TRACE(carriage.label);
        EXPECT_EQ(carriage.roundTrip(PlayerData{}), PlayerData{});
    }
}

TEST(PlayerDataRoundTrip, FullyPopulatedRecordThroughEveryCarriage) {
    const PlayerData source = Populated();
    // The expectation is not the source itself, because the password fields and the unspent points
    // come back as defaults.
    const PlayerData expected = WithoutUncarried(source);
    for (const Carriage& carriage : kCarriages) {
        SCOPED_TRACE(carriage.label);
        const PlayerData back = carriage.roundTrip(source);
        EXPECT_EQ(back, expected);
        // Repeats part of the whole-record comparison for one list, one text and one float, which
        // helps to narrow down a failure.
        EXPECT_EQ(back.bStacks, source.bStacks);
        EXPECT_EQ(back.char1Name, source.char1Name);
        EXPECT_EQ(back.masterVolume, source.masterVolume);
    }
}

// One field set at a time: it must come back in its own place and nowhere else, which
// catches fields swapped between positions of the same type.
TEST(PlayerDataRoundTrip, EachFieldAloneComesBackInItsPlace) {
    for (std::size_t position = 1; position <= kPlayerRecordFieldCount; ++position) {
        const PlayerData source = Populated(position);
        const std::string name = NameAt(position);
        // A field that is not carried should leave a completely fresh record, so nothing is
        // expected to differ. For "gold" the expectation is {2}, for "password" it is empty.
        const std::vector<std::size_t> expected =
            IsUncarried(name) ? std::vector<std::size_t>{} : std::vector<std::size_t>{position};
        for (const Carriage& carriage : kCarriages) {
            SCOPED_TRACE(std::string(carriage.label) + " " + name);
            const PlayerData back = carriage.roundTrip(source);
            // The positions show where a value landed, and the comparison below shows that the
            // value itself is unchanged.
            EXPECT_EQ(NonDefaultPositions(back), expected);
            EXPECT_EQ(back, WithoutUncarried(source));
        }
    }
}

TEST(PlayerDataRoundTrip, ExtremeValues) {
    const std::string longestText(kPlayerRecordMaxTextBytes, 'x');
    // Exactly at the limit and therefore still allowed. The PlayerDataLimits tests use one byte
    // more and expect an error, so together they fix the boundary.
    const struct {
        const char* label;
        std::function<void(PlayerData&)> fill;
    } cases[] = {
        {"int32 limits", [](PlayerData& d) { d.gold = kIntMin; d.rubies = kIntMax; d.slot40upgrades = -1; }},
        {"float specials",
         [](PlayerData& d) {
             // The smallest and largest floats test whether the JSON text carries enough digits
             // and a wide enough exponent to restore the same float.
             d.masterVolume = std::numeric_limits<float>::denorm_min();
             d.timePlayed = std::numeric_limits<float>::max();
             d.enemiesDowned = std::numeric_limits<float>::lowest();
         }},
        {"float without short decimal form", [](PlayerData& d) { d.masterVolume = 0.1f; d.timePlayed = 1.0f / 3.0f; }},
        {"text at the size limit", [&](PlayerData& d) { d.email = longestText; }},
        {"text of every ASCII byte",
         [](PlayerData& d) {
             // Includes control characters, the quote and the backslash, which JSON text has to
             // escape. The NUL comes last, so code that treats it as a terminator returns a name
             // one byte short.
             for (int b = 1; b < 128; ++b) d.char3Name.push_back(static_cast<char>(b));
             d.char3Name.push_back('\0');
         }},
        {"stack lists at the count limit", [](PlayerData& d) { d.bStacks.resize(kPlayerRecordMaxStackLists); }},
        {"stack list at the length limit",
         [](PlayerData& d) {
             // The full list sits between two empty ones, so an error in reading its length would
             // disturb the list after it. Its values start at -500 to cover negative stacks as
             // well.
             ListWrapper list;
             for (std::size_t i = 0; i < kPlayerRecordMaxStacksPerList; ++i) list.stacks.push_back(static_cast<int32_t>(i) - 500);
             d.equippedStacks = {ListWrapper{}, list, ListWrapper{}};
         }},
        {"only empty stack lists", [](PlayerData& d) { d.bStacks = {ListWrapper{}, ListWrapper{}}; }},
    };
    for (const auto& c : cases) {
        // None of the cases sets a field that is dropped in transit, so the source itself can
        // serve as the expectation.
        PlayerData source;
        c.fill(source);
        for (const Carriage& carriage : kCarriages) {
            SCOPED_TRACE(std::string(c.label) + " through " + carriage.label);
            EXPECT_EQ(carriage.roundTrip(source), source);
        }
    }
}

TEST(PlayerDataRoundTrip, NegativeZeroKeepsItsSign) {
    PlayerData source;
    source.masterVolume = -0.0f;
    for (const Carriage& carriage : kCarriages) {
        SCOPED_TRACE(carriage.label);
        // -0.0f == 0.0f holds, so comparing records would miss a lost sign. Only the sign bit
        // shows it.
        EXPECT_TRUE(std::signbit(carriage.roundTrip(source).masterVolume));
    }
}

TEST(PlayerDataRoundTrip, LocalFileKeepsNonFiniteDecimalsBitForBit) {
    // Only the binary form is tested because the JSON writer refuses these values. Bit patterns
    // are compared because a NaN is not equal even to itself.
    for (const float value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity()}) {
        PlayerData source;
        source.timePlayed = value;
        const PlayerData back = ThroughBytes(source);
        EXPECT_EQ(std::bit_cast<uint32_t>(back.timePlayed), std::bit_cast<uint32_t>(value));
    }
}

// ---- the password and the unspent points never travel ------------------------------------

PlayerData WithSecrets() {
    // Populated has already filled these fields. The password is replaced by an ASCII marker that
    // can be searched for in the output, and the flags and counters get values that differ from
    // their defaults.
    PlayerData data = Populated();
    data.password = "hunter2-secret";
    data.hidePassword = true;
    data.rememberPassword = true;
    data.char1Unspent = 11;
    data.char10Unspent = 99;
    return data;
}

TEST(PlayerDataSecrets, LocalWriterNeverStoresThem) {
    const Bytes bytes = PlayerDataToBytes(WithSecrets());
    EXPECT_FALSE(Contains(bytes, "hunter2-secret"));
    // The fields are stored with default values and not left out. The file keeps its 341 chunks,
    // and the whole output must equal that of a record that never had secrets.
    EXPECT_EQ(bytes, Serialize(Encode(WithoutUncarried(WithSecrets()))));
}

TEST(PlayerDataSecrets, CloudWriterNeverStoresThem) {
    const Json json = PlayerDataToJson(WithSecrets());
    // The key stays in the object with an empty value, just as the binary form keeps the chunk.
    // Looking it up with at() would throw if the writer had dropped the key.
    EXPECT_EQ(json.at("password"), "");
    EXPECT_EQ(json.at("hidePassword"), false);
    EXPECT_EQ(json.at("rememberPassword"), false);
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(json.at("char" + std::to_string(n) + "Unspent"), 0) << n;
    EXPECT_EQ(PlayerDataToJsonText(WithSecrets()).find("hunter2"), std::string::npos);
}

TEST(PlayerDataSecrets, WritersLeaveTheCallersRecordAlone) {
    const PlayerData source = WithSecrets();
    // Handed over as a non-const object, so a writer that blanked the secrets in place would
    // change it and fail the comparison.
    PlayerData copy = source;
    (void)PlayerDataToBytes(copy);
    (void)PlayerDataToJson(copy);
    EXPECT_EQ(copy, source);
}

TEST(PlayerDataSecrets, ReadersDropStoredOnes) {
    // Records from elsewhere that do carry them: the readers hand back the defaults.
    Image image = Encode(Populated());
    // The std::string is needed to select the text overload. A bare literal would convert to bool
    // and give a one-byte payload.
    ChunkNamed(image, "password").payload = Payload(std::string("hunter2"));
    ChunkNamed(image, "hidePassword").payload = Payload(true);
    ChunkNamed(image, "char4Unspent").payload = Payload(int32_t{3});
    EXPECT_EQ(PlayerDataFromBytes(Serialize(image)), WithoutUncarried(Populated()));

    Json json = PlayerDataToJson(Populated());
    // The writer has just blanked these keys, so they have to be put back to imitate a record that
    // does carry them.
    json["password"] = "hunter2";
    json["rememberPassword"] = true;
    json["char4Unspent"] = 3;
    EXPECT_EQ(PlayerDataFromJson(json), WithoutUncarried(Populated()));
}

// ---- local carriage layout and corruption ------------------------------------------------

TEST(PlayerDataBytes, LayoutMatchesTheDocumentedFormat) {
    const PlayerData source = WithoutUncarried(Populated());
    EXPECT_EQ(PlayerDataToBytes(source), Serialize(Encode(source)));

    const Bytes fresh = PlayerDataToBytes(PlayerData{});
    const Bytes start = {
        'P', 'B', 'P', 'D', 3, 0, 0, 0, 0x55, 0x01, 0, 0,                   // magic, version 3, 341 fields
        5, 0, 0, 0, 'e', 'm', 'a', 'i', 'l', 4, 0, 0, 0, 0,                 // email: text, empty
        4, 0, 0, 0, 'g', 'o', 'l', 'd', 1, 0, 0, 0, 0,                      // gold: int32 0
    };
    // The size is asserted first because std::equal reads as many bytes from `fresh` as `start`
    // holds.
    ASSERT_GE(fresh.size(), start.size());
    EXPECT_TRUE(std::equal(start.begin(), start.end(), fresh.begin()));

    PlayerData values;
    values.gold = -2;
    values.masterVolume = 1.0f;
    values.bStacks = {ListWrapper{{7}}};
    const Image image = Encode(values);
    // Checks the test's own encoder against bytes worked out by hand before it is used as the
    // reference below. chunks[1] is gold at position 2 and chunks[13] is masterVolume at position
    // 14.
    EXPECT_EQ(image.chunks[1].payload, (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(image.chunks[13].payload, (Bytes{0x00, 0x00, 0x80, 0x3F}));
    EXPECT_EQ(PlayerDataToBytes(values), Serialize(image));
}

// The fields each older version ends before read as a new player's.
PlayerData WithoutVersion3Fields(PlayerData data) {
    // These are positions 339 to 341, which neither version 1 nor version 2 stores. Version 1 also
    // lacks waitingLoot, and its test clears that separately.
    data.achievementsEarned = 0;
    data.achievementsCollected = 0;
    data.tutorialSwordsGiven = false;
    return data;
}

TEST(PlayerDataBytes, AVersionOneFileReadsWithNoLootWaiting) {
    PlayerData source = WithoutUncarried(Populated());
    // The image is encoded from the full record first. Afterwards `source` is reduced to what the
    // reader should return, so encoding later would make the dropped fields defaults from the
    // start and the test would prove less.
    Image image = Encode(source);
    image.version = 1;
    // The version, the count and the number of chunks have to change together, since the reader
    // refuses a count that doesn't belong to the version.
    image.fieldCount = 337;
    image.chunks.resize(337);  // version 1 ends before the waiting loot
    source = WithoutVersion3Fields(source);
    source.waitingLoot.clear();
    EXPECT_EQ(PlayerDataFromBytes(Serialize(image)), source);
}

TEST(PlayerDataBytes, AVersionTwoFileReadsWithNoAchievementsAndNoSwordGift) {
    PlayerData source = WithoutUncarried(Populated());
    Image image = Encode(source);
    image.version = 2;
    image.fieldCount = 338;
    image.chunks.resize(338);  // version 2 ends after the waiting loot
    // Nothing but the three version 3 fields may fall back to defaults. The waiting loot at
    // position 338 is the last field of this version and has to survive.
    const PlayerData back = PlayerDataFromBytes(Serialize(image));
    EXPECT_EQ(back, WithoutVersion3Fields(source));
    EXPECT_EQ(back.waitingLoot, source.waitingLoot);
    EXPECT_EQ(back.achievementsEarned, 0);
    EXPECT_EQ(back.achievementsCollected, 0);
    EXPECT_FALSE(back.tutorialSwordsGiven);
}

TEST(PlayerDataBytes, AVersionThreeFileKeepsAchievementsAndTheSwordGift) {
    PlayerData source;
    // The two integers hold different values, 1049601 and 1024, so an exchange of these
    // neighbouring fields would be noticed.
    source.achievementsEarned = (1 << 0) | (1 << 10) | (1 << 20);
    source.achievementsCollected = 1 << 10;
    source.tutorialSwordsGiven = true;
    for (const Carriage& carriage : kCarriages) {
        SCOPED_TRACE(carriage.label);
        EXPECT_EQ(carriage.roundTrip(source), source);
    }
}

TEST(PlayerDataBytes, CorruptDataIsRejected) {
    const auto u32 = [](uint32_t value) {
        Bytes out;
        PutU32(out, value);
        return out;
    };
    // Takes the first part by value and appends to that copy, which allows calls to be nested when
    // a payload is built from a count, a length and filler.
    const auto concat = [](Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const uint32_t textCap = static_cast<uint32_t>(kPlayerRecordMaxTextBytes);
    const uint32_t listCap = static_cast<uint32_t>(kPlayerRecordMaxStackLists);
    const uint32_t stackCap = static_cast<uint32_t>(kPlayerRecordMaxStacksPerList);

    // editImage runs before serialization and suits changes to whole fields. editBytes runs
    // afterwards and suits cuts at byte level. Either may be null, and each entry of messageParts
    // has to appear in the error.
    struct Case {
        const char* label;
        std::function<void(Image&)> editImage;
        std::function<void(Bytes&)> editBytes;
        std::vector<std::string> messageParts;
    };
    // Where the damage lies in a field, the message has to name its position and name. Copying
    // chunk 4 in at index 5, for example, puts a second arenaLevelsCleared where position 6
    // expects hardLevelsCleared. Limit cases look for "limit" and cuts for "truncated", which
    // keeps the two kinds of error apart.
    const Case cases[] = {
        {"empty input", nullptr, [](Bytes& b) { b.clear(); }, {"truncated", "magic"}},
        {"cut inside the magic", nullptr, [](Bytes& b) { b.resize(2); }, {"truncated", "magic"}},
        {"wrong magic", [](Image& im) { im.magic = "PBPX"; }, nullptr, {"wrong magic"}},
        {"magic in lower case", [](Image& im) { im.magic = "pbpd"; }, nullptr, {"wrong magic"}},
        {"cut inside the version", nullptr, [](Bytes& b) { b.resize(6); }, {"truncated", "format version"}},
        {"version 0", [](Image& im) { im.version = 0; }, nullptr, {"version 0"}},
        {"future version", [](Image& im) { im.version = 4; }, nullptr, {"version 4"}},
        {"cut inside the field count", nullptr, [](Bytes& b) { b.resize(10); }, {"truncated", "field count"}},
        {"one field too few counted", [](Image& im) { im.fieldCount = 340; }, nullptr, {"field count 340"}},
        {"an older version's count", [](Image& im) { im.fieldCount = 338; }, nullptr, {"field count 338"}},
        {"one field too many counted", [](Image& im) { im.fieldCount = 342; }, nullptr, {"field count 342"}},
        {"version 1 counting the new field", [](Image& im) { im.version = 1; }, nullptr, {"field count 341"}},
        {"version 2 counting the new fields", [](Image& im) { im.version = 2; }, nullptr, {"field count 341"}},
        {"version 2 missing its last field",
         [](Image& im) {
             // The header is consistent for version 2 but only 337 chunks follow, so the reader
             // runs out of data exactly at field 338.
             im.version = 2;
             im.fieldCount = 338;
             im.chunks.resize(337);
         },
         nullptr, {"truncated", "field 338 'waitingLoot'"}},
        {"version 2 with the new fields after its last",
         [](Image& im) {
             // All 341 chunks stay in place while the header announces 338. The last three must be
             // reported as leftovers, not read as fields.
             im.version = 2;
             im.fieldCount = 338;
         },
         nullptr, {"trailing bytes"}},
        {"no fields after the header", [](Image& im) { im.chunks.clear(); }, nullptr,
         {"truncated", "field 1 'email'"}},
        {"last field missing", [](Image& im) { im.chunks.pop_back(); }, nullptr,
         {"truncated", "field 341 'tutorialSwordsGiven'"}},
        {"first name misspelled", [](Image& im) { im.chunks[0].name = "emial"; }, nullptr,
         {"field 1 'email'", "emial"}},
        {"name wrong in the middle", [](Image& im) { im.chunks[99].name[0] ^= 0x20; }, nullptr,
         {"field 100 '" + NameAt(100) + "'"}},
        {"two fields of one type swapped", [](Image& im) { std::swap(im.chunks[1], im.chunks[2]); }, nullptr,
         {"field 2 'gold'", "rubies"}},
        {"extra field inserted", [](Image& im) { im.chunks.insert(im.chunks.begin() + 5, im.chunks[4]); }, nullptr,
         {"field 6 'hardLevelsCleared'"}},
        {"huge name length", [](Image& im) { im.chunks[0].nameLength = 0xFFFFFFFFu; }, nullptr, {"field 1 'email'"}},
        {"name length one short", [](Image& im) { im.chunks[0].nameLength = 4; }, nullptr, {"field 1 'email'"}},
        {"int tagged as float", [](Image& im) { ChunkNamed(im, "gold").tag = 2; }, nullptr,
         {"field 2 'gold'", "type tag 2"}},
        {"unknown type tag", [](Image& im) { ChunkNamed(im, "masterVolume").tag = 0xEE; }, nullptr,
         {"field 14 'masterVolume'", "type tag 238"}},
        {"text where an int belongs",
         [](Image& im) {
             // Tag and payload agree with each other here. The error has to come from comparing
             // the tag with the type the table gives for this field.
             Chunk& gold = ChunkNamed(im, "gold");
             gold.tag = 4;
             gold.payload = Payload(std::string("12"));
         },
         nullptr, {"field 2 'gold'"}},
        {"stack list where a text belongs", [](Image& im) { ChunkNamed(im, "char1class").tag = 5; }, nullptr,
         {"field 45 'char1class'"}},
        {"flag byte 2", [](Image& im) { ChunkNamed(im, "hardModeUnlocked").payload = {2}; }, nullptr,
         {"field 7 'hardModeUnlocked'"}},
        {"flag byte 255", [](Image& im) { ChunkNamed(im, "useShadows").payload = {0xFF}; }, nullptr,
         {"field 15 'useShadows'"}},
        {"text one byte over the limit",
         [&](Image& im) { ChunkNamed(im, "email").payload = concat(u32(textCap + 1), Bytes(textCap + 1, 'a')); },
         nullptr, {"field 1 'email'", "limit"}},
        {"huge text length",
         [&](Image& im) { ChunkNamed(im, "char1Name").payload = u32(0xFFFFFFFFu); }, nullptr,
         {"field 46 'char1Name'", "limit"}},
        {"text running past the end",
         [&](Image& im) {
             // The last text field claims more bytes than the rest of the file holds.
             ChunkNamed(im, "char10Name").payload = concat(u32(textCap), Bytes(3, 'a'));
         },
         nullptr, {"truncated", "field 217 'char10Name'"}},
        {"stack list count over the limit",
         [&](Image& im) {
             // Supplies a length for each announced list, listCap + 1 zeros in all, so the data is
             // complete and only the limit can be the reason for refusal.
             Bytes payload = u32(listCap + 1);
             for (uint32_t i = 0; i <= listCap; ++i) payload = concat(payload, u32(0));
             ChunkNamed(im, "bStacks").payload = payload;
         },
         nullptr, {"field 235 'bStacks'", "limit"}},
        {"huge stack list count", [&](Image& im) { ChunkNamed(im, "bStacks").payload = u32(0xFFFFFFFFu); }, nullptr,
         {"field 235 'bStacks'", "limit"}},
        {"stack list count past the end",
         [&](Image& im) { ChunkNamed(im, "equippedStacks").payload = u32(listCap); }, nullptr,
         {"truncated", "field 236 'equippedStacks'"}},
        {"stack list longer than the limit",
         [&](Image& im) {
             // One list with one stack too many, followed by all of its bytes at four per stack.
             // As with the list count, this makes the limit the cause and not missing data.
             ChunkNamed(im, "bStacks").payload = concat(concat(u32(1), u32(stackCap + 1)), Bytes((stackCap + 1) * 4, 0));
         },
         nullptr, {"field 235 'bStacks'", "limit"}},
        {"huge stack list length",
         [&](Image& im) { ChunkNamed(im, "bStacks").payload = concat(u32(1), u32(0xFFFFFFFFu)); }, nullptr,
         {"field 235 'bStacks'", "limit"}},
        {"stack list running past the end",
         [&](Image& im) { ChunkNamed(im, "bStacks").payload = concat(u32(1), u32(stackCap)); }, nullptr,
         {"truncated", "field 235 'bStacks'"}},
        {"one trailing byte", [](Image& im) { im.trailing = {0}; }, nullptr, {"1 trailing bytes"}},
        {"record written twice", nullptr,
         [](Bytes& b) {
             // The copy is required because a vector must not insert a range of its own elements:
             // growing it would invalidate the source iterators.
             const Bytes copy = b;
             b.insert(b.end(), copy.begin(), copy.end());
         },
         {"trailing"}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new image for each case keeps one edit from leaking into the next.
        Image image = Encode(Populated());
        if (c.editImage) c.editImage(image);
        Bytes bytes = Serialize(image);
        if (c.editBytes) c.editBytes(bytes);
        const std::string message = RecordErrorOf([&] { (void)PlayerDataFromBytes(bytes); });
        for (const std::string& part : c.messageParts) EXPECT_NE(message.find(part), std::string::npos) << message;
    }
}

TEST(PlayerDataBytes, EveryTruncationIsRejected) {
    const Bytes bytes = PlayerDataToBytes(Populated());
    // Tries each proper prefix, from no bytes up to one byte short of the full record. An
    // exception of another type is not caught here and fails the test.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        try {
            (void)PlayerDataFromBytes(std::span<const uint8_t>(bytes.data(), size));
            ADD_FAILURE() << "a record cut to " << size << " of " << bytes.size() << " bytes was accepted";
        } catch (const PlayerRecordError&) {
        }
    }
    // Shows that the uncut record is readable, so the refusals above are due to the cuts.
    EXPECT_NO_THROW((void)PlayerDataFromBytes(bytes));
}

// ---- size limits, shared by both writers -------------------------------------------------

TEST(PlayerDataLimits, WritersRefuseWhatReadersWouldRefuse) {
    // Each case goes one past a limit. The error has to name the field, and both writers must
    // refuse, so that neither produces a record its reader would turn down.
    const struct {
        const char* label;
        std::function<void(PlayerData&)> fill;
        const char* field;
    } cases[] = {
        {"text over the limit", [](PlayerData& d) { d.shopTimeStamp.assign(kPlayerRecordMaxTextBytes + 1, 't'); },
         "shopTimeStamp"},
        {"too many stack lists", [](PlayerData& d) { d.equippedStacks.resize(kPlayerRecordMaxStackLists + 1); },
         "equippedStacks"},
        {"stack list too long",
         [](PlayerData& d) {
             // The oversized list is the third one, which shows that the length check doesn't stop
             // after the first list.
             d.bStacks.resize(3);
             d.bStacks[2].stacks.resize(kPlayerRecordMaxStacksPerList + 1);
         },
         "bStacks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PlayerData data;
        c.fill(data);
        EXPECT_NE(RecordErrorOf([&] { (void)PlayerDataToBytes(data); }).find(c.field), std::string::npos);
        EXPECT_NE(RecordErrorOf([&] { (void)PlayerDataToJson(data); }).find(c.field), std::string::npos);
    }
}

TEST(PlayerDataLimits, CloudReaderRefusesOversizeValues) {
    // Parentheses matter here: they give one element more than the limit allows, each set to 1,
    // where braces would make a list of two numbers.
    const std::vector<int> longList(kPlayerRecordMaxStacksPerList + 1, 1);
    const struct {
        const char* label;
        // Each record holds a single key. That is enough because missing keys keep their defaults,
        // so the oversized value is the only thing to object to.
        Json record;
        const char* field;
    } cases[] = {
        {"text over the limit", Json{{"email", std::string(kPlayerRecordMaxTextBytes + 1, 'e')}}, "email"},
        {"too many stack lists", Json{{"bStacks", Json(std::vector<Json>(kPlayerRecordMaxStackLists + 1, Json::object()))}},
         "bStacks"},
        {"stack list too long", Json{{"equippedStacks", Json::array({Json{{"stacks", longList}}})}}, "equippedStacks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string message = RecordErrorOf([&] { (void)PlayerDataFromJson(c.record); });
        EXPECT_NE(message.find(c.field), std::string::npos) << message;
        EXPECT_NE(message.find("limit"), std::string::npos) << message;
    }
}

// ---- cloud carriage ----------------------------------------------------------------------

TEST(PlayerDataJson, KeysAndValueKindsFollowTheFieldTable) {
    const Json json = PlayerDataToJson(Populated());
    ASSERT_TRUE(json.is_object());
    // Together with the contains check for each field, an equal size proves that the object has no
    // keys beyond those in the table.
    EXPECT_EQ(json.size(), kPlayerRecordFieldCount);
    for (const PlayerFieldInfo& field : kPlayerDataFields) {
        const std::string name(field.name);
        SCOPED_TRACE(name);
        ASSERT_TRUE(json.contains(name));
        const Json& value = json.at(name);
        switch (field.type) {
        case PlayerFieldType::Int32: EXPECT_TRUE(value.is_number_integer()); break;
        // A float has to be written as a decimal number, which nlohmann::json keeps apart from
        // integers. The reader also accepts integers for these fields, so a round trip alone would
        // not notice the difference.
        case PlayerFieldType::Float: EXPECT_TRUE(value.is_number_float()); break;
        case PlayerFieldType::Bool: EXPECT_TRUE(value.is_boolean()); break;
        case PlayerFieldType::Text: EXPECT_TRUE(value.is_string()); break;
        case PlayerFieldType::StackLists:
            ASSERT_TRUE(value.is_array());
            for (const Json& list : value) {
                ASSERT_TRUE(list.is_object());
                // Each list is an object with "stacks" as its only key, which at() then confirms
                // by throwing if that key is absent.
                EXPECT_EQ(list.size(), 1u);
                EXPECT_TRUE(list.at("stacks").is_array());
            }
            break;
        }
    }
}

TEST(PlayerDataJson, StackListsTravelAsStacksObjects) {
    PlayerData data;
    data.bStacks = {ListWrapper{{1, 2, 3, 4, 5}}, ListWrapper{}};
    data.equippedStacks = {ListWrapper{{-9}}};
    const Json json = PlayerDataToJson(data);
    EXPECT_EQ(json.at("bStacks"), Json::parse(R"([{"stacks":[1,2,3,4,5]},{"stacks":[]}])"));
    EXPECT_EQ(json.at("equippedStacks"), Json::parse(R"([{"stacks":[-9]}])"));
    // An empty field is written as [] and not as null, which the reader refuses for a stack-list
    // field.
    EXPECT_EQ(PlayerDataToJson(PlayerData{}).at("bStacks"), Json::array());
}

TEST(PlayerDataJson, ValuesReadFromText) {
    // The text holds only a few keys, so the comparison also proves that the remaining fields keep
    // their defaults. 0.75 has an exact float form, so no rounding is involved.
    const PlayerData data = PlayerDataFromJsonText(
        R"({"email":"a@b.com","gold":120,"masterVolume":0.75,"useShadows":true,)"
        R"("char2Name":"Jax","bStacks":[{"stacks":[1,0,0,0,2]}],"world2Stage7Record":95})");
    PlayerData expected;
    expected.email = "a@b.com";
    expected.gold = 120;
    expected.masterVolume = 0.75f;
    expected.useShadows = true;
    expected.char2Name = "Jax";
    expected.bStacks = {ListWrapper{{1, 0, 0, 0, 2}}};
    expected.world2Stage7Record = 95;
    EXPECT_EQ(data, expected);
}

// A missing key keeps the default of that field and touches nothing else.
TEST(PlayerDataJson, MissingKeyKeepsTheDefault) {
    EXPECT_EQ(PlayerDataFromJson(Json::object()), PlayerData{});

    const PlayerData full = WithoutUncarried(Populated());
    const Json json = PlayerDataToJson(full);
    for (std::size_t position = 1; position <= kPlayerRecordFieldCount; ++position) {
        const std::string name = NameAt(position);
        SCOPED_TRACE(name);
        Json partial = json;
        partial.erase(name);
        const PlayerData back = PlayerDataFromJson(partial);
        std::vector<std::size_t> expected;
        for (std::size_t p = 1; p <= kPlayerRecordFieldCount; ++p) {
            // Leaves out the erased position and the fields that never travel. Erasing "gold"
            // leaves 341 - 13 - 1 = 327 positions, and erasing "password" leaves 328 because it
            // was not expected anyway.
            if (p != position && !IsUncarried(NameAt(p))) expected.push_back(p);
        }
        EXPECT_EQ(NonDefaultPositions(back), expected);
    }
}

TEST(PlayerDataJson, UnknownKeysAreIgnored) {
    Json json = PlayerDataToJson(Populated());
    json["futureField"] = Json::array({1, 2});
    // Keys are case-sensitive, so "Gold" is an unknown key and its text value must not reach the
    // integer field. The next line tests an unknown key inside a list object.
    json["Gold"] = "not the gold field";
    json["bStacks"][0]["extra"] = true;
    EXPECT_EQ(PlayerDataFromJson(json), WithoutUncarried(Populated()));
}

TEST(PlayerDataJson, AcceptedNumberAndListForms) {
    // nlohmann::json parses 7.0 and 1e3 as decimals, so an integer field has to accept decimals
    // without a fractional part. The int32 limits are the last accepted values, and the next
    // integers beyond them are refused in WrongValueKindsAreErrors.
    const struct {
        const char* label;
        const char* text;
        std::function<void(const PlayerData&)> check;
    } cases[] = {
        {"integer written as an integral decimal", R"({"gold":7.0})", [](const PlayerData& d) { EXPECT_EQ(d.gold, 7); }},
        {"integer in exponent form", R"({"gold":1e3})", [](const PlayerData& d) { EXPECT_EQ(d.gold, 1000); }},
        {"int32 minimum", R"({"gold":-2147483648})", [](const PlayerData& d) { EXPECT_EQ(d.gold, kIntMin); }},
        {"int32 maximum", R"({"rubies":2147483647})", [](const PlayerData& d) { EXPECT_EQ(d.rubies, kIntMax); }},
        {"decimal written as an integer", R"({"masterVolume":1})",
         [](const PlayerData& d) { EXPECT_EQ(d.masterVolume, 1.0f); }},
        {"decimal from a large integer", R"({"timePlayed":12345678901})",
         [](const PlayerData& d) { EXPECT_EQ(d.timePlayed, 12345678901.0f); }},
        {"decimal with more digits than a float", R"({"enemiesDowned":0.1000000000000000055511151231257827})",
         [](const PlayerData& d) { EXPECT_EQ(d.enemiesDowned, 0.1f); }},
        {"dropped and partial stack lists", R"({"bStacks":[null,{},{"stacks":[]},{"stacks":[3.0,-4]}]})",
         [](const PlayerData& d) {
             // null, {} and an empty "stacks" each become an empty list and are not skipped, so
             // the fourth entry stays the fourth.
             EXPECT_EQ(d.bStacks, (std::vector<ListWrapper>{{}, {}, {}, ListWrapper{{3, -4}}}));
         }},
        {"empty stack-list field", R"({"equippedStacks":[]})",
         [](const PlayerData& d) { EXPECT_TRUE(d.equippedStacks.empty()); }},
        {"empty text", R"({"char1class":""})", [](const PlayerData& d) { EXPECT_EQ(d.char1class, ""); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.check(PlayerDataFromJsonText(c.text));
    }
}

TEST(PlayerDataJson, WrongValueKindsAreErrors) {
    // Covers wrong kinds, fractions and values just out of range: 2147483648 is one above the
    // int32 maximum and 1e39 exceeds the largest float, about 3.4e38. A null is allowed as an
    // entry of a stack-list array but not as a whole field, as "stacks" or as a single stack.
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"gold", R"("5")"},
        {"gold", "1.5"},
        {"gold", "true"},
        {"gold", "null"},
        {"gold", "2147483648"},
        {"gold", "-2147483649"},
        {"gold", "1e20"},
        {"gold", "[1]"},
        {"gold", "{}"},
        {"shopItem15", "-0.5"},
        {"masterVolume", R"("0.5")"},
        {"masterVolume", "true"},
        {"masterVolume", "null"},
        {"masterVolume", "1e39"},
        {"timePlayed", "-1e39"},
        {"useShadows", "1"},
        {"useShadows", R"("true")"},
        {"hardModeUnlocked", "null"},
        {"email", "5"},
        {"email", "null"},
        {"email", R"(["a"])"},
        {"char10Name", "false"},
        {"bStacks", "{}"},
        {"bStacks", R"("x")"},
        {"bStacks", "null"},
        {"bStacks", "[5]"},
        {"bStacks", "[[1,2]]"},
        {"bStacks", R"([{"stacks":"x"}])"},
        {"bStacks", R"([{"stacks":{}}])"},
        {"bStacks", R"([{"stacks":null}])"},
        {"bStacks", R"([{"stacks":[1.5]}])"},
        {"bStacks", R"([{"stacks":[1,"2"]}])"},
        {"bStacks", R"([{"stacks":[2147483648]}])"},
        {"bStacks", R"([{"stacks":[null]}])"},
        {"equippedStacks", "[true]"},
    };
    const Json valid = PlayerDataToJson(Populated());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        // Starts from a valid record and replaces one key, so the bad value is the only possible
        // cause. The message must hold the key in single quotes.
        Json json = valid;
        json[c.key] = Json::parse(c.value);
        const std::string message = RecordErrorOf([&] { (void)PlayerDataFromJson(json); });
        EXPECT_NE(message.find(std::string("'") + c.key + "'"), std::string::npos) << message;
    }
}

TEST(PlayerDataJson, RootMustBeAnObject) {
    for (const char* text : {"null", "[]", "[{}]", R"("record")", "42", "true"}) {
        SCOPED_TRACE(text);
        // The result is not needed because RecordErrorOf itself reports a missing or different
        // exception. Both entry points are tested, the parsed value and the raw text.
        RecordErrorOf([&] { (void)PlayerDataFromJson(Json::parse(text)); });
        RecordErrorOf([&] { (void)PlayerDataFromJsonText(text); });
    }
}

TEST(PlayerDataJson, UnparsableTextIsAnError) {
    // These texts fail in the parser, before there is a root value to inspect. The error still has
    // to arrive as PlayerRecordError and not as an exception type of the JSON library.
    for (const char* text : {"", "{", R"({"gold":})", R"({"gold":1} trailing)", "{'gold':1}"}) {
        SCOPED_TRACE(text);
        RecordErrorOf([&] { (void)PlayerDataFromJsonText(text); });
    }
}

TEST(PlayerDataJson, NonFiniteDecimalsCannotBeWritten) {
    // The pointer to member lets one loop set each of the three floats, while the name beside it
    // is what the error has to mention.
    const struct {
        const char* field;
        float PlayerData::*member;
    } fields[] = {
        {"masterVolume", &PlayerData::masterVolume},
        {"timePlayed", &PlayerData::timePlayed},
        {"enemiesDowned", &PlayerData::enemiesDowned},
    };
    for (const auto& f : fields) {
        // nlohmann::json prints a non-finite number as null, which the reader refuses for a float
        // field. The writer therefore has to stop such a value before it becomes an unreadable
        // record.
        for (const float value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity()}) {
            SCOPED_TRACE(std::string(f.field) + " = " + std::to_string(value));
            PlayerData data;
            data.*f.member = value;
            EXPECT_NE(RecordErrorOf([&] { (void)PlayerDataToJson(data); }).find(f.field), std::string::npos);
        }
    }
}

TEST(PlayerDataJson, TextThatIsNotUtf8IsRefusedByEveryWriterAndReader) {
    // In order: a byte that UTF-8 never uses, an overlong form of "/", the surrogate U+D800, a
    // three-byte sequence cut after two bytes, and U+110000, one past the last code point.
    const char* kBad[] = {"bad \xff byte", "\xc0\xaf", "\xed\xa0\x80", "cut \xe2\x82", "\xf4\x90\x80\x80"};
    for (const char* bad : kBad) {
        SCOPED_TRACE(testing::PrintToString(std::string(bad)));
        PlayerData data;
        data.char1Name = bad;
        EXPECT_NE(RecordErrorOf([&] { (void)PlayerDataToJson(data); }).find("char1Name"), std::string::npos);
        EXPECT_NE(RecordErrorOf([&] { (void)PlayerDataToBytes(data); }).find("char1Name"), std::string::npos);

        // A file or a JSON value carrying the bytes anyway is refused when read.
        PlayerData good;
        // The writer won't produce a file with bad text, so a valid one is made with a placeholder
        // of the same byte length. Overwriting it in place keeps the stored length correct,
        // leaving the encoding as the only thing wrong.
        good.char1Name = std::string(std::strlen(bad), 'x');
        std::vector<uint8_t> bytes = PlayerDataToBytes(good);
        const std::string marker = good.char1Name;
        // The first match is the name's own text: the shortest placeholder is two x's, and no
        // earlier field name has two in a row.
        auto at = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
        // Stops before the copy below could write past the end of the vector if the placeholder
        // were not found.
        ASSERT_NE(at, bytes.end());
        std::copy(bad, bad + std::strlen(bad), at);
        EXPECT_NE(RecordErrorOf([&] { (void)PlayerDataFromBytes(bytes); }).find("UTF-8"), std::string::npos);
        Json json = Json::object();
        // Set directly on the value, because a JSON parser would already reject these bytes in
        // text. This way the reader's own check is reached.
        json["char1Name"] = std::string(bad);
        EXPECT_NE(RecordErrorOf([&] { (void)PlayerDataFromJson(json); }).find("UTF-8"), std::string::npos);
    }
    PlayerData fine;
    // Valid characters of two, three and four bytes must still be accepted, which guards against a
    // check that is too strict.
    fine.char1Name = "Zoë 名前 \xf0\x9f\x98\x80";
    EXPECT_EQ(ThroughBytes(fine), fine);
}
