#pragma once
// The player record's achievement bit order as the content writes it (the title screen's
// achievement manager), for tests that add a manager of their own.
#include <string>
#include <vector>

#include "frontend/achievements/AchievementManager.hpp"
#include "tests/support/GameWorld.hpp"

namespace test_support {

inline std::vector<std::string> ContentRecordBits() {
    const SceneSpec* title = RealContent()->FindScene("TitleScreen");
    if (!title) return {};
    for (const ObjectSpec& o : title->objects)
        for (const ComponentSpec& c : o.components)
            if (c.type == "AchievementManager")
                for (const ComponentSpec::FieldSet& set : c.fieldSets)
                    if (set.fields().contains("recordBits")) return set.fields()["recordBits"].get<std::vector<std::string>>();
    return {};
}

// A manager added by hand, with the content's bit order, before its first frame loads the flags.
inline AchievementManager* AddAchievementManager(GameObject* controller) {
    auto* am = controller->AddComponent<AchievementManager>();
    am->recordBits = ContentRecordBits();
    am->LoadAchievements();
    return am;
}

}  // namespace test_support
