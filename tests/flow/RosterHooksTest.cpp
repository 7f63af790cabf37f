// The roster manager's calls from the layers below reach the flow through the hooks it fills in
// at start-up; a slot left empty would make the call silently do nothing.
#include <gtest/gtest.h>

#include <utility>

#include "core/RosterFlowHooks.hpp"
#include "heroes/Mage.hpp"
#include "tests/core/RosterFixture.hpp"

namespace {
// Empties the roster's hooks for one test and puts them back after.
struct NoRosterFlow {
    RosterFlowHooks saved = std::exchange(RosterFlowHooks::Get(), RosterFlowHooks{});
    ~NoRosterFlow() { RosterFlowHooks::Get() = std::move(saved); }
};
}  // namespace

TEST(RosterFlowHooks, TheFlowFillsInEverySlot) {
    const RosterFlowHooks& hooks = RosterFlowHooks::Get();
    EXPECT_TRUE(hooks.getPartyStats);
    EXPECT_TRUE(hooks.getClass);
    EXPECT_TRUE(hooks.giveFreeKnight);
    EXPECT_TRUE(hooks.save);
    EXPECT_TRUE(hooks.load);
    EXPECT_TRUE(hooks.offlineModeChosen);
    EXPECT_TRUE(hooks.eraseGameData);
}

TEST(RosterFlowHooks, TheRostersCallsRunTheFlowAndWithNothingFilledInDoNothing) {
    roster_test::RosterWorld w;
    w.Frames(1);  // the start: the load (no file yet) gives the free Knight
    PartyManager& pm = *w.pm;
    ASSERT_EQ(pm.char1class, "Knight");
    GameObject* mage = w->CreateObject("m");
    mage->AddComponent<Mage>();
    EXPECT_EQ(pm.GetClass(mage), "Mage");
    pm.Save();
    ASSERT_TRUE(w.SaveExists());
    std::filesystem::remove(w.SavePath());
    {
        NoRosterFlow none;
        pm.char1class.clear();
        pm.GiveFreeKnight();
        EXPECT_EQ(pm.char1class, "") << "no free Knight without the flow";
        pm.GetPartyStats();
        pm.Save();
        pm.Load();
        pm.EraseGameData();
        pm.OfflineModeChosen();
        EXPECT_FALSE(w.SaveExists()) << "nothing saved without the flow";
        EXPECT_EQ(pm.GetClass(mage), "");
    }
    pm.GiveFreeKnight();
    EXPECT_EQ(pm.char1class, "Knight");
}
