// The placeholder heroes and the main menu line-up on the real content: which template each
// class gets, how a new object is filled from its roster entry, and that the spawners only add.
#include <gtest/gtest.h>

#include "core/CharacterEquipment.hpp"
#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "core/SceneIndex.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "battle/Character1Stats.hpp"
#include "flow/PartyFlow.hpp"
#include "tests/battle/StageRun.hpp"
#include "tests/support/GameWorld.hpp"

namespace {

// Enters the title on real content, then lets each test set a roster and call the spawners
// directly. GhostCharacter maps a class template to its placeholder, while SpawnGhosts and
// SpawnMenuCharacters put objects into the controller's empty party slots. GetPartyStats goes the
// other way and copies the heroes back to the roster. The managers are read only after the title
// has been entered, and the roster is set after that.
struct Title {
    GameWorld w{9};
    GameController* gc = nullptr;
    PartyManager* pm = nullptr;
    Title() {
        stage_run::EnterTitle(*w, [this] { w.Frames(1); });
        gc = GameController::gameController.get();
        pm = PartyManager::pm.get();
    }
};

}  // namespace

TEST(Placeholders, EachClassGetsItsOwnPlaceholderTemplate) {
    Title t;
    struct Case {
        const char* className;
        const char* placeholder;
    } cases[] = {
        {"Knight", "GhostKnight"}, {"Priest", "GhostPriest"}, {"Berserker", "GhostBerserker"},
        {"Mage", "GhostMage"},     {"Archer", "GhostArcher"}, {"Monk", "GhostMonk"},
        {"Frost Mage", "GhostFrostMage"}, {"Paladin", "GhostPaladin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        // The lookup starts from the class's own template, not from its name, so GetPrefab has to
        // find one for every class in the table.
        Prefab ghost = flow::GhostCharacter(*t.gc, t.pm->GetPrefab(c.className));
        ASSERT_TRUE(ghost);
        EXPECT_EQ(ghost.name(), c.placeholder);
    }
    EXPECT_EQ(flow::GhostCharacter(*t.gc, t.gc->ghostMonk).name(), "GhostPriest")
        << "a Priest placeholder is ghostMonk";
    // An empty template gives an empty placeholder rather than a default one.
    EXPECT_FALSE(flow::GhostCharacter(*t.gc, Prefab()));
}

TEST(Placeholders, FillEveryBenchedEntryFromTheRosterAndOnlyThose) {
    Title t;
    // One entry for each case: the first gets a live object, the second loses its name, the third
    // is left plain, and the fourth does not exist.
    stage_run::SetRoster({{"Knight", 3}, {"Priest", 4}, {"Knight", 2}});
    PartyManager* pm = t.pm;
    pm->entry(2).name = "";  // an unnamed entry gets a random name, kept in the roster
    pm->entry(2).spell1Points = 2;
    pm->entry(2).spell1ID = 3;
    // Slot 5 is the first of entry 2's four item slots, so this level must arrive as upgrade 0.
    pm->slotUpgrades(5) = 4;
    // A bare object without any hero components is enough, since a filled party slot alone keeps
    // the placeholder away.
    GameObject* live = t.w->CreateObject("Live");
    t.gc->partySlot(1) = live;
    t.gc->SpawnGhosts();
    EXPECT_EQ(t.gc->partySlot(1).get(), live) << "an entry with a live object is untouched";
    GameObject* priest = t.gc->partySlot(2).get();
    ASSERT_NE(priest, nullptr);
    EXPECT_EQ(priest->name, "GhostPriest(Clone)");
    auto* stats = priest->GetComponent<Character1Stats>();
    EXPECT_EQ(t.gc->statsSlot(2).get(), stats);
    EXPECT_EQ(stats->currentLevel, 4);
    EXPECT_EQ(stats->spell1Points, 2);
    EXPECT_EQ(stats->characterName, "Priest") << "a placeholder takes the roster's class string";
    EXPECT_FALSE(pm->entry(2).name.empty());
    EXPECT_EQ(stats->uniqueName, pm->entry(2).name);
    auto* unit = priest->GetComponent<BaseCharacterClass>();
    EXPECT_EQ(unit->unitID, pm->entry(2).unitID);
    EXPECT_EQ(unit->charClass, "Priest");
    EXPECT_EQ(priest->GetComponent<CharacterEquipment>()->upgrades[0], 4);
    ASSERT_NE(t.gc->partySlot(3).get(), nullptr);
    EXPECT_EQ(t.gc->partySlot(4).get(), nullptr);

    // Slots 1 to 3 are now all filled, so the second call has nothing to add. Extra copies would
    // raise this count even if the slots still looked right.
    const int before = static_cast<int>(t.w->FindObjectsOfType<BaseCharacterClass>(true).size());
    t.gc->SpawnGhosts();
    EXPECT_EQ(static_cast<int>(t.w->FindObjectsOfType<BaseCharacterClass>(true).size()), before)
        << "a second call creates nothing";
}

TEST(Placeholders, SevenHeroesAfterAFiveHeroBattleAllSurviveTheCopyBack) {
    Title t;
    stage_run::SetRoster({{"Knight", 1}, {"Priest", 1}, {"Knight", 1}, {"Priest", 1}, {"Knight", 1},
                          {"Priest", 2}, {"Knight", 3}});
    // The stage spawns a party of five, so entries 6 and 7 have no object until SpawnGhosts runs.
    t.w->LoadSceneNow(scenes::Stage(1));
    t.w.Frames(2);
    EXPECT_EQ(t.gc->partySlot(6).get(), nullptr);
    t.gc->SpawnGhosts();
    ASSERT_NE(t.gc->partySlot(6).get(), nullptr);
    ASSERT_NE(t.gc->partySlot(7).get(), nullptr);
    // Copies the objects' values into the roster. The placeholders are in place by now, so the two
    // benched entries have something to be read from.
    t.pm->GetPartyStats();
    for (int n = 1; n <= 7; ++n) EXPECT_FALSE(t.pm->entry(n).charClass.empty()) << n;
    // Among these heroes only entry 7 has level 3, so a mix-up with another entry would show.
    EXPECT_EQ(t.pm->entry(7).level, 3);
}

TEST(MenuLineUp, TheRosterStandsOnTheMenuMarkersWithTheTemplatesClassName) {
    Title t;
    stage_run::SetRoster({{"Knight", 2}, {"Priest", 5}});
    GameObject* marker = t.w->CreateObject("Marker2");
    marker->transform.SetPosition({4, 0, 1});
    // Ten markers, all empty but index 1, which belongs to entry 2. Entry 1 has no marker and must
    // still get its object.
    t.gc->menuSlotPositions.assign(10, {});
    t.gc->menuSlotPositions[1] = marker;
    t.gc->SpawnMenuCharacters();
    GameObject* priest = t.gc->partySlot(2).get();
    ASSERT_NE(priest, nullptr);
    EXPECT_EQ(priest->name, "Priest(Clone)");
    EXPECT_EQ(priest->transform.position(), Vector3(4, 0, 1));
    EXPECT_EQ(priest->GetComponent<Character1Stats>()->currentLevel, 5);
    EXPECT_EQ(priest->GetComponent<Character1Stats>()->characterName, "Priest");
    ASSERT_NE(t.gc->partySlot(1).get(), nullptr);
    GameObject* first = t.gc->partySlot(1).get();
    t.gc->SpawnMenuCharacters();
    // The same pointer shows that the second call kept the hero instead of replacing it with a new
    // copy.
    EXPECT_EQ(t.gc->partySlot(1).get(), first);
}
