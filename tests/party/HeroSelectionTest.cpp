// Hero selection, renaming and the menu's models, on the real character menu.
#include "party/ListFrame.hpp"
#include "core/CharacterEquipment.hpp"
#include "items/Equipment.hpp"
#include "items/InventoryPage.hpp"
#include "items/ItemRegistry.hpp"
#include "party/Instantiate3DModel.hpp"
#include "party/PartySlotButton.hpp"
#include "party/SpellPointsManager.hpp"
#include "party/SpinWithMouse.hpp"
#include "party/StatsScreen.hpp"
#include "items/Inventory.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/InputField.hpp"
#include "tests/party/CharacterMenuFixture.hpp"

using namespace party_test;

namespace {
// Prefix for everything the tests touch on the stats page; the spell icons and the rename box are
// looked up below it.
const std::string kStats = MenuPath("Body/Pages/StatsPage");

// Each test picks its own roster, so the world is entered by Enter() and not by a SetUp. Until
// Enter() has run there is no menu, and page() and heroNamed() have nothing to find.
struct Selection : ::testing::Test {
    MenuWorld m;
    void Enter(const std::vector<Hero>& heroes) {
        m.EnterMainMenu(heroes);
        m.OpenMenu();
    }
    // Looked up afresh at each call, so a test holds no page pointer while it switches tabs. The
    // result is used without a null check, so a wrong path ends the test by a crash.
    StatsScreen* page() { return m.Find(kStats)->GetComponent<StatsScreen>(); }
    // Goes from the listed name to the roster entry, and from the entry's ListFrame to the hero it
    // stands for. The key is the name as currently listed: after a rename to "Helga" the same hero
    // is found only under "Helga".
    GameObject* heroNamed(const std::string& name) {
        return m.EntryOf(name)->GetComponent<ListFrame>()->character.get();
    }
};
}  // namespace

// No entry is tapped before the first two checks, so the selection of party1 must come from
// opening the menu itself. Dov is the last of four, which keeps a page that simply stays on the
// first hero from passing.
TEST_F(Selection, OpeningSelectsTheFirstHeroAndEveryPageFollowsATap) {
    Enter({{"Knight", "Arn"}, {"Priest", "Bea"}, {"Mage", "Cyd"}, {"Archer", "Dov"}});
    Inventory* bag = m.w->FindWithTag("Inventory")->GetComponent<Inventory>();
    EXPECT_EQ(page()->selectedCharacter.get(), m.gc()->party1.get());
    EXPECT_EQ(bag->selectedCharacter.get(), m.gc()->party1.get());
    m.Tap(m.EntryOf("Dov"));
    EXPECT_EQ(page()->selectedCharacter.get(), heroNamed("Dov"));
    EXPECT_EQ(bag->selectedCharacter.get(), heroNamed("Dov"));
    // Compares two truths for each entry: it has the dim frame exactly when it isn't Dov's. This
    // fails if Arn, selected at opening, stays lit, and also if Dov's own entry stays dim.
    for (GameObject* entry : m.Find(kList)->children())
        EXPECT_EQ(entry->GetComponent<Image>()->color == kRosterEntryFrame, entry != m.EntryOf("Dov"));
}

// Arn is already selected when the menu opens, so the taps select Bea, Bea again, then Arn again.
// Four selections of two heroes must still leave two frames under the panel.
TEST_F(Selection, TheEquipmentFrameIsMadeOnceAndShownAlone) {
    Enter({{"Knight", "Arn"}, {"Priest", "Bea"}});
    m.Tap(m.EntryOf("Bea"));
    m.Tap(m.EntryOf("Bea"));
    m.Tap(m.EntryOf("Arn"));
    m.w.Frames(1);
    std::vector<GameObject*> frames = m.w->FindGameObjectsWithTag("Equipment");
    GameObject* panel = m.Find(MenuPath("Body/Pages/InventoryPage/PlaceHolderPanel"));
    EXPECT_EQ(panel->childCount(), 2u) << "one frame per entry, each made once";
    // Counted over the frames found by tag, not over the panel's children, so a frame placed
    // elsewhere in the world would be counted too.
    int shown = 0;
    for (GameObject* f : frames) shown += f->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    // The count above shows that one frame is visible; this shows that it belongs to the hero
    // tapped last.
    EXPECT_EQ(m.EntryOf("Arn")->GetComponent<PartySlotButton>()->frame->activeSelf(), true);
}

