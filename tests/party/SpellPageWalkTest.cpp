// The spell book page as a player uses it: opened from the character menu, a tap on a spell
// icon, the upgrade button bought with exact gold and refused one short, the combat-spell
// buttons (a choice of the other slot's spell swaps the two), and the question marks of
// spells not yet learned.
#include <gtest/gtest.h>

#include "core/MoneyManager.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "heroes/Character1.hpp"
#include "frontend/MenuNavigation.hpp"
#include "party/SpellPageButtons.hpp"
#include "party/SpellPointsManager.hpp"
#include "tests/party/CharacterMenuFixture.hpp"

namespace {

using party_test::MenuPath;

const std::string kPage = MenuPath("Body/Pages/SpellPage");

struct SpellPageWalk : party_test::MenuPageTest {
    void SetUp() override {
        // A Knight who has learned the third spell and the passive, and a young Mage.
        OpenOn({{"Knight", "Ser Anders", Character1Stats::LevelThreshold(24)},
                {"Mage", "Ilsa", Character1Stats::LevelThreshold(4)}},
               "SpellBookButton");
    }
    SpellPointsManager* Page() { return m.Find(kPage)->GetComponent<SpellPointsManager>(); }
    std::vector<int32_t> IconIDs() {
        std::vector<int32_t> ids;
        for (GameObject* icon : m.Find(kPage + "/SpellList")->children()) ids.push_back(icon->GetComponent<SpellIcon>()->spellID);
        return ids;
    }
    void TapIcon(size_t k) {
        m.Tap(m.Find(kPage + "/SpellList")->GetChild(k));
        m.w.Frames(1);
    }
    std::string TextOf(const std::string& rest) { return m.Find(kPage + "/" + rest)->GetComponent<Text>()->text; }
    std::string Name() { return TextOf("InfoPanel/Name"); }
    std::string Info() { return TextOf("InfoPanel/Info"); }
    std::string UpgradeLabel() { return TextOf("InfoPanel/UpgradeButton/Label"); }
    float UpgradeAlpha() { return m.Find(kPage + "/InfoPanel/UpgradeButton")->GetComponent<Image>()->color.a; }
    bool ChoiceShown() { return m.Find(kPage + "/InfoPanel/SelectButtons")->activeInHierarchy(); }
    void TapPage(const std::string& rest) {
        m.TapPath(kPage + "/" + rest);
        m.w.Frames(1);
    }
    // The page shows Ilsa's spells, the learned two and two question marks, from her first.
    // The tab shows the spells twice over (its own pick, then the hero's re-selection): the
    // marker survives the icons it first sat on and marks the first spell.
    void ExpectIlsasSpellsWithTheFirstMarked() {
        EXPECT_EQ(Page()->selectedCharacter.get(), m.gc()->party2.get());
        EXPECT_EQ(IconIDs(), (std::vector<int32_t>{6, 7, 30, 30}));
        EXPECT_EQ(Name(), "Shock");
        m.w.Frames(2);
        ASSERT_TRUE(Page()->highlight);
        EXPECT_EQ(Page()->highlight->parent(), m.Find(kPage + "/SpellList")->GetChild(0));
        EXPECT_TRUE(Page()->highlight->GetComponent<Image>()->enabled());
    }
    GameObject* Knight() { return m.gc()->party1.get(); }
    BaseCharacterClass* KnightUnit() { return Knight()->GetComponent<BaseCharacterClass>(); }
    std::string LastMessage() { return m.LastMessage(); }
};

TEST_F(SpellPageWalk, OpensOnTheSelectedHeroWithItsFirstSpellShown) {
    ASSERT_TRUE(m.Find(kPage)->activeInHierarchy());
    EXPECT_EQ(Page()->selectedCharacter.get(), Knight());
    EXPECT_EQ(IconIDs(), (std::vector<int32_t>{0, 1, 12, 16}));
    EXPECT_EQ(Name(), "Bash");
    EXPECT_EQ(Info(), "Deals damage and Stuns the enemy for a short time. Enemies hit increases with upgrades");
    EXPECT_EQ(UpgradeLabel(), "Upgrade: " + std::to_string(Page()->costPerUpgradeLevel[0]) + "g");
    const Color offer = m.Find(kPage + "/InfoPanel/UpgradeButton")->GetComponent<Image>()->color;
    EXPECT_EQ(offer, (Color{251 / 255.0f, 232 / 255.0f, 135 / 255.0f, 1.0f}));
    // The marker sits on the first icon, the large icon shows the spell.
    EXPECT_EQ(Page()->highlight->parent(), m.Find(kPage + "/SpellList")->GetChild(0));
    EXPECT_EQ(Page()->spellIcon->GetComponent<Image>()->sprite, "spell00");
    EXPECT_EQ(TextOf("Gold"), "Gold: " + std::to_string(wallet->currentGold));
}

TEST_F(SpellPageWalk, TheUpgradeButtonBuysWithExactGoldAndRefusesOneShort) {
    const int32_t first = Page()->costPerUpgradeLevel[0];
    const int32_t second = Page()->costPerUpgradeLevel[1];
    wallet->currentGold = first;
    TapPage("InfoPanel/UpgradeButton");
    EXPECT_EQ(wallet->currentGold, 0);
    EXPECT_EQ(Knight()->GetComponent<Character1>()->stunMultiplier, 1.1f);
    EXPECT_EQ(Knight()->GetComponent<Character1Stats>()->spell1Points, 1);
    EXPECT_EQ(Name(), "Bash(+1)");
    EXPECT_EQ(UpgradeLabel(), "Upgrade: " + std::to_string(second) + "g");
    EXPECT_EQ(TextOf("Gold"), "Gold: 0");
    wallet->currentGold = second - 1;
    TapPage("InfoPanel/UpgradeButton");
    EXPECT_EQ(LastMessage(), "Not enough gold");
    EXPECT_EQ(wallet->currentGold, second - 1);
    EXPECT_EQ(Knight()->GetComponent<Character1Stats>()->spell1Points, 1);
    EXPECT_EQ(Name(), "Bash(+1)");
}

TEST_F(SpellPageWalk, APassiveOffersNoUpgradeAndNoChoiceAndItsButtonDoesNothing) {
    TapIcon(3);
    EXPECT_EQ(Name(), "Fortified Defenses");
    EXPECT_EQ(UpgradeLabel(), "");
    EXPECT_EQ(UpgradeAlpha(), 0.0f);
    EXPECT_FALSE(ChoiceShown());
    wallet->currentGold = 100000;
    m.Tap(m.Find(kPage + "/InfoPanel/UpgradeButton"));
    m.w.Frames(1);
    EXPECT_EQ(wallet->currentGold, 100000);
    EXPECT_EQ(LastMessage(), "");
    EXPECT_EQ(Page()->highlight->parent(), m.Find(kPage + "/SpellList")->GetChild(3));
}

TEST_F(SpellPageWalk, TheCombatSpellButtonsChooseAndSwapTheTwoSpells) {
    // The third spell into the first slot.
    TapIcon(2);
    EXPECT_EQ(Name(), "Blessing");
    EXPECT_EQ(Info(), "Increases Defense of the Knights allys by 20%");
    ASSERT_TRUE(ChoiceShown());
    TapPage("InfoPanel/SelectButtons/SetSpell1");
    EXPECT_EQ(KnightUnit()->Spell1ID, 12);
    EXPECT_EQ(KnightUnit()->Spell2ID, 1);
    EXPECT_EQ(m.pm()->char1Spell1ID, 12);
    // The page was drawn again for the hero; the second slot's spell chosen for the first slot
    // swaps the two.
    TapIcon(1);
    EXPECT_EQ(Name(), "Defend");
    TapPage("InfoPanel/SelectButtons/SetSpell1");
    EXPECT_EQ(KnightUnit()->Spell1ID, 1);
    EXPECT_EQ(KnightUnit()->Spell2ID, 12);
    EXPECT_EQ(m.pm()->char1Spell1ID, 1);
    EXPECT_EQ(m.pm()->char1Spell2ID, 12);
    // The page is drawn again from the first spell; the spell that already is in the slot
    // changes nothing.
    EXPECT_EQ(Name(), "Bash");
    TapIcon(1);
    TapPage("InfoPanel/SelectButtons/SetSpell1");
    EXPECT_EQ(KnightUnit()->Spell1ID, 1);
    EXPECT_EQ(KnightUnit()->Spell2ID, 12);
}

TEST_F(SpellPageWalk, AYoungHeroShowsQuestionMarksWithoutOffers) {
    m.Tap(m.EntryOf("Ilsa"));
    m.w.Frames(1);
    ExpectIlsasSpellsWithTheFirstMarked();
    if (HasFatalFailure()) return;
    EXPECT_FALSE(ChoiceShown());  // below the third spell's level
    TapIcon(2);
    EXPECT_EQ(Name(), "????");
    EXPECT_EQ(Info(), "This spell is not Learned yet.");
    EXPECT_EQ(UpgradeAlpha(), 0.0f);
    EXPECT_EQ(Page()->spellIcon->GetComponent<Image>()->sprite, "spell30");
    // Closing the page and choosing the Knight, then opening it again, shows the Knight.
    TapPage("CloseButton");
    EXPECT_FALSE(m.Find(kPage)->activeInHierarchy());
    m.Tap(m.EntryOf("Ser Anders"));
    m.OpenPage("SpellBookButton", 1);
    EXPECT_EQ(IconIDs(), (std::vector<int32_t>{0, 1, 12, 16}));
}

}  // namespace

