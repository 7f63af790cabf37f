/*
 * Turns a PlayerData value into a compact byte sequence for the local file or into a JSON object
 * for the cloud, and back. Both carriages expand the same field table, calling one overload per
 * value type, so names, order and types come from a single place. The byte form depends on order
 * and checks each stored name and type tag. The JSON form looks fields up by key and tolerates
 * absent ones. Shared helpers apply the same size and UTF-8 limits in both directions, and data
 * that breaks a rule ends in a PlayerRecordError naming the field where one is known. Conversions
 * fill a fresh or copied record, so a failure leaves the caller's data untouched.
 */
#include "core/PlayerData.hpp"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/PlayerRecordChecks.hpp"

// Spot checks of the table layout that the rest of the game relies on.
static_assert(PlayerDataFieldPosition("email") == 1);
static_assert(PlayerDataFieldPosition("password") == 29);
static_assert(PlayerDataFieldPosition("formation1unit1ID") == 30);
static_assert(PlayerDataFieldPosition("formation2unit10ID") == 44);
static_assert(PlayerDataFieldPosition("char1class") == 45);
// A hero block spans 19 fields: 11 for the hero, the unspent points included, then an ID and an
// upgrade count for each of four equipment slots. Block N starts at 45 + 19 * (N - 1), so hero 7
// starts at 159. Its first slot is 4 * 7 - 3 = 25, found 11 fields further on at 170.
static_assert(PlayerDataFieldPosition("char7class") == 45 + 19 * 6);
static_assert(PlayerDataFieldPosition("slot25ID") == 45 + 19 * 6 + 11);
static_assert(PlayerDataFieldPosition("char10class") == 45 + 19 * 9);
static_assert(PlayerDataFieldPosition("slot40upgrades") == 234);
static_assert(PlayerDataFieldPosition("bStacks") == 235);
static_assert(PlayerDataFieldPosition("equippedStacks") == 236);
static_assert(PlayerDataFieldPosition("bag1ID") == 237);
static_assert(PlayerDataFieldPosition("bag18upgrades") == 272);
static_assert(PlayerDataFieldPosition("shopItem1") == 273);
static_assert(PlayerDataFieldPosition("shopItem15") == 287);
static_assert(PlayerDataFieldPosition("world1Stage1Record") == 288);
static_assert(PlayerDataFieldPosition("world4Stage10Record") == 327);
static_assert(PlayerDataFieldPosition("challengeStage10Record") == 337);
// Fields behind this point must also stay in order. An older file is read as a prefix of the
// table, so a new field can only go at the end; inserted earlier, it would shift the following
// positions and make stored names mismatch.
static_assert(PlayerDataFieldPosition("waitingLoot") == 338);
static_assert(PlayerDataFieldPosition("achievementsEarned") == 339);
static_assert(PlayerDataFieldPosition("tutorialSwordsGiven") == 341);

