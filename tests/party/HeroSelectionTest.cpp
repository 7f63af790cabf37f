// Hero selection, renaming and the menu's models, on the real character menu.
#include "party/Instantiate3DModel.hpp"
#include "party/PartySlotButton.hpp"
#include "party/SpinWithMouse.hpp"
#include "party/StatsScreen.hpp"
#include "items/Inventory.hpp"
#include "platform/ui/InputField.hpp"
#include "tests/party/CharacterMenuFixture.hpp"

using namespace party_test;

namespace {
const std::string kStats = MenuPath("Body/Pages/StatsPage");

struct Selection : ::testing::Test {
    MenuWorld m;
    void Enter(const std::vector<Hero>& heroes) {
        m.EnterMainMenu(heroes);
        m.OpenMenu();
    }
    StatsScreen* page() { return m.Find(kStats)->GetComponent<StatsScreen>(); }
    GameObject* heroNamed(const std::string& name) {
        return m.EntryOf(name)->GetComponent<ListFrame>()->character.get();
    }
};
}  // namespace

TEST_F(Selection, OpeningSelectsTheFirstHeroAndEveryPageFollowsATap) {
    Enter({{"Knight", "Arn"}, {"Priest", "Bea"}, {"Mage", "Cyd"}, {"Archer", "Dov"}});
    Inventory* bag = m.w->FindWithTag("Inventory")->GetComponent<Inventory>();
    EXPECT_EQ(page()->selectedCharacter.get(), m.gc()->party1.get());
    EXPECT_EQ(bag->selectedCharacter.get(), m.gc()->party1.get());
    m.Tap(m.EntryOf("Dov"));
    EXPECT_EQ(page()->selectedCharacter.get(), heroNamed("Dov"));
    EXPECT_EQ(bag->selectedCharacter.get(), heroNamed("Dov"));
    for (GameObject* entry : m.Find(kList)->children())
        EXPECT_EQ(entry->GetComponent<Image>()->color == Color::white(), entry != m.EntryOf("Dov"));
}

TEST_F(Selection, TheEquipmentFrameIsMadeOnceAndShownAlone) {
    Enter({{"Knight", "Arn"}, {"Priest", "Bea"}});
    m.Tap(m.EntryOf("Bea"));
    m.Tap(m.EntryOf("Bea"));
    m.Tap(m.EntryOf("Arn"));
    m.w.Frames(1);
    std::vector<GameObject*> frames = m.w->FindGameObjectsWithTag("Equipment");
    GameObject* panel = m.Find(MenuPath("Body/Pages/InventoryPage/PlaceHolderPanel"));
    EXPECT_EQ(panel->childCount(), 2u) << "one frame per entry, each made once";
    int shown = 0;
    for (GameObject* f : frames) shown += f->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(m.EntryOf("Arn")->GetComponent<PartySlotButton>()->frame->activeSelf(), true);
}

TEST_F(Selection, TheChosenSpellIconsShowFromTheThirdSpellsLevel) {
    const int32_t learnAt = 20;
    Enter({{"Knight", "Arn", 0}, {"Priest", "Bea", Character1Stats::LevelThreshold(learnAt - 1)}});
    ASSERT_EQ(m.gc()->thirdSpellLearnLevel, learnAt);
    GameObject* icons = m.Find(kStats + "/Header/SpellIcons");
    m.Tap(m.EntryOf("Bea"));
    EXPECT_TRUE(icons->activeSelf());
    m.Tap(m.EntryOf("Arn"));
    EXPECT_FALSE(icons->activeSelf());
}

TEST_F(Selection, RenamingRewritesTheListAndAnEmptyNameChangesNothing) {
    Enter({{"Knight", "Arn"}, {"Priest", "Bea"}});
    m.OpenTab("StatsTab");
    m.Tap(m.EntryOf("Bea"));
    auto* input = m.Find(kStats + "/RenameBox/NameInput")->GetComponent<InputField>();
    input->SetText("");
    m.TapPath(kStats + "/RenameBox/Buttons/Accept");
    EXPECT_EQ(m.pm()->char2Name, "Bea");
    input->SetText("Helga");
    m.TapPath(kStats + "/RenameBox/Buttons/Accept");
    EXPECT_EQ(m.ListedNames(), (std::vector<std::string>{"Arn", "Helga"}));
    EXPECT_EQ(page()->nameText->text, "Helga");
    EXPECT_EQ(m.pm()->char2Name, "Helga");
    EXPECT_EQ(m.SavedRecord().char2Name, "Bea") << "the file learns the name at the next save";
    // The list's level follows the hero too.
    heroNamed("Helga")->GetComponent<Character1Stats>()->currentLevel = 12;
    m.Find(kList)->GetComponent<PartyList>()->Refresh();
    EXPECT_EQ(m.EntryOf("Helga")->Find("Level")->GetComponent<Text>()->text, "Lvl: 12");
}