// Arn is the selected hero from the moment the menu opens, before the test puts any gear on him.
// The tap on Bea and the return to Arn make a new selection that sees the gear.
TEST_F(Selection, TheFrameShowsCopiesOfTheWornItemsWithTheirLevelsAndStacks) {
    Enter({{"Knight", "Arn"}, {"Priest", "Bea"}});
    GameObject* arn = heroNamed("Arn");
    auto* gear = arn->GetComponent<CharacterEquipment>();
    // Item 1 is the Iron Sword (upgradable), item 6 the Attack Pendant (it never scales).
    gear->Equipment[0] = itemregistry::WornCopy(*m.w, 1);
    gear->upgrades[0] = 3;
    // The stacks become 1 to 6, all different, so two swapped fields would show in the comparison
    // further down: stacks[0] = 1 must arrive as damage and stacks[5] = 6 as crit.
    for (size_t k = 0; k < 6; ++k) gear->stacks[k] = static_cast<int32_t>(k) + 1;
    gear->Equipment[3] = itemregistry::WornCopy(*m.w, 6);
    // A level of 7 on an item that never scales: the copy in the frame must still show 0, so the 7
    // has to be ignored and not copied along.
    gear->upgrades[3] = 7;
    m.Tap(m.EntryOf("Bea"));
    m.Tap(m.EntryOf("Arn"));
    m.Tap(m.EntryOf("Arn"));  // twice: the frame and its copies are reused
    // The frame's first child holds the four slots, in the order of the hero's Equipment list:
    // index 0 is the sword's place and index 3 the pendant's.
    GameObject* places = m.EntryOf("Arn")->GetComponent<PartySlotButton>()->frame->GetChild(0);
    ASSERT_EQ(places->childCount(), 4u);
    auto slot = [&](size_t k) { return places->GetChild(k)->GetComponent<EquipmentSlot>(); };
    // Covers the empty slots 1 and 2 as well: each slot knows its hero even when it holds nothing,
    // and the repeated tap must not have added a second copy.
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(slot(k)->character.get(), arn) << k;
        EXPECT_LE(places->GetChild(k)->childCount(), 1u) << "no duplicate copies in slot " << k;
    }
    EXPECT_EQ(slot(0)->heldItemID, 1);
    EXPECT_EQ(slot(1)->heldItemID, 0);
    EXPECT_EQ(slot(2)->heldItemID, 0);
    EXPECT_EQ(slot(3)->heldItemID, 6);
    Equipment* sword = slot(0)->item()->GetComponent<Equipment>();
    EXPECT_EQ(slot(0)->item()->name, "Iron Sword(Clone)");
    EXPECT_EQ(sword->upgrades, 3);
    EXPECT_EQ((std::vector<int32_t>{sword->stacksOfDamage, sword->stacksOfHealth, sword->stacksOfArmor,
                                    sword->stacksOfResist, sword->stacksOfSpeed, sword->stacksOfCrit}),
              (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    // Selecting the hero changes his list too: entry 0 now refers to the object in the slot, not
    // to the one the test made with WornCopy. Code that works on the list after a selection
    // therefore works on the item shown in the frame.
    EXPECT_EQ(gear->Equipment[0].get(), slot(0)->item()) << "the copy stands for the worn sword";
    EXPECT_EQ(slot(3)->item()->GetComponent<Equipment>()->upgrades, 0) << "an item that never scales keeps its template's level";

    // The bonus line is the frame's; the bag page keeps its own.
    const std::string bagLine = m.Find("InventoryCanvas/Page/StatsLine")->GetComponent<Text>()->text;
    const std::string frameLine = m.EntryOf("Arn")->GetComponent<PartySlotButton>()->frame->Find("Bonuses")->GetComponent<Text>()->text;
    // rfind with position 0 is a starts-with test: it gives 0 if the line begins with "AP " and
    // npos otherwise.
    EXPECT_EQ(frameLine.rfind("AP ", 0), 0u) << frameLine;
    EXPECT_EQ(m.Find("InventoryCanvas/Page/StatsLine")->GetComponent<Text>()->text, bagLine);

}

// A later selection copies only into the slots that are empty then: an item already in a slot
// stays there, and an empty one gets the hero's item.
TEST_F(Selection, ALaterSelectionCopiesOnlyIntoEmptySlots) {
    Enter({{"Knight", "Arn"}, {"Priest", "Bea"}});
    GameObject* arn = heroNamed("Arn");
    auto* gear = arn->GetComponent<CharacterEquipment>();
    gear->Equipment[0] = itemregistry::WornCopy(*m.w, 1);  // the Iron Sword
    m.Tap(m.EntryOf("Bea"));
    m.Tap(m.EntryOf("Arn"));
    GameObject* places = m.EntryOf("Arn")->GetComponent<PartySlotButton>()->frame->GetChild(0);
    auto slot = [&](size_t k) { return places->GetChild(k)->GetComponent<EquipmentSlot>(); };
    // Kept as a pointer so that the later check can tell the very same object from a fresh copy of
    // the same item.
    GameObject* sword = slot(0)->item();
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(slot(3)->item(), nullptr);
    // Another weapon in the list, and a pendant in the empty fourth place.
    gear->Equipment[0] = itemregistry::WornCopy(*m.w, 2);
    gear->Equipment[3] = itemregistry::WornCopy(*m.w, 6);
    m.Tap(m.EntryOf("Bea"));
    m.Tap(m.EntryOf("Arn"));
    m.w.Frames(1);
    EXPECT_EQ(places->GetChild(0)->childCount(), 1u);
    // The list now names item 2 for this place, yet the slot keeps its first object and the ID 1.
    // A filled slot wins over the hero's list; only slot 3, empty at the earlier selection, takes
    // its item from it.
    EXPECT_EQ(slot(0)->item(), sword) << "the item in the slot stays";
    EXPECT_EQ(slot(0)->heldItemID, 1);
    ASSERT_NE(slot(3)->item(), nullptr) << "the empty slot gets the pendant";
    EXPECT_EQ(slot(3)->heldItemID, 6);
}

// Bea is tapped once, on the page the menu opens with. After that only tabs are tapped, so each
// page must receive her from the page before and can't rely on a tap of its own.
TEST_F(Selection, TheTabsHandTheSelectedHeroOnToThePageTheyOpen) {
    Enter({{"Knight", "Arn"}, {"Priest", "Bea"}});
    Inventory* bag = m.w->FindWithTag("Inventory")->GetComponent<Inventory>();
    // The spell book is the spells tab's page.
    auto* spells = m.Find(MenuPath("Body/Pages/SpellPage"))->GetComponent<SpellPointsManager>();
    ASSERT_NE(spells, nullptr);
    m.w.Frames(1);
    GameObject* bea = m.EntryOf("Bea");
    m.Tap(bea);
    // A bare object is enough to stand as the tooltip. The Ref turns false once its object is
    // destroyed, so the check after the tab change proves that the tooltip is gone and not merely
    // hidden.
    Ref<GameObject> tip = m.w->CreateObject("Tooltip");
    bag->toolTip = tip;
    m.OpenTab("StatsTab");
    EXPECT_EQ(page()->nameText->text, "Bea");
    EXPECT_EQ(page()->selectedFrame.get(), bea);
    EXPECT_FALSE(tip) << "a page change closes the bag's tooltip";
    m.OpenTab("SpellsTab");
    EXPECT_EQ(spells->selectedCharacter.get(), heroNamed("Bea"));
    EXPECT_EQ(spells->selectedFrame.get(), bea);
    EXPECT_EQ(bea->GetComponent<Image>()->color, kPickedRosterEntryFrame) << "still the highlighted entry";
    m.OpenTab("InventoryTab");
    EXPECT_EQ(bag->selectedCharacter.get(), heroNamed("Bea"));
    GameObject* frame = bea->GetComponent<PartySlotButton>()->frame.get();
    ASSERT_NE(frame, nullptr);
    // activeInHierarchy also requires the frame's parents to be active, so this fails if the frame
    // is switched on while the inventory page around it stays hidden.
    EXPECT_TRUE(frame->activeInHierarchy()) << "the inventory page shows Bea's own frame";
    // The formation page places the hero the other pages hold.
    m.OpenTab("FormationTab");
    m.Tap(m.Slot(false, 0));  // Arn stood there: emptied
    // The slot is empty now, so the same tap places the selected hero instead of removing one. No
    // roster entry has been tapped since the formation page opened, so Bea's ID can only come from
    // the handed-on selection.
    m.Tap(m.Slot(false, 0));
    EXPECT_EQ(m.gc()->formation5Man[0], heroNamed("Bea")->GetComponent<BaseCharacterClass>()->unitID);
}

TEST_F(Selection, TheChosenSpellIconsShowFromTheThirdSpellsLevel) {
    const int32_t learnAt = 20;
    // Arn starts with 0 and Bea with the threshold looked up at 20 - 1 = 19, which must be enough
    // for the icons to show.
    Enter({{"Knight", "Arn", 0}, {"Priest", "Bea", Character1Stats::LevelThreshold(learnAt - 1)}});
    // Ties the constant above to the game controller's value; if that level changes, the test
    // stops here and does not fail later on the icons.
    ASSERT_EQ(m.gc()->thirdSpellLearnLevel, learnAt);
    GameObject* icons = m.Find(kStats + "/Header/SpellIcons");
    m.Tap(m.EntryOf("Bea"));
    EXPECT_TRUE(icons->activeSelf());
    // Both heroes share one icon group, so choosing a hero below the level must switch it off
    // again after Bea switched it on.
    m.Tap(m.EntryOf("Arn"));
    EXPECT_FALSE(icons->activeSelf());
}

// Bea is second in the roster, so her name lives in char2Name. Accepting an empty text must leave
// it alone; accepting "Helga" must change the list, the page title and the party manager together.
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

// One hero of each of eight classes, since the list to draw from depends on the class. Priest,
// Mage and Frost Mage take their suggestion from the female names, the other five from the male
// names.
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
        // The pick is random, so the test asks only that the name is in the right list, and draws
        // five times per hero to give a wrong list more chances to show.
        for (int i = 0; i < 5; ++i) {
            m.TapPath(kStats + "/RenameBox/Buttons/RandomName");
            const auto& list = fromFemale ? female : male;
            EXPECT_NE(std::find(list.begin(), list.end(), input->text), list.end()) << cls << ": " << input->text;
        }
    }
    // Accept was never tapped, so the suggestions stayed in the input field and the first hero is
    // still called Arn.
    EXPECT_EQ(m.pm()->char1Name, "Arn") << "a random name is only a suggestion";
}

