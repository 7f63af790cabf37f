#pragma once
// Corrupted copies of a real save file, and one run of the game's load and save over each.
// The test suite runs a few hundred seeded variants; the benchmark binary runs the full ten
// thousand (BM_CorruptedSaves). No GoogleTest here, so both can use it.
//
// A variant is the file of a full roster (ten heroes, a full bag) with one kind of damage:
// flipped bits, a cut, a run of random bytes, a huge length field, a wrong type tag, an
// absurd value in a field that still reads, or a text that is not UTF-8. Each run checks what
// must hold whatever the bytes: nothing out of range is applied, and bytes that were not
// applied are kept aside unchanged before the save writes its own file.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/GameController.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "core/PlayerData.hpp"
#include "core/PlayerRecordChecks.hpp"
#include "core/SceneIndex.hpp"
#include "frontend/DatabaseHandler.hpp"
#include "frontend/story/StoryManager.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"

namespace corrupt_saves {

// A full roster of ten heroes with equipment and bonus stacks, a full bag, a shop stock,
// formations and best times: the largest record the game writes.
inline PlayerData FullRecord(const std::string& email = "") {
    const char* classes[] = {"Knight", "Priest", "Berserker", "Mage", "Archer",
                             "Monk", "Frost Mage", "Paladin", "Knight", "Priest"};
    PlayerData d;
    d.email = email;
    d.gold = 123456;
    d.rubies = 42;
    d.levelsCleared = 27;
    d.arenaLevelsCleared = 5;
    d.hardLevelsCleared = 3;
    d.tutorialStage = 30;
    d.upgradeTutorialStage = 6;
    d.storyScene = 4;
    d.ultPoints = 60;
    d.shopSlots = 9;
    d.hasExpandedShop = true;
    d.masterVolume = 0.8f;
    d.timePlayed = 98765.25f;
    d.enemiesDowned = 4321;
    d.shopTimeStamp = "639001818000000000";  // the shop writes its ticks as a 64-bit integer
    d.archersUnlocked = d.monksUnlocked = d.paladinsUnlocked = d.frostMagesUnlocked = true;
    d.unitIDCount = 11;
    d.spellQueueing = true;
    d.spellDescriptionHints = true;
    d.sortingMode = 1;
    d.achievementsEarned = 0b1011;
    d.achievementsCollected = 0b0001;
    d.tutorialSwordsGiven = true;
    int n = 0;
#define PD_FIELD(Type, name)
#define PD_FORMATION_UNIT(F, U) d.formation##F##unit##U##ID = (U);
#define PD_HERO_BLOCK(N, S1, S2, S3, S4)          \
    n = (N);                                      \
    d.char##N##class = classes[n - 1];            \
    d.char##N##Name = "Hero " #N;                 \
    d.char##N##ID = n;                            \
    d.char##N##Level = 10 + n;                    \
    d.char##N##Exp = 100 * n;                     \
    d.char##N##Spell1Points = n % 4;              \
    d.char##N##Spell2Points = 1;                  \
    d.char##N##Spell3Points = 2;                  \
    d.char##N##Spell1ID = n;                      \
    d.char##N##Spell2ID = n + 10;                 \
    d.slot##S1##ID = 1 + n, d.slot##S1##upgrades = n % 11; \
    d.slot##S2##ID = 2 + n, d.slot##S2##upgrades = 3;      \
    d.slot##S3##ID = 3 + n, d.slot##S3##upgrades = 10;     \
    d.slot##S4##ID = 4 + n, d.slot##S4##upgrades = 7;
#define PD_BAG_SLOT(K) d.bag##K##ID = 20 + (K), d.bag##K##upgrades = (K) % 11;
#define PD_SHOP_ITEM(K) d.shopItem##K = (K);
#define PD_STAGE_RECORD(W, S) d.world##W##Stage##S##Record = 30 * (W) + (S);
#define PD_CHALLENGE_RECORD(S) d.challengeStage##S##Record = 200 + (S);
#include "core/PlayerDataFields.def"
    (void)n;
    for (int k = 0; k < 18; ++k) d.bStacks.push_back(ListWrapper{{k % 3, 1, 0, 2, k % 2}});
    for (int k = 0; k < 10; ++k) {
        ListWrapper list;
        list.stacks.assign(18, 0);
        list.stacks[static_cast<size_t>(k)] = k + 1;
        d.equippedStacks.push_back(list);
    }
    return d;
}

// Where each field of a local file sits, read back from its own layout.
struct FieldSpan {
    std::size_t nameLength = 0;  // offset of the name's length
    std::size_t tag = 0;         // offset of the type tag
    std::size_t value = 0;       // offset of the value
    std::size_t valueSize = 0;
    PlayerFieldType type{};
};

inline uint32_t U32At(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 | static_cast<uint32_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(b[at + 3]) << 24;
}
inline void PutU32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<uint8_t>(v >> (8 * k));
}

