/*
 * Rolls a cast's damage and crit arrays from the current world's random generator, and checks
 * arrays received from a peer. Both paths read this peer's own randomized-damage setting.
 */
#include "battle/SpellRolls.hpp"

#include <algorithm>

#include "core/GameController.hpp"
#include "core/MathManager.hpp"
#include "battle/Character1Stats.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/World.hpp"

namespace spellrolls {

namespace {
// Without a game controller, damage counts as randomized.
bool Randomized() {
    GameController* gc = GameController::gameController.get();
    return gc == nullptr || gc->useRandomizedDamage;
}
}  // namespace

std::vector<float> RollMultipliers() {
    std::vector<float> m(kCount, 1.0f);
    if (!Randomized()) return m;
    for (float& v : m) v = World::Current().random().Range(0.9f, 1.1f);
    return m;
}

std::vector<bool> RollCrits(const Character1Stats* stats) {
    std::vector<bool> c(kCount, false);
    float full = 100.0f;
    if (MathManager* mm = MathManager::mm.get()) full = mm->oneHundredPercentCritChancePoints;
    // All kCount draws happen even when stats is null, so the generator advances equally either
    // way.
    for (size_t i = 0; i < kCount; ++i) {
        float draw = World::Current().random().Range(0.0f, 1.0f);
        // With critChance 25 and full 100 the limit is 0.25: a draw of 0.25 crits, 0.26 does not.
        c[i] = stats != nullptr && draw <= stats->critChance / full;
    }
    return c;
}

std::vector<bool> RollCrits(const GameObject* hero) {
    return RollCrits(hero ? hero->GetComponent<Character1Stats>() : nullptr);
}

// Both lengths are checked before the first write, so a refused call leaves multipliers unchanged.
bool AcceptRemote(std::vector<float>& multipliers, const std::vector<bool>* crits) {
    if (multipliers.size() != kCount) return false;
    if (crits && crits->size() != kCount) return false;
    bool randomized = Randomized();
    for (float& v : multipliers) v = randomized ? std::clamp(v, 0.9f, 1.1f) : 1.0f;
    return true;
}

float At(const std::vector<float>& multipliers, size_t i) { return i < multipliers.size() ? multipliers[i] : 1.0f; }

}  // namespace spellrolls
