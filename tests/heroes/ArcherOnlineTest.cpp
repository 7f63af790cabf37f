// The Archer online: both peers play Aimed Shot, Rapid Fire and Take Cover with the owner's
// rolls.
#include "heroes/Archer.hpp"
#include "tests/heroes/RangedOnline.hpp"

using namespace ranged_test;

TEST_F(RangedOnline, BothPeersPlayTheArchersSpellsWithTheSameRolls) {
    SpawnHero("Archer");
    for (GameObject* h : {hero, heroOnB}) h->GetComponent<PlayerCharHealth>()->currentHealth = 300;
    struct Call {
        const char* name;
        bool rolls;
    };
    for (Call call : {Call{"AimedShotRPC", true}, Call{"ScatterShotRPC", true}, Call{"TakeCoverRPC", false}}) {
        Cast(call.name, call.rolls);
        Seconds(12.0f);
        EXPECT_EQ(Health(enemiesA), Health(enemiesB)) << call.name;
    }
    ExpectSameHealth();
    // Take Cover healed the Archer on both peers.
    EXPECT_GT(HeroBattle::Health(hero), 300);
}
