// The party calls the battle, the menus and the roster make reach the flow through the slots it
// fills in at start-up; with a slot left empty the call does nothing.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/BaseCharacterClass.hpp"
#include "core/GameController.hpp"
#include "core/PartyFlowHooks.hpp"
#include "core/PartyManager.hpp"
#include "tests/battle/StageRun.hpp"
#include "tests/support/GameWorld.hpp"

namespace {
// Empties the party's slots for one test and puts them back after.
struct NoPartyFlow {
    PartyFlowHooks saved = std::exchange(PartyFlowHooks::Get(), PartyFlowHooks{});
    ~NoPartyFlow() { PartyFlowHooks::Get() = std::move(saved); }
};
}  // namespace

TEST(PartyFlowHooks, TheFlowFillsInEveryPartyCall) {
    const PartyFlowHooks& hooks = PartyFlowHooks::Get();
    EXPECT_TRUE(hooks.battleStart);
    EXPECT_TRUE(hooks.setDefaultFormation);
    EXPECT_TRUE(hooks.spawnMenuCharacters);
    EXPECT_TRUE(hooks.spawnGhosts);
    EXPECT_TRUE(hooks.copyBackRoster);
    EXPECT_TRUE(hooks.displayReward);
}

TEST(PartyFlowHooks, WithNothingFilledInThePartyCallsDoNothing) {
    GameWorld w{9};
    stage_run::EnterTitle(*w, [&w] { w.Frames(1); });
    GameController* gc = GameController::gameController.get();
    ASSERT_NE(gc, nullptr);
    stage_run::SetRoster({{"Knight", 3}, {"Priest", 4}});
    const size_t heroes = w->FindObjectsOfType<BaseCharacterClass>(true).size();
    gc->formation5Man = {7};
    {
        NoPartyFlow none;
        gc->BattleStart();
        gc->SetDefaultFormation();
        gc->SpawnGhosts();
        gc->SpawnMenuCharacters();
        gc->CopyBackRoster();
        gc->DisplayReward("Your Knight has learned Blessing.", 12, true);
        EXPECT_FALSE(gc->inCombat) << "no battle was started";
        EXPECT_EQ(gc->formation5Man, std::vector<int32_t>{7}) << "the formation is left as it was";
        EXPECT_EQ(w->FindObjectsOfType<BaseCharacterClass>(true).size(), heroes) << "no hero object was made";
        EXPECT_EQ(gc->partySlot(1).get(), nullptr);
        for (const std::string& line : w->services().logLines)
            EXPECT_EQ(line.find("DisplayReward"), std::string::npos) << "no banner was looked for: " << line;
    }
    // Filled in again, the same calls reach the flow.
    gc->SetDefaultFormation();
    EXPECT_EQ(gc->formation5Man.size(), 5u);
    gc->SpawnGhosts();
    EXPECT_NE(gc->partySlot(1).get(), nullptr);
}
