#pragma once
// A small battlefield for the hero tests, on the real content (the hero templates): a disabled
// game controller in combat with the crit tuning and the tutorial, a battle manager, a spell bar,
// the shared spell effects and a camera director. Heroes come from their templates, enemies are
// plain targets with enemy health; randomized damage is off so every hit is exact.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/BattleManager.hpp"
#include "battle/BuffManager.hpp"
#include "battle/Explosion.hpp"
#include "battle/CommonSpellsManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/SpellBarManager.hpp"
#include "core/BattleLock.hpp"
#include "core/GameController.hpp"
#include "core/MainCamera.hpp"
#include "core/MathManager.hpp"
#include "battle/EnemyController.hpp"
#include "battle/EnemyHealth.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "battle/Character1Stats.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/InProcessRoom.hpp"
#include "platform/services/Services.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/BattleObjects.hpp"
#include "tests/support/ControllerObject.hpp"
#include "tests/support/TwoPeers.hpp"

namespace hero_test {

constexpr float kFrame = 1.0f / 60.0f;

// One row of a spell amount table: the amount a spell makes of one of the caster's statistics
// (healing, attack power, maximum health...) at one multiplier, halves rounded to even.
struct ScaledCase {
    int32_t stat;
    float multiplier;
    int32_t amount;
};

struct HeroBattle {
    std::unique_ptr<World> world;
    GameController* gc = nullptr;
    MathManager* math = nullptr;
    TutorialManager* tutorial = nullptr;
    BattleManager* bm = nullptr;
    SpellBarManager* bar = nullptr;
    CommonSpellsManager* common = nullptr;
    MainCamera* camera = nullptr;

    // With a hub, the world is a peer of the in-process room service.
    explicit HeroBattle(uint64_t seed = 11, InProcessRoomHub* hub = nullptr) {
        world = test_support::MakeWorld(RealContent(), seed, {}, hub);
        World::Scope scope(*world);
        GameObject* controller = world->CreateObject("GameController");
        math = controller->AddComponent<MathManager>();
        tutorial = controller->AddComponent<TutorialManager>();
        gc = controller->AddComponent<GameController>();
        gc->SetEnabled(false);  // no version check
        gc->inCombat = true;
        gc->useRandomizedDamage = false;

        bm = test_support::AddTagged<BattleManager>(*world, "BattleManager", "BattleManager");
        bar = test_support::AddTagged<SpellBarManager>(*world, "SpellBar", "SpellBarManager", bm->gameObject());
        common = world->CreateObject("CommonSpells")->AddComponent<CommonSpellsManager>();
        camera = test_support::AddTagged<MainCamera>(*world, "Main Camera", "MainCamera");
    }
    ~HeroBattle() {
        World::Scope scope(*world);
        BattleLock::Unfreeze();
    }
    HeroBattle(const HeroBattle&) = delete;
    HeroBattle& operator=(const HeroBattle&) = delete;

    // A hero of a class template at a place, with round statistics: damage 20, swing 4 s,
    // 500 health, no armour or resistance. Its first frame has not run yet.
    GameObject* Hero(const std::string& templ, Vector3 at = {0, 0, -4}) {
        GameObject* hero = world->Instantiate(templ);
        hero->transform.SetPosition(at);
        Statistics(hero);
        return hero;
    }
    static void Statistics(GameObject* hero) {
        auto* s = hero->GetComponent<Character1Stats>();
        s->currentLevel = 1;
        s->damage = 20;
        s->attackPower = 10;
        s->swingTime = 4.0f;
        s->armor = 0;
        s->resistance = 0;
        s->critChance = 0;
        auto* health = hero->GetComponent<PlayerCharHealth>();
        health->startingHealth = 500;
        health->currentHealth = 500;
    }

