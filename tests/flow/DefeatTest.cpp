// A lost battle on the real content: the party falls, the game over freezes the battle and shows
// its screen, and the screen's back control keeps every hero of the roster, benched or fallen,
// with its items, and records no clear.
#include <gtest/gtest.h>

#include "battle/BattleManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "core/SceneIndex.hpp"
#include "battle/EnemyHealth.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/battle/StageRun.hpp"
#include "tests/support/GameWorld.hpp"

namespace {

const std::vector<stage_run::Hero> kSevenHeroes = {
    {"Knight", 3}, {"Priest", 3}, {"Knight", 2}, {"Priest", 2}, {"Knight", 4}, {"Priest", 5}, {"Knight", 6}};

struct LostBattle {
    GameWorld w{5};
    void Step() { w.Frames(1); }
    void Seconds(float s) { w.Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // The battle of the stage, or of the scene with that build index when buildIndex is given.
    explicit LostBattle(int stage = 2, int buildIndex = 0) {
        auto step = [this] { Step(); };
        stage_run::EnterTitle(*w, step);
        stage_run::SetRoster(kSevenHeroes);
        PartyManager* pm = PartyManager::pm.get();
        // Every hero wears items: the Item IDs and upgrade levels of its four slots.
        for (int slot = 1; slot <= 28; ++slot) {
            pm->slotID(slot) = 100 + slot;
            pm->slotUpgrades(slot) = slot % 4;
        }
        pm->levelsCleared = 1;
        w->LoadSceneNow(buildIndex ? buildIndex : stage + 4);
        Seconds(0.5f);
    }
    // Every hero of the formation falls.
    void PartyFalls() {
        for (const Ref<GameObject>& hero : BattleManager::bm->party)
            if (GameObject* h = hero.get()) h->GetComponent<PlayerCharHealth>()->TakeDamage(1000000, DamageType::Magic);
        // Each hero goes down in its own first frame in which nothing holds the battle.
        for (int i = 0; i < 600 && !AllDown(); ++i) Step();
        ASSERT_TRUE(AllDown());
    }
    static bool AllDown() {
        for (const Ref<GameObject>& hero : BattleManager::bm->party)
            if (GameObject* h = hero.get())
                if (!h->GetComponent<PlayerCharHealth>()->dead) return false;
        return true;
    }
};

}  // namespace

TEST(Defeat, TheFallenPartyLeadsToTheGameOverScreenAfterFourSeconds) {
    LostBattle b;
    GameController* gc = GameController::gameController.get();
    ASSERT_TRUE(gc->inCombat);
    b.PartyFalls();
    EXPECT_TRUE(GameController::frozen);
    EXPECT_FALSE(gc->inCombat);
    b.Seconds(3.9f);
    EXPECT_EQ(b.w->Find("GameOverPanel(Clone)"), nullptr);
    b.Seconds(0.2f);
    EXPECT_NE(b.w->Find("GameOverPanel(Clone)"), nullptr);
    EXPECT_TRUE(gc->firstGameOver);
    EXPECT_TRUE(GameController::frozen);
}

TEST(Defeat, TheBackControlKeepsEveryHeroWithItsItemsAndRecordsNoClear) {
    LostBattle b;
    PartyManager* pm = PartyManager::pm.get();
    std::vector<std::string> names;
    for (int n = 1; n <= 7; ++n) names.push_back(pm->entry(n).name);
    b.PartyFalls();
    b.Seconds(4.2f);
    ASSERT_TRUE(ui::ClickPath(*b.w, "GameOverPanel(Clone)/BackButton"));
    b.Seconds(0.1f);
    EXPECT_EQ(b.w->activeSceneIndex(), scenes::kWorldMap);
    EXPECT_EQ(pm->levelsCleared, 1) << "a loss records no clear";
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        RosterEntry e = pm->entry(n);
        EXPECT_EQ(e.charClass, kSevenHeroes[static_cast<size_t>(n - 1)].className);
        EXPECT_EQ(e.level, kSevenHeroes[static_cast<size_t>(n - 1)].level);
        // The benched heroes were never named; their placeholders named them.
        if (n <= 5) {
            EXPECT_EQ(e.name, names[static_cast<size_t>(n - 1)]);
        }
        EXPECT_FALSE(e.name.empty());
        EXPECT_NE(e.unitID, 0);
        for (int s = e.firstSlot; s < e.firstSlot + 4; ++s) {
            EXPECT_EQ(pm->slotID(s), 100 + s);
            EXPECT_EQ(pm->slotUpgrades(s), s % 4);
        }
    }
    EXPECT_TRUE(pm->entry(8).charClass.empty());
}

TEST(Defeat, EveryCopyBackInABattleGivesTheBenchedHeroesTheirPlaceholdersFirst) {
    LostBattle b;
    PartyManager* pm = PartyManager::pm.get();
    pm->GetPartyStats();
    for (int n = 1; n <= 7; ++n) EXPECT_FALSE(pm->entry(n).charClass.empty()) << n;
    EXPECT_EQ(pm->slotID(25), 125) << "entry 7's items";
}

// The game-over Back leads where the battle's own back control does: the main menu from the
// arenas, the explore scene once it has been entered, the world map from a campaign stage.
TEST(Defeat, TheBackControlReturnsWhereTheBattleCameFrom) {
    struct Case {
        const char* name;
        int buildIndex;
        bool exploreMode;
        int returnsTo;
    } cases[] = {{"stage 2", scenes::Stage(2), false, scenes::kWorldMap},
                 {"five-hero arena", scenes::kFiveHeroArena, false, scenes::kMainMenu},
                 {"stage 2 of an explore run", scenes::Stage(2), true, scenes::kExploreMode}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LostBattle b(2, c.buildIndex);
        ASSERT_EQ(b.w->activeSceneIndex(), c.buildIndex);
        GameController::gameController->useExploreMode = c.exploreMode;
        b.PartyFalls();
        b.Seconds(4.2f);
        ASSERT_TRUE(ui::ClickPath(*b.w, "GameOverPanel(Clone)/BackButton"));
        b.Seconds(0.1f);
        EXPECT_EQ(b.w->activeSceneIndex(), c.returnsTo);
    }
}