inline std::vector<FieldSpan> Layout(const std::vector<uint8_t>& file) {
    std::vector<FieldSpan> spans;
    std::size_t at = 12;  // magic, version, field count
    for (std::size_t i = 0; i < kPlayerRecordFieldCount; ++i) {
        FieldSpan f;
        f.nameLength = at;
        at += 4 + U32At(file, at);
        f.tag = at;
        f.type = static_cast<PlayerFieldType>(file[at]);
        f.value = ++at;
        switch (f.type) {
            case PlayerFieldType::Int32:
            case PlayerFieldType::Float: at += 4; break;
            case PlayerFieldType::Bool: at += 1; break;
            case PlayerFieldType::Text: at += 4 + U32At(file, at); break;
            case PlayerFieldType::StackLists: {
                const uint32_t lists = U32At(file, at);
                at += 4;
                for (uint32_t l = 0; l < lists; ++l) at += 4 + 4 * std::size_t{U32At(file, at)};
                break;
            }
        }
        f.valueSize = at - f.value;
        spans.push_back(f);
    }
    return spans;
}

enum class Damage { BitFlips, Truncation, RandomBytes, HugeLength, WrongTypeTag, AbsurdValue, InvalidUtf8, Count };

inline const char* DamageName(Damage d) {
    switch (d) {
        case Damage::BitFlips: return "bit flips";
        case Damage::Truncation: return "truncation";
        case Damage::RandomBytes: return "random bytes";
        case Damage::HugeLength: return "huge length";
        case Damage::WrongTypeTag: return "wrong type tag";
        case Damage::AbsurdValue: return "absurd value";
        case Damage::InvalidUtf8: return "invalid UTF-8";
        case Damage::Count: break;
    }
    return "?";
}

// Variant `index` of the damage kinds in turn, drawn from `seed`: the same pair gives the
// same bytes on every machine.
inline std::vector<uint8_t> Variant(const std::vector<uint8_t>& good, uint64_t seed, int index, Damage* kindOut = nullptr) {
    Random rng(seed * 1000003u + static_cast<uint64_t>(index));
    const auto kind = static_cast<Damage>(index % static_cast<int>(Damage::Count));
    if (kindOut) *kindOut = kind;
    std::vector<uint8_t> b = good;
    const auto size = static_cast<int32_t>(b.size());
    const std::vector<FieldSpan> spans = Layout(good);
    const FieldSpan& field = spans[static_cast<size_t>(rng.Range(0, static_cast<int32_t>(spans.size())))];
    switch (kind) {
        case Damage::BitFlips: {
            const int flips = rng.RangeInclusive(1, 8);
            for (int k = 0; k < flips; ++k) b[static_cast<size_t>(rng.Range(0, size))] ^= static_cast<uint8_t>(1u << rng.Range(0, 8));
            break;
        }
        case Damage::Truncation: b.resize(static_cast<size_t>(rng.Range(0, size))); break;
        case Damage::RandomBytes: {
            const int32_t at = rng.Range(0, size);
            const int32_t run = std::min(rng.RangeInclusive(1, 64), size - at);
            for (int32_t k = 0; k < run; ++k) b[static_cast<size_t>(at + k)] = static_cast<uint8_t>(rng.NextBits());
            break;
        }
        case Damage::HugeLength: {
            const uint32_t huge[] = {0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu, 1u << 20, 65537u};
            const uint32_t value = huge[rng.Range(0, 5)];
            const bool ofValue = field.type == PlayerFieldType::Text || field.type == PlayerFieldType::StackLists;
            PutU32(b, ofValue && rng.Range(0, 2) == 0 ? field.value : field.nameLength, value);
            break;
        }
        case Damage::WrongTypeTag: {
            uint8_t tag = static_cast<uint8_t>(rng.Range(0, 256));
            if (tag == static_cast<uint8_t>(field.type)) tag = static_cast<uint8_t>(tag + 1);
            b[field.tag] = tag;
            break;
        }
        case Damage::AbsurdValue: {
            const int32_t ints[] = {-1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                                    2000000000, -100, 1000, 31, 41};
            const float floats[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                    -1.0f, -std::numeric_limits<float>::infinity(), 3.0e38f};
            // Any numeric field of the record, or one count of a stack list.
            std::vector<std::size_t> numeric;
            for (std::size_t i = 0; i < spans.size(); ++i)
                if (spans[i].type == PlayerFieldType::Int32 || spans[i].type == PlayerFieldType::Float ||
                    (spans[i].type == PlayerFieldType::StackLists && spans[i].valueSize > 8))
                    numeric.push_back(i);
            const FieldSpan& f = spans[numeric[static_cast<size_t>(rng.Range(0, static_cast<int32_t>(numeric.size())))]];
            if (f.type == PlayerFieldType::Float) {
                PutU32(b, f.value, std::bit_cast<uint32_t>(floats[rng.Range(0, 5)]));
            } else if (f.type == PlayerFieldType::Int32) {
                PutU32(b, f.value, static_cast<uint32_t>(ints[rng.Range(0, 8)]));
            } else {
                // The first count of the first list: list count, list size, then the count.
                PutU32(b, f.value + 8, static_cast<uint32_t>(ints[rng.Range(0, 3)]));
            }
            break;
        }
        case Damage::InvalidUtf8: {
            std::vector<std::size_t> texts;
            for (std::size_t i = 0; i < spans.size(); ++i)
                if (spans[i].type == PlayerFieldType::Text && spans[i].valueSize > 4) texts.push_back(i);
            const FieldSpan& f = spans[texts[static_cast<size_t>(rng.Range(0, static_cast<int32_t>(texts.size())))]];
            const uint8_t bad[] = {0xFF, 0xC0, 0xED, 0xF5, 0x80};
            const std::size_t textBytes = f.valueSize - 4;
            b[f.value + 4 + static_cast<std::size_t>(rng.Range(0, static_cast<int32_t>(textBytes)))] = bad[rng.Range(0, 5)];
            break;
        }
        case Damage::Count: break;
    }
    return b;
}

