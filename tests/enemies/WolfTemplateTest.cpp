// What the code counts on in the wolf templates: the parts a unit's code finds by their place.
#include <gtest/gtest.h>

#include "battle/BuffManager.hpp"
#include "enemies/Wolf.hpp"
#include "frontend/AudioHandler.hpp"
#include "tests/battle/UnitFixture.hpp"

using units_test::UnitWorld;

namespace {
int Depth(const GameObject* o) {
    int d = 0;
    for (; o->parent(); o = o->parent()) ++d;
    return d;
}
}  // namespace

TEST(WolfTemplates, EveryWolfKeepsItsPartsWhereTheCodeFindsThem) {
    for (const char* name : {"Wolf", "PackWolf", "DarkWolfBoss"}) {
        SCOPED_TRACE(name);
        UnitWorld u;
        GameObject* g = u.w.Instantiate(name);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->name, std::string(name) + "(Clone)");
        EXPECT_EQ(g->tag, "Enemy");
        Wolf* w = g->GetComponent<Wolf>();
        ASSERT_NE(w, nullptr);
        auto* health = g->GetComponent<EnemyHealth>();
        ASSERT_NE(health, nullptr);
        EXPECT_GT(health->startingHealth, 0);
        EXPECT_TRUE(health->battleText);
        EXPECT_TRUE(health->deathEffect);
        EXPECT_NE(g->GetComponent<Animator>(), nullptr);
        EXPECT_NE(g->GetComponent<AudioHandler>(), nullptr);
        EXPECT_TRUE(w->castingRing);
        EXPECT_GT(w->swingTime, 0.0f);

        // The health frame is child 2 and carries the health canvas; the bar is three levels
        // below the root; the status manager sits under the frame's first child.
        GameObject* frame = g->GetChild(2);
        ASSERT_NE(frame, nullptr);
        EXPECT_NE(frame->GetComponent<Canvas>(), nullptr);
        ASSERT_NE(health->healthSlider.get(), nullptr);
        EXPECT_EQ(Depth(health->healthSlider->gameObject()), 3);
        BuffManager* buffs = BuffManager::Of(*g);
        ASSERT_NE(buffs, nullptr);
        EXPECT_EQ(buffs->gameObject()->parent()->parent()->parent(), g);
        EXPECT_TRUE(buffs->statusText);
        ASSERT_NE(w->timerSlider.get(), nullptr);
        ASSERT_NE(w->levelText.get(), nullptr);

        // The speech bubble: a text first; beside it the bar panel with five children, the
        // third holding images.
        GameObject* box = w->dialogueBox.get();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->activeSelf());
        ASSERT_NE(box->GetChild(0), nullptr);
        EXPECT_NE(box->GetChild(0)->GetComponent<Text>(), nullptr);
        GameObject* panel = box->parent()->GetChild(0);
        ASSERT_NE(panel, nullptr);
        EXPECT_NE(panel->GetComponent<Image>(), nullptr);
        ASSERT_EQ(panel->childCount(), 5u);
        ASSERT_GT(panel->GetChild(2)->childCount(), 0u);
        for (GameObject* c : panel->GetChild(2)->children()) EXPECT_NE(c->GetComponent<Image>(), nullptr);
    }
}

TEST(WolfTemplates, TheBossCarriesEverythingItsAbilitiesSpawn) {
    UnitWorld u;
    GameObject* g = u.w.Instantiate("DarkWolfBoss");
    Wolf* w = g->GetComponent<Wolf>();
    EXPECT_EQ(g->name, "DarkWolfBoss(Clone)");  // the name the "Alpha Wolf" title is earned by
    EXPECT_TRUE(w->boss);
    EXPECT_TRUE(w->boostAttack);
    EXPECT_TRUE(w->iceCleave);
    EXPECT_TRUE(w->pounceHit);
    ASSERT_TRUE(w->minion);
    GameObject* pack = u.w.Instantiate(w->minion);
    EXPECT_NE(pack->GetComponent<EnemyController>(), nullptr);
    EXPECT_NE(pack->GetComponent<EnemyHealth>(), nullptr);
    EXPECT_GT(w->spell3Cooldown, 0.0f);
}
