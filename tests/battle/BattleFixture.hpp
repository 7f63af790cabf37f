#pragma once
// A small battle world: a title scene and empty battle scenes at a few build indices, test
// enemy and hero templates, and a persistent controller object carrying the roster manager,
// the game controller (disabled: no version check), the wallet, the story, the tutorial and
// the achievements. A test builds the battle manager it needs with Manager() and starts it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "core/BattleLock.hpp"
#include "core/SceneIndex.hpp"
#include "core/GameController.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "battle/EnemyController.hpp"
#include "battle/EnemyHealth.hpp"
#include "frontend/achievements/AchievementManager.hpp"
#include "frontend/story/StoryManager.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "battle/Character1Stats.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/InProcessRoom.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/support/AchievementBits.hpp"
#include "tests/support/BattleObjects.hpp"
#include "tests/support/ControllerObject.hpp"
#include "tests/support/GameWorld.hpp"

namespace battle_test {

constexpr float kFrame = 1.0f / 60.0f;

inline nlohmann::json EmptyScene(const std::string& name, int index) {
    return {{"name", name}, {"buildIndex", index}, {"objects", nlohmann::json::array()}};
}

// An enemy: a plain enemy component (no turn of its own) with health, and one child standing
// for its bar.
inline nlohmann::json EnemyTemplate(const std::string& name, int health, bool targetable = true, bool tall = false) {
    nlohmann::json t = nlohmann::json::parse(R"({
        "tag": "Enemy",
        "rotation": [0, 180, 0],
        "components": [
            {"type": "EnemyController"},
            {"type": "EnemyHealth"},
            {"type": "Collider"}
        ],
        "children": [{"name": "Bar", "components": [{"type": "Canvas", "fields": {"renderMode": "WorldSpace"}}]}]
    })");
    t["name"] = name;
    t["components"][0]["fields"] = {{"targetable", targetable}};
    t["components"][1]["fields"] = {{"startingHealth", health}, {"tallEnemy", tall}};
    return t;
}

// A hero as the party spawn expects it: class component, statistics, equipment, health and a
// level label below its root.
inline nlohmann::json HeroTemplate(const std::string& name, const std::string& classComponent,
                                   const std::string& className) {
    nlohmann::json t = nlohmann::json::parse(R"({
        "tag": "Player",
        "components": [
            {"type": "?"},
            {"type": "Character1Stats", "fields": {"baseHealth": 100, "attackPowerOnLevelUp": 2.0}},
            {"type": "CharacterEquipment"},
            {"type": "PlayerCharHealth"}
        ],
        "children": [{
            "name": "HealthCanvas",
            "components": [{"type": "Canvas", "fields": {"renderMode": "WorldSpace"}}],
            "children": [{"name": "LevelLabel", "components": [{"type": "Text"}]}]
        }]
    })");
    t["name"] = name;
    t["components"][0]["type"] = classComponent;
    t["components"][1]["fields"]["characterName"] = className;
    return t;
}

// The same hero with a network view, for online battles.
inline nlohmann::json NetworkedHeroTemplate(const std::string& name) {
    nlohmann::json t = HeroTemplate(name, "Character1", "Knight");
    t["components"].push_back({{"type", "NetworkView"}});
    return t;
}

// The empty scenes the battle tests load, by name and build index.
struct SceneEntry {
    const char* name;
    int index;
};
inline constexpr SceneEntry kEmptyScenes[] = {
    {"Title", scenes::kTitleScreen},
    {"MainMenu", scenes::kMainMenu},
    {"Stage1", scenes::Stage(1)},
    {"Stage13", scenes::Stage(13)},
    {"Challenge1", scenes::kFirstChallenge},
    {"Stage12", scenes::Stage(12)},
    {"Stage40", scenes::Stage(40)},
    {"Arena5", scenes::kFiveHeroArena},
    {"Challenge", scenes::kLastChallenge},
    {"Arena10", scenes::kTenHeroArena},
    {"Coop", scenes::kCoopBattle},
    {"Versus", scenes::kVersusBattle},
};

