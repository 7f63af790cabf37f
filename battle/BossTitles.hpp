#pragma once
// The achievements a boss's death earns: one row per boss template, read by every death (the
// enemy health's and that of an enemy-tagged carrier of the hero health component). A row is
// found by the dying object's name with or without the "(Clone)" a spawned copy carries, so a
// boss placed in a scene and one spawned by a wave earn the same titles. The titles are those
// of the achievement table, exactly as written there.
#include <string>
#include <vector>

struct BossTitleRow {
    // The boss's template name.
    const char* templateName;
    // Earned by every death of the boss.
    std::vector<const char*> titles;
    // Earned as well when the fight clock shows at most quickSeconds (none when empty).
    const char* quickTitle = nullptr;
    float quickSeconds = 0;
};

const std::vector<BossTitleRow>& BossTitles();

// The titles the death of the object of that name earns at that fight clock, in the order they
// are earned; none for an object that is no boss.
std::vector<std::string> TitlesForBossDeath(const std::string& objectName, float fightClock);
