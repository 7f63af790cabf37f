// A whole player record as the game writes it, small enough for tests that save thousands of
// times: cloudd refuses anything less.
#pragma once

#include <cstdint>
#include <string>

#include "core/PlayerData.hpp"

namespace cloud_records {

inline std::string Whole(double timePlayed, int32_t gold) {
    PlayerData d;
    d.timePlayed = static_cast<float>(timePlayed);
    d.gold = gold;
    return PlayerDataToJsonText(d);
}

}  // namespace cloud_records