namespace {

using Json = nlohmann::json;

// Positions in messages are 1-based, matching the numbers in the layout checks above.
std::string FieldLabel(std::size_t position, const char* name) {
    return "field " + std::to_string(position) + " '" + name + "'";
}

// Being noreturn, it lets value-returning functions end in a call to it without a return statement
// of their own.
[[noreturn]] void Fail(const std::string& what) {
    throw PlayerRecordError("player record: " + what);
}

[[noreturn]] void FailField(std::size_t position, const char* name, const std::string& what) {
    Fail(FieldLabel(position, name) + ": " + what);
}

// The fields the record never carries: the sign-in switches, the password and the unspent
// points of every hero block.
void ClearUncarriedFields(PlayerData& data) {
    data.hidePassword = false;
    data.rememberPassword = false;
    data.password.clear();
// With plain fields and stack lists expanding to nothing, only the hero blocks of the table
// produce code here. PD_FIELD gets other bodies further down without an #undef in between, so the
// table include has to drop the macros itself.
#define PD_FIELD(Type, name)
#define PD_STACKS(name)
#define PD_HERO_BLOCK(N, S1, S2, S3, S4) data.char##N##Unspent = 0;
#include "core/PlayerDataFields.def"
}

// ---- size limits shared by both carriages ----------------------------------------------

void CheckTextSize(std::size_t size, std::size_t position, const char* name) {
    // The limit counts bytes, not characters, so text outside ASCII reaches it with fewer letters.
    // A text of exactly the limit passes.
    if (size > kPlayerRecordMaxTextBytes) {
        FailField(position, name,
                  "text of " + std::to_string(size) + " bytes exceeds the limit of " +
                      std::to_string(kPlayerRecordMaxTextBytes));
    }
}

// Texts travel as UTF-8 both ways: JSON cannot hold anything else, and a name that is not
// text must not reach the screen or the state dump.
void CheckText(std::string_view text, std::size_t position, const char* name) {
    // The size goes first, so the UTF-8 scan never runs over a text beyond the limit.
    CheckTextSize(text.size(), position, name);
    if (!IsValidUtf8(text)) FailField(position, name, "the text is not valid UTF-8");
}

// Takes a bare count so that a stored count can be refused before any list is created from it.
void CheckStackListCount(std::size_t count, std::size_t position, const char* name) {
    if (count > kPlayerRecordMaxStackLists) {
        FailField(position, name,
                  std::to_string(count) + " stack lists exceed the limit of " +
                      std::to_string(kPlayerRecordMaxStackLists));
    }
}

// The list index in the message is 0-based, unlike the field position beside it.
void CheckStackCount(std::size_t count, std::size_t list, std::size_t position, const char* name) {
    if (count > kPlayerRecordMaxStacksPerList) {
        FailField(position, name,
                  "stack list " + std::to_string(list) + " has " + std::to_string(count) +
                      " entries, over the limit of " +
                      std::to_string(kPlayerRecordMaxStacksPerList));
    }
}

// ---- local carriage --------------------------------------------------------------------

class ByteWriter {
public:
    void U8(uint8_t value) { bytes_.push_back(value); }
    void U32(uint32_t value) {
        // Lowest byte first, whatever the byte order of the machine: 258 (0x0102) is written as 02
        // 01 00 00. ByteReader::U32 must mirror this.
        for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>(value >> shift));
    }
    // The cast keeps the two's complement bits, so -1 travels as FF FF FF FF and I32 in the reader
    // restores it.
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void Raw(const void* data, std::size_t size) {
        const auto* begin = static_cast<const uint8_t*>(data);
        bytes_.insert(bytes_.end(), begin, begin + size);
    }
    // A 4-byte length followed by the bytes, with no terminator. The narrowing cast relies on the
    // text being short: field values pass CheckText first, and names come from the table.
    void Text(std::string_view text) {
        U32(static_cast<uint32_t>(text.size()));
        Raw(text.data(), text.size());
    }
    // Hands the buffer over by move, so this must be the last call on a writer.
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

// Each field carries its own name and type tag in front of the value. For the field email that is
// 4 length bytes, 5 letters and 1 tag byte, 10 bytes before the value starts.
void WriteHeader(ByteWriter& out, const char* name, PlayerFieldType type) {
    out.Text(name);
    out.U8(static_cast<uint8_t>(type));
}

// The position is unused here, but the parameter stays so that the table macro can call any
// overload in the same way.
void WriteField(ByteWriter& out, std::size_t /*position*/, const char* name, int32_t value) {
    WriteHeader(out, name, PlayerFieldType::Int32);
    out.I32(value);
}

void WriteField(ByteWriter& out, std::size_t /*position*/, const char* name, float value) {
    WriteHeader(out, name, PlayerFieldType::Float);
    // Stores the raw bits, so the value comes back exactly, without decimal rounding. Infinities
    // and NaN can be written too, which the JSON carriage refuses.
    out.U32(std::bit_cast<uint32_t>(value));
}

void WriteField(ByteWriter& out, std::size_t /*position*/, const char* name, bool value) {
    WriteHeader(out, name, PlayerFieldType::Bool);
    out.U8(value ? 1 : 0);
}

void WriteField(ByteWriter& out, std::size_t position, const char* name, const std::string& value) {
    CheckText(value, position, name);
    WriteHeader(out, name, PlayerFieldType::Text);
    out.Text(value);
}

// Layout after the header: the list count, then for each list its entry count and its entries, all
// 4 bytes wide. The two lists {5} and {} give 2, 1, 5, 0, which is 16 bytes. Empty lists are
// written as well, because a list's index ties it to its owner.
void WriteField(ByteWriter& out, std::size_t position, const char* name,
                const std::vector<ListWrapper>& value) {
    CheckStackListCount(value.size(), position, name);
    for (std::size_t i = 0; i < value.size(); ++i) CheckStackCount(value[i].stacks.size(), i, position, name);
    WriteHeader(out, name, PlayerFieldType::StackLists);
    out.U32(static_cast<uint32_t>(value.size()));
    for (const ListWrapper& list : value) {
        out.U32(static_cast<uint32_t>(list.stacks.size()));
        for (int32_t stack : list.stacks) out.I32(stack);
    }
}

// Reads the local layout; every failure names what was being read.
class ByteReader {
public:
    // Keeps only a span: the caller's bytes must outlive the reader and any view it returns.
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // The subtraction cannot wrap as long as each read is preceded by a Need or NeedLazy for its
    // size, since the offset then never passes the end.
    std::size_t Remaining() const { return bytes_.size() - offset_; }
    std::size_t Offset() const { return offset_; }

