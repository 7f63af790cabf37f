// Online, a granted cast goes out as the spell's named remote call with the caster's rolls,
// and every peer, the caster's included, receives the same values.
#include <gtest/gtest.h>

#include "battle/SpellRolls.hpp"
#include "platform/services/NetworkView.hpp"
#include "tests/battle/SpellBarFixture.hpp"
#include "tests/support/TwoPeers.hpp"

using namespace spellbar_test;

namespace {

// Stands in for a hero class's receivers: logs each spell call it gets.
class SpellCallLog : public Component {
public:
    // The arguments as they arrived. A call that carries no crits or multipliers leaves that array
    // empty.
    struct Call {
        std::string name;
        std::vector<bool> crits;
        std::vector<float> multipliers;
    };
    std::vector<Call> calls;
    void StunRPC(std::vector<bool> crits, std::vector<float> multipliers) {
        calls.push_back({"StunRPC", std::move(crits), std::move(multipliers)});
    }
    // Takes multipliers alone, so the crits of the logged call stay empty.
    void DefendRPC(std::vector<float> multipliers) { calls.push_back({"DefendRPC", {}, std::move(multipliers)}); }
    void BlessingRPC() { calls.push_back({"BlessingRPC", {}, {}}); }
};

}  // namespace

// Binds the receivers to the names under which the calls are sent; a name that differs would leave
// the log empty. The registration also lets the fixture add the component by its name.
REGISTER_COMPONENT(SpellCallLog) {
    t.Rpc("StunRPC", &SpellCallLog::StunRPC)
        .Rpc("DefendRPC", &SpellCallLog::DefendRPC)
        .Rpc("BlessingRPC", &SpellCallLog::BlessingRPC);
}

namespace {

// Two full battles joined in one room. Peer a owns the Knight and does the tapping; peer b holds
// the networked copy. A log on each side records what arrived there.
class SpellBarOnline : public ::testing::Test, protected two_peers::TwoPeers<BarBattle> {
protected:
    GameObject* mine = nullptr;
    GameObject* copy = nullptr;
    SpellCallLog* mineLog = nullptr;
    SpellCallLog* copyLog = nullptr;

    // Both battles are given the same hub, which is what lets them meet in one room.
    SpellBarOnline()
        : TwoPeers([](InProcessRoomHub& room, uint64_t seed) { return std::make_unique<BarBattle>(seed, &room); }, 3, 4) {}
    void SetUp() override {
        ASSERT_TRUE(Join());
        {
            World::Scope scope(a.w);
            a.b.bm->coopBattle = true;
            // Set on peer a alone, because the caster makes the rolls and b just receives them.
            a.b.gc->useRandomizedDamage = true;
            // This Knight comes from the network spawn and not from Hero(), so it is no Probe and
            // its own class plays the spells.
            mine = Room(a).NetworkInstantiate("Knight", {0, 0, -3}, Quaternion::identity());
            ASSERT_NE(mine, nullptr);
            BarBattle::Health(mine)->startingHealth = BarBattle::Health(mine)->currentHealth = 500;
            mineLog = static_cast<SpellCallLog*>(mine->AddComponentByName("SpellCallLog"));
            auto* unit = BarBattle::Unit(mine);
            // The two bar spells become the two buttons of the frame: 0 is the Bash on Button(0,
            // 0), 12 is Blessing on Button(0, 1).
            unit->Spell1ID = 0;
            unit->Spell2ID = 12;
            a.b.bm->party.emplace_back(mine);
        }
        // The copy appears on b once the peers have exchanged messages, so it can be looked up
        // after this step and not before.
        Step();
        copy = Copy(b, mine);
        ASSERT_NE(copy, nullptr);
        {
            World::Scope scope(b.w);
            b.b.bm->coopBattle = true;
            copyLog = static_cast<SpellCallLog*>(copy->AddComponentByName("SpellCallLog"));
        }
        Step();
        // The Knight stands still: no swing comes between the casts.
        for (GameObject* k : {mine, copy}) {
            // Set again on both sides after their frames, since the statistics' first frame writes
            // the health as well.
            BarBattle::Health(k)->startingHealth = BarBattle::Health(k)->currentHealth = 500;
            BarBattle::Unit(k)->swingTimer = 0.0f;
            // With the timer at 0 and a swing time of a million seconds, no swing falls due during
            // a test.
            k->GetComponent<Character1Stats>()->swingTime = 1.0e6f;
        }
        {
            World::Scope scope(a.w);
            // Needs the party entry and the hero's statistics from above. The step that follows
            // runs the buttons' first frame, before which they cannot be tapped.
            a.bar->SpawnButtons();
        }
        Step();
    }
};

}  // namespace

TEST_F(SpellBarOnline, TheBashGoesOutWithTwentyCritsAndTwentyMultipliersToBothPeers) {
    {
        World::Scope scope(a.w);
        a.Tap(a.Button(0, 0));
    }
    // Gives the call time to leave a and to arrive at both peers.
    Step(4);
    ASSERT_EQ(mineLog->calls.size(), 1u);
    ASSERT_EQ(copyLog->calls.size(), 1u);
    const auto& sent = mineLog->calls[0];
    EXPECT_EQ(sent.name, "StunRPC");
    EXPECT_EQ(sent.crits.size(), spellrolls::kCount);
    ASSERT_EQ(sent.multipliers.size(), spellrolls::kCount);
    // The random damage spreads each multiplier by at most a tenth around 1.
    for (float m : sent.multipliers) {
        EXPECT_GE(m, 0.9f);
        EXPECT_LE(m, 1.1f);
    }
    EXPECT_EQ(copyLog->calls[0].name, "StunRPC");
    // Compared for exact equality: b has to use the values it was sent, as a roll of its own would
    // differ.
    EXPECT_EQ(copyLog->calls[0].crits, sent.crits);
    EXPECT_EQ(copyLog->calls[0].multipliers, sent.multipliers);
    // Online the sender starts nothing itself: the routine comes from its own copy of the call.
    EXPECT_TRUE(a.casts.empty());
    EXPECT_EQ(a.bar->ultimatePoints, 3);
}

TEST_F(SpellBarOnline, BlessingGoesOutWithoutArguments) {
    {
        World::Scope scope(a.w);
        a.Tap(a.Button(0, 1));
    }
    Step(4);
    ASSERT_EQ(copyLog->calls.size(), 1u);
    EXPECT_EQ(copyLog->calls[0].name, "BlessingRPC");
    // The caster's side receives its own call too, exactly once.
    EXPECT_EQ(mineLog->calls.size(), 1u);
}

TEST_F(SpellBarOnline, BothPeersStartTheKnightsBashWithTheSameCrits) {
    {
        World::Scope scope(a.w);
        a.Tap(a.Button(0, 0));
    }
    Step(4);
    ASSERT_EQ(mineLog->calls.size(), 1u);
    // The Bash writes each crit flag it was given to the development log, on each peer.
    auto critLines = [](BarBattle& p) {
        std::vector<std::string> lines;
        for (const std::string& l : p.w.services().logLines)
            if (l.rfind("Crits: ", 0) == 0) lines.push_back(l);
        return lines;
    };
    std::vector<std::string> expected;
    // Rebuilt from the flags the call delivered: true, false becomes "Crits: true", "Crits:
    // false".
    for (bool crit : mineLog->calls[0].crits) expected.push_back(std::string("Crits: ") + (crit ? "true" : "false"));
    // A Bash started twice on the caster's side, once directly and once by the call, would double
    // these lines and fail here.
    EXPECT_EQ(critLines(a), expected);
    EXPECT_EQ(critLines(b), expected);
}
