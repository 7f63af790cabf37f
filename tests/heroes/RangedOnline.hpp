#pragma once
// Two peers of one co-operative battle, joined by the in-process room: each world has the same
// row of enemies; a ranged hero that the first peer creates over the network casts through the
// spell calls with its owner's rolls, and every peer replays them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/SpellRolls.hpp"
#include "platform/services/InProcessRoom.hpp"
#include "platform/services/NetworkView.hpp"
#include "tests/heroes/HeroFixture.hpp"

namespace ranged_test {

using hero_test::HeroBattle;
using hero_test::kFrame;

class RangedOnline : public ::testing::Test, protected hero_test::HeroPeers {
protected:
    std::vector<GameObject*> enemiesA, enemiesB;
    GameObject* hero = nullptr;    // on a, its owner
    GameObject* heroOnB = nullptr;

    RangedOnline() : TwoPeers(hero_test::CoopPeer, 1, 2) {}

    void SetUp() override {
        for (HeroBattle* p : {&a, &b}) p->gc->useRandomizedDamage = true;
        ASSERT_TRUE(Join());
        for (int i = 0; i < 3; ++i) {
            Vector3 at{-4.0f + 4.0f * static_cast<float>(i), 0, 3};
            enemiesA.push_back(a.Enemy(at));
            enemiesB.push_back(b.Enemy(at));
        }
    }

    // The hero of a class template on peer a and its copy on b, both with the same numbers and
    // a swing too long to start an auto attack.
    void SpawnHero(const std::string& templ) {
        World::Scope scope(*a.world);
        hero = Room(a).NetworkInstantiate(templ, {0, 0, -4}, Quaternion::identity());
        ASSERT_NE(hero, nullptr);
        HeroBattle::Statistics(hero);
        Step(2);
        heroOnB = Copy(b, hero);
        ASSERT_NE(heroOnB, nullptr);
        for (GameObject* h : {hero, heroOnB}) {
            HeroBattle::Statistics(h);
            h->GetComponent<Character1Stats>()->swingTime = 1000.0f;
        }
        a.bm->target = enemiesA[2];
        b.bm->target = enemiesB[2];
        Step(10);
        ASSERT_TRUE(HeroBattle::Unit(hero)->enabled());
        ASSERT_TRUE(HeroBattle::Unit(heroOnB)->enabled());
    }
    // The owner rolls the cast's multipliers and sends the spell's call to every peer.
    void Cast(const std::string& call, bool withRolls = true) {
        World::Scope scope(*a.world);
        NetworkView* view = hero->GetComponent<NetworkView>();
        if (withRolls)
            view->Rpc(call, spellrolls::RollMultipliers());
        else
            view->Rpc(call);
    }
    std::vector<int32_t> Health(const std::vector<GameObject*>& enemies) const {
        std::vector<int32_t> out;
        for (GameObject* e : enemies) out.push_back(HeroBattle::Health(e));
        return out;
    }
    // Both peers show the same health on every unit, and the spells left a mark.
    void ExpectSameHealth() {
        EXPECT_EQ(Health(enemiesA), Health(enemiesB));
        EXPECT_EQ(HeroBattle::Health(hero), HeroBattle::Health(heroOnB));
        EXPECT_NE(Health(enemiesA), std::vector<int32_t>(3, 1000));
    }
};

}  // namespace ranged_test