    // `what` is only turned into a message when the data runs out.
    void Need(std::size_t size, const std::string& what) const {
        if (Remaining() < size) {
            Fail("truncated data while reading " + what + " at byte " + std::to_string(offset_) +
                 " (needs " + std::to_string(size) + " bytes, " + std::to_string(Remaining()) +
                 " left)");
        }
    }
    // Takes a callable instead of a string, so reading hundreds of intact fields builds no message
    // text; the description is made only once the data has run out.
    template <class Describe>
    void NeedLazy(std::size_t size, Describe&& describe) const {
        if (Remaining() < size) Need(size, describe());
    }

    // This and the reads below do no bounds check of their own. Call Need or NeedLazy for the full
    // size first, or they run past the span.
    uint8_t U8() { return bytes_[offset_++]; }
    uint32_t U32() {
        uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8) value |= static_cast<uint32_t>(bytes_[offset_++]) << shift;
        return value;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    // Returns a window into the input and moves past it without copying. Whoever keeps the text
    // has to copy it, as the text overload of ReadField does.
    std::string_view View(std::size_t size) {
        std::string_view view(reinterpret_cast<const char*>(bytes_.data() + offset_), size);
        offset_ += size;
        return view;
    }

private:
    std::span<const uint8_t> bytes_;
    std::size_t offset_ = 0;
};

// Leaves the reader at the first byte of the value, or throws. Comparing the stored name with the
// table's catches a shifted or reordered file at the first wrong field, before its value bytes are
// taken for something else.
void ReadHeader(ByteReader& in, std::size_t position, const char* name, PlayerFieldType type) {
    const auto label = [&] { return FieldLabel(position, name); };
    in.NeedLazy(4, [&] { return "the name of " + label(); });
    const uint32_t nameSize = in.U32();
    const std::size_t expectedSize = std::strlen(name);
    // The length is compared before any name bytes are read, so a corrupt length cannot decide how
    // far the reader moves.
    if (nameSize != expectedSize) {
        // Show a plausible stored name (another field's, usually); only count a wild length.
        if (nameSize <= 64 && in.Remaining() >= nameSize) {
            FailField(position, name, "stored name is '" + std::string(in.View(nameSize)) + "'");
        }
        FailField(position, name, "stored name length " + std::to_string(nameSize) + " does not fit");
    }
    in.NeedLazy(nameSize, [&] { return "the name of " + label(); });
    const std::string_view stored = in.View(nameSize);
    if (stored != name) FailField(position, name, "stored name is '" + std::string(stored) + "'");
    in.NeedLazy(1, [&] { return "the type of " + label(); });
    const uint8_t tag = in.U8();
    // A field whose name stayed but whose type changed stops here; otherwise a 4-byte integer
    // could be taken for a float without notice.
    if (tag != static_cast<uint8_t>(type)) {
        FailField(position, name,
                  "stored type tag " + std::to_string(tag) + ", expected " +
                      std::to_string(static_cast<unsigned>(type)));
    }
}

void ReadField(ByteReader& in, std::size_t position, const char* name, int32_t& value) {
    ReadHeader(in, position, name, PlayerFieldType::Int32);
    in.NeedLazy(4, [&] { return "the value of " + FieldLabel(position, name); });
    value = in.I32();
}

void ReadField(ByteReader& in, std::size_t position, const char* name, float& value) {
    ReadHeader(in, position, name, PlayerFieldType::Float);
    in.NeedLazy(4, [&] { return "the value of " + FieldLabel(position, name); });
    value = std::bit_cast<float>(in.U32());
}

void ReadField(ByteReader& in, std::size_t position, const char* name, bool& value) {
    ReadHeader(in, position, name, PlayerFieldType::Bool);
    in.NeedLazy(1, [&] { return "the value of " + FieldLabel(position, name); });
    const uint8_t stored = in.U8();
    // Strict on purpose of detection: a byte such as 2 means the data is damaged, so it is
    // reported instead of being read as true.
    if (stored > 1) FailField(position, name, "flag byte " + std::to_string(stored) + " is neither 0 nor 1");
    value = stored == 1;
}

void ReadField(ByteReader& in, std::size_t position, const char* name, std::string& value) {
    ReadHeader(in, position, name, PlayerFieldType::Text);
    in.NeedLazy(4, [&] { return "the text length of " + FieldLabel(position, name); });
    const uint32_t size = in.U32();
    // Checked before asking for the bytes, so a wild length is reported as over the limit, not as
    // truncated data.
    CheckTextSize(size, position, name);
    in.NeedLazy(size, [&] { return "the text of " + FieldLabel(position, name); });
    const std::string_view text = in.View(size);
    CheckText(text, position, name);
    value.assign(text);
}

void ReadField(ByteReader& in, std::size_t position, const char* name, std::vector<ListWrapper>& value) {
    ReadHeader(in, position, name, PlayerFieldType::StackLists);
    in.NeedLazy(4, [&] { return "the list count of " + FieldLabel(position, name); });
    const uint32_t count = in.U32();
    CheckStackListCount(count, position, name);
    // Every list takes at least its 4-byte count, so a count past the end fails before any
    // allocation.
    in.NeedLazy(std::size_t{count} * 4, [&] { return "the stack lists of " + FieldLabel(position, name); });
    // Filled apart from the target, which receives the lists only after the last entry was read.
    std::vector<ListWrapper> lists(count);
    for (uint32_t i = 0; i < count; ++i) {
        const auto label = [&] { return "stack list " + std::to_string(i) + " of " + FieldLabel(position, name); };
        in.NeedLazy(4, label);
        const uint32_t size = in.U32();
        CheckStackCount(size, i, position, name);
        // Confirms that the entries are really there before the resize below allocates room for
        // them.
        in.NeedLazy(std::size_t{size} * 4, label);
        lists[i].stacks.resize(size);
        for (int32_t& stack : lists[i].stacks) stack = in.I32();
    }
    value = std::move(lists);
}

// ---- cloud carriage --------------------------------------------------------------------

Json ToJsonValue(std::size_t, const char*, int32_t value) { return Json(value); }

Json ToJsonValue(std::size_t position, const char* name, float value) {
    // JSON has no notation for infinity or NaN, and the library would write null, which the load
    // would then refuse as not a number.
    if (!std::isfinite(value)) FailField(position, name, "a decimal that is not finite cannot be written as JSON");
    // Widening a float to double is exact, so narrowing it again on load restores the same value.
    return Json(static_cast<double>(value));
}

Json ToJsonValue(std::size_t, const char*, bool value) { return Json(value); }

Json ToJsonValue(std::size_t position, const char* name, const std::string& value) {
    CheckText(value, position, name);
    return Json(value);
}

Json ToJsonValue(std::size_t position, const char* name, const std::vector<ListWrapper>& value) {
    CheckStackListCount(value.size(), position, name);
    Json lists = Json::array();
    for (std::size_t i = 0; i < value.size(); ++i) {
        CheckStackCount(value[i].stacks.size(), i, position, name);
        // Each list becomes an object with one key, so {5} and {} turn into
        // [{"stacks":[5]},{"stacks":[]}].
        lists.push_back(Json{{"stacks", value[i].stacks}});
    }
    return lists;
}

// A JSON number as a 32-bit integer; false when the value is no number or out of range.
bool JsonToInt32(const Json& value, int32_t& out) {
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    // Must come before the signed test, because the library's is_number_integer is also true for
    // unsigned values. Read as signed, 18446744073709551615 would wrap to -1 and pass the range
    // check.
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(kMax)) return false;
        out = static_cast<int32_t>(number);
        return true;
    }
    if (value.is_number_integer()) {
        const int64_t number = value.get<int64_t>();
        if (number < kMin || number > kMax) return false;
        out = static_cast<int32_t>(number);
        return true;
    }
    // Whole decimals are accepted, so 3.0 gives 3 while 3.5 is refused. The range test has to
    // precede the cast, since converting an out-of-range double to an integer is undefined;
    // 2147483648.0 fails there.
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::trunc(number) != number) return false;
        if (number < static_cast<double>(kMin) || number > static_cast<double>(kMax)) return false;
        out = static_cast<int32_t>(number);
        return true;
    }
    return false;
}

