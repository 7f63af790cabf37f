// The roster manager: hiring, new units and their names, copying the heroes back, classes and
// templates, the free Knight, Unit IDs, cleared stages and the time played.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/MainCamera.hpp"
#include "core/SceneIndex.hpp"
#include "heroes/Archer.hpp"
#include "heroes/Berserker.hpp"
#include "heroes/Character1.hpp"
#include "heroes/FrostMage.hpp"
#include "heroes/Healer.hpp"
#include "heroes/Mage.hpp"
#include "heroes/Paladin.hpp"
#include "heroes/Support.hpp"
#include "tests/core/RosterFixture.hpp"

namespace {

using roster_test::RosterWorld;

// The reference pm is bound from w.pm, so w has to be declared before it. Tests that need
// untouched entries or their own counter values leave out Boot, because the first frame already
// hires the free Knight into entry 1.
class RosterTest : public ::testing::Test {
protected:
    RosterWorld w;
    PartyManager& pm = *w.pm;

    // The first frame: names, load (no file yet), free Knight.
    void Boot() { w.Frames(1); }
    // Roster entries 1..n occupied by Knights with Unit IDs 1..n.
    void FillRoster(int n) {
        // Only the class text and the Unit ID are set. unitIDCount stays where it was, so a test
        // that looks at newly issued IDs sets the counter itself.
        for (int i = 1; i <= n; ++i) {
            pm.entry(i).charClass = "Knight";
            pm.entry(i).unitID = i;
        }
    }
};

// ---------------------------------------------------------------- hiring

struct HireCase {
    // A lambda without captures converts to this plain function pointer, and the pointer to member
    // lets a test set the matching price on a manager through pm.*c.price. One loop can thus cover
    // every hire method in the table.
    void (*hire)(PartyManager&);
    const char* className;
    int32_t PartyManager::*price;
};
// The class text is what the roster stores and need not match the method's name: AddTank stores
// "Knight", AddHealer "Priest" and AddSupport "Monk".
const HireCase kHires[] = {
    {[](PartyManager& p) { p.AddTank(); }, "Knight", &PartyManager::knightPrice},
    {[](PartyManager& p) { p.AddHealer(); }, "Priest", &PartyManager::priestPrice},
    {[](PartyManager& p) { p.AddBerserker(); }, "Berserker", &PartyManager::berserkerPrice},
    {[](PartyManager& p) { p.AddMage(); }, "Mage", &PartyManager::magePrice},
    {[](PartyManager& p) { p.AddArcher(); }, "Archer", &PartyManager::archerPrice},
    {[](PartyManager& p) { p.AddSupport(); }, "Monk", &PartyManager::monkPrice},
    {[](PartyManager& p) { p.AddFrostMage(); }, "Frost Mage", &PartyManager::frostMagePrice},
    {[](PartyManager& p) { p.AddPaladin(); }, "Paladin", &PartyManager::paladinPrice},
};

// A hire at the price with the gold in the wallet that the roster refuses: no gold is taken and
// no Unit ID is handed out.
void ExpectRefusedHire(RosterWorld& w, const HireCase& c, int32_t price, int32_t gold) {
    PartyManager& pm = *w.pm;
    pm.*c.price = price;
    w.wallet->currentGold = gold;
    // The counter is read before the attempt, so the check holds whatever IDs were issued earlier
    // in the same test.
    const int32_t id = pm.unitIDCount;
    c.hire(pm);
    EXPECT_EQ(w.wallet->currentGold, gold);
    EXPECT_EQ(pm.unitIDCount, id);
}

TEST_F(RosterTest, HiringWithExactlyThePriceSucceedsAndLeavesNoGold) {
    Boot();  // entry 1: the free Knight
    for (const HireCase& c : kHires) {
        SCOPED_TRACE(c.className);
        pm.*c.price = 300;
        // An empty class text is what marks an entry as free. Clearing entries 2 to 10 makes each
        // hire land in entry 2 again, while the free Knight keeps entry 1.
        for (int n = 2; n <= 10; ++n) pm.entry(n).charClass.clear();
        // The new unit receives the counter's present value and the counter then moves on by one,
        // so this value is expected in char2ID and id + 1 in unitIDCount.
        const int32_t id = pm.unitIDCount;
        w.wallet->currentGold = 300;
        c.hire(pm);
        EXPECT_EQ(pm.char2class, c.className);
        EXPECT_EQ(pm.char2ID, id);
        EXPECT_EQ(pm.unitIDCount, id + 1);
        EXPECT_EQ(w.wallet->currentGold, 0);
    }
}

TEST_F(RosterTest, AHireStartsTheFreeEntryFromItsDefaults) {
    Boot();
    for (int n = 2; n <= 10; ++n) pm.entry(n).charClass.clear();
    // What a free entry may still hold: a hero's leftovers, the upgrade counts that stay.
    pm.char2Name = "Left";
    pm.char2Level = 99;
    pm.char2Exp = 5000;
    pm.char2Spell1Points = pm.char2Spell2Points = pm.char2Spell3Points = 7;
    pm.char2Spell1ID = 4;
    pm.char2Spell2ID = 9;
    // Each entry owns four consecutive slots, entry n having 4n - 3 to 4n, so entry 2 has 5 to 8.
    // The comma operator keeps both assignments inside the loop body.
    for (int s = 5; s <= 8; ++s) pm.slotID(s) = 3, pm.slotUpgrades(s) = 10;
    pm.EquippedStacksOf(2) = {1, 2, 3};
    // AddFreeUnit returns whether an entry was found. If it failed, the leftovers above would
    // still be there and the checks below would say nothing, so the test stops here.
    ASSERT_TRUE(pm.AddFreeUnit("Priest"));
    EXPECT_EQ(pm.char2class, "Priest");
    EXPECT_EQ(pm.char2Level, 0);  // the hero's creation makes it 1
    EXPECT_EQ(pm.char2Exp, 0);
    EXPECT_EQ(pm.char2Spell1Points + pm.char2Spell2Points + pm.char2Spell3Points, 0);
    EXPECT_EQ(pm.char2Spell1ID, 0);
    EXPECT_EQ(pm.char2Spell2ID, 0);
    // The new name is drawn at random, so the check is only that the old one is gone.
    EXPECT_NE(pm.char2Name, "Left");
    for (int s = 5; s <= 8; ++s) {
        EXPECT_EQ(pm.slotID(s), 0) << s;
        EXPECT_EQ(pm.slotUpgrades(s), 0) << s;
    }
    // The stack record must be removed and not merely zeroed: the lookup is expected to give null
    // for an entry without one.
    EXPECT_EQ(pm.FindEquippedStacks(2), nullptr);
}

TEST_F(RosterTest, HiringWithTooLittleGoldChangesNothing) {
    Boot();
    for (const HireCase& c : kHires) {
        SCOPED_TRACE(c.className);
        // 299 against a price of 300 is one coin short, the other side of the boundary from the
        // test that pays exactly 300.
        ExpectRefusedHire(w, c, 300, 299);
        EXPECT_EQ(pm.char2class, "");
    }
}

TEST_F(RosterTest, HiringIntoAFullRosterChargesNothing) {
    FillRoster(10);
    for (const HireCase& c : kHires) {
        SCOPED_TRACE(c.className);
        // 500 gold covers the price of 120 easily, so only the lack of a free entry can be the
        // cause of the refusal.
        ExpectRefusedHire(w, c, 120, 500);
        for (int n = 1; n <= 10; ++n) EXPECT_EQ(pm.entry(n).charClass, "Knight");
    }
}

TEST_F(RosterTest, AFreeUnitCostsNothingAndIgnoresTheWallet) {
    Boot();
    // The price is far above the 10 gold held, so this hire would fail if it went through the paid
    // path.
    pm.paladinPrice = 5000;
    w.wallet->currentGold = 10;
    const int32_t id = pm.unitIDCount;
    EXPECT_TRUE(pm.AddFreeUnit("Paladin"));
    EXPECT_EQ(pm.char2class, "Paladin");
    EXPECT_EQ(pm.char2ID, id);
    EXPECT_EQ(w.wallet->currentGold, 10);
}

TEST_F(RosterTest, AFreeUnitIntoAFullRosterReportsFailure) {
    FillRoster(10);
    w.wallet->currentGold = 10;
    // The return value tells the caller that no entry was free; the roster and the wallet stay as
    // they were.
    EXPECT_FALSE(pm.AddFreeUnit("Frost Mage"));
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(pm.entry(n).charClass, "Knight");
    EXPECT_EQ(w.wallet->currentGold, 10);
}

TEST_F(RosterTest, HiringWithoutAWalletDoesNothing) {
    w.world->Destroy(w.wallet);
    // This frame completes the removal and is also the manager's first, so the free Knight takes
    // entry 1 and a hire would show up in entry 2. w.wallet must not be used after this.
    w.Frames(1);
    // A price of 0 rules out missing gold as the reason why nobody is hired.
    pm.knightPrice = 0;
    pm.AddTank();
    EXPECT_EQ(pm.char2class, "");
}

TEST_F(RosterTest, APetJoinsFreeOfCharge) {
    Boot();
    w.wallet->currentGold = 10;
    pm.AddPet();
    EXPECT_EQ(pm.char2class, "Wolf");
    EXPECT_EQ(w.wallet->currentGold, 10);
}

// ---------------------------------------------------------------- new units and names

TEST_F(RosterTest, NewUnitsInEntriesOneAndTwoAreNamedAtOnceLaterOnesByTheHeroCreation) {
    // Boot is not called here, so the name lists have to be filled by hand; they are empty until
    // then and the units would get empty names.
    pm.AddNames();
    pm.unitIDCount = 40;
    for (int n = 1; n <= 4; ++n) pm.NewUnit("Knight");
    const std::set<std::string> male(pm.maleNames.begin(), pm.maleNames.end());
    EXPECT_TRUE(male.count(pm.char1Name)) << pm.char1Name;
    EXPECT_TRUE(male.count(pm.char2Name)) << pm.char2Name;
    EXPECT_EQ(pm.char3Name, "");
    EXPECT_EQ(pm.char4Name, "");
    // The IDs run from the counter's starting value: entry 1 gets 40, entry 4 gets 43, and the
    // counter ends at 44.
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(pm.entry(n).unitID, 39 + n);
    EXPECT_EQ(pm.unitIDCount, 44);
}

TEST_F(RosterTest, NewUnitTakesTheFirstFreeEntry) {
    FillRoster(4);
    // This opens a gap in front of the free entries 5 to 10. The search runs from the front, so
    // entry 2 is refilled and entry 5 stays empty.
    pm.char2class.clear();
    pm.NewUnit("Archer");
    EXPECT_EQ(pm.char2class, "Archer");
    EXPECT_EQ(pm.char5class, "");
}

TEST_F(RosterTest, NewUnitIntoAFullRosterKeepsTheCounter) {
    FillRoster(10);
    // An ID is used up only when an entry is found, so a failed call must leave the counter at
    // exactly 77.
    pm.unitIDCount = 77;
    pm.NewUnit("Mage");
    EXPECT_EQ(pm.unitIDCount, 77);
    EXPECT_TRUE(pm.PartyIsFull());
}

TEST_F(RosterTest, RandomNamesComeFromTheClassesList) {
    pm.AddNames();
    ASSERT_EQ(pm.maleNames.size(), 19u);
    ASSERT_EQ(pm.femaleNames.size(), 18u);
    const std::set<std::string> male(pm.maleNames.begin(), pm.maleNames.end());
    const std::set<std::string> female(pm.femaleNames.begin(), pm.femaleNames.end());
    struct Case {
        const char* className;
        bool male;
    };
    // Five classes draw from the male list. Whatever else is passed, the pet and an unknown text
    // included, falls through to the female list.
    const Case cases[] = {{"Knight", true},  {"Berserker", true},   {"Archer", true}, {"Monk", true},
                          {"Paladin", true}, {"Priest", false},     {"Mage", false},  {"Frost Mage", false},
                          {"Wolf", false},   {"Whatever", false}};
    for (const Case& c : cases) {
        const std::string name = pm.ChooseRandomName(c.className);
        EXPECT_EQ((c.male ? male : female).count(name), 1u) << c.className << " got " << name;
    }
}

TEST_F(RosterTest, EveryNameOfAListCanBeDrawnTheLastOneToo) {
    pm.AddNames();
    std::set<std::string> drawn;
    // With 18 names, 2000 even draws give each about 111 hits, so a missing name points to the
    // index range and not to chance. An upper bound one too low would never reach the last name.
    for (int i = 0; i < 2000; ++i) drawn.insert(pm.ChooseRandomName("Priest"));
    // The set drops repeats, so this equality also requires the names in the list to differ from
    // one another.
    EXPECT_EQ(drawn.size(), pm.femaleNames.size());
    EXPECT_TRUE(drawn.count("Maki"));
}

TEST(RosterNames, TheSameSeedDrawsTheSameNames) {
    auto draw = [] {
        // Each call builds its own world from the same seed, so the random sequence starts over
        // and both runs must give the same eight names in the same order.
        RosterWorld w(uint64_t{99});
        w.pm->AddNames();
        std::vector<std::string> names;
        for (int i = 0; i < 8; ++i) names.push_back(w.pm->ChooseRandomName("Knight"));
        return names;
    };
    EXPECT_EQ(draw(), draw());
}

// Without AddNames the list has size 0 and there is no valid index to draw, so an empty string has
// to come back before any element is read.
TEST_F(RosterTest, AnEmptyNameListGivesAnEmptyName) { EXPECT_EQ(pm.ChooseRandomName("Knight"), ""); }

// ---------------------------------------------------------------- copying the heroes back

TEST_F(RosterTest, GetPartyStatsCopiesHeroesAndClearsEntriesWithoutOne) {
    Boot();
    // Entry 3 is occupied here but gets no hero below, which makes it the entry that has to be
    // cleared.
    FillRoster(4);
    // Entry 3's old values, all of which must go except its upgrade counts.
    pm.char3Name = "Old";
    pm.char3Level = 9;
    pm.char3Exp = 900;
    pm.char3Spell1Points = pm.char3Spell2Points = pm.char3Spell3Points = 2;
    pm.char3Spell1ID = 4;
    pm.char3Spell2ID = 5;
    for (int s = 9; s <= 12; ++s) {
        // Entry 3 owns slots 9 to 12. They get IDs 39 to 42 and upgrade counts 1 to 4, all
        // different, so that a mix-up between slots would show.
        pm.slotID(s) = 30 + s;
        pm.slotUpgrades(s) = s - 8;
    }
    pm.slot5ID = 17;  // entry 2's equipment is the bag's business: kept

    // The arguments after the name are Unit ID, level and health: 11, 7 and 150 reappear below in
    // char1ID, char1Level and partyHealth.
    GameObject* knight = w.MakeHero<Character1>("Aldo", 11, 7, 150);
    auto* stats = knight->GetComponent<Character1Stats>();
    stats->currentExp = 333;
    stats->spell1Points = 1;
    stats->spell2Points = 2;
    stats->spell3Points = 3;
    auto* unit = knight->GetComponent<Character1>();
    unit->Spell1ID = 22;
    unit->Spell2ID = 23;
    w.gc->party1 = knight;
    w.gc->party2 = w.MakeHero<Healer>("Bea", 12, 3, 80);
    // party3 stays unset between two filled places, so the copy must go on past the gap and still
    // match party4 with entry 4.
    w.gc->party4 = w.MakeHero<Paladin>("Dag", 14, 5, 120);

    pm.GetPartyStats();

    EXPECT_EQ(pm.char1class, "Knight");
    EXPECT_EQ(pm.char1Name, "Aldo");
    EXPECT_EQ(pm.char1ID, 11);
    EXPECT_EQ(pm.char1Level, 7);
    EXPECT_EQ(pm.char1Exp, 333);
    EXPECT_EQ(pm.char1Spell1Points, 1);
    EXPECT_EQ(pm.char1Spell2Points, 2);
    EXPECT_EQ(pm.char1Spell3Points, 3);
    EXPECT_EQ(pm.char1Spell1ID, 22);
    EXPECT_EQ(pm.char1Spell2ID, 23);
    EXPECT_EQ(pm.char2class, "Priest");
    EXPECT_EQ(pm.slot5ID, 17);
    EXPECT_EQ(pm.char4class, "Paladin");
    EXPECT_EQ(pm.char4ID, 14);

    EXPECT_EQ(pm.char3class, "");
    EXPECT_EQ(pm.char3Name, "");
    EXPECT_EQ(pm.char3ID, 0);
    EXPECT_EQ(pm.char3Level, 0);
    EXPECT_EQ(pm.char3Exp, 0);
    EXPECT_EQ(pm.char3Spell1Points + pm.char3Spell2Points + pm.char3Spell3Points, 0);
    EXPECT_EQ(pm.char3Spell1ID, 0);
    EXPECT_EQ(pm.char3Spell2ID, 0);
    for (int s = 9; s <= 12; ++s) {
        EXPECT_EQ(pm.slotID(s), 0) << s;
        EXPECT_EQ(pm.slotUpgrades(s), s - 8) << s;
    }
    // The health list is packed: entry 3 leaves no placeholder, so index 2 holds the 120 of the
    // hero in entry 4. An index into this list is therefore not an entry number.
    EXPECT_EQ(pm.partyHealth, (std::vector<int32_t>{150, 80, 120}));

    // ... and saves.
    ASSERT_TRUE(w.SaveExists());
    const PlayerData saved = w.ReadSave();
    EXPECT_EQ(saved.char1Name, "Aldo");
    EXPECT_EQ(saved.char3class, "");
    // Slot 9 was given 9 - 8 = 1 upgrade, so the count that survives the clearing also reaches the
    // file.
    EXPECT_EQ(saved.slot9upgrades, 1);
}

TEST_F(RosterTest, GetPartyStatsKeepsTheEntryOfAnObjectThatIsNoHero) {
    Boot();
    pm.char1class = "Wolf";
    pm.char1Level = 4;
    // The object exists but carries no hero component. That differs from an empty place: the entry
    // is kept as it is, and no health is added to the list.
    w.gc->party1 = w.world->CreateObject("Wolf(Clone)");
    pm.GetPartyStats();
    EXPECT_EQ(pm.char1class, "Wolf");
    EXPECT_EQ(pm.char1Level, 4);
    EXPECT_TRUE(pm.partyHealth.empty());
}

TEST_F(RosterTest, GetPartyStatsReadsHeroesOfAnEndedSceneAsEmpty) {
    Boot();
    w.gc->party1 = w.MakeHero<Character1>("Gone", 3);
    w.world->LoadSceneNow(scenes::kMainMenu);  // the hero belonged to the scene
    pm.GetPartyStats();
    // Entry 1 held the free Knight since Boot, so an empty class proves that the entry was
    // cleared, although party1 was never reset by the test.
    EXPECT_EQ(pm.char1class, "");
}

// ---------------------------------------------------------------- classes and templates

TEST_F(RosterTest, GetClassNamesTheRosterClassOfAHeroObject) {
    struct Case {
        const char* expected;
        // The lambdas in the table state Component* as their return type. Otherwise each would
        // return its own class's pointer and not convert to this function pointer type.
        Component* (*add)(GameObject*);
    };
    const Case cases[] = {
        {"Knight", [](GameObject* g) -> Component* { return g->AddComponent<Character1>(); }},
        {"Priest", [](GameObject* g) -> Component* { return g->AddComponent<Healer>(); }},
        {"Berserker", [](GameObject* g) -> Component* { return g->AddComponent<Berserker>(); }},
        {"Mage", [](GameObject* g) -> Component* { return g->AddComponent<Mage>(); }},
        {"Archer", [](GameObject* g) -> Component* { return g->AddComponent<Archer>(); }},
        {"Monk", [](GameObject* g) -> Component* { return g->AddComponent<Support>(); }},
        {"Frost Mage", [](GameObject* g) -> Component* { return g->AddComponent<FrostMage>(); }},
        {"Paladin", [](GameObject* g) -> Component* { return g->AddComponent<Paladin>(); }},
    };
    for (const Case& c : cases) {
        GameObject* hero = w.world->CreateObject(c.expected);
        c.add(hero);
        EXPECT_EQ(pm.GetClass(hero), c.expected);
    }
    // The class component wins over the template's class text.
    GameObject* mage = w.world->CreateObject("m");
    mage->AddComponent<Mage>()->charClass = "Something";
    EXPECT_EQ(pm.GetClass(mage), "Mage");
    // A later class in the order replaces an earlier one.
    GameObject* both = w.world->CreateObject("both");
    // The Paladin is added first on purpose. If the last component added decided, the answer would
    // be Knight, so the result follows the fixed order of the classes.
    both->AddComponent<Paladin>();
    both->AddComponent<Character1>();
    EXPECT_EQ(pm.GetClass(both), "Paladin");
    // No class component: the class text; nothing at all: empty.
    GameObject* ghost = w.world->CreateObject("ghost");
    ghost->AddComponent<BaseCharacterClass>()->charClass = "Druid";
    EXPECT_EQ(pm.GetClass(ghost), "Druid");
    EXPECT_EQ(pm.GetClass(w.world->CreateObject("rock")), "");
    EXPECT_EQ(pm.GetClass(nullptr), "");
}

TEST_F(RosterTest, GetPrefabPicksTheClassTemplateAndTheSkinSwitch) {
    // The manager keeps pointers into this vector, so it is created at full size and must not grow
    // afterwards, since a reallocation would leave them dangling.
    std::vector<ObjectSpec> specs(12);
    // The order here must match the indices assigned below. FrostMage is written without the space
    // of its class text, so the check sees which template came back and not an echo of the
    // request.
    const char* names[] = {"Knight", "Priest", "Berserker", "Mage", "Archer", "Monk",
                           "FrostMage", "Paladin", "Wolf", "Bear", "KnightSkin", "FireMage"};
    for (size_t i = 0; i < specs.size(); ++i) specs[i].name = names[i];
    pm.knight = &specs[0];
    pm.priest = &specs[1];
    pm.berserker = &specs[2];
    pm.mage = &specs[3];
    pm.archer = &specs[4];
    pm.monk = &specs[5];
    pm.frostMage = &specs[6];
    pm.paladin = &specs[7];
    pm.pets = {&specs[8], &specs[9]};
    pm.knightSkin1 = &specs[10];
    pm.fireMageSkin1 = &specs[11];
    struct Case {
        const char* className;
        const char* plain;
        const char* skinned;
    };
    const Case cases[] = {
        {"Knight", "Knight", "KnightSkin"}, {"Priest", "Priest", "Priest"},
        {"Berserker", "Berserker", "Berserker"}, {"Mage", "Mage", "FireMage"},
        {"Archer", "Archer", "Archer"}, {"Monk", "Monk", "Monk"},
        {"Frost Mage", "FrostMage", "FrostMage"}, {"Paladin", "Paladin", "Paladin"},
        {"Wolf", "Wolf", "Wolf"},
    };
    for (bool skin : {false, true}) {
        // This one switch changes both the Knight and the Mage template; the other classes give
        // the same template either way.
        w.gc->useMageSkin1 = skin;
        for (const Case& c : cases) {
            Prefab p = pm.GetPrefab(c.className);
            ASSERT_TRUE(p) << c.className;
            EXPECT_EQ(p.name(), skin ? c.skinned : c.plain) << c.className;
        }
        EXPECT_FALSE(pm.GetPrefab("Druid"));
        // The class text is compared with its case, so a lower-case first letter finds no
        // template.
        EXPECT_FALSE(pm.GetPrefab("knight"));
    }
    // The Wolf is served from the first place in pets. With the list empty, the lookup has to
    // return an empty prefab instead of reading element 0.
    pm.pets.clear();
    EXPECT_FALSE(pm.GetPrefab("Wolf"));
}

// ---------------------------------------------------------------- free Knight, Unit IDs

TEST_F(RosterTest, TheFreeKnightTakesEntryOneAndIsNamedInTheKingsLine) {
    pm.AddNames();
    pm.unitIDCount = 5;
    w.sm->scenes.resize(2);
    // Seven lines give the replaced one, index 5, a neighbour on each side; the checks on 4 and 6
    // show that nothing was shifted or inserted.
    for (int i = 0; i < 7; ++i) w.sm->scenes[1].emplace_back(1, "Lydia", "line " + std::to_string(i), CameraModes::Still);
    pm.GiveFreeKnight();
    EXPECT_EQ(pm.char1class, "Knight");
    EXPECT_EQ(pm.char1ID, 5);
    EXPECT_EQ(pm.unitIDCount, 6);
    EXPECT_NE(pm.char1Name, "");
    // The formation was all zeros, so the Knight's Unit ID 5 goes into the first place and the
    // remaining four stay 0.
    EXPECT_EQ(w.gc->formation5Man, (std::vector<int32_t>{5, 0, 0, 0, 0}));
    const StoryDialogue& line = w.sm->scenes[1][5];
    EXPECT_EQ(line.showOnRightBinaryBool, 0);
    EXPECT_EQ(line.speaker, "King Randolin III");
    EXPECT_EQ(line.dialogue, "Ive assigned " + pm.char1Name + " the knight to your unit to fight in combat.");
    EXPECT_EQ(line.cameraAngle, CameraModes::Nullish);
    EXPECT_EQ(w.sm->scenes[1][4].dialogue, "line 4");
    EXPECT_EQ(w.sm->scenes[1][6].dialogue, "line 6");

    // Entry 1 taken: nothing more.
    pm.GiveFreeKnight();
    EXPECT_EQ(pm.char2class, "");
    EXPECT_EQ(pm.unitIDCount, 6);
}

TEST_F(RosterTest, TheFreeKnightKeepsAFormationThatIsSetAndCopesWithAShortStory) {
    pm.AddNames();
    // One ID other than 0 is enough for the formation to count as set. It is kept even though no
    // roster entry here has ID 9 or 8.
    w.gc->formation5Man = {9, 8, 0, 0, 0};
    w.sm->scenes.resize(2);
    // Three lines end at index 2, so there is no index 5 to rewrite. The list must be neither
    // written past its end nor extended.
    w.sm->scenes[1].resize(3);
    pm.GiveFreeKnight();
    EXPECT_EQ(pm.char1class, "Knight");
    EXPECT_EQ(w.gc->formation5Man, (std::vector<int32_t>{9, 8, 0, 0, 0}));
    EXPECT_EQ(w.sm->scenes[1].size(), 3u);
}

TEST_F(RosterTest, FixNoIDGivesFreshIDsToOccupiedEntriesInOrder) {
    // Entry 1 takes 20, entry 2 already has 4 and uses up nothing, and entry 3 takes 21, which
    // leaves the counter at 22.
    pm.unitIDCount = 20;
    pm.char1class = "Knight";
    pm.char2class = "Mage";
    pm.char2ID = 4;
    pm.char3class = "Priest";
    pm.char5ID = 0;  // free entry: untouched
    pm.FixNoIDForCharacter();
    EXPECT_EQ(pm.char1ID, 20);
    EXPECT_EQ(pm.char2ID, 4);
    EXPECT_EQ(pm.char3ID, 21);
    EXPECT_EQ(pm.char4ID, 0);
    EXPECT_EQ(pm.unitIDCount, 22);
}

TEST_F(RosterTest, DefaultFormationIsEntriesOneToFive) {
    FillRoster(3);
    pm.char6ID = 66;
    // The old formation is one place too long, so the result shows that it is rebuilt and not
    // patched: three Unit IDs, zeros for the free entries 4 and 5, and no 66 from entry 6.
    w.gc->formation5Man = {1, 2, 3, 4, 5, 6};
    w.gc->SetDefaultFormation();
    EXPECT_EQ(w.gc->formation5Man, (std::vector<int32_t>{1, 2, 3, 0, 0}));
}

TEST_F(RosterTest, PartyIsFullOnlyWithEntryTen) {
    FillRoster(9);
    EXPECT_FALSE(pm.PartyIsFull());
    // Only the class text is set; an entry counts as occupied without a Unit ID.
    pm.char10class = "Monk";
    EXPECT_TRUE(pm.PartyIsFull());
}

// ---------------------------------------------------------------- first frame

TEST_F(RosterTest, TheFirstFrameRepairsAnEmptyFormationAndUnlocksAutoBattle) {
    PlayerData saved;
    saved.levelsCleared = 10;
    saved.char1class = "Knight";
    saved.char1Name = "Kept";
    saved.char2class = "Mage";
    saved.unitIDCount = 30;  // both Unit IDs 0, formation all zeros
    // The file has to exist before Boot, because loading is part of the first frame.
    w.WriteSave(saved);
    pm.email = "";  // the saved e-mail (empty) matches
    Boot();
    EXPECT_TRUE(w.gc->allowAutoBattle);
    EXPECT_EQ(pm.char1ID, 30);
    EXPECT_EQ(pm.char2ID, 31);
    // The Unit IDs must be repaired before the formation is built. In the other order the
    // formation would copy the zeros from the file and stay empty.
    EXPECT_EQ(w.gc->formation5Man, (std::vector<int32_t>{30, 31, 0, 0, 0}));
}

TEST(RosterSingleton, ASecondRosterManagerDoesNotReplaceTheFirst) {
    RosterWorld w;
    GameObject* copy = w.world->CreateObject("GameController");
    auto* second = copy->AddComponent<PartyManager>();
    EXPECT_EQ(PartyManager::pm.get(), w.pm);
    // A working manager would add a sixtieth of a second in the next frame, so an unchanged 3
    // shows that this one stays idle.
    second->timePlayed = 3.0f;
    w.Frames(1);
    EXPECT_TRUE(second->maleNames.empty());  // its first frame did nothing
    EXPECT_EQ(second->timePlayed, 3.0f);
}

// ---------------------------------------------------------------- cleared stages

TEST_F(RosterTest, LevelClearedRecordsOnlyProgressAndReportsItOutsideHardMode) {
    struct Case {
        bool hard;
        int32_t before, level, levelsAfter, hardAfter;
        bool event;
    };
    const Case cases[] = {
        {false, 7, 7, 7, 0, false},   // the same stage again
        {false, 7, 3, 7, 0, false},   // an earlier stage
        {false, 7, 8, 8, 0, true},    // a new stage
        {true, 7, 8, 7, 8, false},    // hard mode: only the hard count, no event
        {true, 7, 0, 7, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hard " << c.hard << " level " << c.level);
        // Events pile up in the service, and both counters are set again for each row, so that no
        // row depends on the one before it.
        w.services().analyticsEvents.clear();
        w.gc->hardMode = c.hard;
        pm.levelsCleared = c.before;
        pm.hardLevelsCleared = 0;
        pm.LevelCleared(c.level);
        EXPECT_EQ(pm.levelsCleared, c.levelsAfter);
        EXPECT_EQ(pm.hardLevelsCleared, c.hardAfter);
        if (c.event) {
            ASSERT_EQ(w.services().analyticsEvents.size(), 1u);
            EXPECT_EQ(w.services().analyticsEvents[0],
                      (nlohmann::json{{"event", "Level Cleared"}, {"values", {{"Level", c.level}}}}));
        } else {
            EXPECT_TRUE(w.services().analyticsEvents.empty());
        }
    }
}

TEST_F(RosterTest, ArenaLevelClearedRecordsAndReportsAHigherLevel) {
    pm.arenaLevelsCleared = 2;
    // An equal level is no progress, so neither the record nor the event list changes; the call
    // with 3 is the first to count.
    pm.ArenaLevelCleared(2);
    EXPECT_TRUE(w.services().analyticsEvents.empty());
    pm.ArenaLevelCleared(3);
    EXPECT_EQ(pm.arenaLevelsCleared, 3);
    ASSERT_EQ(w.services().analyticsEvents.size(), 1u);
    EXPECT_EQ(w.services().analyticsEvents[0],
              (nlohmann::json{{"event", "Arena Cleared"}, {"values", {{"Level", 3}}}}));
}

// ---------------------------------------------------------------- time played

TEST_F(RosterTest, TimePlayedCountsRealSecondsAndStopsWhilePaused) {
    // The first frame loads and hires, so it is spent before the measurement begins.
    Boot();
    struct Case {
        float scale;
        float start;
        float after60Frames;
    };
    // Sixty frames are one real second, so 5 becomes 6 at every speed except 0. In the last row
    // the first frame adds 3/60 = 0.05 and gives 1.03; the other 59 add 1/60 each, for about
    // 2.013.
    const Case cases[] = {
        {1.0f, 5.0f, 6.0f},
        {3.0f, 5.0f, 6.0f},   // game speed 3: still real seconds
        {0.1f, 5.0f, 6.0f},   // slow motion: real seconds too
        {0.0f, 5.0f, 5.0f},   // paused
        {0.0f, 0.5f, 0.5f},   // paused below one second as well
        {3.0f, 0.98f, 1.03f + 59.0f / 60.0f},  // below 1 s the scaled frame counts, then real time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " from " << c.start);
        w.world->timeScale = c.scale;
        pm.timePlayed = c.start;
        w.Frames(60);
        EXPECT_NEAR(pm.timePlayed, c.after60Frames, 1e-3);
    }
}

TEST_F(RosterTest, TimePlayedKeepsCountingAfterDaysOfPlay) {
    Boot();
    // A week: a plain float sum would no longer move by one frame's sixtieth of a second.
    pm.timePlayed = 604800.0f;
    w.Frames(600);
    // 600 frames make 10 seconds. The tolerance is a little more than one float step of 0.0625 at
    // this size.
    EXPECT_NEAR(pm.timePlayed, 604810.0f, 0.07f);
}

}  // namespace
