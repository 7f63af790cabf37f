// The battle start: the party spawned from the roster onto the formation's slot markers, the
// battle manager's party list, the starting order and its reset.
#include <gtest/gtest.h>

#include "battle/BattleManager.hpp"
#include "core/CharacterEquipment.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "flow/BattleFlow.hpp"
#include "flow/PartyFlow.hpp"
#include "tests/battle/BattleFixture.hpp"

using namespace battle_test;

namespace {

// Each test fills roster entries, lists unit IDs in a formation and calls BattleStart, then
// compares the controller's hero objects, the manager's party list and the slot markers. Roster
// and formation must be set before the call, since the spawn reads both. Hero and Set count roster
// entries from 1, while Slot and Marker count places from 0. The later tests swap places in the
// party list and check that ResetPartyOrder restores the order recorded at the start.
struct SpawnWorld {
    BattleWorld w;
    BattleManager* m;
    // The manager comes out of w, so w has to stay declared above m: members are initialised in
    // the order of their declaration. All ten entries are cleared so that a test sees only the
    // heroes it sets itself.
    SpawnWorld() : m(w.Manager()) {
        w.pm->knight = w.TemplateOf("TestKnight");
        w.pm->priest = w.TemplateOf("TestPriest");
        w.pm->pets = {w.TemplateOf("Grunt")};
        for (int n = 1; n <= 10; ++n) Clear(n);
    }
    // The entry is held by value, yet writes to it reach the roster. Experience, spell points and
    // item slots are left as they are.
    void Clear(int n) {
        RosterEntry e = w.pm->entry(n);
        e.charClass.clear();
        e.name.clear();
        e.unitID = 0;
        e.level = 0;
    }
    // Writes the same four fields that Clear resets. Give each hero its own unit ID, because the
    // formation finds heroes by ID and skips a repeated one; 0 stands for no ID yet.
    void Set(int n, const std::string& cls, int32_t id, int32_t level = 1, const std::string& name = "Hero") {
        RosterEntry e = w.pm->entry(n);
        e.charClass = cls;
        e.unitID = id;
        e.level = level;
        e.name = name;
    }
    // Roster entries 1 to 3: a Knight (unit 11) and two Priests (22 and 33).
    void KnightAndTwoPriests() {
        Set(1, "Knight", 11);
        Set(2, "Priest", 22);
        Set(3, "Priest", 33);
    }
    GameObject* Hero(int n) { return w.gc->partySlot(n).get(); }
    // The checked at() makes a party list that is too short throw instead of reading past its end.
    GameObject* Slot(size_t i) { return m->party.at(i).get(); }
    // Covers the five-hero markers only; the ten-hero test reads slotPositions10Man directly.
    Vector3 Marker(size_t i) { return w.gc->slotPositions5Man[i]->transform.position(); }
    // Objects already waiting to be destroyed do not count. The name must match in full, so a
    // spawned copy is found with its "(Clone)" suffix.
    int Count(const std::string& name) {
        int c = 0;
        for (const auto& o : w->objects())
            if (!o->destroyPending() && o->name == name) ++c;
        return c;
    }
};

}  // namespace

TEST(PartySpawn, HeroesStandOnTheMarkersOfTheirSlots) {
    SpawnWorld s;
    s.KnightAndTwoPriests();
    // A 0 holds its place open: unit 33 goes to place 0, place 1 stays empty and unit 11 goes to
    // place 2, so the party list reads 33, none, 11, none, none.
    s.w.gc->formation5Man = {33, 0, 11, 0, 0};
    s.w.gc->BattleStart();
    ASSERT_TRUE(s.Hero(3));
    ASSERT_TRUE(s.Hero(1));
    EXPECT_EQ(s.Hero(3)->transform.position(), s.Marker(0));
    EXPECT_EQ(s.Hero(1)->transform.position(), s.Marker(2));
    ASSERT_EQ(s.m->party.size(), 5u);
    EXPECT_EQ(s.Slot(0), s.Hero(3));
    EXPECT_EQ(s.Slot(1), nullptr);
    EXPECT_EQ(s.Slot(2), s.Hero(1));
    EXPECT_EQ(s.Slot(3), nullptr);
    EXPECT_EQ(s.Slot(4), nullptr);
    // Entry 2 is a real hero on the roster but is not in the formation, so it gets no object
    // either.
    for (int n : {2, 4, 5, 6, 7, 8, 9, 10}) EXPECT_FALSE(s.Hero(n)) << n;
    EXPECT_EQ(s.Hero(1)->GetComponent<BaseCharacterClass>()->unitID, 11);
    EXPECT_EQ(s.Hero(3)->GetComponent<BaseCharacterClass>()->unitID, 33);
    EXPECT_EQ(s.w.gc->stats3.get(), s.Hero(3)->GetComponent<Character1Stats>());
    EXPECT_EQ(s.w.gc->bm.get(), s.m);
}

