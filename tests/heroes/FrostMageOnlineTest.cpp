// The Frost Mage online: both peers play its calls with the owner's rolls (the Ice Lance call plays Frostball).
#include "heroes/FrostMage.hpp"
#include "tests/heroes/RangedOnline.hpp"

using namespace ranged_test;

TEST_F(RangedOnline, BothPeersPlayTheFrostMagesSpellsWithTheSameRolls) {
    SpawnHero("FrostMage");
    // Ice Rain's stun draws are each peer's own, so it is left out of the comparison.
    for (const char* call : {"IciclesRPC", "FireballRPC"}) {
        Cast(call);
        Seconds(12.0f);
        EXPECT_EQ(Health(enemiesA), Health(enemiesB)) << call;
    }
    ExpectSameHealth();
}
