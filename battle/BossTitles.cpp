/*
 * Matches a dying object's name exactly against a table built on the first call, listing the
 * matching row's fixed titles before its timed one.
 */
#include "battle/BossTitles.hpp"

const std::vector<BossTitleRow>& BossTitles() {
    static const std::vector<BossTitleRow> rows = {
        {"DarkWolfBoss", {"Alpha Wolf"}},
        {"Garuda", {"Garuda"}, "Too Fast", 60.0f},
        {"SkullSamurai", {"Skull Samurai"}},
        {"Undead_Dragon", {"Bone Dragon"}, "Slayer", 120.0f},
        {"10 Man Undead_Dragon", {"Bone Dragon (10 man)", "Epic"}, "Over Powered", 120.0f},
        {"FinalBoss", {"Final Boss"}},
    };
    return rows;
}

std::vector<std::string> TitlesForBossDeath(const std::string& objectName, float fightClock) {
    static const std::string kClone = "(Clone)";
    std::string name = objectName;
    // Cuts one trailing marker: "Garuda(Clone)" becomes "Garuda", while a bare "(Clone)" stays
    // whole.
    if (name.size() > kClone.size() && name.compare(name.size() - kClone.size(), kClone.size(), kClone) == 0)
        name.resize(name.size() - kClone.size());
    std::vector<std::string> out;
    for (const BossTitleRow& row : BossTitles()) {
        if (name != row.templateName) continue;
        for (const char* title : row.titles) out.emplace_back(title);
        // The limit is inclusive: Garuda at 60.0 seconds still earns "Too Fast", at 60.5 just
        // "Garuda".
        if (row.quickTitle && fightClock <= row.quickSeconds) out.emplace_back(row.quickTitle);
    }
    return out;
}