// Switching the canvas off must empty the stand, and switching it on must build the model anew.
// The counts are read two frames after each switch, not directly after it, so neither effect has
// to be immediate.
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

// A unit made from the paladin template is recognised by its class component, and null yields an
// empty Prefab instead of a crash. The rows below then test the fallback to the charClass key.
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
        // The keys are mostly roles, not class names: "Tank" gives the knight, "Support" the monk
        // and "Healer" the priest. "Knight", "Priest" and "Monk" match nothing and give an empty
        // Prefab; of the names tried here only "Paladin" works as a key.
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
    // No frame passes between the two calls, so the second readout has to replace one made within
    // the same frame.
    first->ShowStats();
    second->ShowStats();
    m.w.Frames(1);
    // The world's object list can still hold objects that are waiting to be destroyed. They are
    // left out, so a readout already on its way out doesn't count as a second one.
    int readouts = 0;
    for (auto& o : m.w->objects())
        if (o->name == "SimpleStatsReadout(Clone)" && !o->destroyPending()) ++readouts;
    EXPECT_EQ(readouts, 1);
    GameObject* shown = m.w->Find("SimpleStatsReadout(Clone)");
    ASSERT_NE(shown, nullptr);
    const std::string text = shown->GetComponentInChildren<Text>()->text;
    // The first line of the readout is the hero's name, and Bea shows that the later call won. The
    // class, the level and the HP follow on the next lines, in this order.
    EXPECT_EQ(text.substr(0, text.find('\n')), "Bea");
    EXPECT_NE(text.find("\nPriest\nLvl 1\nHP "), std::string::npos) << text;
}