// Only numbers are quoted by value. Other kinds are named by type, so the content of a text does
// not end up in the message.
std::string Describe(const Json& value) {
    if (value.is_number()) return "the number " + value.dump();
    return std::string("a JSON ") + value.type_name();
}

void FromJsonValue(const Json& value, std::size_t position, const char* name, int32_t& out) {
    if (!JsonToInt32(value, out)) {
        FailField(position, name, "expected a 32-bit integer, got " + Describe(value));
    }
}

// Integers are welcome as well, since a whole float may come back without its decimal point.
void FromJsonValue(const Json& value, std::size_t position, const char* name, float& out) {
    if (!value.is_number()) FailField(position, name, "expected a number, got " + Describe(value));
    const double number = value.get<double>();
    // Checked before narrowing: converting a double beyond the float range is undefined.
    if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
        FailField(position, name, Describe(value) + " does not fit a 32-bit float");
    }
    out = static_cast<float>(number);
}

void FromJsonValue(const Json& value, std::size_t position, const char* name, bool& out) {
    // No conversion from numbers: 1 or 0 is refused here, although the integer overload accepts
    // 3.0.
    if (!value.is_boolean()) FailField(position, name, "expected true or false, got " + Describe(value));
    out = value.get<bool>();
}

void FromJsonValue(const Json& value, std::size_t position, const char* name, std::string& out) {
    if (!value.is_string()) FailField(position, name, "expected a string, got " + Describe(value));
    const auto& text = value.get_ref<const std::string&>();
    CheckText(text, position, name);
    out = text;
}