TEST(PartySpawn, StaleAndRepeatedUnitIDsAreSkippedAndLaterSlotsMoveForward) {
    SpawnWorld s;
    s.KnightAndTwoPriests();
    // 99 names no roster entry; the second 11 repeats the Knight.
    s.w.gc->formation5Man = {11, 99, 33, 11, 22};
    s.w.gc->BattleStart();
    ASSERT_EQ(s.m->party.size(), 5u);
    // A skipped ID leaves no gap in the party list, unlike a 0. With places 1 and 3 dropped, unit
    // 33 moves from place 2 to index 1 and unit 22 from place 4 to index 2.
    EXPECT_EQ(s.Slot(0), s.Hero(1));
    EXPECT_EQ(s.Slot(1), s.Hero(3));
    EXPECT_EQ(s.Slot(2), s.Hero(2));
    EXPECT_EQ(s.Slot(3), nullptr);
    EXPECT_EQ(s.Slot(4), nullptr);
    // Each hero still stands at the marker of its own formation slot.
    EXPECT_EQ(s.Hero(1)->transform.position(), s.Marker(0));
    EXPECT_EQ(s.Hero(3)->transform.position(), s.Marker(2));
    EXPECT_EQ(s.Hero(2)->transform.position(), s.Marker(4));
    EXPECT_EQ(s.Count("TestKnight(Clone)"), 1) << "the Knight is spawned once";
    EXPECT_TRUE(s.w.Logged("no roster entry has unit ID 99"));
    EXPECT_TRUE(s.w.Logged("unit ID 11 is in the formation twice"));
    // Only the three heroes that were spawned share experience, not the five IDs of the formation.
    EXPECT_EQ(s.w.gc->EligibleForExp(), 3);
}

TEST(PartySpawn, ALostBattlesGoldAndExperienceArePaidWithTheNextWin) {
    SpawnWorld s;
    s.KnightAndTwoPriests();
    s.w.gc->formation5Man = {11, 22, 33, 0, 0};
    // What the last battle gathered before it was lost or left.
    s.w.gc->goldThisBattle = 40;
    s.w.gc->expThisBattle = 60;
    s.w.gc->BattleStart();
    EXPECT_EQ(s.w.gc->goldThisBattle, 40);
    EXPECT_EQ(s.w.gc->expThisBattle, 60);
    // This battle's kills add to them.
    s.w.gc->goldThisBattle += 5;
    s.w.gc->expThisBattle += 30;
    // The wallet is read before the payout so that the check measures the gain, whatever it held
    // already.
    const int32_t goldBefore = s.w.wallet->currentGold;
    flow::OldEndOfBattle(*s.w.gc);
    // 40 carried over plus 5 from this battle makes 45. The experience is 60 + 30 = 90, split
    // among three heroes, so each gets 30.
    EXPECT_EQ(s.w.wallet->currentGold, goldBefore + 45);
    for (int n : {1, 2, 3}) EXPECT_EQ(s.Hero(n)->GetComponent<Character1Stats>()->currentExp, 30) << n;
    // Both totals return to zero with the payout, so the same sums are not carried into another
    // win.
    EXPECT_EQ(s.w.gc->goldThisBattle, 0);
    EXPECT_EQ(s.w.gc->expThisBattle, 0);
}

TEST(PartySpawn, ShortFormationLeavesTheOtherSlotsEmpty) {
    SpawnWorld s;
    s.Set(1, "Knight", 11);
    s.w.gc->formation5Man = {11};
    s.w.gc->BattleStart();
    // A formation of one ID still gives a party list of five, with empty places at the end.
    ASSERT_EQ(s.m->party.size(), 5u);
    EXPECT_EQ(s.Slot(0), s.Hero(1));
    for (size_t i = 1; i < 5; ++i) EXPECT_EQ(s.Slot(i), nullptr);
}