// A menu model's particles are scaled, slowed, kept in the model's space and drawn at the
// sorting order the menu gives: 5 for a formation slot's model, 2 for the character menu's.
TEST(MenuModels, AQuietModelTakesItsParticlesSortingOrder) {
    // Both orders the menu uses are tried, each in a bare world with no menu: QuietModel is static
    // and needs only a model.
    for (int order : {5, 2}) {
        GameWorld w;
        GameObject* model = w->CreateObject("Model");
        auto* particles = model->AddComponent<ParticleSystem>();
        particles->startSpeed = 2.0f;
        Instantiate3DModel::QuietModel(*model, 0.06f, 0.15f, order);
        EXPECT_EQ(particles->sortingOrder, order);
        // The third argument is the speed factor: 2.0 x 0.15 = 0.3.
        EXPECT_FLOAT_EQ(particles->startSpeed, 0.3f);
        EXPECT_FALSE(particles->simulateInWorldSpace);
    }
}

// On a touch screen a lineup hero turns under one finger: 0.1 x speed degrees per unit of the
// finger's horizontal movement since the last frame; two fingers turn nothing.
TEST(MenuModels, ALineupHeroSpinsUnderOneFinger) {
    MenuWorld m;
    m.EnterMainMenu({{"Knight", "Arn"}});
    m.w->services().settings.touchScreen = true;
    GameObject* hero = m.gc()->party1.get();
    auto* spin = hero->GetComponent<SpinWithMouse>();
    ASSERT_NE(spin, nullptr);
    spin->speed = 2.0f;
    // The hero's first child is what turns, so the angle is read there and not on the hero itself.
    GameObject* turning = hero->GetChild(0);
    ASSERT_NE(turning, nullptr);
    spin->Rotate();
    World& world = *m.w;
    const float before = turning->transform.localRotation.eulerAngles().y;
    world.QueueInput([&world] { world.input().PointerDown({900, 300}); });
    m.w.Frames(1);
    // Pressing and moving happen in separate frames because the turn follows the movement since
    // the last frame. From 900 to 930 the finger moves 30 units to the right.
    world.QueueInput([&world] { world.input().PointerMove({930, 300}); });
    m.w.Frames(1);
    float turned = turning->transform.localRotation.eulerAngles().y - before;
    // Euler angles wrap at 360. A turn from 2 to 356 degrees gives a raw difference of 354, and
    // 354 - 360 = -6 is the real turn.
    if (turned > 180) turned -= 360;
    if (turned < -180) turned += 360;
    // The sign matters: a finger moving right turns the hero by a negative angle.
    EXPECT_NEAR(turned, -6.0f, 0.01f);  // 2 x 0.1 x 30
    world.QueueInput([&world] { world.input().PointerUp({930, 300}); });
    m.w.Frames(1);
}

