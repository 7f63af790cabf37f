// The class auras counted at the start of a battle, and the priests' resurrections.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "battle/BattleManager.hpp"
#include "battle/PassiveBuffDisplay.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "heroes/Archer.hpp"
#include "heroes/Berserker.hpp"
#include "heroes/Character1.hpp"
#include "battle/Character1Stats.hpp"
#include "heroes/FrostMage.hpp"
#include "heroes/Healer.hpp"
#include "heroes/Mage.hpp"
#include "heroes/Paladin.hpp"
#include "heroes/Support.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/battle/BattleFixture.hpp"

namespace {

using battle_test::BattleWorld;

// One hero for Party(): cls must be one of the names AddClass() compares against, and level
// becomes currentLevel, the value held against passiveLearnLevel.
struct Member {
    std::string cls;
    int level;
};

// Fixture for one battle with a passive-aura panel. Call Party() first and Count() after it:
// Party() places the heroes and writes their levels and statistics, and Count() runs the panel's
// routine over them. Tests then read the icons, the heroes' raised values and the manager's
// resurrection count.
class PartyAurasTest : public ::testing::Test {
protected:
    BattleWorld w;
    BattleManager* manager = nullptr;
    PassiveBuffDisplay* panel = nullptr;
    GameObject* tooltip = nullptr;
    // Same order as the list given to Party(), so heroes[0] stands in party slot 1. The objects
    // belong to the world held by w, so the list must be emptied when that world is exchanged.
    std::vector<GameObject*> heroes;

    void SetUp() override {
        World::Scope scope(*w);
        manager = w.Manager();
        manager->SetEnabled(false);  // the test places the party itself
        // The level an aura needs in these tests. The parties use 9 and 10 to stand on either side
        // of the limit.
        w.gc->passiveLearnLevel = 10;
        GameObject* canvas = w->CreateObject("Auras", manager->gameObject());
        canvas->AddComponent<Canvas>();
        GameObject* holder = w->CreateObject("Panel", canvas);
        holder->AddComponent<RectTransform>();
        tooltip = w->CreateObject("Tooltip", canvas);
        // The text sits on a child of the tooltip, so the click test has to search the children to
        // read it.
        w->CreateObject("Text", tooltip)->AddComponent<Text>();
        tooltip->SetActive(false);
        panel = holder->AddComponent<PassiveBuffDisplay>();
        // The order matters: a sprite's position is also the number of its description.
        // "resurrect" at 1 goes with AuraDescription(1), and the valid positions run from 0 to 5.
        panel->sprites = {"guard", "resurrect", "fury", "arcane", "aim", "focus"};
        panel->buffTooltip = tooltip;
        panel->iconPrefab = Prefab(w->content().FindTemplate("Cursor"));
    }

    // The names are compared one by one, so an unlisted one leaves c null and fails with that name
    // in the message. ASSERT_NE returns from the function, which is why this helper has to be
    // void.
    void AddClass(GameObject* h, const std::string& cls) {
        Component* c = nullptr;
        if (cls == "Knight") c = h->AddComponent<Character1>();
        if (cls == "Paladin") c = h->AddComponent<Paladin>();
        if (cls == "Priest") c = h->AddComponent<Healer>();
        if (cls == "Berserker") c = h->AddComponent<Berserker>();
        if (cls == "Mage") c = h->AddComponent<Mage>();
        if (cls == "Frost Mage") c = h->AddComponent<FrostMage>();
        if (cls == "Archer") c = h->AddComponent<Archer>();
        if (cls == "Monk") c = h->AddComponent<Support>();
        ASSERT_NE(c, nullptr) << cls;
        c->SetEnabled(false);  // no action cycle: only the class matters here
    }