inline std::shared_ptr<const Content> ThreeEmptyScenes() {
    static std::shared_ptr<const Content> content =
        Content::Builder()
            .Scene("Title.json", {{"name", "Title"}, {"buildIndex", 0}, {"objects", nlohmann::json::array()}})
            .Scene("MainMenu.json", {{"name", "MainMenu"}, {"buildIndex", 1}, {"objects", nlohmann::json::array()}})
            .Scene("Loading.json", {{"name", "Loading"}, {"buildIndex", 2}, {"objects", nlohmann::json::array()}})
            .Build();
    return content;
}

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline void WriteFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The game's start over one save file: the title scene's controller object with the roster
// manager and the managers it saves, its first frame (the load), then one save.
struct Outcome {
    bool applied = false;      // the load applied the file's record
    bool keptAside = false;    // a file beside the save holds exactly the variant's bytes
    std::vector<std::string> savedProblems;  // the checks' findings on what the save wrote
    bool saved = false;        // the save wrote a readable file
};

inline Outcome RunOnce(const std::filesystem::path& dir, const std::vector<uint8_t>& bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    const fs::path save = dir / "playerInfo.dat";
    WriteFile(save, bytes);
    Outcome out;
    {
        WorldOptions o;
        o.content = ThreeEmptyScenes();
        o.dataDir = dir;
        World world(o);
        world.services().durableWrites = false;  // the check needs no power-cut safety
        world.LoadSceneNow(scenes::kTitleScreen);
        GameObject* controller = world.CreateObject("GameController");
        PartyManager* pm = controller->AddComponent<PartyManager>();
        controller->AddComponent<GameController>()->SetEnabled(false);
        controller->AddComponent<MoneyManager>();
        controller->AddComponent<TutorialManager>();
        controller->AddComponent<StoryManager>();
        controller->AddComponent<DatabaseHandler>();
        world.Step(1.0f / 60.0f);
        const auto& log = world.services().logLines;
        out.applied = std::find(log.begin(), log.end(), "Loaded") != log.end();
        pm->Save();
    }
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name != "playerInfo.dat" && name.rfind("playerInfo.dat", 0) == 0 && ReadFile(entry.path()) == bytes)
            out.keptAside = true;
    }
    try {
        const std::vector<uint8_t> written = ReadFile(save);
        out.savedProblems = CheckPlayerRecord(PlayerDataFromBytes(written));
        out.saved = true;
    } catch (const PlayerRecordError& e) {
        out.savedProblems.push_back(e.what());
    }
    return out;
}

// What must hold for one variant; empty when it does.
inline std::string Violation(const Outcome& o, const std::vector<uint8_t>& variant, const std::vector<uint8_t>& good) {
    if (!o.saved) return "the save after the load did not write a readable record";
    if (!o.savedProblems.empty()) return "an out-of-range value reached the roster: " + o.savedProblems.front();
    // Applied bytes live on in the roster; anything else must be kept as it was.
    if (!o.applied && !o.keptAside) return "the bytes that were not applied were lost";
    if (o.applied && variant != good && !o.keptAside) {
        // A change the reader accepts must still be a record that passes the checks.
        try {
            if (!CheckPlayerRecord(PlayerDataFromBytes(variant)).empty()) return "a record that fails the checks was applied";
        } catch (const PlayerRecordError&) {
            return "bytes that do not read as a record were applied";
        }
    }
    return {};
}

}  // namespace corrupt_saves