    // A target with enemy health, standing attackingDistance from where heroes strike.
    GameObject* Enemy(Vector3 at = {0, 0, 3}, int32_t health = 1000, float attackingDistance = 1.5f) {
        GameObject* enemy = world->CreateObject("Enemy");
        enemy->tag = "Enemy";
        enemy->transform.SetPosition(at);
        auto* controller = enemy->AddComponent<EnemyController>();
        controller->attackingDistance = attackingDistance;
        controller->targetable = true;
        auto* h = enemy->AddComponent<EnemyHealth>();
        h->startingHealth = health;
        h->currentHealth = health;
        // The status effects at the health frame's place.
        world->CreateObject("Model", enemy);
        world->CreateObject("Audio", enemy);
        GameObject* frame = world->CreateObject("HealthFrame", enemy);
        GameObject* holder = world->CreateObject("Frame", frame);
        world->CreateObject("StatusEffects", holder)->AddComponent<BuffManager>();
        return enemy;
    }

    // An enemy as Enemy() builds it that is the battle's target.
    GameObject* Target(Vector3 at = {0, 0, 3}, int32_t health = 1000, float attackingDistance = 1.5f) {
        GameObject* enemy = Enemy(at, health, attackingDistance);
        bm->target = enemy;
        return enemy;
    }

    static BaseCharacterClass* Unit(GameObject* hero) { return hero->GetComponent<BaseCharacterClass>(); }
    static int32_t Health(GameObject* unit) {
        if (auto* e = unit->GetComponent<EnemyHealth>()) return e->currentHealth;
        return unit->GetComponent<PlayerCharHealth>()->currentHealth;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }
    // Frames of scaled time, rounded to whole frames.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    bool FramesUntil(const std::function<bool()>& done, int maxFrames = 3600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            world->Step(kFrame);
        }
        return done();
    }
};

// A spell's receiver reads the caster's 20 rolls: a call with another count (wrongCount) is
// dropped and takes no lock; then the call with 20 is answered, which starts the spell.
inline void CallWithRolls(GameObject& hero, const std::string& receiver, size_t wrongCount) {
    EXPECT_EQ(InvokeRpc(hero, receiver, nlohmann::json::array({std::vector<float>(wrongCount, 1.0f)})), "");
    EXPECT_FALSE(GameController::frozen);
    EXPECT_EQ(InvokeRpc(hero, receiver, nlohmann::json::array({std::vector<float>(20, 1.0f)})), "");
}

// Two hero battles as the peers of one online battle.
using HeroPeers = two_peers::TwoPeers<HeroBattle>;

// A peer of a versus battle, and one of a co-operative battle.
inline std::unique_ptr<HeroBattle> VersusPeer(InProcessRoomHub& hub, uint64_t seed) {
    auto p = std::make_unique<HeroBattle>(seed, &hub);
    p->bm->pvpBattle = true;
    return p;
}
inline std::unique_ptr<HeroBattle> CoopPeer(InProcessRoomHub& hub, uint64_t seed) {
    auto p = std::make_unique<HeroBattle>(seed, &hub);
    p->bm->coopBattle = true;
    return p;
}

// A hero the peer creates over the network, with the fixture's statistics on the owner.
inline GameObject* SpawnOnline(HeroBattle& p, const std::string& templ, Vector3 at) {
    GameObject* hero = HeroPeers::NetworkCreate(p, templ, at);
    EXPECT_NE(hero, nullptr) << templ;
    if (hero) HeroBattle::Statistics(hero);
    return hero;
}

// A bolt of one level flying at 10 units a second from `from` to its target, where it hits for
// `damage`.
inline Explosion* Bolt(HeroBattle& b, Vector3 from, GameObject* target, int32_t damage) {
    GameObject* bolt = b.world->CreateObject("Bolt");
    bolt->transform.SetPosition(from);
    auto* e = bolt->AddComponent<Explosion>();
    e->speed = 10.0f;
    e->target = target;
    e->damage = damage;
    e->level = 1;
    return e;
}

}  // namespace hero_test
