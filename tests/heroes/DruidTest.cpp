// The Druid, a fire caster built like the Mage: multipliers of its own template, the whirlwind that ends
// the ultimate, rolls read whenever the room service is connected, and a hit without passives.
#include <gtest/gtest.h>

#include "heroes/Druid.hpp"
#include "heroes/Mage.hpp"
#include "platform/services/InProcessRoom.hpp"
#include "tests/heroes/RangedFixture.hpp"

using namespace ranged_test;

TEST(Druid, KeepsTheMultipliersOfItsTemplateThroughTheStatistics) {
    RangedBattle b("Druid");
    auto* druid = b.As<Druid>();
    ASSERT_NE(druid, nullptr);
    EXPECT_EQ(b.hero->GetComponent<Mage>(), nullptr);
    b.hero->GetComponent<Character1Stats>()->spell1Points = 5;
    b.hero->GetComponent<Character1Stats>()->SetStats();
    EXPECT_FLOAT_EQ(druid->shockMultiplier, 1.2f);
    EXPECT_FLOAT_EQ(druid->fireballMultiplier, 1.2f);
    EXPECT_FLOAT_EQ(druid->cycloneMultiplier, 1.0f);
}

TEST(Druid, TheWhirlwindTicksFiveTimesOnEveryEnemyAndEndsTheUltimate) {
    // Attack power, multiplier, tick: nearest(m x (AP / 4)).
    const ScaledCase cases[] = {{10, 1.0f, 2}, {10, 1.25f, 2}, {30, 1.5f, 10}, {22, 1.5f, 8}};
    for (const ScaledCase& c : cases) {
        RangedBattle b("Druid");
        auto* druid = b.As<Druid>();
        b.hero->GetComponent<Character1Stats>()->attackPower = c.stat;
        druid->cycloneMultiplier = c.multiplier;
        EXPECT_EQ(druid->CycloneTick(), c.amount);
        b.gc->ulting = true;
        b.Ready(b.enemies[0], false);
        World::Scope scope(*b.world);
        druid->CycloneRPC(std::vector<float>(20, 1.0f));
        EXPECT_TRUE(GameController::frozen);
        // 1 s of casting, 3 s of wind, five ticks 0.5 s apart, 0.1 s and 4 s.
        b.Seconds(1.0f + 3.0f + 2.5f + 0.1f + 3.9f);
        EXPECT_TRUE(b.gc->ulting);
        b.Seconds(0.2f);
        EXPECT_FALSE(b.gc->ulting);
        EXPECT_FALSE(GameController::frozen);
        EXPECT_EQ(b.Lost(), (std::vector<int32_t>(3, 5 * c.amount)));
    }
}

TEST(Druid, WithTheRoomConnectedItsSpellsReadTheRolls) {
    for (bool connected : {false, true}) {
        InProcessRoomHub hub;
        RangedBattle b("Druid");
        if (connected) {
            World::Scope scope(*b.world);
            b.world->services().SetRoom(hub.CreateClient(*b.world));
            ASSERT_TRUE(b.world->services().room().Connect("Dee", "1.0"));
            b.Frames(1);
        }
        b.As<Druid>()->shockMultiplier = 1.0f;
        b.Ready(b.enemies[2], false);
        std::vector<float> rolls(20, 1.1f);
        {
            World::Scope scope(*b.world);
            b.gc->StartRoutine(b.As<Druid>()->Shock(rolls));
        }
        b.Seconds(4.0f);
        // One bolt of nearest(10 x 0.8) = 8, or nearest(1.1 x 8) = 9 with the rolls read.
        EXPECT_EQ(b.Lost()[0], connected ? 9 : 8) << connected;
    }
}

TEST(Druid, ItsHitAppliesNoOnHitPassives) {
    for (const char* templ : {"Mage", "Druid"}) {
        RangedBattle b(templ);
        b.unit()->stackAtkEffect = true;
        b.Ready(b.enemies[0], false);
        b.unit()->swingTimer = 4.0f;
        b.Seconds(1.0f);
        EXPECT_EQ(b.Lost()[0], 20) << templ;
        EXPECT_EQ(b.hero->GetComponent<Character1Stats>()->damage, templ == std::string("Mage") ? 21 : 20) << templ;
    }
}
