// Spell assignment: class defaults, the roster's chosen spells, and the learned extras.
#include <gtest/gtest.h>

#include <string>

#include "core/SceneIndex.hpp"
#include "heroes/Archer.hpp"
#include "heroes/Berserker.hpp"
#include "heroes/Character1.hpp"
#include "battle/ClassSpells.hpp"
#include "heroes/FrostMage.hpp"
#include "heroes/Healer.hpp"
#include "heroes/Mage.hpp"
#include "heroes/Paladin.hpp"
#include "heroes/Support.hpp"
#include "flow/PartyFlow.hpp"
#include "tests/heroes/HeroStatsFixture.hpp"

namespace {

using hero_stats_test::StatsWorld;

class SpellAssignment : public ::testing::Test {
protected:
    // Must stay declared before the two references below: members are initialised in this order,
    // and both are taken from this world.
    StatsWorld w;
    PartyManager& pm = *w.pm;
    GameController& gc = *w.gc;

    // Roster entry n with a live hero of class T on the field.
    template <class T>
    BaseCharacterClass* Field(int n, const std::string& className, int32_t level, int32_t spell1, int32_t spell2) {
        // The entry is a view onto the roster's numbered fields, so writing through this local
        // variable changes the roster itself, for example char2Spell1ID for entry 2.
        RosterEntry e = pm.entry(n);
        e.charClass = className;
        // Gives each entry an ID of its own, such as 103 for entry 3.
        e.unitID = 100 + n;
        e.level = level;
        e.spell1ID = spell1;
        e.spell2ID = spell2;
        GameObject* hero = w.MakeHero<T>(className, level);
        // The assignment finds the live hero through the party slot. An entry whose slot is empty
        // is skipped, even if its class is filled in.
        gc.partySlot(n) = hero;
        // Returned as the base type, so that heroes of different classes fit in one table.
        return hero->GetComponent<BaseCharacterClass>();
    }
};

TEST_F(SpellAssignment, NewHeroesGetTheirClassDefaultsOnTheFieldAndInTheRoster) {
    struct Case {
        BaseCharacterClass* unit;
        int32_t first, second;
    };
    // Building the table also puts the heroes on the field, one entry per row. The two zeros
    // passed for the spells mean "never chosen", which is what calls for the defaults. Since 0 is
    // also the Knight's real first spell, his row shows a change only in the second.
    const Case cases[] = {
        {Field<Character1>(1, "Knight", 1, 0, 0), 0, 1},   {Field<Healer>(2, "Priest", 1, 0, 0), 2, 3},
        {Field<Berserker>(3, "Berserker", 1, 0, 0), 4, 5}, {Field<Mage>(4, "Mage", 1, 0, 0), 6, 7},
        {Field<FrostMage>(5, "Frost Mage", 1, 0, 0), 24, 25}, {Field<Archer>(6, "Archer", 1, 0, 0), 8, 9},
        {Field<Support>(7, "Monk", 1, 0, 0), 10, 11},     {Field<Paladin>(8, "Paladin", 1, 0, 0), 26, 27},
    };
    flow::AssignSpells(gc);
    for (int n = 1; n <= 8; ++n) {
        // Roster entries count from 1, the table from 0.
        const Case& c = cases[n - 1];
        EXPECT_EQ(c.unit->Spell1ID, c.first) << "entry " << n;
        EXPECT_EQ(c.unit->Spell2ID, c.second) << "entry " << n;
        EXPECT_EQ(pm.entry(n).spell1ID, c.first) << "entry " << n;
        EXPECT_EQ(pm.entry(n).spell2ID, c.second) << "entry " << n;
    }
    // The assignment also hands the controller its reference to the roster manager.
    EXPECT_EQ(gc.partyManager.get(), &pm);
}

TEST_F(SpellAssignment, ChosenSpellsAreKeptUnlessChoosingIsOff) {
    BaseCharacterClass* knight = Field<Character1>(1, "Knight", 5, 0, 12);  // only both-zero means never chosen
    BaseCharacterClass* priest = Field<Healer>(2, "Priest", 5, 13, 3);
    gc.enableAdvancedSpells = true;
    flow::AssignSpells(gc);
    EXPECT_EQ(knight->Spell1ID, 0);
    EXPECT_EQ(knight->Spell2ID, 12);
    EXPECT_EQ(priest->Spell1ID, 13);
    EXPECT_EQ(priest->Spell2ID, 3);

    // With choosing turned off, the class defaults replace the chosen spells in the roster as well
    // as on the hero: the Priest's 13 becomes 2 in both places, so the earlier choice is not there
    // to return to.
    gc.enableAdvancedSpells = false;
    flow::AssignSpells(gc);
    EXPECT_EQ(knight->Spell1ID, 0);
    EXPECT_EQ(knight->Spell2ID, 1);
    EXPECT_EQ(priest->Spell1ID, 2);
    EXPECT_EQ(priest->Spell2ID, 3);
    EXPECT_EQ(pm.char2Spell1ID, 2);
    EXPECT_EQ(pm.char2Spell2ID, 3);
}

TEST_F(SpellAssignment, LearnLevelsAreReachedAtExactlyTheirLevel) {
    // The levels tried below lie on both sides of each limit: 9 and 10 for the passive spell, 19
    // and 20 for the third.
    gc.passiveLearnLevel = 10;
    gc.thirdSpellLearnLevel = 20;
    const struct {
        int32_t level;
        bool passive, third;
    } cases[] = {{1, false, false}, {9, false, false}, {10, true, false}, {19, true, false}, {20, true, true}, {40, true, true}};
    int n = 1;
    std::vector<BaseCharacterClass*> units;
    // Every case gets an entry of its own, so one assignment call handles all six levels together.
    for (const auto& c : cases) units.push_back(Field<Character1>(n++, "Knight", c.level, 0, 1));
    flow::AssignSpells(gc);
    for (size_t i = 0; i < units.size(); ++i) {
        EXPECT_EQ(units[i]->passiveSpellLearned, cases[i].passive) << "level " << cases[i].level;
        EXPECT_EQ(units[i]->spell3Learned, cases[i].third) << "level " << cases[i].level;
    }
}

TEST_F(SpellAssignment, TheRostersLevelDecidesAndFlagsAreNeverCleared) {
    gc.passiveLearnLevel = 10;
    BaseCharacterClass* unit = Field<Character1>(1, "Knight", 12, 0, 1);
    // The live statistics say level 3: the roster's stored level counts.
    unit->GetComponent<Character1Stats>()->currentLevel = 3;
    flow::AssignSpells(gc);
    EXPECT_TRUE(unit->passiveSpellLearned);

    // A level-2 Priest is below the passive limit of 10, yet flags that are already set must
    // survive: the assignment only ever turns them on.
    BaseCharacterClass* low = Field<Healer>(2, "Priest", 2, 0, 0);
    low->passiveSpellLearned = true;
    low->spell3Learned = true;
    flow::AssignSpells(gc);
    EXPECT_TRUE(low->passiveSpellLearned);
    EXPECT_TRUE(low->spell3Learned);
}

TEST_F(SpellAssignment, PetsAndFreeEntriesAreSkippedAndLaterEntriesStillProcessed) {
    // Entry 1 holds a pet: an object without a hero component.
    pm.char1class = "Wolf";
    pm.char1Spell1ID = pm.char1Spell2ID = 0;
    gc.party1 = w->CreateObject("Wolf");
    // Entry 2 has no live hero; entry 3 does.
    pm.char2class = "Mage";
    // The live hero comes last, so its spells show that the pet and the missing hero were passed
    // over without ending the loop.
    BaseCharacterClass* priest = Field<Healer>(3, "Priest", 1, 0, 0);
    flow::AssignSpells(gc);
    EXPECT_EQ(pm.char1Spell1ID, 0);
    EXPECT_EQ(pm.char1Spell2ID, 0);
    // A Mage who was processed would have 6 and 7 here; the zeros show that an entry without a
    // live hero keeps its roster values.
    EXPECT_EQ(pm.char2Spell1ID, 0);
    EXPECT_EQ(pm.char2Spell2ID, 0);
    EXPECT_EQ(priest->Spell1ID, 2);
    EXPECT_EQ(priest->Spell2ID, 3);
}

TEST_F(SpellAssignment, HeroGoneFromItsSlotIsSkipped) {
    BaseCharacterClass* knight = Field<Character1>(1, "Knight", 1, 0, 0);
    pm.SetEnabled(false);  // keeps the roster as set up here: no record is loaded
    w->Destroy(knight->gameObject());
    w.Frames(1);
    flow::AssignSpells(gc);
    // The second spell is the telling one: a processed Knight would have 1 here, while his first
    // default is 0 and would look the same either way.
    EXPECT_EQ(pm.char1Spell2ID, 0);
}

TEST_F(SpellAssignment, WithoutARosterManagerNothingHappens) {
    BaseCharacterClass* knight = Field<Character1>(1, "Knight", 1, 0, 0);
    // 30 is no class's default, so any assignment would be visible.
    knight->Spell1ID = knight->Spell2ID = 30;
    // Clears just the global reference the flow looks up; the manager object itself still exists
    // in the world.
    PartyManager::pm.reset();
    flow::AssignSpells(gc);
    EXPECT_EQ(knight->Spell1ID, 30);
    EXPECT_FALSE(gc.partyManager);
}

TEST_F(SpellAssignment, DefaultsFollowTheFirstHeroComponentFound) {
    // An object without a hero component, and a null object, both give 0. That is also a valid
    // spell ID, so callers cannot use the result to tell whether there was a hero.
    GameObject* none = w->CreateObject("Nobody");
    EXPECT_EQ(flow::DefaultSpell1(none), 0);
    EXPECT_EQ(flow::DefaultSpell2(none), 0);
    EXPECT_EQ(flow::DefaultSpell1(nullptr), 0);

    // The class component decides, not the class string.
    GameObject* odd = w.MakeHero<Paladin>("Knight");
    EXPECT_EQ(flow::DefaultSpell1(odd), 26);
    EXPECT_EQ(flow::DefaultSpell2(odd), 27);

    // Two hero components: the Knight is tested before the Monk.
    GameObject* both = w.MakeHero<Support>("Monk");
    // The Knight component is added after the Monk's and still wins, so the fixed order of the
    // tests decides and not the order in which components were added.
    both->AddComponent<Character1>();
    EXPECT_EQ(flow::DefaultSpell1(both), 0);
    EXPECT_EQ(flow::DefaultSpell2(both), 1);
}

TEST_F(SpellAssignment, SpellNamesByID) {
    EXPECT_EQ(SpellName(0), "Bash");
    EXPECT_EQ(SpellName(16), "Fortified Defenses");
    EXPECT_EQ(SpellName(17), "Ressurection");
    EXPECT_EQ(SpellName(18), "Bravado/Rally");
    EXPECT_EQ(SpellName(29), "Ice Rain");
    // IDs 0 to 29 have names; 30 is the first one past them, and -1 checks the lower end. Both
    // give the placeholder text instead of reading outside the table.
    EXPECT_EQ(SpellName(30), "????");
    EXPECT_EQ(SpellName(31), "????");
    EXPECT_EQ(SpellName(-1), "????");
    // Every class's spells have names of their own.
    for (const char* cls : {"Knight", "Priest", "Berserker", "Mage", "Frost Mage", "Archer", "Monk", "Paladin"}) {
        const ClassSpellSet& s = ClassSpellsOf(cls);
        for (int32_t id : {s.defaultSpell1, s.defaultSpell2, s.thirdSpell, s.passiveSpell})
            EXPECT_NE(SpellName(id), "????") << cls << " " << id;
    }
}

// The real hero templates: the hero component and the class string name the same class, so the
// bar spells (by component) and the third and passive spell (by class string) agree.
TEST(HeroTemplates, ClassComponentAndClassStringAgree) {
    GameWorld w;
    w->LoadSceneNow("TitleScreen");
    GameController* gc = GameController::gameController.get();
    ASSERT_NE(gc, nullptr);
    // Template name and class string differ only for the Frost Mage, whose template name has no
    // space.
    const struct {
        const char* templateName;
        const char* className;
    } heroes[] = {{"Knight", "Knight"}, {"Priest", "Priest"}, {"Berserker", "Berserker"}, {"Mage", "Mage"},
                  {"FrostMage", "Frost Mage"}, {"Archer", "Archer"}, {"Monk", "Monk"}, {"Paladin", "Paladin"}};
    for (const auto& h : heroes) {
        SCOPED_TRACE(h.templateName);
        const ObjectSpec* spec = w->content().FindTemplate(h.templateName);
        ASSERT_NE(spec, nullptr);
        GameObject* hero = w->Instantiate(Prefab(spec));
        auto* stats = hero->GetComponent<Character1Stats>();
        ASSERT_NE(stats, nullptr);
        EXPECT_EQ(stats->characterName, h.className);
        const ClassSpellSet& byName = ClassSpellsOf(std::string(h.className));
        EXPECT_EQ(flow::DefaultSpell1(hero), byName.defaultSpell1);
        EXPECT_EQ(flow::DefaultSpell2(hero), byName.defaultSpell2);
        // Compares addresses: looking up by object and by class string must lead to the very same
        // spell set, not just to equal values.
        EXPECT_EQ(&ClassSpellsOf(hero), &byName);

        // A level-1 hero of the template gets whole, positive numbers.
        ASSERT_EQ(stats->levelRequirements.size(), 41u);
        hero->GetComponent<CharacterEquipment>()->GetEquipmentStats();
        stats->SetStats();
        EXPECT_EQ(stats->attackPower, 10);
        EXPECT_GT(stats->damage, 0);
        EXPECT_GT(stats->swingTime, 0.0f);
        EXPECT_GT(hero->GetComponent<PlayerCharHealth>()->startingHealth, 0);
    }
}

TEST(HeroTemplates, TitleScreenShowsRewardBanners) {
    GameWorld w;
    w->LoadSceneNow("TitleScreen");
    GameController* gc = GameController::gameController.get();
    AchievementManager* am = AchievementManager::am.get();
    ASSERT_TRUE(gc && am);
    ASSERT_TRUE(am->newSpellLearnedCanvas);
    // The 12 is the spell's ID; it selects the icon "spell12" checked below.
    gc->DisplayReward("Your Knight has learned Blessing.", 12, true);
    GameObject* canvas = am->newSpellLearnedCanvas.get();
    ASSERT_EQ(canvas->childCount(), 1u);
    EXPECT_EQ(canvas->GetChild(0)->GetComponentInChildren<Text>()->text, "Your Knight has learned Blessing.");
    // A learned spell's banner shows the spell book's icon of that spell.
    GameObject* icon = canvas->GetChild(0)->GetChild(0)->GetChild(0)->GetChild(0);
    // The icon is reached by position, as the first child at each level, so a change to the
    // banner's layout has to be followed here.
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetComponent<Image>()->sprite, "spell12");
    // The banners live with the controller: they stay through a scene load.
    w->LoadSceneNow(scenes::kMainMenu);
    EXPECT_EQ(canvas->childCount(), 1u);
}

}  // namespace
