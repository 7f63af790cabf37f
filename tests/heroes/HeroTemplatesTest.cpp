// The hero templates keep the parts and the child places the battle relies on.
#include <gtest/gtest.h>

#include <set>

#include "battle/BuffManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "core/CharacterEquipment.hpp"
#include "battle/Character1Stats.hpp"
#include "frontend/AudioHandler.hpp"
#include "heroes/Archer.hpp"
#include "heroes/ArrowParticleController.hpp"
#include "heroes/Berserker.hpp"
#include "heroes/Character1.hpp"
#include "heroes/FrostMage.hpp"
#include "heroes/Healer.hpp"
#include "heroes/Mage.hpp"
#include "heroes/Paladin.hpp"
#include "heroes/Support.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/services/NetworkView.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/support/GameWorld.hpp"

namespace {

// One hero can go by three different names: the Monk template carries the Support component, and
// FrostMage has the class string "Frost Mage" with a space. The name is what Instantiate takes,
// the class string must equal both charClass and characterName, and the component must equal
// typeName().
struct HeroTemplate {
    const char* name;
    const char* classString;
    const char* component;
};
const HeroTemplate kHeroes[] = {
    {"Knight", "Knight", "Character1"},   {"Priest", "Priest", "Healer"}, {"Berserker", "Berserker", "Berserker"},
    {"Mage", "Mage", "Mage"},             {"Archer", "Archer", "Archer"}, {"Monk", "Monk", "Support"},
    {"FrostMage", "Frost Mage", "FrostMage"}, {"Paladin", "Paladin", "Paladin"},
};

// Counts the steps up the parent chain, so the root itself gives 0 and its direct child gives 1.
// If the root is not above the object, the walk ends at the top of the tree and returns the length
// of the whole chain, so the number needs a separate check of the ancestry.
int Depth(const GameObject* below, const GameObject* root) {
    int depth = 0;
    for (const GameObject* g = below; g && g != root; g = g->parent()) ++depth;
    return depth;
}

// An object counts as under itself, because the comparison comes before the first step up. A null
// object or a null ancestor gives false.
bool Under(const GameObject* g, const GameObject* ancestor) {
    for (; g; g = g->parent())
        if (g == ancestor) return true;
    return false;
}

}  // namespace

TEST(HeroTemplates, EveryClassCarriesItsHeroPartsInTheirPlaces) {
    // Kept outside the loop so that it remembers the labels of the heroes already checked.
    std::set<std::string> labels;
    for (const HeroTemplate& h : kHeroes) {
        SCOPED_TRACE(h.name);
        // Each hero gets a world of its own, so nothing created for one row is still there for the
        // next.
        World w(WorldOptions{RealContent(), 1, {}, false});
        GameObject* hero = w.Instantiate(h.name);
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->tag, "Player");
        EXPECT_NE(hero->GetComponent<NetworkView>(), nullptr);
        auto* unit = hero->GetComponent<BaseCharacterClass>();
        ASSERT_NE(unit, nullptr);
        // The lookup above goes through the base class and accepts any hero component, so the type
        // name has to show which one was found.
        EXPECT_EQ(unit->typeName(), h.component);
        EXPECT_EQ(unit->charClass, h.classString);
        auto* stats = hero->GetComponent<Character1Stats>();
        ASSERT_NE(stats, nullptr);
        EXPECT_EQ(stats->characterName, h.classString);
        EXPECT_GT(stats->baseHealth, 0);
        EXPECT_GT(stats->attackPowerOnLevelUp, 0.0f);
        EXPECT_NE(hero->GetComponent<CharacterEquipment>(), nullptr);
        EXPECT_NE(hero->GetComponent<Animator>(), nullptr);
        EXPECT_NE(hero->GetComponent<AudioHandler>(), nullptr);

        // The health frame at child 2, with the health bar three levels below the root.
        GameObject* frame = hero->GetChild(2);
        ASSERT_NE(frame, nullptr);
        auto* health = hero->GetComponent<PlayerCharHealth>();
        ASSERT_NE(health, nullptr);
        ASSERT_TRUE(health->healthSlider);
        // Slider to parent, to frame, to hero makes three steps; with the frame directly under the
        // hero, the bar sits two levels below the frame.
        EXPECT_EQ(Depth(health->healthSlider->gameObject(), hero), 3);
        EXPECT_TRUE(Under(health->healthSlider->gameObject(), frame));
        ASSERT_TRUE(unit->timerSlider);
        EXPECT_TRUE(Under(unit->timerSlider->gameObject(), frame));

        // The status effects on a child, where the battle looks for them.
        BuffManager* buffs = BuffManager::Of(*hero);
        ASSERT_NE(buffs, nullptr);
        EXPECT_NE(buffs->gameObject(), hero);
        EXPECT_TRUE(Under(buffs->gameObject(), frame));

        // The first text label in the hero is its level label.
        Text* first = hero->GetComponentInChildren<Text>(true);
        ASSERT_NE(first, nullptr);
        // This compares the objects and not their texts: a label added earlier in the tree would
        // fail here even if it read the same.
        EXPECT_EQ(first, unit->levelText.get());

        // Something for the renderer to draw: a shape in the class's colour with its name.
        auto* model = hero->GetComponentInChildren<Model>(true);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->label, h.classString);
        // insert() reports false for a value already in the set, so two heroes that share a label
        // fail on the second one.
        EXPECT_TRUE(labels.insert(model->label).second);
    }
}

