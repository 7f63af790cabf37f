#pragma once
// What the game reads from a scene file beside its object tree. A campaign stage carries its
// balance band under the root key "balance":
//     "balance": {"result": "won", "fightMin": 95, "fightMax": 130, "standingAtLeast": 5}
// the result a party at the stage's level reaches, the fight clock's range in seconds, and the
// fewest heroes still standing. The band is checked when the content loads; a scene with a
// broken band is refused like any other broken file.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Content.hpp"

struct StageBalance {
    enum class Result { Won, Lost };

    Result result = Result::Won;
    float fightMin = 0;
    float fightMax = 0;
    int standingAtLeast = 0;

    // Throws std::invalid_argument naming the key at fault and what was expected.
    static StageBalance Read(const nlohmann::json& j);
    // The band the scene carries, or none.
    static std::optional<StageBalance> Of(const SceneSpec& scene);

    // What a fight's outcome misses of the band, one line per miss; empty when it holds.
    std::string Misses(bool won, float fightTime, int standing) const;
};

const char* ResultName(StageBalance::Result r);
