#pragma once
// A small world for the hero statistics, equipment and spell tests: empty scenes for the title
// (0), the main menu (1), a battle (5) and the world map (46); a persistent controller object
// with the roster manager, the game controller (disabled, so no version check runs) and the
// achievement manager; a banner canvas; and hero objects built like the hero templates (hero
// component, statistics, equipment, health).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/PlayerCharHealth.hpp"
#include "battle/ScrollingBattleText.hpp"
#include "core/CharacterEquipment.hpp"
#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "core/SceneIndex.hpp"
#include "frontend/achievements/AchievementManager.hpp"
#include "battle/Character1Stats.hpp"
#include "items/Equipment.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/support/AchievementBits.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/ControllerObject.hpp"

namespace hero_stats_test {

constexpr int kBattleScene = 5;
constexpr int kMainMenuScene = 1;
constexpr int kWorldMapScene = 46;

inline nlohmann::json EmptyScene(const std::string& name, int index) {
    return {{"name", name}, {"buildIndex", index}, {"objects", nlohmann::json::array()}};
}

inline std::shared_ptr<const Content> StatsContent() {
    static std::shared_ptr<const Content> content =
        Content::Builder()
            .Template("FloatingText.json",
                      {{"name", "TestFloatingText"},
                       {"components", {{{"type", "ScrollingBattleText"}}}},
                       {"children", {{{"name", "Label"}, {"components", {{{"type", "Text"}}}}}}}})
            // The banner's icon sits three levels down; its label is the first text found.
            .Template("RewardBanner.json",
                      {{"name", "TestRewardBanner"},
                       {"components", {{{"type", "RectTransform"}}}},
                       {"children",
                        {{{"name", "Frame"},
                          {"children",
                           {{{"name", "Border"},
                             {"children", {{{"name", "Icon"}, {"components", {{{"type", "Image"}}}}}}}}}}},
                         {{"name", "Message"}, {"components", {{{"type", "Text"}}}}}}}})
            .Template("LongTable.json",
                      {{"name", "TestLongTable"},
                       {"components",
                        {{{"type", "Character1Stats"}, {"fields", {{"levelRequirements", std::vector<int>(45, 7)}}}}}}})
            .Template("ShortTable.json",
                      {{"name", "TestShortTable"},
                       {"components",
                        {{{"type", "Character1Stats"}, {"fields", {{"levelRequirements", {1, 2, 3}}}}}}}})
            // A Knight as an online battle creates it over the network.
            .Template("NetKnight.json",
                      {{"name", "TestNetKnight"},
                       {"tag", "Player"},
                       {"components",
                        {{{"type", "NetworkView"}},
                         {{"type", "PlayerCharHealth"}, {"fields", {{"battleText", "TestFloatingText"}}}},
                         {{"type", "CharacterEquipment"}},
                         {{"type", "Character1Stats"}, {"fields", {{"characterName", "Knight"}, {"currentLevel", 9}}}},
                         {{"type", "Character1"}, {"fields", {{"charClass", "Knight"}}}}}}})
            .Scene("Title.json", EmptyScene("Title", 0))
            .Scene("MainMenu.json", EmptyScene("MainMenu", kMainMenuScene))
            .Scene("Battle.json", EmptyScene("Battle", kBattleScene))
            .Scene("WorldMap.json", EmptyScene("WorldMap", kWorldMapScene))
            .Build();
    return content;
}

class StatsWorld : public test_support::ControllerObject {
public:
    std::filesystem::path dataDir = FreshTestDir();
    std::unique_ptr<World> world;
    AchievementManager* am = nullptr;
    GameObject* bannerCanvas = nullptr;

    explicit StatsWorld(int scene = kBattleScene, uint64_t seed = 3) {
        world = test_support::MakeWorld(StatsContent(), seed, dataDir);
        world->LoadSceneNow(scenes::kTitleScreen);
        AddController(*world);
        am = test_support::AddAchievementManager(controller);
        bannerCanvas = world->CreateObject("BannerCanvas", controller);
        bannerCanvas->AddComponent<Canvas>();
        am->newSpellLearnedCanvas = bannerCanvas;
        gc->rewardMessagePrefab = Template("TestRewardBanner");
        if (scene != 0) world->LoadSceneNow(scene);
    }
    ~StatsWorld() {
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    StatsWorld(const StatsWorld&) = delete;
    StatsWorld& operator=(const StatsWorld&) = delete;

    World* operator->() { return world.get(); }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world->Step(1.0f / 60.0f);
    }
    Prefab Template(const std::string& name) const { return Prefab(world->content().FindTemplate(name)); }

    // A hero as the templates build it: its class component, statistics (neutral speed, no
    // gains), equipment and health with the floating-text template.
    template <class Hero>
    GameObject* MakeHero(const std::string& className, int32_t level = 1, int32_t exp = 0) {
        GameObject* hero = world->CreateObject(className);
        hero->tag = "Player";
        hero->AddComponent<Hero>();
        auto* health = hero->AddComponent<PlayerCharHealth>();
        health->battleText = Template("TestFloatingText");
        hero->AddComponent<CharacterEquipment>();
        auto* stats = hero->AddComponent<Character1Stats>();
        stats->characterName = className;
        stats->currentLevel = level;
        stats->currentExp = exp;
        return hero;
    }

    // An item object carrying an item record with the same maximum in each upgradable value.
    GameObject* MakeItem(const std::string& name, int32_t health, int32_t armor, int32_t resist, int32_t damage,
                         int32_t crit, int32_t speed, bool canNotUpgrade = false) {
        GameObject* item = world->CreateObject(name);
        auto* e = item->AddComponent<Equipment>();
        e->maxHealthValue = health;
        e->maxArmorValue = armor;
        e->maxResistValue = resist;
        e->maxdamageValue = damage;
        e->maxCritValue = crit;
        e->speedValue = speed;
        e->canNotUpgrade = canNotUpgrade;
        return item;
    }

    // The floating texts that read "Level Up!" once written.
    int LevelUpTexts() const {
        int n = 0;
        for (ScrollingBattleText* t : world->FindObjectsOfType<ScrollingBattleText>(true))
            if (t->levelUp && !t->gameObject()->destroyPending()) ++n;
        return n;
    }

    bool Logged(const std::string& line) const {
        for (const std::string& l : world->services().logLines)
            if (l == line) return true;
        return false;
    }
};

}  // namespace hero_stats_test
