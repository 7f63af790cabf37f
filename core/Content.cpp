/*
 * Reads, checks and applies a stage's balance band. Registering the section makes Read run as a
 * validator on a scene's "balance" value, and Of later parses the same value again to hand out the
 * band. Misses then compares a finished fight with it and reports the differences as text.
 */
#include "core/Content.hpp"

#include <cstdio>
#include <stdexcept>

namespace {

constexpr const char* kBalanceKey = "balance";
// A stage fights with five heroes, a raid with ten.
constexpr int kMostHeroes = 10;

// The parsed band is thrown away here; the call matters for the exception Read throws on a broken
// band.
const bool kBalanceRegistered = SceneSections::Register(kBalanceKey, [](const nlohmann::json& j) {
    StageBalance::Read(j);
});

float Seconds(const nlohmann::json& j, const char* key) {
    if (!j.contains(key)) throw std::invalid_argument(std::string("needs \"") + key + "\" (seconds)");
    const nlohmann::json& v = j[key];
    // The type is tested before the value is read, so a string or null gets this message instead
    // of the JSON library's own type error. Whole numbers pass as well as fractions.
    if (!v.is_number() || v.get<double>() < 0)
        throw std::invalid_argument(std::string("\"") + key + "\" must be a number of seconds, 0 or more, not " +
                                    v.dump());
    return v.get<float>();
}

std::string Format(float seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(seconds));
    return buf;
}

}  // namespace

const char* ResultName(StageBalance::Result r) { return r == StageBalance::Result::Won ? "won" : "lost"; }

StageBalance StageBalance::Read(const nlohmann::json& j) {
    (void)kBalanceRegistered;
    if (!j.is_object()) throw std::invalid_argument("a balance band must be an object, not " + j.dump());
    // Unknown keys are refused before the required ones are looked at, so a misspelt "fightmin" is
    // reported by its own name and not as a missing "fightMin".
    for (auto& [k, v] : j.items())
        if (k != "result" && k != "fightMin" && k != "fightMax" && k != "standingAtLeast")
            throw std::invalid_argument("unknown key '" + k +
                                        "' (a band has \"result\", \"fightMin\", \"fightMax\", \"standingAtLeast\")");
    StageBalance b;
    if (!j.contains("result") || !j["result"].is_string())
        throw std::invalid_argument("needs \"result\": \"won\" or \"lost\"");
    const std::string result = j["result"].get<std::string>();
    if (result == "won") {
        b.result = Result::Won;
    } else if (result == "lost") {
        b.result = Result::Lost;
    } else {
        throw std::invalid_argument("\"result\" must be \"won\" or \"lost\", not \"" + result + "\"");
    }
    b.fightMin = Seconds(j, "fightMin");
    b.fightMax = Seconds(j, "fightMax");
    // Equal limits are allowed and ask for exactly that fight time.
    if (b.fightMin > b.fightMax)
        throw std::invalid_argument("\"fightMin\" (" + Format(b.fightMin) + ") is above \"fightMax\" (" +
                                    Format(b.fightMax) + ")");
    // The order of the tests matters: contains guards the lookup on a const object, and the
    // integer test guards get<int>. A value of 5.0 is refused because it is stored as a float.
    if (!j.contains("standingAtLeast") || !j["standingAtLeast"].is_number_integer() ||
        j["standingAtLeast"].get<int>() < 0 || j["standingAtLeast"].get<int>() > kMostHeroes)
        throw std::invalid_argument("needs \"standingAtLeast\": a whole number of heroes from 0 to " +
                                    std::to_string(kMostHeroes));
    b.standingAtLeast = j["standingAtLeast"].get<int>();
    if (b.result == Result::Lost && b.standingAtLeast > 0)
        throw std::invalid_argument("a lost band cannot keep heroes standing (\"standingAtLeast\" must be 0)");
    return b;
}

std::optional<StageBalance> StageBalance::Of(const SceneSpec& scene) {
    auto it = scene.sections.find(kBalanceKey);
    if (it == scene.sections.end()) return std::nullopt;
    return Read(it->second);
}

// The three checks are independent, so one fight can produce up to three lines, each ending in a
// line break.
std::string StageBalance::Misses(bool won, float fightTime, int standing) const {
    std::string out;
    const Result got = won ? Result::Won : Result::Lost;
    if (got != result) out += std::string("result ") + ResultName(got) + ", the band says " + ResultName(result) + "\n";
    // Both limits belong to the band. With 95 to 130, a fight of 130 passes and one of 131.5 is
    // reported. The comparison uses the unrounded time; one decimal is for the text alone.
    if (fightTime < fightMin || fightTime > fightMax)
        out += "fight " + Format(fightTime) + " s, the band is " + Format(fightMin) + " to " + Format(fightMax) + " s\n";
    if (standing < standingAtLeast)
        out += std::to_string(standing) + " standing, the band asks at least " + std::to_string(standingAtLeast) + "\n";
    return out;
}
