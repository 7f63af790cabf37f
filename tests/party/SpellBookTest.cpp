// The spell book: the table's texts, the four spells a hero shows, the gold-paid upgrades with
// their single-precision multipliers and "Spell Mastery", and the choice of the combat spells.
#include <gtest/gtest.h>

#include <string>

#include "battle/SpellTable.hpp"
#include "core/MoneyManager.hpp"
#include "heroes/Character1.hpp"
#include "battle/ClassSpells.hpp"
#include "heroes/FrostMage.hpp"
#include "heroes/Mage.hpp"
#include "heroes/Paladin.hpp"
#include "heroes/Support.hpp"
#include "party/SpellPointsManager.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/heroes/HeroStatsFixture.hpp"

namespace {

using hero_stats_test::StatsWorld;

// Fixture with one spell page on top of a hero world. The members are built in the order they are
// declared, and each initializer uses earlier ones: the wallet needs the world's controller, and
// the texts need the page. Keep that order when adding members.
class SpellBook : public ::testing::Test {
protected:
    StatsWorld w{1};
    MoneyManager* wallet = w.controller->AddComponent<MoneyManager>();
    GameObject* page = w->CreateObject("SpellPage");
    SpellPointsManager* spm = page->AddComponent<SpellPointsManager>();
    Text* nameText = w->CreateObject("Name", page)->AddComponent<Text>();
    Text* infoText = w->CreateObject("Info", page)->AddComponent<Text>();

    // Gives the page the two texts it writes to and fixes the learning levels. The tests lean on
    // these numbers: level 9 has neither the passive nor the third spell, level 10 has the
    // passive, and levels 20 and 25 have both.
    void SetUp() override {
        spm->spellNameText = nameText;
        spm->spellInfo = infoText;
        w.gc->thirdSpellLearnLevel = 20;
        w.gc->passiveLearnLevel = 10;
        w.gc->enableAdvancedSpells = true;
    }

