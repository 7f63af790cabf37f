// The Berserker in a versus battle: both peers play its spells from the owner's rolls and end
// with the same health on every unit.
#include "heroes/Berserker.hpp"
#include "tests/heroes/MeleeOnlineFixture.hpp"

using namespace melee_test;

TEST_F(MeleeOnline, VersusBerserkScalesOnlyTheRecoilPartByTheRoll) {
    GameObject* berserker = Spawn(a, "Berserker", {0, 0, -4});
    GameObject* monk = Spawn(b, "Monk", {0, 0, 3});
    Step(2);
    Aim(monk, berserker);
    {
        World::Scope scope(*a.world);
        std::vector<float> rolls(20, 1.0f);
        rolls[1] = 1.1f;
        berserker->GetComponent<NetworkView>()->Rpc("BerserkingAttackRPC", rolls);
    }
    UntilBothFree();
    // R = 150, B = 10: round(1.1 x 150 + 10) = 175 (the roll on the whole strike would give 176).
    EXPECT_EQ(HeroBattle::Health(monk), 500 - 175);
    EXPECT_EQ(HeroBattle::Health(berserker), 500 - 150);
    ExpectSameHealthEverywhere();
}

TEST_F(MeleeOnline, BerserkAndCleavePlayTheSameOnBothPeers) {
    GameObject* berserker = Spawn(a, "Berserker", {0, 0, -4});
    GameObject* knight = Spawn(a, "Knight", {2, 0, -4});
    GameObject* monk = Spawn(b, "Monk", {0, 0, 3});
    GameObject* paladin = Spawn(b, "Paladin", {2, 0, 3});
    Step(2);
    Aim(monk, knight);
    Send(a, berserker, "BerserkingAttackRPC");
    UntilBothFree();
    ExpectSameHealthEverywhere();
    EXPECT_LT(HeroBattle::Health(monk), 500);
    Send(a, berserker, "CleaveRPC");
    UntilBothFree();
    ExpectSameHealthEverywhere();
    EXPECT_LT(HeroBattle::Health(paladin), 500) << "Cleave sweeps the other side";
    EXPECT_EQ(HeroBattle::Health(knight), 500) << "and never its own";
    SendBare(a, berserker, "PowerUpRPC");
    UntilBothFree();
    ExpectSameHealthEverywhere();
}
