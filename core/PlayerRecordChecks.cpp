/*
 * Judges whether the values of a decoded player record lie within what the game can use, and
 * gathers the reasons against it as text. CheckPlayerRecord passes one Checker through the single
 * fields, the hero blocks and the formations, so one call reports many problems instead of
 * stopping at the first. CheckCloudRecordText stands in front of it for JSON text: it parses,
 * looks for missing fields, decodes, and only then runs the value checks. An empty list means the
 * record may be applied. The limits come from the caller, either with the running game's item
 * count or as fixed defaults.
 */
#include "core/PlayerRecordChecks.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "core/HeroClasses.hpp"
#include "platform/engine/StaticReset.hpp"

// Zero means that no count has been published; Game() then leaves itemIDCount at its default of
// 64.
WorldLocal<int32_t> PlayerRecordLimits::registeredItemIDs{0};
PB_STATIC_RESET([] { PlayerRecordLimits::registeredItemIDs = 0; });

// Starts from the member defaults and replaces just the two limits that other code defines. A zero
// or negative count is ignored, since it would make ItemID's upper bound negative and refuse even
// Item ID 0.
PlayerRecordLimits PlayerRecordLimits::Game() {
    PlayerRecordLimits limits;
    limits.maxLevel = heroclass::kMaxLevel;
    if (const int32_t count = registeredItemIDs; count > 0) limits.itemIDCount = count;
    return limits;
}

bool IsRosterClassName(std::string_view className) {
    // An empty entry, a hero class, or the wolf pet.
    return className.empty() || className == "Wolf" || heroclass::ByName(className) != nullptr;
}

// Decodes each sequence to its code point and then judges the number, because correct bit patterns
// alone do not make valid UTF-8. For example C3 A9 starts as 3 and becomes (3 << 6) | 0x29 = 0xE9,
// which is at least 0x80 and passes. Empty text is valid.
bool IsValidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        uint32_t code = 0;
        uint32_t smallest = 0;
        // The lead byte's high bits give the sequence length, and the mask keeps its payload bits.
        // A continuation byte with no lead (0x80..0xBF) and the bytes from 0xF8 up match none of
        // the three patterns and end in the refusal.
        if ((c & 0xE0) == 0xC0) {
            length = 2, code = c & 0x1Fu, smallest = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, code = c & 0x0Fu, smallest = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, code = c & 0x07u, smallest = 0x10000;
        } else {
            return false;
        }
        // Has to come before the inner loop, which reads up to length - 1 bytes past i. The
        // subtraction cannot wrap, as i is below n here.
        if (n - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            code = (code << 6) | (s[i + k] & 0x3Fu);
        }
        // The smallest value per length catches overlong forms: C0 80 decodes to 0, below 0x80,
        // and is refused.
        if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

namespace {

// Collects problems without throwing, so a failed check never prevents the later ones. It keeps a
// reference to the limits, which therefore have to outlive it.
class Checker {
public:
    explicit Checker(const PlayerRecordLimits& limits) : limits_(limits) {}

    // Both ends are inclusive. The 64-bit parameters let 32-bit fields be compared with bounds
    // that may be wider, such as the achievement mask.
    void Range(const char* field, int64_t value, int64_t low, int64_t high) {
        if (value < low || value > high)
            Problem(field, std::to_string(value) + " is outside " + std::to_string(low) + ".." + std::to_string(high));
    }
    // The finite test is needed for NaN, which compares false against both bounds and would
    // otherwise pass.
    void Decimal(const char* field, float value, float low, float high) {
        if (!std::isfinite(value) || value < low || value > high)
            Problem(field, std::to_string(value) + " is outside " + std::to_string(low) + ".." + std::to_string(high));
    }
    void Text(const char* field, const std::string& value, std::size_t maxBytes) {
        if (!IsValidUtf8(value)) Problem(field, "the text is not valid UTF-8");
        if (value.size() > maxBytes)
            Problem(field, "a text of " + std::to_string(value.size()) + " bytes is longer than " +
                               std::to_string(maxBytes));
    }
    void ItemID(const char* field, int32_t value) { Range(field, value, 0, limits_.itemIDCount - 1); }
    void Upgrade(const char* field, int32_t value) { Range(field, value, 0, limits_.maxUpgrade); }
    // Lists beyond maxLists are reported once as a total and not looked into, which bounds the
    // number of messages.
    void Stacks(const char* field, const std::vector<ListWrapper>& lists, std::size_t maxLists, std::size_t maxPerList) {
        if (lists.size() > maxLists)
            Problem(field, std::to_string(lists.size()) + " stack lists, at most " + std::to_string(maxLists));
        for (std::size_t i = 0; i < lists.size() && i < maxLists; ++i) {
            const auto& stacks = lists[i].stacks;
            if (stacks.size() > maxPerList)
                Problem(field, "stack list " + std::to_string(i) + " holds " + std::to_string(stacks.size()) +
                                   " counts, at most " + std::to_string(maxPerList));
            // One bad count per list is enough to refuse the record: with maxStack 10000, a list
            // {-1, 20000} reports just the -1.
            for (int32_t s : stacks) {
                if (s < 0 || s > limits_.maxStack) {
                    Problem(field, "stack list " + std::to_string(i) + " holds " + std::to_string(s) + ", outside 0.." +
                                       std::to_string(limits_.maxStack));
                    break;
                }
            }
        }
    }
    void Problem(const std::string& field, const std::string& what) { problems_.push_back(field + ": " + what); }

