// The hire page of the character menu through its real buttons: locked classes, preview
// models, refusals in the message box, the "No" of the combat-party question, the tutorial's
// hire, and the Frost Mage unlock bought with rubies on the page.
#include <gtest/gtest.h>

#include "core/MoneyManager.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "items/BuyPremiumItem.hpp"
#include "party/HireButton.hpp"
#include "party/StatsScreen.hpp"
#include "tests/party/CharacterMenuFixture.hpp"

namespace {

using party_test::MenuPath;

const std::string kPage = MenuPath("Body/Pages/HirePage");

struct HirePage : party_test::MenuPageTest {
    void SetUp() override { OpenOn({{"Knight", "Ser Anders"}}, "HireButton"); }
    void OpenPage() { m.OpenPage("HireButton"); }
    GameObject* Slot(const std::string& name) { return m.Find(kPage + "/Classes/" + name); }
    HireButton* Button(const std::string& name) { return Slot(name)->GetComponent<HireButton>(); }
    std::string Label(const std::string& name) { return Slot(name)->GetChild(3)->GetComponent<Text>()->text; }
    GameObject* Model(const std::string& name) {
        GameObject* slot = Slot(name)->Find("ModelSlot");
        return slot->childCount() ? slot->GetChild(0) : nullptr;
    }
    GameObject* Box() { return m.ConfirmBox(kPage); }
    std::string BoxText() { return m.ConfirmText(kPage); }
    void TapBox(size_t k) { m.TapConfirm(kPage, k); }
    void CloseMessage() { m.CloseMessages(); }
    std::string LastMessage() { return m.LastMessage(); }
};

TEST_F(HirePage, LockedClassesSayItShowNoModelAndIgnoreTaps) {
    struct Case {
        const char* slot;
        bool locked;
    } cases[] = {{"HireKnight", false}, {"HirePriest", false}, {"HireBerserker", false}, {"HireMage", false},
                 {"HireArcher", true},  {"HireMonk", true},    {"HireFrostMage", true},  {"HirePaladin", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        if (c.locked) {
            EXPECT_EQ(Label(c.slot), "This class is not unlocked yet");
            EXPECT_EQ(Model(c.slot), nullptr);
            m.Tap(Slot(c.slot));
            EXPECT_EQ(Box(), nullptr);
            continue;
        }
        EXPECT_EQ(Label(c.slot), std::to_string(Button(c.slot)->Price()) + " coins");
        // The preview stands on its slot: a quiet copy of the class, one hundred times its size.
        GameObject* model = Model(c.slot);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->transform.localScale.x, 100.0f);
        EXPECT_FALSE(model->GetComponent<BaseCharacterClass>()->enabled());
        EXPECT_EQ(model->tag, "Untagged");
        m.Tap(Slot(c.slot));
        EXPECT_EQ(BoxText(), "Spend " + std::to_string(Button(c.slot)->Price()) + " coins on the " +
                                 Button(c.slot)->className + "?");
        TapBox(1);  // "No"
        m.w.Frames(1);
        EXPECT_EQ(Box(), nullptr);
    }
    EXPECT_EQ(m.pm()->char2class, "");
}

TEST_F(HirePage, ARefusalClosesTheBoxAndChargesNothing) {
    wallet->currentGold = Button("HireMage")->Price() - 1;
    m.Tap(Slot("HireMage"));
    TapBox(0);
    m.w.Frames(1);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(LastMessage(), "Not enough coins.");
    EXPECT_EQ(wallet->currentGold, Button("HireMage")->Price() - 1);
    EXPECT_EQ(m.pm()->char2class, "");
}

TEST_F(HirePage, NoToTheQuestionKeepsTheRecruitAndThePage) {
    wallet->currentGold = Button("HireBerserker")->Price();
    m.Tap(Slot("HireBerserker"));
    TapBox(0);
    EXPECT_EQ(BoxText(), "Berserker was added to your team. Add him to the combat party?");
    TapBox(1);
    m.w.Frames(20);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_TRUE(m.Find(kPage)->activeInHierarchy());
    EXPECT_EQ(m.pm()->char2class, "Berserker");
    EXPECT_EQ(wallet->currentGold, 0);
    EXPECT_EQ(m.ListedNames().size(), 2u);
}

TEST_F(HirePage, TheTutorialsHireClosesThePageWithoutTheQuestion) {
    TutorialManager::tm->tutorialStage = 14;
    wallet->currentGold = Button("HireKnight")->Price();
    m.Tap(Slot("HireKnight"));
    TapBox(0);
    m.w.Frames(1);
    EXPECT_EQ(m.pm()->char2class, "Knight");
    EXPECT_EQ(Box(), nullptr);
    EXPECT_FALSE(m.Find(kPage)->activeInHierarchy());
}

TEST_F(HirePage, TheArcherRewardUnlocksTheButtonWhileThePageIsOpen) {
    m.pm()->archersUnlocked = true;
    Button("HireArcher")->Unlock();  // what collecting the reward does
    EXPECT_EQ(Label("HireArcher"), std::to_string(Button("HireArcher")->Price()) + " coins");
    EXPECT_NE(Model("HireArcher"), nullptr);
    EXPECT_EQ(Slot("HireArcher")->Find("Spells/Spell1")->GetComponent<Image>()->sprite, "spell08");
    m.Tap(Slot("HireArcher"));
    EXPECT_EQ(BoxText(), "Spend " + std::to_string(Button("HireArcher")->Price()) + " coins on the Archer?");
}

TEST_F(HirePage, ASpellPreviewShowsItsSpellForFourSecondsAndALockedClassShowsNone) {
    auto tips = [&] {
        std::vector<GameObject*> out;
        for (GameObject* c : m.Find(kPage)->children())
            if (c->name == "SpellToolTip(Clone)") out.push_back(c);
        return out;
    };
    auto text = [](GameObject* tip, const char* path) { return tip->Find(path)->GetComponent<Text>()->text; };
    m.Tap(Slot("HirePriest")->Find("Spells/Spell1"));
    ASSERT_EQ(tips().size(), 1u);
    EXPECT_EQ(text(tips()[0], "Title/Name"), "Holy Light");
    EXPECT_EQ(text(tips()[0], "Description"), "Heals one ally for a large amount.");
    EXPECT_EQ(Box(), nullptr);  // the icon's tap is no hire
    // A second preview replaces the first and starts the time again.
    m.w.Frames(120);
    m.Tap(Slot("HireMage")->Find("Spells/Spell2"));
    m.w.Frames(1);
    ASSERT_EQ(tips().size(), 1u);
    EXPECT_EQ(text(tips()[0], "Title/Name"), "Fireball");
    m.w.Frames(200);
    EXPECT_EQ(tips().size(), 1u);
    m.w.Frames(60);
    EXPECT_EQ(tips().size(), 0u);
    // A locked class: no spell shown, no tooltip.
    GameObject* locked = Slot("HireMonk")->Find("Spells/Spell1");
    EXPECT_EQ(locked->GetComponent<Image>()->sprite, "");
    m.Tap(locked);
    EXPECT_EQ(tips().size(), 0u);
    EXPECT_EQ(Slot("HirePriest")->Find("Spells/Spell1")->GetComponent<Image>()->sprite, "spell02");
}

TEST_F(HirePage, TheFrostMageUnlockIsBoughtWithRubiesOnThePage) {
    GameObject* offer = m.Find(kPage + "/RubyOffers/UnlockFrostMages/Offer");
    const int32_t cost = offer->GetComponent<BuyPremiumItem>()->rubyCost;
    const int32_t gold = wallet->currentGold;
    // Until then the offer shows the locked class's model.
    GameObject* preview = m.Find(kPage + "/RubyOffers/UnlockFrostMages/Preview");
    ASSERT_EQ(preview->childCount(), 1u);
    EXPECT_FALSE(preview->GetChild(0)->GetComponent<BaseCharacterClass>()->enabled());
    wallet->currentRubies = cost;
    m.Tap(offer);
    EXPECT_EQ(BoxText(), "Spend " + std::to_string(cost) + " Rubies on Frost Mages?");
    TapBox(0);
    m.w.Frames(1);
    EXPECT_TRUE(m.pm()->frostMagesUnlocked);
    EXPECT_EQ(wallet->currentRubies, 0);
    EXPECT_EQ(wallet->currentGold, gold);
    EXPECT_EQ(m.pm()->char2class, "Frost Mage");  // the free unit
    EXPECT_EQ(BoxText(), "Frost Mages have been unlocked!");
    EXPECT_FALSE(m.Find(kPage + "/RubyOffers/UnlockFrostMages")->activeSelf());
    // The hire button is usable at once.
    EXPECT_EQ(Label("HireFrostMage"), std::to_string(Button("HireFrostMage")->Price()) + " coins");
    EXPECT_NE(Model("HireFrostMage"), nullptr);
    // The preview of the locked class stays hidden when the page is built again.
    party_test::MenuWorld later;
    later.EnterMainMenu({{"Knight", "Ser Anders"}});
    PartyManager::pm->frostMagesUnlocked = true;
    later.OpenMenu();
    later.OpenPage("HireButton");
    EXPECT_FALSE(later.Find(kPage + "/RubyOffers/UnlockFrostMages")->activeSelf());
    EXPECT_TRUE(later.Find(kPage + "/RubyOffers/UnlockPaladins")->activeSelf());
    World::Scope back(*m.w);
    // The player reads the message and takes its OK: the question about the combat party, with
    // Yes and No; No leaves the page as it is.
    EXPECT_FALSE(Box()->GetChild(2)->GetChild(1)->activeSelf());
    TapBox(0);
    m.w.Frames(1);
    EXPECT_EQ(BoxText(), "A Frost Mage was added to your team. Add him to the combat party?");
    EXPECT_EQ(Box()->GetChild(2)->GetChild(1)->GetChild(0)->GetComponent<Text>()->text, "No");
    TapBox(1);
    m.w.Frames(1);
    // Too few rubies for the Paladins: nothing spent.
    wallet->currentRubies = 1;
    GameObject* paladins = m.Find(kPage + "/RubyOffers/UnlockPaladins/Offer");
    EXPECT_EQ(ui::HitTest(*m.w, ComputeRect(paladins).center()), paladins);
    m.Tap(paladins);
    TapBox(0);
    EXPECT_EQ(LastMessage(), "Not enough Rubies.");
    EXPECT_FALSE(m.pm()->paladinsUnlocked);
    EXPECT_EQ(wallet->currentRubies, 1);
}

}  // namespace

