#pragma once
// A small battle for the health, enemy and status tests: the real content's templates on an
// otherwise empty scene, a persistent controller object (roster manager, game controller with
// its version check off, story, achievements), a battle manager whose waves never end on their
// own, the loot record, the spell banner and the camera director. Heroes are passive: they
// carry statistics, health and a plain hero component, and stand in the formation slot given.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/BattleManager.hpp"
#include "battle/BuffManager.hpp"
#include "battle/LootManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/SpellAnnouncer.hpp"
#include "core/GameController.hpp"
#include "core/MainCamera.hpp"
#include "core/PartyManager.hpp"
#include "battle/EnemyController.hpp"
#include "battle/EnemyHealth.hpp"
#include "frontend/achievements/AchievementManager.hpp"
#include "frontend/story/StoryManager.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "battle/Character1Stats.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/support/AchievementBits.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/BattleObjects.hpp"
#include "tests/support/ControllerObject.hpp"
#include "tests/support/TwoPeers.hpp"

namespace units_test {

constexpr float kFrame = 1.0f / 60.0f;
// An empty scene of the real content to build the small battle in.
constexpr int kScene = 2;

struct UnitWorld : test_support::ControllerObject {
    GameWorld game;
    World& w;
    StoryManager* sm = nullptr;
    AchievementManager* am = nullptr;
    BattleManager* bm = nullptr;
    LootManager* loot = nullptr;
    SpellAnnouncer* banner = nullptr;
    MainCamera* cam = nullptr;

    explicit UnitWorld(uint64_t seed = 11) : game(seed), w(*game.world) {
        w.LoadSceneNow(kScene);
        AddController(w);
        sm = controller->AddComponent<StoryManager>();
        am = test_support::AddAchievementManager(controller);
        gc->useRandomizedDamage = false;
        gc->inCombat = true;
        gc->multiplyPlayerHealthBy = 1.0f;
        gc->enemyBaseXP = 10;
        gc->enemyExpExponent = 1.3f;
        gc->bossBaseXP = 60;
        gc->bossExpExponent = 1.4f;

        bm = test_support::AddTagged<BattleManager>(w, "BattleManager", "BattleManager");
        bm->party.resize(5);
        bm->waves = 1;
        bm->enemiesPerWave = 1;
        // Kills never end the wave on their own here.
        bm->enemyCount = 99;
        gc->bm = bm;

        loot = test_support::AddTagged<LootManager>(w, "LootDisplay", "LootDisplay");
        banner = test_support::AddSpellBanner(w);

        cam = w.CreateObject("Main Camera")->AddComponent<MainCamera>();
    }

    // A passive hero in formation slot `slot` (or none when slot < 0), with a status manager at
    // the health frame's place (child 2, its first child).
    GameObject* Hero(int slot, int32_t maxHealth = 100, int32_t armor = 0, int32_t resistance = 0, int32_t lvl = 1,
                     Vector3 at = {}) {
        GameObject* hero = w.CreateObject("Hero" + std::to_string(slot));
        hero->tag = "Player";
        hero->transform.SetPosition(at);
        hero->AddComponent<Animator>();
        hero->AddComponent<Collider>();
        auto* stats = hero->AddComponent<Character1Stats>();
        stats->characterName = "Knight";
        stats->currentLevel = lvl;
        stats->armor = armor;
        stats->resistance = resistance;
        auto* hp = hero->AddComponent<PlayerCharHealth>();
        hp->startingHealth = hp->currentHealth = maxHealth;
        hero->AddComponent<BaseCharacterClass>();
        w.CreateObject("Body", hero);
        w.CreateObject("Audio", hero);
        GameObject* frame = w.CreateObject("HealthFrame", hero);
        frame->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
        GameObject* inner = w.CreateObject("Frame", frame);
        w.CreateObject("Status", inner)->AddComponent<BuffManager>();
        if (slot >= 0) {
            if (bm->party.size() <= static_cast<size_t>(slot)) bm->party.resize(static_cast<size_t>(slot) + 1);
            bm->party[static_cast<size_t>(slot)] = hero;
        }
        return hero;
    }

    static PlayerCharHealth& HealthOf(GameObject* unit) { return *unit->GetComponent<PlayerCharHealth>(); }
    // A hero out of the fight: dead, with its turn switched off.
    static void Fall(GameObject* hero) {
        HealthOf(hero).dead = true;
        hero->GetComponent<BaseCharacterClass>()->SetEnabled(false);
    }
    static EnemyHealth& EnemyHealthOf(GameObject* unit) { return *unit->GetComponent<EnemyHealth>(); }

    // A copy of a real enemy template at a point, at a level, before its first frame.
    GameObject* Enemy(const std::string& templateName, int32_t lvl = 1, Vector3 at = {0, 0, 3}) {
        GameObject* e = w.Instantiate(templateName);
        e->transform.SetPosition(at);
        if (auto* c = e->GetComponent<EnemyController>()) c->level = lvl;
        bm->targets.push_back(e);
        return e;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) w.Step(kFrame);
    }
    // Steps until the condition holds; false after maxFrames.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames = 6000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            w.Step(kFrame);
        }
        return done();
    }
    // Seconds of scaled time, in fixed frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
};

// Two unit battles as the peers of one online battle.
using UnitPeers = two_peers::TwoPeers<UnitWorld>;

// A unit battle joined to the hub's room service.
inline std::unique_ptr<UnitWorld> OnlinePeer(InProcessRoomHub& hub, uint64_t seed) {
    auto p = std::make_unique<UnitWorld>(seed);
    World::Scope scope(p->w);
    p->w.services().SetRoom(hub.CreateClient(p->w));
    return p;
}

}  // namespace units_test
