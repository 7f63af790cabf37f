// The Mage online: both peers play Shock, Fireball and Explosion with the owner's rolls.
#include "heroes/Mage.hpp"
#include "tests/heroes/RangedOnline.hpp"

using namespace ranged_test;

TEST_F(RangedOnline, BothPeersPlayTheMagesSpellsWithTheSameRolls) {
    SpawnHero("Mage");
    for (GameObject* h : {hero, heroOnB}) h->GetComponent<Mage>()->shockMultiplier = 1.4f;
    for (const char* call : {"ShockRPC", "FireballRPC", "ExplosionBlastRPC"}) {
        Cast(call);
        Seconds(12.0f);
        EXPECT_EQ(Health(enemiesA), Health(enemiesB)) << call;
    }
    ExpectSameHealth();
}