TEST_F(Selection, ARandomNameComesFromTheClasssList) {
    Enter({{"Knight", "Arn"}, {"Priest", "Bea"}, {"Mage", "Cyd"}, {"Frost Mage", "Dov"}, {"Monk", "Eda"},
           {"Berserker", "Fay"}, {"Archer", "Gil"}, {"Paladin", "Hal"}});
    m.OpenTab("StatsTab");
    auto* input = m.Find(kStats + "/RenameBox/NameInput")->GetComponent<InputField>();
    const auto& male = m.pm()->maleNames;
    const auto& female = m.pm()->femaleNames;
    for (const char* name : {"Arn", "Bea", "Cyd", "Dov", "Eda", "Fay", "Gil", "Hal"}) {
        m.Tap(m.EntryOf(name));
        const std::string cls = heroNamed(name)->GetComponent<Character1Stats>()->characterName;
        const bool fromFemale = cls == "Priest" || cls == "Mage" || cls == "Frost Mage";
        for (int i = 0; i < 5; ++i) {
            m.TapPath(kStats + "/RenameBox/Buttons/RandomName");
            const auto& list = fromFemale ? female : male;
            EXPECT_NE(std::find(list.begin(), list.end(), input->text), list.end()) << cls << ": " << input->text;
        }
    }
    EXPECT_EQ(m.pm()->char1Name, "Arn") << "a random name is only a suggestion";
}

TEST_F(Selection, TheMenuModelExistsOnlyWhileTheMenuIsShown) {
    Enter({{"Paladin", "Hal"}});
    GameObject* stand = m.Find(MenuPath("Body/ModelViewer/CharSpawn"));
    ASSERT_EQ(stand->childCount(), 1u);
    EXPECT_EQ(stand->GetChild(0)->name, "Paladin(Clone)");
    m.Find(kMenu)->GetComponent<Canvas>()->SetEnabled(false);
    m.w.Frames(2);
    EXPECT_EQ(stand->childCount(), 0u);
    m.Find(kMenu)->GetComponent<Canvas>()->SetEnabled(true);
    m.w.Frames(2);
    ASSERT_EQ(stand->childCount(), 1u);
    EXPECT_EQ(stand->GetChild(0)->name, "Paladin(Clone)");
}

TEST(MenuModels, TheTemplateByClassComponentThenByClassKey) {
    MenuWorld m;
    EnterTitle(m.w);
    PartyManager* pm = m.pm();
    GameObject* holder = m.w->CreateObject("Maker");
    auto* maker = holder->AddComponent<Instantiate3DModel>();
    GameObject* paladin = m.w->Instantiate(pm->paladin);
    EXPECT_EQ(maker->GetClassModel(paladin), pm->paladin);
    EXPECT_EQ(maker->GetClassModel(nullptr), Prefab());
    // A unit with no class component, known only by its class key.
    struct Row {
        const char* key;
        Prefab expected;
    } rows[] = {{"Paladin", pm->paladin}, {"Tank", pm->knight}, {"Support", pm->monk}, {"Healer", pm->priest},
                {"Knight", Prefab()}, {"Priest", Prefab()}, {"Monk", Prefab()}};
    for (const Row& r : rows) {
        GameObject* unit = m.w->CreateObject("Unit");
        unit->AddComponent<BaseCharacterClass>()->charClass = r.key;
        EXPECT_EQ(maker->GetClassModel(unit), r.expected) << r.key;
    }
}

TEST(LineupReadout, TwoQuickReadoutsLeaveOne) {
    MenuWorld m;
    m.EnterMainMenu({{"Knight", "Arn"}, {"Priest", "Bea"}});
    auto* first = m.gc()->party1->GetComponent<SpinWithMouse>();
    auto* second = m.gc()->party2->GetComponent<SpinWithMouse>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->ShowStats();
    second->ShowStats();
    m.w.Frames(1);
    int readouts = 0;
    for (auto& o : m.w->objects())
        if (o->name == "SimpleStatsReadout(Clone)" && !o->destroyPending()) ++readouts;
    EXPECT_EQ(readouts, 1);
    GameObject* shown = m.w->Find("SimpleStatsReadout(Clone)");
    ASSERT_NE(shown, nullptr);
    const std::string text = shown->GetComponentInChildren<Text>()->text;
    EXPECT_EQ(text.substr(0, text.find('\n')), "Bea");
    EXPECT_NE(text.find("\nPriest\nLvl 1\nHP "), std::string::npos) << text;
}
