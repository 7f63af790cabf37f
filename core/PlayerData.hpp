#pragma once

// The player record: one flat record holding everything a player keeps between runs and
// devices. The save builds a fresh one from the managers and writes it; the load reads one
// back and applies it field by field. Its fields, their order and types come from
// core/PlayerDataFields.def.
//
// Two carriages:
//  - local file (binary, our own layout, see PlayerDataToBytes below);
//  - cloud copy (one JSON object keyed by field name, see PlayerDataToJson below).
//
// The record never carries a password: both writers always write `hidePassword` and
// `rememberPassword` false, `password` empty and `char1Unspent` .. `char10Unspent` 0,
// whatever the caller put there, and both readers hand those fields back at their defaults.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// One stack list of the record: the bonus-stack counts of one item.
struct ListWrapper {
    std::vector<int32_t> stacks;

    bool operator==(const ListWrapper&) const = default;
};

struct PlayerData {
#define PD_FIELD(Type, name) Type name{};
#include "core/PlayerDataFields.def"

    bool operator==(const PlayerData&) const = default;
};

// Thrown by every reader and writer of the record when the data cannot travel: corrupt or
// foreign bytes, a JSON value of the wrong type, a value over the size limits.
class PlayerRecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The kinds of field a record holds. The numeric values are the type tags of the local file.
enum class PlayerFieldType : uint8_t {
    Int32 = 1,
    Float = 2,
    Bool = 3,
    Text = 4,
    StackLists = 5,  // list of ListWrapper
};

template <class T>
struct PlayerFieldTypeOf;  // only the carried types have a tag
template <>
struct PlayerFieldTypeOf<int32_t> {
    static constexpr PlayerFieldType value = PlayerFieldType::Int32;
};
template <>
struct PlayerFieldTypeOf<float> {
    static constexpr PlayerFieldType value = PlayerFieldType::Float;
};
template <>
struct PlayerFieldTypeOf<bool> {
    static constexpr PlayerFieldType value = PlayerFieldType::Bool;
};
template <>
struct PlayerFieldTypeOf<std::string> {
    static constexpr PlayerFieldType value = PlayerFieldType::Text;
};
template <>
struct PlayerFieldTypeOf<std::vector<ListWrapper>> {
    static constexpr PlayerFieldType value = PlayerFieldType::StackLists;
};

struct PlayerFieldInfo {
    std::string_view name;
    PlayerFieldType type;
};

// Every field of the record in declared order; index 0 is position 1.
inline constexpr PlayerFieldInfo kPlayerDataFields[] = {
#define PD_FIELD(Type, name) PlayerFieldInfo{#name, PlayerFieldTypeOf<Type>::value},
#include "core/PlayerDataFields.def"
};

inline constexpr std::size_t kPlayerRecordFieldCount = std::size(kPlayerDataFields);
static_assert(kPlayerRecordFieldCount == 341, "the player record has 341 fields");

// Position (counting from 1) of the field with this name, or 0 when there is none.
constexpr std::size_t PlayerDataFieldPosition(std::string_view name) {
    for (std::size_t i = 0; i < kPlayerRecordFieldCount; ++i) {
        if (kPlayerDataFields[i].name == name) return i + 1;
    }
    return 0;
}

// Name of the local save file, appended to the persistent data folder.
inline constexpr std::string_view kPlayerRecordFileName = "/playerInfo.dat";

// Local file layout, all integers little-endian:
//   magic "PBPD" (4 bytes), format version (uint32), field count (uint32, 341), then for every
//   field in declared order: name length (uint32) + name bytes, type tag (uint8, see
//   PlayerFieldType), value:
//     Int32       4 bytes two's complement
//     Float       4 bytes IEEE-754 binary32 bit pattern
//     Bool        1 byte, 0 or 1
//     Text        length (uint32) + bytes
//     StackLists  list count (uint32), then per ListWrapper: count (uint32) + int32 values
//   and nothing after the last field.
inline constexpr char kPlayerRecordMagic[4] = {'P', 'B', 'P', 'D'};
inline constexpr uint32_t kPlayerRecordFormatVersion = 3;

// Every format version this game reads, with the number of fields its files hold: each
// version only appended fields, so an older file is the first fieldCount fields of the table
// and the fields after them keep their defaults.
struct PlayerRecordFormat {
    uint32_t version;
    std::size_t fieldCount;
};
inline constexpr PlayerRecordFormat kPlayerRecordFormats[] = {
    {1, 337},  // before the waiting loot
    {2, 338},  // before the achievements and the tutorial's sword gift
    {kPlayerRecordFormatVersion, kPlayerRecordFieldCount},
};

// Size limits of every carriage, far above anything the game writes (a bag holds 18 items,
// a party 10 heroes, a stack list 5 counts). Writers refuse to produce a record that the
// readers would refuse, and readers never allocate more than these allow.
inline constexpr std::size_t kPlayerRecordMaxTextBytes = 64 * 1024;
inline constexpr std::size_t kPlayerRecordMaxStackLists = 1024;
inline constexpr std::size_t kPlayerRecordMaxStacksPerList = 1024;

// Local carriage. Reading checks everything (magic, version, field count, each field's name
// and type at its position, value sizes, truncation, trailing bytes) and throws
// PlayerRecordError naming the position and field; it never returns a partial record.
// Writing throws PlayerRecordError only when a value is over the size limits or a text is not
// valid UTF-8 (both carriages read texts as UTF-8 only).
std::vector<uint8_t> PlayerDataToBytes(const PlayerData& data);
PlayerData PlayerDataFromBytes(std::span<const uint8_t> bytes);

// Cloud carriage: one JSON object with the field names as keys; integers and decimals as
// numbers, flags as booleans, texts as strings, each stack-list field as an array of
// {"stacks": [integers]} objects.
//
// Writing throws PlayerRecordError for a value over the size limits, a text that is not valid
// UTF-8 and a decimal that is not finite (JSON has no NaN or infinity).
//
// Reading (like a field-by-field JSON mapper that overwrites a fresh record):
//  - the root must be an object, otherwise PlayerRecordError;
//  - a missing key keeps the field's default (older records, and cloud databases that drop
//    empty arrays), unknown keys are ignored;
//  - a present value of the wrong kind is a PlayerRecordError naming the field, null included:
//    integer fields take JSON integers, or decimals with an integral value, within the 32-bit
//    range; decimal fields take any number that fits a float; flags only true/false; texts
//    only strings, and only valid UTF-8; stack-list fields only arrays;
//  - inside a stack-list array each element is an object whose "stacks" is an array of
//    integers; a null element or an object without "stacks" reads as an empty ListWrapper
//    (the database drops empty objects and arrays), anything else is an error;
//  - values over the size limits are errors.
nlohmann::json PlayerDataToJson(const PlayerData& data);
PlayerData PlayerDataFromJson(const nlohmann::json& json);

// The same cloud carriage as raw JSON text; unparsable text is a PlayerRecordError. Note that
// the text "null" (an empty cloud path) is not a record and throws too: callers that need to
// tell "nothing stored" apart check for it first.
std::string PlayerDataToJsonText(const PlayerData& data);
PlayerData PlayerDataFromJsonText(std::string_view text);