inline std::shared_ptr<const Content> TestContent() {
    static std::shared_ptr<const Content> content = [] {
        Content::Builder b;
        b.Template("Grunt.json", EnemyTemplate("Grunt", 10))
            .Template("Lurker.json", EnemyTemplate("Lurker", 10, false))
            .Template("Giant.json", EnemyTemplate("Giant", 30, true, true))
            .Template("TestKnight.json", HeroTemplate("TestKnight", "Character1", "Knight"))
            .Template("TestPriest.json", HeroTemplate("TestPriest", "Healer", "Priest"))
            .Template("NetKnight.json", NetworkedHeroTemplate("NetKnight"))
            .Template("syncJoinRPCObject.json", nlohmann::json::parse(R"({"name": "syncJoinRPCObject",
                "components": [{"type": "NetworkView"}, {"type": "SyncJoinRPC"}]})"))
            .Template("FrozenAcrossNetwork.json", nlohmann::json::parse(R"({"name": "FrozenAcrossNetwork",
                "tag": "PVPHelper", "components": [{"type": "NetworkView"}, {"type": "FrozenAcrossNetwork"}]})"))
            .Template("Cursor.json", nlohmann::json::parse(R"({"name": "Cursor", "components": [{"type": "Model"}]})"))
            .Template("Spawn.json",
                      nlohmann::json::parse(R"({"name": "Spawn", "components": [{"type": "ParticleSystem"}]})"));
        for (const SceneEntry& scene : kEmptyScenes)
            b.Scene(std::string(scene.name) + ".json", EmptyScene(scene.name, scene.index));
        b.Scene("TenHeroBattle.json", nlohmann::json::parse(R"({
                "name": "TenHeroBattle", "buildIndex": 62,
                "objects": [{"name": "BattleManager", "tag": "BattleManager",
                             "components": [{"type": "BattleManager", "fields": {"tenManBoss": true}}]}]
            })"));
        return b.Build();
    }();
    return content;
}

class BattleWorld : public test_support::ControllerObject {
public:
    std::unique_ptr<World> world;
    MoneyManager* wallet = nullptr;
    StoryManager* sm = nullptr;
    TutorialManager* tm = nullptr;
    AchievementManager* am = nullptr;

    // With a hub, the world is a peer of the in-process room service.
    explicit BattleWorld(int sceneIndex = 5, uint64_t seed = 3, InProcessRoomHub* hub = nullptr) {
        world = test_support::MakeWorld(TestContent(), seed, {}, hub);
        World::Scope scope(*world);
        world->LoadSceneNow(scenes::kTitleScreen);
        AddController(*world);
        gc->useRandomizedDamage = false;
        wallet = controller->AddComponent<MoneyManager>();
        sm = controller->AddComponent<StoryManager>();
        tm = controller->AddComponent<TutorialManager>();
        am = test_support::AddAchievementManager(controller);
        for (int i = 0; i < 5; ++i) {
            GameObject* slot = world->CreateObject("Slot" + std::to_string(i), controller);
            slot->transform.localPosition = {static_cast<float>(i) * 2.0f, 0, -3.0f};
            gc->slotPositions5Man.push_back(slot);
        }
        for (int i = 0; i < 10; ++i) {
            GameObject* slot = world->CreateObject("WideSlot" + std::to_string(i), controller);
            slot->transform.localPosition = {static_cast<float>(i), 0, -5.0f};
            gc->slotPositions10Man.push_back(slot);
        }
        // The persistent components start: the roster loads (no save here) and gets its Knight.
        Frames(1);
        world->LoadSceneNow(sceneIndex);
    }
    ~BattleWorld() {
        World::Scope scope(*world);
        BattleLock::Unfreeze();
    }
    BattleWorld(const BattleWorld&) = delete;
    BattleWorld& operator=(const BattleWorld&) = delete;

    World& operator*() { return *world; }
    World* operator->() { return world.get(); }

    Prefab TemplateOf(const std::string& name) const { return Prefab(world->content().FindTemplate(name)); }

    // A battle manager on an object tagged "BattleManager" with five spawn points, created in the
    // current scene but not started.
    BattleManager* Manager() {
        auto* manager = test_support::AddTagged<BattleManager>(*world, "BattleManager", "BattleManager");
        for (int i = 0; i < 5; ++i) {
            GameObject* point = world->CreateObject("Position" + std::to_string(i));
            point->transform.localPosition = {static_cast<float>(i) * 3.0f, 0, 5.0f};
            manager->positions.push_back(point);
        }
        manager->evilSpawn = TemplateOf("Spawn");
        manager->targetCursorPrefab = TemplateOf("Cursor");
        return manager;
    }

    // Banners with the three children the waves and the completion use.
    GameObject* Banner(const std::string& name) {
        GameObject* banner = world->CreateObject(name);
        banner->AddComponent<Animator>();
        for (const char* child : {"Intro", "WaveLine", "ResultLine"}) {
            GameObject* c = world->CreateObject(child, banner);
            c->AddComponent<Text>();
            c->SetActive(std::string(child) == "Intro");
        }
        return banner;
    }

    // An enemy object in the scene, with a ready health (as after its first frame).
    GameObject* Enemy(const std::string& name, bool targetable = true, int health = 10) {
        GameObject* e = world->CreateObject(name);
        e->tag = "Enemy";
        e->AddComponent<EnemyController>()->targetable = targetable;
        auto* h = e->AddComponent<EnemyHealth>();
        h->startingHealth = health;
        h->currentHealth = health;
        return e;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }
    // Steps frames until the world's scaled clock has advanced by the given seconds.
    void Scaled(double seconds) {
        const double until = world->time() + seconds;
        while (world->time() < until) world->Step(kFrame);
    }

    bool Logged(const std::string& line) const {
        for (const auto& l : world->services().logLines)
            if (l.find(line) != std::string::npos) return true;
        return false;
    }
};

}  // namespace battle_test
