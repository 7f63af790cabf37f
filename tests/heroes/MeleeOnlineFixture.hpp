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

class MeleeOnline : public ::testing::Test {
protected:
    InProcessRoomHub hub;
    HeroBattle a{21, &hub};
    HeroBattle b{22, &hub};

    void SetUp() override {
        for (HeroBattle* p : {&a, &b}) {
            p->bm->pvpBattle = true;
            p->gc->useRandomizedDamage = true;
        }
        ASSERT_TRUE(Room(a).Connect("Ann", "1.0"));
        ASSERT_TRUE(Room(b).Connect("Bob", "1.0"));
        Step();
        Room(a).JoinRandomOrCreateRoom();
        Step();
        Room(b).JoinRandomOrCreateRoom();
        Step();
        ASSERT_TRUE(Room(a).inRoom() && Room(b).inRoom());
    }

    static RoomClient& Room(HeroBattle& p) { return p.world->services().room(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            a.world->Step(kFrame);
            b.world->Step(kFrame);
        }
    }
    // A hero the peer creates over the network, with the fixture's statistics on the owner.
    GameObject* Spawn(HeroBattle& p, const std::string& templ, Vector3 at) {
        World::Scope scope(*p.world);
        GameObject* hero = Room(p).NetworkInstantiate(templ, at, Quaternion::identity());
        EXPECT_NE(hero, nullptr);
        if (hero) HeroBattle::Statistics(hero);
        return hero;
    }
    static int32_t ViewId(GameObject* g) { return g->GetComponent<NetworkView>()->viewId; }
    static GameObject* Copy(HeroBattle& p, GameObject* original) {
        NetworkView* v = Room(p).FindView(ViewId(original));
        return v ? v->gameObject() : nullptr;
    }
    static bool Frozen(HeroBattle& p) {
        World::Scope scope(*p.world);
        return GameController::frozen;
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