void FromJsonValue(const Json& value, std::size_t position, const char* name, std::vector<ListWrapper>& out) {
    if (!value.is_array()) FailField(position, name, "expected an array of stack lists, got " + Describe(value));
    CheckStackListCount(value.size(), position, name);
    // Sized up front so that lists are filled by index. A skipped element leaves an empty list in
    // its place, and the later lists keep their numbers.
    std::vector<ListWrapper> lists(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const Json& element = value[i];
        if (element.is_null()) continue;  // an empty list the database dropped
        if (!element.is_object()) {
            FailField(position, name,
                      "stack list " + std::to_string(i) + ": expected an object, got " + Describe(element));
        }
        const auto stacks = element.find("stacks");
        // An object without the key also counts as an empty list, so that the lists behind it do
        // not move.
        if (stacks == element.end()) continue;
        if (!stacks->is_array()) {
            FailField(position, name,
                      "stack list " + std::to_string(i) + ": \"stacks\" must be an array, got " + Describe(*stacks));
        }
        CheckStackCount(stacks->size(), i, position, name);
        lists[i].stacks.resize(stacks->size());
        for (std::size_t k = 0; k < stacks->size(); ++k) {
            if (!JsonToInt32((*stacks)[k], lists[i].stacks[k])) {
                FailField(position, name,
                          "stack list " + std::to_string(i) + " entry " + std::to_string(k) +
                              ": expected a 32-bit integer, got " + Describe((*stacks)[k]));
            }
        }
    }
    out = std::move(lists);
}

}  // namespace

std::vector<uint8_t> PlayerDataToBytes(const PlayerData& source) {
    // Works on a copy, because clearing the uncarried fields must not wipe the password and
    // sign-in switches of the running game.
    PlayerData data = source;
    ClearUncarriedFields(data);

    ByteWriter out;
    out.Raw(kPlayerRecordMagic, sizeof kPlayerRecordMagic);
    out.U32(kPlayerRecordFormatVersion);
    // The count follows from the version and is stored as a cross-check; the reader refuses a file
    // where the two disagree.
    out.U32(static_cast<uint32_t>(kPlayerRecordFieldCount));
    std::size_t position = 0;
// The member name itself becomes the stored name. Renaming a member therefore makes existing files
// unreadable, and in JSON its old key would be passed over.
#define PD_FIELD(Type, name) WriteField(out, ++position, #name, data.name);
#include "core/PlayerDataFields.def"
    return out.Take();
}