TEST(PartySpawn, HeroTakesItsRosterEntry) {
    SpawnWorld s;
    s.Set(2, "Knight", 22, 7, "Godfrey");
    RosterEntry e = s.w.pm->entry(2);
    e.exp = 1300;
    e.spell1Points = 1;
    e.spell2Points = 2;
    e.spell3Points = 3;
    // Entry n owns the four item slots from 4 * (n - 1) + 1, so entry 2 has slots 5 to 8 and their
    // levels arrive as upgrades 0 to 3.
    s.w.pm->slotUpgrades(5) = 4;
    s.w.pm->slotUpgrades(6) = 5;
    s.w.pm->slotUpgrades(7) = 6;
    s.w.pm->slotUpgrades(8) = 9;
    s.w.gc->formation5Man = {22, 0, 0, 0, 0};
    // The level label is taken only during a fight, so the flag is up before the spawn.
    s.w.gc->inCombat = true;
    s.w.gc->BattleStart();
    GameObject* hero = s.Hero(2);
    ASSERT_TRUE(hero);
    auto* stats = hero->GetComponent<Character1Stats>();
    EXPECT_EQ(stats->uniqueName, "Godfrey");
    EXPECT_EQ(stats->currentLevel, 7);
    EXPECT_EQ(stats->currentExp, 1300);
    EXPECT_EQ(stats->spell1Points, 1);
    EXPECT_EQ(stats->spell2Points, 2);
    EXPECT_EQ(stats->spell3Points, 3);
    auto* gear = hero->GetComponent<CharacterEquipment>();
    ASSERT_GE(gear->upgrades.size(), 3u);
    EXPECT_EQ(gear->upgrades[0], 4);
    EXPECT_EQ(gear->upgrades[1], 5);
    EXPECT_EQ(gear->upgrades[2], 6);
    // The level label is the hero's first label; it shows the level.
    ASSERT_TRUE(s.w.gc->levelText2);
    EXPECT_EQ(s.w.gc->levelText2.get(), hero->Find("HealthCanvas/LevelLabel")->GetComponent<Text>());
    // Looks for the digit anywhere in the label, so the text around it may change.
    EXPECT_NE(s.w.gc->levelText2->text.find('7'), std::string::npos);
}

TEST(PartySpawn, OutsideAFightNoLevelLabelIsTaken) {
    SpawnWorld s;
    s.Set(1, "Knight", 11);
    s.w.gc->formation5Man = {11};
    // Calls the spawn directly, because BattleStart would mark the fight as live.
    flow::SpawnPlayerChars(*s.w.gc, s.w.gc->formation5Man);
    ASSERT_TRUE(s.Hero(1));
    EXPECT_FALSE(s.w.gc->levelText1);
}

TEST(PartySpawn, UnnamedEntryGetsANameTheRosterKeeps) {
    SpawnWorld s;
    s.w.pm->AddNames();
    s.Set(3, "Priest", 33, 1, "");
    s.w.gc->formation5Man = {33};
    s.w.gc->BattleStart();
    // The name chosen at the spawn is written back to entry 3, so the roster and the hero agree on
    // it.
    EXPECT_FALSE(s.w.pm->char3Name.empty());
    EXPECT_EQ(s.w.gc->stats3->uniqueName, s.w.pm->char3Name);
}

TEST(PartySpawn, StackListsGoToTheFirstEntries) {
    SpawnWorld s;
    for (int n = 1; n <= 4; ++n) s.Set(n, "Knight", 10 + n);
    // Three lists for four entries: entry n takes list n - 1, and entry 4, which has none, gets 18
    // zeros.
    s.w.pm->currentlyEquippedStacks = {std::vector<int32_t>(18, 1), std::vector<int32_t>(18, 2),
                                       std::vector<int32_t>(18, 3)};
    s.w.gc->formation5Man = {11, 12, 13, 14, 0};
    s.w.gc->BattleStart();
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(s.Hero(n)->GetComponent<CharacterEquipment>()->stacks, std::vector<int32_t>(18, n)) << n;
    EXPECT_EQ(s.Hero(4)->GetComponent<CharacterEquipment>()->stacks, std::vector<int32_t>(18, 0));
}