    // Makes a hero of class T and puts it in party slot n and on the page. The two spell IDs are
    // written both to the unit and to roster entry n, so the two copies agree before a test
    // changes one of them. Use the same n to read the entry back.
    template <class T>
    GameObject* Select(int n, const std::string& className, int32_t level, int32_t spell1, int32_t spell2) {
        GameObject* hero = w.MakeHero<T>(className, level);
        auto* unit = hero->GetComponent<BaseCharacterClass>();
        unit->Spell1ID = spell1;
        unit->Spell2ID = spell2;
        RosterEntry e = w.pm->entry(n);
        e.charClass = className;
        e.spell1ID = spell1;
        e.spell2ID = spell2;
        w.gc->partySlot(n) = hero;
        spm->selectedCharacter = hero;
        return hero;
    }
};

TEST_F(SpellBook, TheTableHoldsTheThirtyOneNamesAndShortDescriptions) {
    // The sizes are asserted, not just expected, because the loop below indexes up to 30 and would
    // read past the end of a shorter table.
    ASSERT_EQ(spm->spellNames.size(), 31u);
    ASSERT_EQ(spm->spellDescriptions.size(), 31u);
    struct Case {
        int32_t id;
        const char* name;
        const char* shortText;
    };
    const Case cases[] = {
        {0, "Bash", "Deals damage and Stuns the enemy for a short time. Enemies hit increases with upgrades"},
        {4, "Berserk", "Deals 30% of your health as damage to both you and the enemy. \n Upgrades reduce damage taken."},
        {9, "Rapid Fire", "Fires a barrage of arrows damaging all enemies"},
        {16, "Fortified Defenses", "Passive Effect. \n Increases the HP of all party members by 5%."},
        {18, "Bravado/Rally", "Passive Effect. \n Increases the Attack of all party members by 3%, and HP by 2%"},
        {27, "Protect",
         "Greatly increase defense for 2 seconds. Swaps the paladin into the front row, healing anyone he swaps "
         "with."},
        {29, "Ice Rain", "Rains down icicles on all enemies."},
        {30, "????", "This spell is not Learned yet."},
    };
    // Each description is checked twice, in the page's own list and through the table's function,
    // so the two sources cannot drift apart for these IDs.
    for (const Case& c : cases) {
        EXPECT_EQ(spm->spellNames[static_cast<size_t>(c.id)], c.name) << c.id;
        EXPECT_EQ(spm->spellDescriptions[static_cast<size_t>(c.id)], c.shortText) << c.id;
        EXPECT_EQ(spelltable::Description(c.id), c.shortText) << c.id;
    }
    // The page's longer texts where they differ.
    EXPECT_EQ(spellbook::PageDescription(12), "Increases Defense of the Knights allys by 20%");
    EXPECT_EQ(spellbook::PageDescription(27),
              "Greatly increase defense for 2 seconds. Swaps the knight into the front row, healing anyone he swaps "
              "with.");
    // Spell 7 is a case where the page has no text of its own and shows the short one.
    EXPECT_EQ(spellbook::PageDescription(7), spellbook::ShortDescription(7));
}

TEST_F(SpellBook, ThePassiveFollowsTheSwitchForEveryClassTheKnightIncluded) {
    w.gc->enableAdvancedSpells = false;
    // Level 10 is exactly the passive's learning level, so the level is met and only the switch
    // can turn index 3 into the placeholder 30.
    GameObject* knight = Select<Character1>(1, "Knight", 10, 0, 1);
    GameObject* paladin = Select<Paladin>(2, "Paladin", 10, 26, 27);
    EXPECT_EQ(spm->ShownSpellIDs(knight)[3], 30);
    EXPECT_EQ(spm->ShownSpellIDs(paladin)[3], 30);
    // The same two heroes are asked again, so the switch has to be read on each call and not
    // remembered from when the hero was made.
    w.gc->enableAdvancedSpells = true;
    EXPECT_EQ(spm->ShownSpellIDs(knight)[3], 16);
    EXPECT_EQ(spm->ShownSpellIDs(paladin)[3], 16);
    // Below the learning levels the third spell and the passive are question marks.
    GameObject* young = Select<FrostMage>(3, "Frost Mage", 9, 24, 25);
    EXPECT_EQ(spm->ShownSpellIDs(young), (std::array<int32_t, 4>{24, 25, 30, 30}));
    // Going from 9 to 20 meets both levels at once, the third spell's exactly: the two
    // placeholders become 29 and 19 while the first two spells stay.
    young->GetComponent<Character1Stats>()->currentLevel = 20;
    EXPECT_EQ(spm->ShownSpellIDs(young), (std::array<int32_t, 4>{24, 25, 29, 19}));
}

TEST_F(SpellBook, ThePlaceholderAndPassivesOfferNothing) {
    // At level 25 the Knight has learned the passive, so the missing offer for spell 16 comes from
    // the kind of spell and not from the hero's level.
    Select<Character1>(1, "Knight", 25, 0, 1);
    spm->UpdateSpellInfo(30);
    EXPECT_EQ(nameText->text, "????");
    EXPECT_EQ(infoText->text, "This spell is not Learned yet.");
    EXPECT_FALSE(spm->upgradeOffered);
    EXPECT_FALSE(spm->combatChoiceShown);
    spm->UpdateSpellInfo(16);
    EXPECT_EQ(nameText->text, "Fortified Defenses");
    EXPECT_FALSE(spm->upgradeOffered);
    EXPECT_FALSE(spm->combatChoiceShown);
    // The two flags stay on the page between calls, so showing an ordinary spell after a passive
    // must switch both on again. With no points spent, the price is the first one in the list.
    spm->UpdateSpellInfo(0);
    EXPECT_TRUE(spm->upgradeOffered);
    EXPECT_TRUE(spm->combatChoiceShown);
    EXPECT_EQ(spm->upgradeText, "Upgrade: " + std::to_string(spm->costPerUpgradeLevel[0]) + "g");
}

TEST_F(SpellBook, TenUpgradesInSinglePrecisionThenBothTestsRefuse) {
    GameObject* knight = Select<Character1>(1, "Knight", 25, 0, 1);
    auto* k = knight->GetComponent<Character1>();
    auto* stats = knight->GetComponent<Character1Stats>();
    // A flat price makes the gold count the purchases: 1000 - 10 * 10 = 900 after ten, and any
    // further purchase would show.
    spm->costPerUpgradeLevel = {10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
    wallet->currentGold = 1000;
    spm->UpdateSpellInfo(0);
    // Nine steps of 0.1f added one after another to 1.0f drift to 1.9000002f. The exact comparison
    // is deliberate: 1.0f + 9 * 0.1f, or a sum kept in double, would not give the same value. The
    // text shown to the player hides the drift and reads "1.9".
    for (int i = 0; i < 9; ++i) spm->SpendSpellPoints(0);
    EXPECT_EQ(k->stunMultiplier, 1.9000002f);
    EXPECT_EQ(SpellPointsManager::MultiplierText(k->stunMultiplier), "1.9");
    EXPECT_FALSE(w.am->IsEarned("Spell Mastery"));
    EXPECT_TRUE(spm->upgradeOffered);
    spm->SpendSpellPoints(0);  // the tenth passes the multiplier test
    EXPECT_EQ(k->stunMultiplier, 2.0000002f);
    EXPECT_EQ(stats->spell1Points, 10);
    EXPECT_EQ(wallet->currentGold, 900);
    EXPECT_TRUE(w.am->IsEarned("Spell Mastery"));
    EXPECT_EQ(nameText->text, "Bash(+10)");
    EXPECT_FALSE(spm->upgradeOffered);  // the level test hides the offer
    spm->SpendSpellPoints(0);           // and the multiplier test refuses
    EXPECT_EQ(k->stunMultiplier, 2.0000002f);
    EXPECT_EQ(stats->spell1Points, 10);
    // There was gold enough for another upgrade, so the refusal is not about money, and nothing
    // may be charged for it.
    EXPECT_EQ(wallet->currentGold, 900);
}

TEST_F(SpellBook, ExactGoldBuysOneShortBuysNothing) {
    GameObject* mage = Select<Mage>(1, "Mage", 25, 6, 7);
    spm->costPerUpgradeLevel = {300, 300, 300, 300, 300, 300, 300, 300, 300, 300};
    spm->UpdateSpellInfo(7);
    // One gold below the price of 300: neither the multiplier nor the wallet may move. With
    // exactly 300 the same call goes through and leaves 0.
    wallet->currentGold = 299;
    spm->SpendSpellPoints(7);
    EXPECT_EQ(mage->GetComponent<Mage>()->fireballMultiplier, 1.0f);
    EXPECT_EQ(wallet->currentGold, 299);
    wallet->currentGold = 300;
    spm->SpendSpellPoints(7);
    EXPECT_EQ(mage->GetComponent<Mage>()->fireballMultiplier, 1.1f);
    // Fireball is the Mage's second spell, so the upgrade is counted in spell2Points, the number
    // behind the "(+1)" in the name.
    EXPECT_EQ(mage->GetComponent<Character1Stats>()->spell2Points, 1);
    EXPECT_EQ(wallet->currentGold, 0);
    EXPECT_EQ(nameText->text, "Fireball(+1)");
}

TEST_F(SpellBook, MasteryIsEarnedOnARefusedAttemptToo) {
    GameObject* knight = Select<Character1>(1, "Knight", 25, 0, 1);
    // The ten points sit on the third spell while the attempt below is for the second, so the
    // achievement does not depend on which spell is being upgraded.
    knight->GetComponent<Character1Stats>()->spell3Points = 10;
    wallet->currentGold = 0;
    spm->costPerUpgradeLevel = {50, 50, 50, 50, 50, 50, 50, 50, 50, 50};
    spm->UpdateSpellInfo(1);
    spm->SpendSpellPoints(1);  // too little gold: refused
    EXPECT_EQ(knight->GetComponent<Character1>()->defendMultiplier, 1.0f);
    EXPECT_TRUE(w.am->IsEarned("Spell Mastery"));
}

TEST_F(SpellBook, TheMonkPageShowsTheMultiplierAndItsRise) {
    GameObject* monk = Select<Support>(1, "Monk", 25, 10, 11);
    // Free upgrades let the test spend without filling the wallet.
    spm->costPerUpgradeLevel = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    spm->UpdateSpellInfo(10);
    // The page adds the multiplier straight after the description, and a whole number is written
    // as "1", without decimals.
    const std::string head = spellbook::PageDescription(10);
    EXPECT_EQ(infoText->text, head + "1");
    spm->SpendSpellPoints(10);
    // UpdateSpellInfo is not called again, so SpendSpellPoints itself has to redraw the text with
    // the new value.
    EXPECT_EQ(infoText->text, head + "1.1");
    EXPECT_EQ(monk->GetComponent<Support>()->singleHealMultiplier, 1.1f);
}

TEST_F(SpellBook, TheFrostMageExplosionRaisesItsCyclone) {
    GameObject* frost = Select<FrostMage>(1, "Frost Mage", 25, 24, 25);
    spm->costPerUpgradeLevel = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    spm->UpdateSpellInfo(29);
    spm->SpendSpellPoints(29);
    // Spells 29 and 15 feed the same multiplier and the same counter: 1.0 + 0.1 + 0.1 gives 1.2,
    // with 2 points on the third spell. The page still shows 29 here, so the upgrade goes by the
    // ID passed in.
    spm->SpendSpellPoints(15);
    EXPECT_EQ(frost->GetComponent<FrostMage>()->cycloneMultiplier, 1.2f);
    EXPECT_EQ(frost->GetComponent<Character1Stats>()->spell3Points, 2);
}

TEST_F(SpellBook, TheCombatSpellChoiceSwapsAndWritesTheRosterEntry) {
    // One choice: the slot it is made for, the pair stored before, the spell chosen and the pair
    // wanted afterwards.
    struct Case {
        int slot;           // 1 or 2
        int32_t stored1, stored2;
        int32_t chosen;
        int32_t want1, want2;
    };
    // A spell displaced by the other slot's spell moves across instead of being lost: 26/27 with
    // 27 chosen for slot 1 gives 27/26. The rows stored as 27/27 guard the swap where both sides
    // are equal, since the call must still return and leave the pair alone.
    const Case cases[] = {
        {1, 26, 27, 28, 28, 27},  // a new first spell
        {2, 26, 27, 28, 26, 28},  // a new second spell
        {1, 26, 27, 27, 27, 26},  // the second spell as the first swaps them
        {2, 26, 27, 26, 27, 26},  // the first spell as the second swaps them
        {1, 26, 27, 26, 26, 27},  // the same spell in the same slot changes nothing
        {1, 27, 27, 27, 27, 27},  // an entry stored with two equal spells: ends, unchanged
        {2, 27, 27, 27, 27, 27},
        {1, 27, 27, 28, 28, 27},  // and takes a new spell in the chosen slot
        {2, 27, 27, 26, 27, 26},
    };
    // The first entry, one in the middle and the last of the ten, so that a choice written to a
    // fixed or wrong entry is noticed.
    for (int entry : {1, 7, 10}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "entry " << entry << " slot " << c.slot << " chose " << c.chosen
                                            << " stored " << c.stored1 << "/" << c.stored2);
            // A new hero and a rewritten entry for each row, so no result carries over to the
            // next.
            GameObject* hero = Select<Paladin>(entry, "Paladin", 25, c.stored1, c.stored2);
            if (c.slot == 1) spm->SetSpell1(c.chosen);
            else spm->SetSpell2(c.chosen);
            auto* unit = hero->GetComponent<BaseCharacterClass>();
            EXPECT_EQ(unit->Spell1ID, c.want1);
            EXPECT_EQ(unit->Spell2ID, c.want2);
            // The unit and the roster entry must both change; if only the unit did, the two would
            // disagree about the hero's combat spells.
            EXPECT_EQ(w.pm->entry(entry).spell1ID, c.want1);
            EXPECT_EQ(w.pm->entry(entry).spell2ID, c.want2);
        }
    }
}

}  // namespace