namespace {
using party_test::MenuPath;

TEST_F(SpellPageWalk, TheSpellsTabAndTheSpellBookButtonOpenTheOnePage) {
    // The spell book button opened the spells tab's page: one page, one marked tab.
    auto* spellsTab = m.Find(MenuPath("Body/Tabs/SpellsTab"))->GetComponent<MenuTab>();
    EXPECT_TRUE(spellsTab->active);
    EXPECT_EQ(m.w->FindObjectsOfType<SpellPointsManager>(true).size(), 1u);
    m.OpenTab("StatsTab");
    EXPECT_FALSE(m.Find(kPage)->activeInHierarchy());
    // Ilsa chosen on another page; the spells tab shows her spells on the same page.
    m.Tap(m.EntryOf("Ilsa"));
    m.OpenTab("SpellsTab");
    ASSERT_TRUE(m.Find(kPage)->activeInHierarchy());
    ExpectIlsasSpellsWithTheFirstMarked();
    if (HasFatalFailure()) return;
    // From the hire page, the spells tab and the spell book button both come back to it.
    for (const char* back : {"Body/Tabs/SpellsTab", "Body/PageButtons/SpellBookButton"}) {
        SCOPED_TRACE(back);
        m.OpenPage("HireButton", 1);
        ASSERT_TRUE(m.Find(MenuPath("Body/Pages/HirePage"))->activeInHierarchy());
        m.TapPath(MenuPath(back));
        m.w.Frames(1);
        EXPECT_FALSE(m.Find(MenuPath("Body/Pages/HirePage"))->activeInHierarchy());
        EXPECT_TRUE(m.Find(kPage)->activeInHierarchy());
        EXPECT_TRUE(spellsTab->active);
        EXPECT_EQ(Page()->selectedCharacter.get(), m.gc()->party2.get());
    }
}
}  // namespace