// The Part tints every entry white and the picked one grey; on our dark entries that reads as
// if the picked one were the one left out, so the picked entry's frame is lit and the others'
// dim.
TEST(RosterHighlight, ThePickedEntryIsLitAndTheOthersDimDeparture) {
    GameWorld w;
    World::Scope scope(*w);
    std::vector<Image*> frames;
    for (int i = 0; i < 3; ++i) {
        GameObject* entry = w->CreateObject("Entry" + std::to_string(i));
        // HighlightRosterEntry is given only the world and the picked object, so it has to find
        // the other entries by itself; these carry the "ListButton" tag.
        entry->tag = "ListButton";
        entry->AddComponent<RectTransform>();
        frames.push_back(entry->AddComponent<Image>());
    }
    HighlightRosterEntry(*w, frames[1]->gameObject());
    auto brightness = [](Color c) { return c.r + c.g + c.b; };
    EXPECT_EQ(frames[0]->color, kRosterEntryFrame);
    EXPECT_EQ(frames[2]->color, kRosterEntryFrame);
    EXPECT_EQ(frames[1]->color, kPickedRosterEntryFrame);
    // Brightness is the sum of red, green and blue, with alpha left out. The colour checks above
    // would still pass if the two constants were swapped; this one fails unless the pick is
    // brighter by more than 0.8 in that sum.
    EXPECT_GT(brightness(frames[1]->color), brightness(frames[0]->color) + 0.8f) << "the pick stands out brighter";
}