// Checks run from the outside in: magic, version, field count, the fields in table order, then the
// end of the data. Nothing is returned unless all of them pass.
PlayerData PlayerDataFromBytes(std::span<const uint8_t> bytes) {
    ByteReader in(bytes);
    in.Need(sizeof kPlayerRecordMagic, "the magic");
    if (std::memcmp(in.View(sizeof kPlayerRecordMagic).data(), kPlayerRecordMagic, sizeof kPlayerRecordMagic) != 0) {
        Fail("wrong magic, not a player record file");
    }
    in.Need(4, "the format version");
    const uint32_t version = in.U32();
    // Zero stands for an unknown version, so an entry in the format list needs a field count above
    // zero.
    std::size_t expected = 0;
    for (const PlayerRecordFormat& format : kPlayerRecordFormats)
        if (format.version == version) expected = format.fieldCount;
    if (expected == 0) {
        Fail("unknown format version " + std::to_string(version) + " (this game reads versions 1 to " +
             std::to_string(kPlayerRecordFormatVersion) + ")");
    }
    in.Need(4, "the field count");
    const uint32_t fieldCount = in.U32();
    if (fieldCount != expected) {
        Fail("field count " + std::to_string(fieldCount) + " does not match the " + std::to_string(expected) +
             " fields of the record");
    }

    PlayerData data;
    // Counts the fields read so far. With 338 expected, waitingLoot at position 338 is still read,
    // then the condition turns false and the counter stays put, so achievementsEarned and the
    // fields after it are skipped.
    std::size_t position = 0;
    // An older file ends before the fields added since; those keep their defaults.
#define PD_FIELD(Type, name) \
    if (position < expected) ReadField(in, ++position, #name, data.name);
#include "core/PlayerDataFields.def"

    // Left-over bytes mean that the count and the content disagree, so the file is refused even
    // though each field was readable.
    if (in.Remaining() != 0) {
        Fail(std::to_string(in.Remaining()) + " trailing bytes after the last field (byte " +
             std::to_string(in.Offset()) + ")");
    }
    // Repeated on reading, so a password or switch found in a file written elsewhere is dropped.
    ClearUncarriedFields(data);
    return data;
}

nlohmann::json PlayerDataToJson(const PlayerData& source) {
    PlayerData data = source;
    ClearUncarriedFields(data);

    Json json = Json::object();
    std::size_t position = 0;
// The position only serves error messages here; the JSON object is keyed by name.
#define PD_FIELD(Type, name) \
    ++position;              \
    json[#name] = ToJsonValue(position, #name, data.name);
#include "core/PlayerDataFields.def"
    return json;
}

PlayerData PlayerDataFromJson(const nlohmann::json& json) {
    if (!json.is_object()) Fail("cloud record must be a JSON object, got " + Describe(json));

    PlayerData data;
    std::size_t position = 0;
// An absent key keeps the field's default, which lets a record with fewer fields load. A key that
// is present must have the right type, so an explicit null fails. Keys the table does not know are
// ignored.
#define PD_FIELD(Type, name)                                                     \
    ++position;                                                                  \
    if (const auto found = json.find(#name); found != json.end()) {              \
        FromJsonValue(*found, position, #name, data.name);                       \
    }
#include "core/PlayerDataFields.def"

    ClearUncarriedFields(data);
    return data;
}

std::string PlayerDataToJsonText(const PlayerData& data) {
    const Json json = PlayerDataToJson(data);
    // Only the dump sits in the try block: the conversion above already reports problems as
    // PlayerRecordError, and library errors are translated to the same type.
    try {
        return json.dump();
    } catch (const Json::exception& error) {
        Fail(std::string("cannot write the cloud record as JSON text: ") + error.what());
    }
}

PlayerData PlayerDataFromJsonText(std::string_view text) {
    // Declared outside the try block so that the conversion runs after it, and its field errors
    // pass through unchanged.
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& error) {
        Fail(std::string("cloud record is not valid JSON: ") + error.what());
    }
    return PlayerDataFromJson(json);
}
