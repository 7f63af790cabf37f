// The Monk in a versus battle: its heals and buffs stay on its own side, and both peers end
// with the same health on every unit.
#include "heroes/Support.hpp"
#include "tests/heroes/MeleeOnlineFixture.hpp"

using namespace melee_test;

TEST_F(MeleeOnline, MonkSpellsPlayTheSameOnBothPeersAndServeOnlyItsSide) {
    GameObject* knight = Spawn(b, "Knight", {2, 0, 3});
    GameObject* monk = Spawn(b, "Monk", {0, 0, 3});
    GameObject* berserker = Spawn(a, "Berserker", {0, 0, -4});
    Step(2);
    Aim(monk, berserker);
    knight->GetComponent<PlayerCharHealth>()->currentHealth = 300;
    berserker->GetComponent<PlayerCharHealth>()->currentHealth = 200;
    Copy(a, knight)->GetComponent<PlayerCharHealth>()->currentHealth = 300;
    Copy(b, berserker)->GetComponent<PlayerCharHealth>()->currentHealth = 200;
    EXPECT_EQ(monk->GetComponent<Support>()->group.size(), 2u) << "the Monk's side alone";

    Send(b, monk, "GuardianRPC");
    UntilBothFree();
    ExpectSameHealthEverywhere();
    EXPECT_GT(HeroBattle::Health(knight), 300) << "the Monk's wounded ally";
    EXPECT_EQ(HeroBattle::Health(berserker), 200) << "never the other side's";

    Send(b, monk, "SupportBuffRPC");
    UntilBothFree();
    ExpectSameHealthEverywhere();
    EXPECT_EQ(Count(BuffManager::Of(*Copy(a, berserker))->currentBuffs, "Enrage"), 0);

    Send(b, monk, "IronFistRPC");
    UntilBothFree();
    ExpectSameHealthEverywhere();
    EXPECT_LT(HeroBattle::Health(berserker), 200);
}
