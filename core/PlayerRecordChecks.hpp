#pragma once
// The value checks of the player record, shared by every path that applies one (the local
// file, the cloud copy): a record that travelled intact can still hold values the game cannot
// use (negative gold, a level past the level table, an Item ID the registry does not have, a
// formation naming one hero twice). A record with any such value is not applied at all; the
// caller logs every reason. Applying only part of it would mix two players' states, and half a
// roster entry is never applied.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/PlayerData.hpp"
#include "platform/engine/WorldLocal.hpp"

// The ranges of the record's format. The game saturates at these bounds (experience, the
// wallet, the time played, ...) so that it never writes a value its own load refuses.
namespace record_range {
inline constexpr int32_t kMaxStagesCleared = 40;       // levelsCleared, hardLevelsCleared: the campaign
inline constexpr int32_t kMaxTutorialStage = 42;       // the main tutorial's last step
inline constexpr int32_t kMaxUpgradeTutorialStage = 7; // the equipment tutorial's last step
inline constexpr int32_t kMaxSortingMode = 4;          // the roster list's five orders
inline constexpr int32_t kMaxUltPoints = 100;          // a full ultimate bar
inline constexpr int32_t kMaxExperience = 1000000000;  // one hero's experience
inline constexpr float kMaxTimePlayed = 1.0e9f;        // seconds of play (some 31 years)
inline constexpr float kMaxEnemiesDowned = 1.0e12f;
}  // namespace record_range

struct PlayerRecordLimits {
    int32_t maxLevel = 40;          // hero levels 1..maxLevel (the level table)
    int32_t itemIDCount = 64;       // Item IDs 0..itemIDCount - 1 (the item registry)
    int32_t maxSpellID = 30;        // Spell IDs 0..maxSpellID (30: not learned)
    int32_t maxUpgrade = 10;        // upgrade levels 0..maxUpgrade
    int32_t maxStack = 10000;       // one bonus-stack count
    int32_t maxCounter = 1000000;   // arena levels, story steps, spell points
    int32_t maxUnitID = 1000000000; // Unit IDs and the Unit ID counter
    int32_t achievementCount = 21;  // entries of the achievement table, one flag bit each

    // The game's own limits: the level table of the hero statistics and the item registry the
    // shop publishes in registeredItemIDs (the default count while no shop has started).
    static PlayerRecordLimits Game();
    // Set by the shop to the length of its item registry; 0 keeps the default.
    static WorldLocal<int32_t> registeredItemIDs;
};

// The class texts a roster entry may hold; the empty text is a free entry.
bool IsRosterClassName(std::string_view className);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// Every value of the record the game cannot apply, each as "field: what is wrong"; empty when
// the record may be applied.
std::vector<std::string> CheckPlayerRecord(const PlayerData& record,
                                           const PlayerRecordLimits& limits = PlayerRecordLimits::Game());

// The checks of a cloud copy, as JSON text: it must read as a record, hold every progress
// field (the roster, the wallet, the stages cleared: a record without them would reset the
// player's progress to the defaults) and pass CheckPlayerRecord. The fields added to the
// record since its first format may be missing (older records), and so may the stack lists
// (a cloud database drops empty arrays). Empty when the record may be applied.
std::vector<std::string> CheckCloudRecordText(std::string_view text,
                                              const PlayerRecordLimits& limits = PlayerRecordLimits::Game());

// The cloud service's record check (cloudd's and the in-process one's): CheckCloudRecordText
// with the limits that need no running game, safe to call from any thread.
std::function<bool(std::string_view)> CloudRecordCheck();
