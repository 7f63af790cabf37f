// The arenas walked by script as a player walks them (tests/scripts/MenuToArena5.txt and
// MenuToArena10.txt): from the main menu's arena button through the whole fight to its result
// and back to the menu, where a won five-hero arena counts as cleared and a ten-hero one, as
// every ten-hero battle, records nothing.
#include <gtest/gtest.h>

#include "core/SceneIndex.hpp"
#include "tests/arena/ArenaRun.hpp"
#include "tests/support/WalkScript.hpp"

namespace {

struct Walk {
    const char* script;
    bool tenHeroes;
    int32_t heroLevel;
    int32_t cleared;  // arena levels cleared before
    bool records;
};

int ArenaClearedEvents(World& w, int32_t level) {
    int n = 0;
    for (const nlohmann::json& e : w.services().analyticsEvents)
        if (e.value("event", "") == "Arena Cleared" && e["values"].value("Level", 0) == level) ++n;
    return n;
}

}  // namespace

TEST(ArenaWalk, FromTheMainMenuThroughTheFightToTheResultAndBack) {
    const Walk walks[] = {
        {"MenuToArena5.txt", false, 12, 11, true},
        {"MenuToArena10.txt", true, 12, 11, false},
    };
    for (const Walk& c : walks) {
        SCOPED_TRACE(c.script);
        GameWorld w(52);
        arena_run::AtTheMainMenu(w, c.tenHeroes, c.heroLevel, c.cleared);
        const std::string script = walk_script::Read(c.script);
        ASSERT_FALSE(script.empty());
        EXPECT_EQ(walk_script::Run(w, script), "");
        EXPECT_EQ(w->activeSceneIndex(), scenes::kMainMenu);
        EXPECT_EQ(GameController::gameController->pvpLevel, c.cleared + 1);
        EXPECT_EQ(PartyManager::pm->arenaLevelsCleared, c.records ? c.cleared + 1 : c.cleared);
        EXPECT_EQ(ArenaClearedEvents(*w, c.cleared + 1), c.records ? 1 : 0);
    }
}
