#pragma once
// Two peers of a versus battle joined by the in-process room, for the Berserker, Paladin and
// Monk: each peer creates its own heroes over the network; once the streams have carried the
// statistics and targets across they are switched off, so every health compared afterwards is
// what each peer's own copy of the spells did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/SpellRolls.hpp"
#include "platform/services/InProcessRoom.hpp"
#include "platform/services/NetworkView.hpp"
#include "tests/heroes/MeleeFixture.hpp"

namespace melee_test {

class MeleeOnline : public ::testing::Test, protected hero_test::HeroPeers {
protected:
    MeleeOnline() : TwoPeers(hero_test::VersusPeer, 21, 22) {}

    void SetUp() override {
        for (HeroBattle* p : {&a, &b}) p->gc->useRandomizedDamage = true;
        ASSERT_TRUE(Join());
    }

    static GameObject* Spawn(HeroBattle& p, const std::string& templ, Vector3 at) {
        return hero_test::SpawnOnline(p, templ, at);
    }
    // Each peer's party aims at one unit of the other side (an original of that peer); the
    // streams carry the choice and the owners' numbers, then stop.
    // Every swing timer starts empty, so no auto attack comes between the spells.
    void Aim(GameObject* aTarget, GameObject* bTarget) {
        EmptySwingTimers();
        a.bm->target = Copy(a, aTarget);
        b.bm->target = Copy(b, bTarget);
        Step(30);
        Room(a).serializationRate = 0;
        Room(b).serializationRate = 0;
        Step(2);
        EmptySwingTimers();
    }
    void EmptySwingTimers() {
        for (HeroBattle* p : {&a, &b})
            for (GameObject* hero : p->world->FindGameObjectsWithTag("Player")) HeroBattle::Unit(hero)->swingTimer = 0.0f;
    }
    // The caster's owner sends the spell's call to every peer with its own rolls.
    std::vector<float> Send(HeroBattle& owner, GameObject* hero, const std::string& call) {
        World::Scope scope(*owner.world);
        std::vector<float> rolls = spellrolls::RollMultipliers();
        hero->GetComponent<NetworkView>()->Rpc(call, rolls);
        return rolls;
    }
    void SendBare(HeroBattle& owner, GameObject* hero, const std::string& call) {
        World::Scope scope(*owner.world);
        hero->GetComponent<NetworkView>()->Rpc(call);
    }
    // Steps both peers until neither is held by an action.
    // The call reaches the peers a few frames after it is sent.
    void UntilBothFree(int maxFrames = 900) {
        for (int i = 0; i < 60 && !(Frozen(a) && Frozen(b)); ++i) Step();
        EXPECT_TRUE(Frozen(a) && Frozen(b)) << "the spell plays on both peers";
        for (int i = 0; i < maxFrames && (Frozen(a) || Frozen(b)); ++i) Step();
        EmptySwingTimers();
    }
    // Every networked unit shows the same health on both peers.
    void ExpectSameHealthEverywhere() {
        for (GameObject* unit : a.world->FindGameObjectsWithTag("Player")) {
            GameObject* other = Copy(b, unit);
            ASSERT_NE(other, nullptr) << unit->name;
            EXPECT_EQ(HeroBattle::Health(unit), HeroBattle::Health(other)) << unit->name;
        }
    }
};

}  // namespace melee_test