TEST(HeroTemplates, TheAttackEffectsAreSet) {
    World w(WorldOptions{RealContent(), 1, {}, false});
    auto* archer = w.Instantiate("Archer")->GetComponent<Archer>();
    ASSERT_TRUE(archer->autoShot);
    // autoShot refers to something that is itself instantiated, so the arrow's parts are checked
    // on a copy and not through the reference.
    GameObject* arrow = w.Instantiate(archer->autoShot);
    auto* shot = arrow->GetComponent<ArrowParticleController>();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->singleTarget);
    EXPECT_TRUE(shot->doesDamage);
    EXPECT_GT(shot->speed, 0.0f);
    // The particle starts homing once its remaining lifetime is below 4 s.
    ASSERT_NE(arrow->GetComponent<ParticleSystem>(), nullptr);
    // With 4 s or less the arrow would home from its first moment, without any free flight.
    EXPECT_GT(arrow->GetComponent<ParticleSystem>()->startLifetime, 4.0f);
    EXPECT_TRUE(w.Instantiate("Mage")->GetComponent<Mage>()->fireSpell);
    EXPECT_TRUE(w.Instantiate("FrostMage")->GetComponent<FrostMage>()->fireSpell);
}

TEST(HeroTemplates, PlaceholdersCarryTheClassButNeverFight) {
    for (const HeroTemplate& h : kHeroes) {
        SCOPED_TRACE(h.name);
        World w(WorldOptions{RealContent(), 1, {}, false});
        // The placeholder's name is the hero's name with a prefix, for example "GhostKnight", so a
        // new row in the table needs such a template as well.
        GameObject* ghost = w.Instantiate(std::string("Ghost") + h.name);
        ASSERT_NE(ghost, nullptr);
        EXPECT_NE(ghost->tag, "Player");
        auto* unit = ghost->GetComponent<BaseCharacterClass>();
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->typeName(), h.component);
        EXPECT_EQ(unit->charClass, h.classString);
        // The hero component has to be present, since class and type are read from it, but
        // switched off.
        EXPECT_FALSE(unit->enabled());
        ASSERT_NE(ghost->GetComponent<Character1Stats>(), nullptr);
        EXPECT_EQ(ghost->GetComponent<Character1Stats>()->characterName, h.classString);
        EXPECT_NE(ghost->GetComponent<CharacterEquipment>(), nullptr);
    }
}