    // The party in the controller's live-hero slots, with round statistics after their first frame.
    void Party(const std::vector<Member>& members) {
        World::Scope scope(*w);
        for (size_t i = 0; i < members.size(); ++i) {
            GameObject* h = w->CreateObject("Hero" + std::to_string(i));
            h->tag = "Player";
            AddClass(h, members[i].cls);
            h->AddComponent<Character1Stats>()->baseHealth = 200;
            h->AddComponent<PlayerCharHealth>();
            // Party slots count from 1 while the list counts from 0, hence the + 1.
            w.gc->partySlot(static_cast<int>(i) + 1) = h;
            heroes.push_back(h);
        }
        // The components get their first frame before the round values are written, so whatever
        // they set up on starting cannot replace those values.
        w.Frames(1);
        for (size_t i = 0; i < members.size(); ++i) {
            auto* s = heroes[i]->GetComponent<Character1Stats>();
            s->currentLevel = members[i].level;
            s->damage = 100;
            s->attackPower = 50;
            s->armor = 20;
            s->resistance = 10;
            auto* health = heroes[i]->GetComponent<PlayerCharHealth>();
            health->startingHealth = 200;
            // Below the maximum on purpose: the tests can then see current health scaled
            // separately, as 150 x 1.12 = 168 beside 200 x 1.12 = 224.
            health->currentHealth = 150;
        }
    }
    void Count() {
        World::Scope scope(*w);
        panel->StartRoutine(panel->StartPassiveBuffs());
        // The count is a routine, so battle time has to pass before its results can be read.
        w.Scaled(0.3);
    }
    // The priests of these party places each still have their resurrection; then the count.
    void CountWithResurrections(std::initializer_list<int> priests) {
        for (int i : priests) {
            // The numbers are positions in heroes, counted from 0, and each must name a Priest
            // because the Healer is used without a null check.
            heroes[i]->GetComponent<Healer>()->canStillRessurect = true;
            // AddClass() left the Healer disabled; it is switched on again before the count runs.
            heroes[i]->GetComponent<Healer>()->SetEnabled(true);
        }
        Count();
    }
    // The stand-in icon template is a bare model: give each icon the parts of a real one.
    void DressIcons(const std::vector<std::string>& sprites) {
        World::Scope scope(*w);
        std::vector<GameObject*> icons = panel->Icons();
        // The sizes must agree before the loop, which reads sprites[i] for each icon.
        ASSERT_EQ(icons.size(), sprites.size());
        for (size_t i = 0; i < icons.size(); ++i) icons[i]->AddComponent<Image>()->sprite = sprites[i];
    }
    int Icons() { return static_cast<int>(panel->Icons().size()); }
};

// A party and the values expected of every hero in it, starting from health 200, current 150,
// damage 100, attack power 50, armour 20 and resistance 10.
struct AuraCase {
    const char* name;
    std::vector<Member> party;
    int icons;
    int health, current, damage, attackPower, armor, resistance;
};

TEST_F(PartyAurasTest, AurasRaiseEveryHeroOnTheField) {
    // The icons follow the heroes at the level, not the party size: five heroes with one at level
    // 10 give one icon. Fractions are rounded: in the second case attack power is 50 x 1.03 = 51.5
    // and is expected as 52.
    const AuraCase cases[] = {
        // One Archer at level, four below it: one icon, damage and attack power x 1.04 for all.
        {"archer", {{"Archer", 10}, {"Knight", 9}, {"Knight", 1}, {"Monk", 5}, {"Mage", 9}}, 1, 200, 150, 104, 52, 20, 10},
        // Two Knights and a Berserker: health x 1.12, damage x 1.03.
        {"knights", {{"Knight", 10}, {"Paladin", 12}, {"Berserker", 10}}, 3, 224, 168, 103, 52, 20, 10},
        // A Monk and a Frost Mage: armour x 1.05 and resistance + 15.
        {"monk and frost mage", {{"Monk", 10}, {"Frost Mage", 10}}, 2, 200, 150, 100, 50, 21, 25},
    };
    for (const AuraCase& c : cases) {
        SCOPED_TRACE(c.name);
        BattleWorld fresh;
        // Each case in a battle of its own.
        std::swap(w.world, fresh.world);
        // The controller and the other pointer go along with the world, so that w never mixes
        // objects of two battles.
        std::swap(w.gc, fresh.gc);
        std::swap(w.pm, fresh.pm);
        // Party() appends to this list but reads it from position 0, so heroes of the previous
        // battle must be gone first.
        heroes.clear();
        // Run again by hand because manager, panel and tooltip have to point into the world just
        // swapped in.
        SetUp();
        Party(c.party);
        Count();
        EXPECT_EQ(Icons(), c.icons);
        for (GameObject* h : heroes) {
            auto* s = h->GetComponent<Character1Stats>();
            auto* health = h->GetComponent<PlayerCharHealth>();
            EXPECT_EQ(health->startingHealth, c.health) << h->name;
            EXPECT_EQ(health->currentHealth, c.current) << h->name;
            EXPECT_EQ(s->damage, c.damage) << h->name;
            EXPECT_EQ(s->attackPower, c.attackPower) << h->name;
            EXPECT_EQ(s->armor, c.armor) << h->name;
            EXPECT_EQ(s->resistance, c.resistance) << h->name;
        }
        World::Scope scope(*fresh);
        // Gives the fixture its own world back; the battle of this case goes away with fresh at
        // the end of the pass.
        std::swap(w.world, fresh.world);
        std::swap(w.gc, fresh.gc);
        std::swap(w.pm, fresh.pm);
    }
}

// Both heroes are far above the needed level 10, so only the switch can explain the missing auras.
TEST_F(PartyAurasTest, AdvancedSpellsOffMeansNoAurasAndAHiddenPanel) {
    w.gc->enableAdvancedSpells = false;
    Party({{"Knight", 20}, {"Priest", 20}});
    Count();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(Icons(), 0);
    EXPECT_EQ(manager->priestRessurectionsAvailable, 0);
    EXPECT_EQ(heroes[0]->GetComponent<PlayerCharHealth>()->startingHealth, 200);
}

// Level 9 is the highest that still misses the limit of 10, so the Archer's damage stays 100
// instead of becoming 104.
TEST_F(PartyAurasTest, APartyWithNoHeroAtTheLevelHidesThePanel) {
    Party({{"Knight", 3}, {"Archer", 9}});
    Count();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(heroes[1]->GetComponent<Character1Stats>()->damage, 100);
}

TEST_F(PartyAurasTest, EachPriestBringsOneResurrection) {
    Party({{"Knight", 10}, {"Priest", 10}, {"Priest", 10}});
    World::Scope scope(*w);
    // Positions 1 and 2 are the two Priests; position 0 is the Knight.
    CountWithResurrections({1, 2});
    EXPECT_EQ(manager->priestRessurectionsAvailable, 2);
    EXPECT_EQ(Icons(), 3);
    DressIcons({"guard", "resurrect", "resurrect"});

    // The knight has fallen: the first living priest takes a resurrection, one priest icon goes.
    panel->Ressurect();
    w.Frames(1);
    auto* first = heroes[1]->GetComponent<Healer>();
    auto* second = heroes[2]->GetComponent<Healer>();
    EXPECT_TRUE(first->waitingToRessurect);
    EXPECT_FALSE(first->canStillRessurect);
    EXPECT_FALSE(second->waitingToRessurect);
    EXPECT_EQ(manager->priestRessurectionsAvailable, 1);
    EXPECT_EQ(Icons(), 2);
    // Checked fatally because the next line reads the first entry. The priest who took the
    // resurrection has left the list, and the second has moved to the front.
    ASSERT_EQ(panel->priests.size(), 1u);
    EXPECT_EQ(panel->priests[0].get(), second);
}

TEST_F(PartyAurasTest, APriestWhoFallsFirstLeavesTheResurrectionToTheOther) {
    Party({{"Priest", 10}, {"Priest", 10}, {"Knight", 10}});
    World::Scope scope(*w);
    CountWithResurrections({0, 1});
    ASSERT_EQ(manager->priestRessurectionsAvailable, 2);
    // The first priest falls: its own resurrection is lost (2 -> 1) and the other priest takes
    // the one left to raise it (1 -> 0).
    heroes[0]->GetComponent<PlayerCharHealth>()->currentHealth = 0;
    // Death() is called directly and no frame follows, so the count and the waiting flag must
    // already have changed when it returns.
    heroes[0]->GetComponent<PlayerCharHealth>()->Death();
    EXPECT_EQ(manager->priestRessurectionsAvailable, 0);
    EXPECT_TRUE(heroes[1]->GetComponent<Healer>()->waitingToRessurect);
    EXPECT_FALSE(heroes[0]->GetComponent<Healer>()->waitingToRessurect);
}

TEST_F(PartyAurasTest, ClickingAnIconShowsItsDescriptionForTwoSeconds) {
    Party({{"Archer", 10}});
    Count();
    World::Scope scope(*w);
    std::vector<GameObject*> icons = panel->Icons();
    ASSERT_EQ(icons.size(), 1u);
    DressIcons({"aim"});
    auto* icon = icons[0]->AddComponent<BuffIcon>();
    icon->OnButtonClick();
    EXPECT_TRUE(tooltip->activeSelf());
    EXPECT_EQ(tooltip->GetComponentInChildren<Text>(true)->text, "Increases Attack Power 4%.");
    // The two waits bracket the limit: at 1.9 s the tooltip is still up, and at 1.9 + 0.2 = 2.1 s
    // it is gone.
    w.Scaled(1.9);
    EXPECT_TRUE(tooltip->activeSelf());
    w.Scaled(0.2);
    EXPECT_FALSE(tooltip->activeSelf());
}

// Tests both ends of the range: with six descriptions, 6 is the first number past the end and -1
// the first before the start.
TEST(AuraDescriptionTest, AnUnknownSpriteHasNoDescription) {
    EXPECT_EQ(AuraDescription(6), "");
    EXPECT_EQ(AuraDescription(-1), "");
    EXPECT_EQ(AuraDescription(1), "Will resurrect 1 party member on death.");
}

}  // namespace