    const PlayerRecordLimits& limits() const { return limits_; }
    // Moves the list out, so it belongs at the very end of a check run.
    std::vector<std::string> Take() { return std::move(problems_); }

private:
    const PlayerRecordLimits& limits_;
    std::vector<std::string> problems_;
};

// A hero block, checked as one: the caller refuses the whole record when any part is wrong.
struct HeroBlock {
    int n;
    // The two texts are references into the record, so a block must not outlive it; the macro
    // below builds each one as a temporary for a single call.
    const std::string& charClass;
    const std::string& name;
    int32_t id, level, exp, spell1Points, spell2Points, spell3Points, spell1ID, spell2ID;
    std::array<int32_t, 4> slotIDs;
    std::array<int32_t, 4> slotUpgrades;
};

// unitIDs is shared by the calls for all hero blocks of one record. That is how a duplicate
// between two entries is found, and the caller later takes the highest ID in use from it.
void CheckHero(Checker& check, const HeroBlock& b, std::set<int32_t>& unitIDs) {
    const std::string prefix = "char" + std::to_string(b.n);
    // Returns a temporary string, so the c_str() taken from it is good only until the end of that
    // statement. That suffices because Problem builds its own string from the name.
    auto f = [&](const char* suffix) { return prefix + suffix; };
    const PlayerRecordLimits& limits = check.limits();
    check.Text(f("class").c_str(), b.charClass, 64);
    check.Text(f("Name").c_str(), b.name, 256);
    if (!IsRosterClassName(b.charClass)) check.Problem(f("class"), "'" + b.charClass + "' is no roster class");
    // A free entry is checked as closely as a taken one: a hire used to start from what it held.
    check.Range(f("ID").c_str(), b.id, 0, limits.maxUnitID);
    // Unit ID 0 may repeat and is never put in the set; for any other ID, insert reports false
    // when an earlier entry already holds it.
    if (b.id != 0 && !unitIDs.insert(b.id).second)
        check.Problem(f("ID"), "Unit ID " + std::to_string(b.id) + " belongs to an earlier entry too");
    // 0 is a new hire's level until its hero is first created (the statistics make it 1).
    check.Range(f("Level").c_str(), b.level, 0, limits.maxLevel);
    check.Range(f("Exp").c_str(), b.exp, 0, record_range::kMaxExperience);
    check.Range(f("Spell1Points").c_str(), b.spell1Points, 0, limits.maxCounter);
    check.Range(f("Spell2Points").c_str(), b.spell2Points, 0, limits.maxCounter);
    check.Range(f("Spell3Points").c_str(), b.spell3Points, 0, limits.maxCounter);
    check.Range(f("Spell1ID").c_str(), b.spell1ID, 0, limits.maxSpellID);
    check.Range(f("Spell2ID").c_str(), b.spell2ID, 0, limits.maxSpellID);
    // Each hero owns four consecutive slots: for n = 3 the numbers run from 4 * 3 - 3 = 9 to 12.
    // The number only names the field in messages, so it must agree with the slot arguments given
    // to PD_HERO_BLOCK.
    for (int s = 0; s < 4; ++s) {
        const std::string slot = "slot" + std::to_string(4 * b.n - 3 + s);
        check.ItemID((slot + "ID").c_str(), b.slotIDs[static_cast<size_t>(s)]);
        check.Upgrade((slot + "upgrades").c_str(), b.slotUpgrades[static_cast<size_t>(s)]);
    }
}

// The set is local to one call, so a hero may stand in both formations but not twice in the same
// one. Zeros may repeat.
void CheckFormation(Checker& check, const char* name, const std::vector<int32_t>& ids, int32_t maxUnitID) {
    std::set<int32_t> seen;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::string field = std::string(name) + "unit" + std::to_string(i + 1) + "ID";
        check.Range(field.c_str(), ids[i], 0, maxUnitID);
        if (ids[i] != 0 && !seen.insert(ids[i]).second)
            check.Problem(field, "Unit ID " + std::to_string(ids[i]) + " stands twice in the formation");
    }
}

}  // namespace