namespace {

// The Paladin bought with rubies: "Paladins have been unlocked!", its OK, the question about the
// combat party, and Yes: the formation page with the free Paladin selected.
TEST_F(HirePage, YesAfterTheRubyUnlockOpensTheFormationPageWithTheFreeUnitSelected) {
    GameObject* offer = m.Find(kPage + "/RubyOffers/UnlockPaladins/Offer");
    wallet->currentRubies = offer->GetComponent<BuyPremiumItem>()->rubyCost;
    m.Tap(offer);
    TapBox(0);
    m.w.Frames(1);
    EXPECT_EQ(BoxText(), "Paladins have been unlocked!");
    TapBox(0);
    m.w.Frames(1);
    EXPECT_EQ(BoxText(), "A Paladin was added to your team. Add him to the combat party?");
    TapBox(0);
    m.w.Frames(20);  // the two waits of a tenth of a second
    EXPECT_EQ(Box(), nullptr);
    EXPECT_FALSE(m.Find(kPage)->activeInHierarchy());
    EXPECT_TRUE(m.Find(party_test::kFiveMan)->activeInHierarchy());
    StatsScreen* stats = m.Find(party_test::kMenu)->GetComponentInChildren<StatsScreen>(true);
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(m.pm()->char2class, "Paladin");
    EXPECT_EQ(stats->selectedCharacter.get(), m.gc()->party2.get());
}

}  // namespace