TEST(PartySpawn, EachHeroTakesItsOwnEntrysStackListAndAllFourUpgradeLevels) {
    SpawnWorld s;
    for (int n = 1; n <= 4; ++n) s.Set(n, "Knight", 10 + n);
    s.w.pm->currentlyEquippedStacks = {std::vector<int32_t>(18, 1), std::vector<int32_t>(18, 2),
                                       std::vector<int32_t>(18, 3), std::vector<int32_t>(18, 4)};
    for (int slot = 13; slot <= 16; ++slot) s.w.pm->slotUpgrades(slot) = slot - 10;  // entry 4: 3, 4, 5, 6
    // Entries 1 and 3 stay home: the heroes of entries 2 and 4 fight.
    s.w.gc->formation5Man = {12, 14, 0, 0, 0};
    s.w.gc->BattleStart();
    // The list follows the roster entry, not the formation place. Entry 2 stands in place 0 but
    // takes the list of twos; a lookup by place would give it the ones.
    EXPECT_EQ(s.Hero(2)->GetComponent<CharacterEquipment>()->stacks, std::vector<int32_t>(18, 2));
    EXPECT_EQ(s.Hero(4)->GetComponent<CharacterEquipment>()->stacks, std::vector<int32_t>(18, 4));
    EXPECT_EQ(s.Hero(4)->GetComponent<CharacterEquipment>()->upgrades, (std::vector<int32_t>{3, 4, 5, 6}));
}

TEST(PartySpawn, EmptyFiveHeroFormationIsRefilledFromTheRoster) {
    SpawnWorld s;
    s.Set(1, "Knight", 11);
    s.Set(2, "Priest", 0);  // no ID yet
    s.w.pm->unitIDCount = 40;
    s.w.gc->formation5Man = {0, 0, 0, 0, 0};
    s.w.gc->BattleStart();
    // The missing ID is drawn from unitIDCount before the formation is filled. Entered as 0, the
    // Priest would count as an empty place.
    EXPECT_EQ(s.w.pm->char2ID, 40);
    EXPECT_EQ(s.w.gc->formation5Man, (std::vector<int32_t>{11, 40, 0, 0, 0}));
    EXPECT_EQ(s.Slot(0), s.Hero(1));
    EXPECT_EQ(s.Slot(1), s.Hero(2));
}

TEST(PartySpawn, TenHeroFormationIsNeverRefilled) {
    SpawnWorld s;
    s.Set(1, "Knight", 11);
    s.w.gc->tenManBossFight = true;
    // Two zeros would trigger a refill in a five-hero battle. Here the formation stays as it is,
    // no hero appears, and the party list still has ten places.
    s.w.gc->formation10Man = {0, 0};
    s.w.gc->BattleStart();
    EXPECT_EQ(s.w.gc->formation10Man, (std::vector<int32_t>{0, 0}));
    EXPECT_FALSE(s.Hero(1));
    EXPECT_EQ(s.m->party.size(), 10u);
    EXPECT_EQ(s.w.gc->EligibleForExp(), 0);
}

TEST(PartySpawn, PetJoinsTheFormationAndTheWalkGoesOn) {
    SpawnWorld s;
    s.Set(1, "Wolf", 11, 3);
    s.Set(2, "Priest", 22);
    s.w.gc->formation5Man = {11, 22};
    s.w.gc->BattleStart();
    GameObject* pet = s.Hero(1);
    ASSERT_TRUE(pet);
    // The pet is built from an enemy template, so it has an EnemyController, which takes its level
    // from the roster entry, and it needs the Player tag.
    EXPECT_EQ(pet->tag, "Player");
    EXPECT_EQ(pet->GetComponent<EnemyController>()->level, 3);
    EXPECT_EQ(s.Slot(0), pet);
    EXPECT_EQ(s.Slot(1), s.Hero(2)) << "the heroes behind the pet still come";
}