std::vector<std::string> CheckPlayerRecord(const PlayerData& d, const PlayerRecordLimits& limits) {
    Checker check(limits);
    constexpr int32_t kIntMax = INT32_MAX;

    check.Text("email", d.email, 320);
    check.Text("shopTimeStamp", d.shopTimeStamp, 64);
    if (!d.shopTimeStamp.empty()) {
        // The shop's time stamps are 64-bit integers written as text; empty: no stock yet.
        int64_t ticks = 0;
        const char* end = d.shopTimeStamp.data() + d.shopTimeStamp.size();
        // Both results matter: ec reports text without a leading number or one too large for 64
        // bits, while ptr short of end reveals trailing characters, as in "12x".
        const auto [ptr, ec] = std::from_chars(d.shopTimeStamp.data(), end, ticks);
        if (ec != std::errc() || ptr != end) check.Problem("shopTimeStamp", "the text does not read as a 64-bit integer");
    }
    check.Range("gold", d.gold, 0, kIntMax);
    check.Range("rubies", d.rubies, 0, kIntMax);
    check.Range("levelsCleared", d.levelsCleared, 0, record_range::kMaxStagesCleared);
    check.Range("arenaLevelsCleared", d.arenaLevelsCleared, 0, limits.maxCounter);
    check.Range("hardLevelsCleared", d.hardLevelsCleared, 0, record_range::kMaxStagesCleared);
    check.Range("tutorialStage", d.tutorialStage, 0, record_range::kMaxTutorialStage);
    check.Range("upgradeTutorialStage", d.upgradeTutorialStage, 0, record_range::kMaxUpgradeTutorialStage);
    check.Range("storyScene", d.storyScene, 0, limits.maxCounter);
    check.Range("ultPoints", d.ultPoints, 0, record_range::kMaxUltPoints);
    check.Range("shopSlots", d.shopSlots, 0, 15);
    check.Decimal("masterVolume", d.masterVolume, 0.0f, 1.0f);
    check.Decimal("timePlayed", d.timePlayed, 0.0f, record_range::kMaxTimePlayed);
    check.Decimal("enemiesDowned", d.enemiesDowned, 0.0f, record_range::kMaxEnemiesDowned);
    check.Range("unitIDCount", d.unitIDCount, 0, limits.maxUnitID);
    check.Range("sortingMode", d.sortingMode, 0, record_range::kMaxSortingMode);

    // One bit per achievement: 21 entries give 2097151. The shift is done in 64 bits so that a
    // count of 31 or more does not overflow a 32-bit integer.
    const int64_t allAchievements = (int64_t{1} << limits.achievementCount) - 1;
    check.Range("achievementsEarned", d.achievementsEarned, 0, allAchievements);
    // The subset test runs only on a value within range. With earned 5 (binary 101) and collected
    // 6 (110), 6 & ~5 leaves 2, a reward without its achievement.
    if (d.achievementsCollected < 0 || d.achievementsCollected > allAchievements)
        check.Range("achievementsCollected", d.achievementsCollected, 0, allAchievements);
    else if ((d.achievementsCollected & ~d.achievementsEarned) != 0)
        check.Problem("achievementsCollected", "a reward is collected for an achievement that is not earned");

    check.Stacks("bStacks", d.bStacks, 18, 5);
    check.Stacks("equippedStacks", d.equippedStacks, 10, 18);
    // Here a list's single entry is an Item ID rather than a bonus count, so the loop below holds
    // it to the item range as well.
    check.Stacks("waitingLoot", d.waitingLoot, 64, 1);
    for (std::size_t i = 0; i < d.waitingLoot.size(); ++i)
        for (int32_t id : d.waitingLoot[i].stacks) check.ItemID("waitingLoot", id);

    std::set<int32_t> unitIDs;
// Plain fields expand to nothing in this pass, so a new one gets no value check unless it is added
// by name above. The numbered groups expand to their checks.
#define PD_FIELD(Type, name)
#define PD_HERO_BLOCK(N, S1, S2, S3, S4)                                                                         \
    CheckHero(check,                                                                                             \
              HeroBlock{N, d.char##N##class, d.char##N##Name, d.char##N##ID, d.char##N##Level, d.char##N##Exp,   \
                        d.char##N##Spell1Points, d.char##N##Spell2Points, d.char##N##Spell3Points,               \
                        d.char##N##Spell1ID, d.char##N##Spell2ID,                                                \
                        {d.slot##S1##ID, d.slot##S2##ID, d.slot##S3##ID, d.slot##S4##ID},                        \
                        {d.slot##S1##upgrades, d.slot##S2##upgrades, d.slot##S3##upgrades, d.slot##S4##upgrades}}, \
              unitIDs);
#define PD_BAG_SLOT(K)                          \
    check.ItemID("bag" #K "ID", d.bag##K##ID); \
    check.Upgrade("bag" #K "upgrades", d.bag##K##upgrades);
#define PD_SHOP_ITEM(K) check.ItemID("shopItem" #K, d.shopItem##K);
#define PD_STAGE_RECORD(W, S) check.Range("world" #W "Stage" #S "Record", d.world##W##Stage##S##Record, 0, kIntMax);
#define PD_CHALLENGE_RECORD(S) check.Range("challengeStage" #S "Record", d.challengeStage##S##Record, 0, kIntMax);
#include "core/PlayerDataFields.def"

    // A Unit ID handed out later must not meet one already in use.
    if (!unitIDs.empty() && *unitIDs.rbegin() >= d.unitIDCount)
        check.Problem("unitIDCount", std::to_string(d.unitIDCount) + " would hand out Unit ID " +
                                         std::to_string(*unitIDs.rbegin()) + " a second time");

    // The units are collected in the order the field table lists them, and CheckFormation derives
    // the field name in its messages from that position.
    std::vector<int32_t> five, ten;
#define PD_FIELD(Type, name)
#define PD_FORMATION_UNIT(F, U) ((F) == 1 ? five : ten).push_back(d.formation##F##unit##U##ID);
#include "core/PlayerDataFields.def"
    CheckFormation(check, "formation1", five, limits.maxUnitID);
    CheckFormation(check, "formation2", ten, limits.maxUnitID);
    return check.Take();
}

std::vector<std::string> CheckCloudRecordText(std::string_view text, const PlayerRecordLimits& limits) {
    // With exceptions turned off, unparsable text yields a discarded value, which is no object and
    // so fails the next test, as does the text "null".
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return {"the cloud record is not a JSON object"};
    std::vector<std::string> problems;
    // The fields of the record's first format hold the progress; later formats only appended.
    const std::size_t firstFormatFields = kPlayerRecordFormats[0].fieldCount;
    for (std::size_t i = 0; i < firstFormatFields; ++i) {
        const PlayerFieldInfo& field = kPlayerDataFields[i];
        if (field.type == PlayerFieldType::StackLists) continue;
        if (!json.contains(field.name)) problems.push_back(std::string(field.name) + ": missing");
    }
    // A sparse record is named by its first few gaps: the rest say nothing new.
    constexpr std::size_t kNamedGaps = 8;
    // Twelve gaps become eight names and "and 4 more fields missing"; the surplus has to be
    // computed before the resize.
    if (problems.size() > kNamedGaps) {
        const std::size_t more = problems.size() - kNamedGaps;
        problems.resize(kNamedGaps);
        problems.push_back("and " + std::to_string(more) + " more fields missing");
    }
    // Missing keys must be settled before decoding, because PlayerDataFromJson fills them with
    // defaults and the value checks could no longer notice.
    if (!problems.empty()) return problems;
    // A value of the wrong kind makes the decoder throw, so such a record yields that one reason
    // and no value checks.
    try {
        return CheckPlayerRecord(PlayerDataFromJson(json), limits);
    } catch (const PlayerRecordError& e) {
        return {e.what()};
    }
}

std::function<bool(std::string_view)> CloudRecordCheck() {
    // Passes the default limits explicitly, since omitting them would call Game() and read
    // registeredItemIDs. Item IDs are thus held to 0..63 here, whatever count the shop has
    // published.
    return [](std::string_view text) { return CheckCloudRecordText(text, PlayerRecordLimits{}).empty(); };
}
