// Hiring as a table: the confirm text, exact gold, one short, a full roster (nothing charged)
// and each class's lock and unlock.
#include <gtest/gtest.h>

#include "core/MoneyManager.hpp"
#include "party/HireButton.hpp"
#include "tests/core/RosterFixture.hpp"

namespace {

using roster_test::RosterWorld;

// One row per class. The pointers to members name a field, not an object, so a row can set the
// price and the flag on each test's own PartyManager through pm.*price.
struct ClassCase {
    const char* className;
    int32_t PartyManager::*price;
    bool PartyManager::*unlockFlag;  // nullptr: never locked
};
const ClassCase kClasses[] = {
    {"Knight", &PartyManager::knightPrice, nullptr},
    {"Priest", &PartyManager::priestPrice, nullptr},
    {"Berserker", &PartyManager::berserkerPrice, nullptr},
    {"Mage", &PartyManager::magePrice, nullptr},
    {"Archer", &PartyManager::archerPrice, &PartyManager::archersUnlocked},
    {"Monk", &PartyManager::monkPrice, &PartyManager::monksUnlocked},
    {"Frost Mage", &PartyManager::frostMagePrice, &PartyManager::frostMagesUnlocked},
    {"Paladin", &PartyManager::paladinPrice, &PartyManager::paladinsUnlocked},
};

class Hiring : public ::testing::Test {
protected:
    RosterWorld w;
    // Bound to the manager inside w, so w must be declared first: members are initialised in the
    // order of their declaration.
    PartyManager& pm = *w.pm;
    // Makes a new button at each call. The lock is preset from the table: only a class without an
    // unlock flag starts unlocked.
    HireButton* Button(const ClassCase& c) {
        auto* b = w.world->CreateObject("HireButton")->AddComponent<HireButton>();
        b->className = c.className;
        b->unlocked = c.unlockFlag == nullptr;
        return b;
    }
    // Occupies all ten entries, so no class finds a free place.
    void Fill() {
        for (int n = 1; n <= 10; ++n) {
            pm.entry(n).charClass = "Knight";
            pm.entry(n).unitID = n;
        }
    }
};

TEST_F(Hiring, ExactGoldHiresOneShortRefuses) {
    w.Frames(1);
    for (const ClassCase& c : kClasses) {
        SCOPED_TRACE(c.className);
        if (c.unlockFlag) pm.*c.unlockFlag = true;
        HireButton* b = Button(c);
        b->RefreshLock();
        pm.*c.price = 500;
        // Empties entries 2 to 10 and keeps the first hero, so each class in turn is hired into
        // entry 2 and can be checked through char2class.
        for (int n = 2; n <= 10; ++n) pm.entry(n).charClass.clear();
        EXPECT_EQ(b->ConfirmText(), std::string("Spend 500 coins on the ") + c.className + "?");
        // One coin below the price of 500: the hire is refused, the entry stays empty and no coin
        // is taken. With exactly 500 it succeeds and leaves 0.
        w.wallet->currentGold = 499;
        EXPECT_FALSE(b->Hire());
        EXPECT_EQ(b->lastMessage, "Not enough coins.");
        EXPECT_EQ(pm.char2class, "");
        EXPECT_EQ(w.wallet->currentGold, 499);
        w.wallet->currentGold = 500;
        EXPECT_TRUE(b->Hire());
        EXPECT_EQ(pm.char2class, c.className);
        EXPECT_EQ(w.wallet->currentGold, 0);
        EXPECT_EQ(b->lastMessage, std::string(c.className) + " was added to your team. Add him to the combat party?");
    }
}

TEST_F(Hiring, AFullRosterChargesNothing) {
    Fill();
    for (const ClassCase& c : kClasses) {
        SCOPED_TRACE(c.className);
        HireButton* b = Button(c);
        // Set by hand because the unlock flags aren't set in this test; a locked button would
        // ignore the tap before it came to the full roster.
        b->unlocked = true;
        pm.*c.price = 100;
        w.wallet->currentGold = 1000;
        EXPECT_FALSE(b->Hire());
        EXPECT_EQ(b->lastMessage, std::string(c.className) == "Knight" ? "Party is full."
                                                                        : "Can't Hire any more. Delete Characters to hire.");
        EXPECT_EQ(w.wallet->currentGold, 1000);
        // With too little gold only the Knight still reports the full party.
        w.wallet->currentGold = 0;
        EXPECT_FALSE(b->Hire());
        EXPECT_EQ(b->lastMessage, std::string(c.className) == "Knight" ? "Party is full." : "Not enough coins.");
    }
}

TEST_F(Hiring, EachLockedClassIgnoresTapsUntilUnlocked) {
    w.Frames(1);
    for (const ClassCase& c : kClasses) {
        SCOPED_TRACE(c.className);
        HireButton* b = Button(c);
        // A free hero rules out gold as a reason for refusal, and the cleared entries rule out a
        // full roster, so only the lock decides the result.
        pm.*c.price = 0;
        for (int n = 2; n <= 10; ++n) pm.entry(n).charClass.clear();
        b->RefreshLock();
        EXPECT_EQ(b->unlocked, c.unlockFlag == nullptr);
        EXPECT_EQ(b->Hire(), c.unlockFlag == nullptr);
        if (!c.unlockFlag) continue;
        EXPECT_EQ(pm.char2class, "");
        pm.*c.unlockFlag = true;
        b->RefreshLock();
        EXPECT_TRUE(b->unlocked);
        EXPECT_TRUE(b->Hire());
        EXPECT_EQ(pm.char2class, c.className);
        // Takes the unlock back after a successful hire, to see whether a later RefreshLock
        // follows the flag in that direction too.
        pm.*c.unlockFlag = false;
        b->RefreshLock();
        // Only the Archer follows its flag back; the others never lock again.
        EXPECT_EQ(b->unlocked, std::string(c.className) != "Archer");
    }
}

}  // namespace