TEST(PartySpawn, RosterSizeAchievementsAtEverySpawn) {
    struct Case {
        int filled;
        bool squad, drovanell;
    } cases[] = {{4, false, false}, {5, true, false}, {10, true, true}};
    for (const Case& c : cases) {
        // A new world for each case keeps an achievement earned in one from showing in the next.
        SpawnWorld s;
        for (int n = 1; n <= c.filled; ++n) s.Set(n, "Knight", 10 + n);
        // Only one hero fights, which shows that the achievements count filled roster entries and
        // not the party: 4 earns none, 5 the first, 10 both.
        s.w.gc->formation5Man = {11};
        s.w.gc->BattleStart();
        EXPECT_EQ(s.w.am->IsEarned("Adventure Squad"), c.squad) << c.filled;
        EXPECT_EQ(s.w.am->IsEarned("Drovanell"), c.drovanell) << c.filled;
    }
}

TEST(PartySpawn, BattleStartMarksTheFightLiveAndKeepsTheTotalsOfALostBattle) {
    SpawnWorld s;
    s.Set(1, "Knight", 11);
    s.w.gc->formation5Man = {11};
    s.w.gc->goldThisBattle = 70;
    s.w.gc->expThisBattle = 500;
    // A flag left standing by an earlier fight must not reach the new one.
    s.w.gc->ulting = true;
    s.w.gc->BattleStart();
    EXPECT_TRUE(s.w.gc->inCombat);
    EXPECT_FALSE(s.w.gc->ulting);
    EXPECT_EQ(s.w.gc->goldThisBattle, 70) << "a lost battle's gold is paid with the next win";
    EXPECT_EQ(s.w.gc->expThisBattle, 500);
    EXPECT_TRUE(s.w.Logged("Null references in BattleStart()")) << "this scene has no spell bar";
}

TEST(PartySpawn, StartingOrderUndoesTheSwapsOfTheFight) {
    SpawnWorld s;
    for (int n = 1; n <= 3; ++n) s.Set(n, "Knight", 10 + n);
    s.w.gc->formation5Man = {11, 12, 13, 0, 0};
    s.w.gc->BattleStart();
    ASSERT_EQ(s.w.gc->startingPartyOrder.size(), 5u);
    std::vector<Ref<GameObject>> start = s.m->party;
    // The second swap moves a hero into an empty place, so the order goes from 11, 12, 13, none,
    // none to 13, none, 11, 12, none. The reset has to restore the gaps as well as the heroes.
    std::swap(s.m->party[0], s.m->party[2]);
    std::swap(s.m->party[1], s.m->party[3]);
    flow::ResetPartyOrder(*s.w.gc);
    EXPECT_EQ(s.m->party, start);
    EXPECT_EQ(s.w.gc->startingPartyOrder.size(), 5u) << "the record stays";
}

TEST(PartySpawn, WithoutAStartingOrderTheResetChangesNothing) {
    SpawnWorld s;
    s.Set(1, "Knight", 11);
    s.w.gc->formation5Man = {11, 0};
    s.w.gc->BattleStart();
    // With the record gone there is nothing to restore from, so the reset logs this and leaves the
    // swapped list alone.
    s.w.gc->startingPartyOrder.clear();
    std::swap(s.m->party[0], s.m->party[1]);
    std::vector<Ref<GameObject>> swapped = s.m->party;
    flow::ResetPartyOrder(*s.w.gc);
    EXPECT_EQ(s.m->party, swapped);
    EXPECT_TRUE(s.w.Logged("no starting party order was recorded"));
}

TEST(PartySpawn, TenHeroBattleRecordsTenPlaces) {
    SpawnWorld s;
    s.w.gc->tenManBossFight = true;
    // The controller and the battle manager each hold their own ten-hero flag, and this test sets
    // both.
    s.m->tenManBoss = true;
    for (int n = 1; n <= 10; ++n) s.Set(n, "Knight", 10 + n);
    s.w.gc->formation10Man = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    s.w.gc->BattleStart();
    ASSERT_EQ(s.w.gc->startingPartyOrder.size(), 10u);
    EXPECT_EQ(s.Hero(10)->transform.position(), s.w.gc->slotPositions10Man[9]->transform.position());
    // Swaps the last two places, which a reset that handled only the first five would leave wrong.
    std::swap(s.m->party[8], s.m->party[9]);
    flow::ResetPartyOrder(*s.w.gc);
    EXPECT_EQ(s.m->party[9].get(), s.Hero(10));
}
