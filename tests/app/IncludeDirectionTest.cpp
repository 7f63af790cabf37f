// The include direction of the game's layers: platform below core, core below battle, battle
// below heroes, enemies and bosses, and those below the menus and modes (frontend, party, items,
// modes). A source file may include its own layer and the layers below it; a reach upward is
// allowed only where it is named in the list below, with the folders it reaches.
//
// The reaches listed are those that the game's class-wide objects force: the game controller,
// the roster manager and the equipment in core run battles, spawn the party and fire the
// heroes' ultimates, so they know the hero classes, the enemies, the items and the menus; the
// battle's health, spell bar and read-outs deal with each hero class and with the enemies'
// health. What the battle and the units tell the story, the tutorial, the achievements and the
// sounds goes through the links and hooks declared in core (StoryLink, TutorialLink,
// EarnedTitles, UnitSound), and the loot goes into the bag through battle/LootBag.hpp, not
// through an include. A new reach fails
// here; so does a listed one that is no longer needed, so the list only shrinks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/BuildInfo.hpp"

namespace {

const std::map<std::string, int> kLayer = {
    {"platform", 0}, {"core", 1},     {"battle", 2}, {"heroes", 3}, {"enemies", 3},
    {"bosses", 3},   {"frontend", 4}, {"party", 4},  {"items", 4},  {"modes", 4},
};

struct Reach {
    const char* file;
    const char* folders;  // the upper folders it may include, space-separated
};

const Reach kAllowedReaches[] = {
    {"core/CharacterEquipment.cpp", "battle frontend items"},
    {"core/GameController.cpp", "frontend"},
    {"core/GameControllerBattle.cpp", "battle party"},
    {"core/GameControllerDefeat.cpp", "battle frontend"},
    {"core/GameControllerParty.cpp", "battle frontend items"},
    {"core/GameControllerPlaceholders.cpp", "battle items"},
    {"core/GameControllerSpells.cpp", "battle frontend heroes"},
    {"core/GameControllerUltimate.cpp", "battle"},
    {"core/HeroClasses.cpp", "heroes"},
    {"core/HeroClasses.hpp", "heroes"},
    {"core/MainCamera.cpp", "battle"},
    {"core/PartyManager.cpp", "battle frontend heroes"},
    {"core/PartyManagerSave.cpp", "frontend items"},
    {"core/PlayerRecordChecks.cpp", "battle"},
    {"core/SceneLoading.cpp", "battle frontend items"},
    {"core/UltimateSpells.cpp", "battle"},
    {"battle/Character1Stats.cpp", "heroes"},
    {"battle/SpellBarManager.cpp", "heroes"},
    {"battle/SpellTable.cpp", "heroes"},
};

std::filesystem::path SourceRoot() { return std::filesystem::path(BuiltInContentDir()).parent_path(); }

// Every include of the tree between layer folders: file -> (its folder, the folders it includes from).
struct Includes {
    std::string folder;
    std::set<std::string> from;
};
std::map<std::string, Includes> LayerIncludes() {
    const std::regex include(R"re(^\s*#\s*include\s+"([^"/]+)/[^"]+")re");
    std::map<std::string, Includes> out;
    const std::filesystem::path root = SourceRoot();
    for (const auto& [folder, layer] : kLayer) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp" && ext != ".def")) continue;
            const std::string file = std::filesystem::relative(entry.path(), root).generic_string();
            out[file].folder = folder;
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                if (kLayer.count(m[1].str())) out[file].from.insert(m[1].str());
            }
        }
    }
    return out;
}

// Every upward include of the tree: file -> the upper folders it includes from.
std::map<std::string, std::set<std::string>> UpwardReaches() {
    std::map<std::string, std::set<std::string>> out;
    for (const auto& [file, includes] : LayerIncludes())
        for (const std::string& folder : includes.from)
            if (kLayer.at(folder) > kLayer.at(includes.folder)) out[file].insert(folder);
    return out;
}

std::set<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::set<std::string> out;
    for (std::string w; in >> w;) out.insert(w);
    return out;
}

}  // namespace

TEST(IncludeDirection, NoFileIncludesALayerAboveItsOwnUnlessListed) {
    std::map<std::string, std::set<std::string>> allowed;
    for (const Reach& r : kAllowedReaches) allowed[r.file] = Words(r.folders);
    const auto reaches = UpwardReaches();
    ASSERT_FALSE(reaches.empty()) << "no sources under " << SourceRoot();
    for (const auto& [file, folders] : reaches) {
        const std::set<std::string>& ok = allowed[file];
        for (const std::string& folder : folders)
            EXPECT_TRUE(ok.count(folder)) << file << " includes from " << folder << "/, a layer above its own";
    }
    // A listed reach that the file no longer makes is taken off the list.
    for (const Reach& r : kAllowedReaches) {
        const auto found = reaches.find(r.file);
        for (const std::string& folder : Words(r.folders))
            EXPECT_TRUE(found != reaches.end() && found->second.count(folder))
                << r.file << " no longer reaches " << folder << "/: take it off the list";
    }
}

// Within the units' layer: enemies below bosses, and heroes beside both. Heroes and enemies meet
// only through what the battle declares (the hero and enemy bases, the resurrecting hero), so
// neither includes the other, and nothing but a boss includes a boss.
const std::map<std::string, std::set<std::string>> kUnitsMayInclude = {
    {"heroes", {"heroes"}},
    {"enemies", {"enemies"}},
    {"bosses", {"bosses", "enemies"}},
};

TEST(IncludeDirection, TheUnitsIncludeOnlyTheirOwnFolderAndTheBossesTheEnemies) {
    const auto includes = LayerIncludes();
    ASSERT_FALSE(includes.empty()) << "no sources under " << SourceRoot();
    for (const auto& [file, in] : includes) {
        const auto units = kUnitsMayInclude.find(in.folder);
        for (const std::string& folder : in.from) {
            if (units != kUnitsMayInclude.end() && kUnitsMayInclude.count(folder)) {
                EXPECT_TRUE(units->second.count(folder))
                    << file << " includes from " << folder << "/, a unit folder beside its own";
            } else if (folder == "bosses") {
                EXPECT_EQ(in.folder, "bosses") << file << " includes from bosses/: only a boss builds on a boss";
            }
        }
    }
}

TEST(IncludeDirection, EveryLayerFolderExists) {
    for (const auto& [folder, layer] : kLayer)
        EXPECT_TRUE(std::filesystem::is_directory(SourceRoot() / folder)) << folder << " (layer " << layer << ")";
}
