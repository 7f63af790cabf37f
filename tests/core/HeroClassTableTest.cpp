// The hero-class table against the real content: every row's templates carry the row's hero
// component and class text, so code that picks by class through the table finds what it expects.
#include <gtest/gtest.h>

#include "core/GameController.hpp"
#include "core/HeroClasses.hpp"
#include "core/PartyManager.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "platform/engine/World.hpp"
#include "tests/battle/StageRun.hpp"
#include "tests/support/GameWorld.hpp"

namespace {

bool RootCarries(const Prefab& prefab, const std::string& type) {
    const ObjectSpec* spec = prefab.spec();
    if (!spec) return false;
    for (const ComponentSpec& c : spec->components)
        if (c.type == type) return true;
    return false;
}

}  // namespace

TEST(HeroClassTable, EveryRowsTemplatesCarryItsComponentAndClassKey) {
    GameWorld w{9};
    stage_run::EnterTitle(*w, [&] { w.Frames(1); });
    GameController* gc = GameController::gameController.get();
    PartyManager* pm = PartyManager::pm.get();
    ASSERT_TRUE(gc && pm);
    for (const heroclass::Row& row : heroclass::All()) {
        SCOPED_TRACE(row.className);
        EXPECT_EQ(&heroclass::Get(row.id), &row);
        EXPECT_EQ(heroclass::ByName(row.className), &row);
        EXPECT_EQ(heroclass::ByTemplateKey(row.templateKey), &row);
        const Prefab hero = pm->*row.classTemplate;
        ASSERT_TRUE(hero);
        EXPECT_TRUE(RootCarries(hero, row.component));
        EXPECT_TRUE(RootCarries(gc->*row.placeholder, row.component));
        EXPECT_EQ(pm->GetPrefab(row.className), hero);
        // A live copy: found by the row's component, named by the row's class key and text.
        World::Scope scope(*w);
        GameObject* copy = w->Instantiate(hero);
        EXPECT_EQ(heroclass::Of(copy), &row);
        ASSERT_NE(copy->GetComponent<BaseCharacterClass>(), nullptr);
        // The template's class text is the roster's or the older class key.
        const std::string& key = copy->GetComponent<BaseCharacterClass>()->charClass;
        EXPECT_TRUE(heroclass::ByName(key) == &row || heroclass::ByTemplateKey(key) == &row) << key;
        EXPECT_EQ(pm->GetClass(copy), row.className);
        EXPECT_EQ(row.find(*copy), copy->GetComponent<BaseCharacterClass>());
        w->DestroyImmediate(copy);
    }
    EXPECT_EQ(heroclass::ByName("Wolf"), nullptr);
    EXPECT_EQ(heroclass::ByName(""), nullptr);
}
