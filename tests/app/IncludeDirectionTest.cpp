// The include direction of the game's layers: platform below core, core below battle, battle
// below heroes, enemies and bosses, and those below the menus and modes (frontend, party, items,
// modes). A source file may include its own layer and the layers below it; a reach upward is
// allowed only where it is named in the list below, with the folders it reaches.
//
// The reaches listed are those that the game's class-wide objects force: the game controller,
// the roster manager and the equipment in core run battles, spawn the party and fire the
// heroes' ultimates, so they know the hero classes, the enemies, the items and the menus; the
// battle's health, spell bar and read-outs deal with each hero class, with the enemies' health
// and with the tutorial, the story, the achievements and the sounds of the front end; heroes,
// enemies and bosses ask the tutorial, the story and the sound banks. A new reach fails here;
// so does a listed one that is no longer needed, so the list only shrinks.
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
    // core: the game controller, the roster manager, the equipment, the scene loads and the
    // party ultimates.
    {"core/CharacterEquipment.cpp", "frontend heroes items"},
    {"core/GameController.cpp", "frontend"},
    {"core/GameControllerBattle.cpp", "battle heroes party"},
    {"core/GameControllerDefeat.cpp", "battle enemies frontend"},
    {"core/GameControllerParty.cpp", "battle enemies frontend heroes items"},
    {"core/GameControllerPlaceholders.cpp", "battle enemies heroes items"},
    {"core/GameControllerSpells.cpp", "frontend heroes"},
    {"core/GameControllerUltimate.cpp", "battle"},
    {"core/HeroClasses.cpp", "heroes"},
    {"core/HeroClasses.hpp", "heroes"},
    {"core/MainCamera.cpp", "battle"},
    {"core/PartyManager.cpp", "battle frontend heroes"},
    {"core/PartyManagerSave.cpp", "frontend items"},
    {"core/PlayerRecordChecks.cpp", "heroes"},
    {"core/SceneLoading.cpp", "battle frontend items"},
    {"core/UltimateSpells.cpp", "heroes"},
    // battle: the battle manager, health, status effects, spell bar, loot and read-outs.
    {"battle/BattleControls.cpp", "frontend items"},
    {"battle/BattleManager.cpp", "enemies frontend heroes"},
    {"battle/BuffManager.cpp", "enemies heroes"},
    {"battle/CommonSpellsManager.cpp", "enemies"},
    {"battle/Explosion.cpp", "enemies heroes"},
    {"battle/LootManager.cpp", "items"},
    {"battle/MagicZone.cpp", "heroes"},
    {"battle/PassiveBuffDisplay.cpp", "heroes"},
    {"battle/PlayerCharHealth.cpp", "enemies frontend heroes"},
    {"battle/PlayerCharHealth.hpp", "enemies"},
    {"battle/PostGameStats.cpp", "heroes"},
    {"battle/SpellBarManager.cpp", "frontend heroes"},
    {"battle/SpellButton.cpp", "frontend heroes"},
    {"battle/SpellButtonSingle.cpp", "heroes"},
    {"battle/SpellRolls.cpp", "heroes"},
    {"battle/effects/IcicleParticleController.cpp", "enemies heroes"},
    // heroes, enemies and bosses: the tutorial, the story, the achievements and the sound banks.
    {"bosses/BlindSwordsman.cpp", "frontend"},
    {"bosses/EvilGirlBoss.cpp", "frontend"},
    {"bosses/Falker.cpp", "frontend"},
    {"bosses/FalkerStory.cpp", "frontend"},
    {"bosses/FireBladeBoss.cpp", "frontend"},
    {"bosses/MagicKnightBoss.cpp", "frontend"},
    {"bosses/SkullSamurai.cpp", "frontend"},
    {"bosses/StoryCasts.cpp", "frontend"},
    {"enemies/EnemyDeath.hpp", "frontend"},
    {"enemies/EnemyTurn.hpp", "frontend"},
    {"heroes/BaseCharacterClass.cpp", "frontend"},
    {"heroes/Character1.cpp", "frontend"},
    {"heroes/Character1Stats.cpp", "frontend"},
    {"heroes/FrostMage.cpp", "frontend"},
    {"heroes/Healer.cpp", "frontend"},
    {"heroes/MageBase.cpp", "frontend"},
    {"heroes/MeleeHero.cpp", "frontend"},
};

std::filesystem::path SourceRoot() { return std::filesystem::path(BuiltInContentDir()).parent_path(); }

// Every upward include of the tree: file -> the upper folders it includes from.
std::map<std::string, std::set<std::string>> UpwardReaches() {
    const std::regex include(R"re(^\s*#\s*include\s+"([^"/]+)/[^"]+")re");
    std::map<std::string, std::set<std::string>> out;
    const std::filesystem::path root = SourceRoot();
    for (const auto& [folder, layer] : kLayer) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp" && ext != ".def")) continue;
            const std::string file = std::filesystem::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                auto target = kLayer.find(m[1].str());
                if (target != kLayer.end() && target->second > layer) out[file].insert(target->first);
            }
        }
    }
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

TEST(IncludeDirection, EveryLayerFolderExists) {
    for (const auto& [folder, layer] : kLayer)
        EXPECT_TRUE(std::filesystem::is_directory(SourceRoot() / folder)) << folder << " (layer " << layer << ")";
}
