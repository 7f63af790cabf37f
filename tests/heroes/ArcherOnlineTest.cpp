// The Archer online: both peers play Aimed Shot, Rapid Fire and Take Cover with the owner's
// rolls.
#include "battle/SpellBarManager.hpp"
#include "battle/SpellButton.hpp"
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
    for (Call call : {Call{"AimedShotRPC", true}, Call{"ScatterShotRPC", true}, Call{"TakeCoverRPC", true}}) {
        Cast(call.name, call.rolls);
        Seconds(12.0f);
        EXPECT_EQ(Health(enemiesA), Health(enemiesB)) << call.name;
    }
    ExpectSameHealth();
    // Take Cover healed the Archer on both peers.
    EXPECT_GT(HeroBattle::Health(hero), 300);
}

// The tap on the spell bar is what a player does: its call must reach the Archer on both
// peers, or the cast spends its cooldown and its ultimate points and nothing plays.
TEST_F(RangedOnline, TakeCoverFromTheSpellBarPlaysOnBothPeers) {
    SpawnHero("Archer");
    {
        World::Scope scope(*a.world);
        HeroBattle::Unit(hero)->Spell1ID = 20;
        HeroBattle::Unit(hero)->Spell2ID = 8;
        a.gc->partySlot(1) = hero;
        a.bm->party.emplace_back(hero);
        for (GameObject* e : enemiesA) a.bm->targets.emplace_back(e);
        a.bar->archerButtons = a.world->content().FindTemplate("ArcherButtons");
        a.bar->SpawnButtons();
    }
    Seconds(1.1f);  // the buttons gather their list and the global cooldown is ready
    for (GameObject* h : {hero, heroOnB}) h->GetComponent<PlayerCharHealth>()->currentHealth = 300;
    SpellButtonGeneric* takeCover = nullptr;
    {
        World::Scope scope(*a.world);
        GameObject* frame = a.bar->Frame(0).get();
        ASSERT_NE(frame, nullptr);
        for (SpellButtonGeneric* button : frame->GetComponentsInChildren<SpellButtonGeneric>(true))
            if (button->spellID == 20) takeCover = button;
        ASSERT_NE(takeCover, nullptr);
        takeCover->Activate();
    }
    Seconds(6.0f);
    for (HeroBattle* p : {&a, &b}) {
        for (const std::string& line : p->world->services().logLines)
            EXPECT_EQ(line.find("TakeCoverRPC"), std::string::npos) << line;
    }
    // The heal over time ran on both peers, from the same call.
    EXPECT_GT(HeroBattle::Health(hero), 300);
    EXPECT_EQ(HeroBattle::Health(hero), HeroBattle::Health(heroOnB));
    EXPECT_EQ(a.bar->ultimatePoints, 3);
}
