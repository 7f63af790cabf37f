// The loot display: the rows it lists, the rubies it decides, and the hand-over of rubies and
// items to the wallet and the bag with the save, including a bag too full for the loot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "battle/BattleManager.hpp"
#include "battle/LootManager.hpp"
#include "items/Inventory.hpp"
#include "core/GameController.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "core/PlayerData.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/ControllerObject.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Serves as both the item row and the currency row of the display. The tests rely on the child
// order: the icon is child 0, and the label holds the only Text.
nlohmann::json Row(const std::string& name) {
    return {{"name", name},
            {"components", nlohmann::json::array({{{"type", "RectTransform"}}})},
            {"children",
             {{{"name", "Icon"}, {"components", {{{"type", "Image"}}}}},
              {{"name", "Label"}, {"components", {{{"type", "Text"}}}}}}}};
}

// An equipment template whose icon sprite should reappear in its loot row. The 2 upgrades are
// there so a test can see them arrive in the bag along with the ID.
nlohmann::json Item(const std::string& name, int32_t id, const std::string& sprite) {
    return {{"name", name},
            {"components", {{{"type", "Equipment"}, {"fields", {{"itemID", id}, {"upgrades", 2}}}}}},
            {"children", {{{"name", "Icon"}, {"components", {{{"type", "Image"}, {"fields", {{"sprite", sprite}}}}}}}}}};
}

// Builds the hierarchy the tests walk: the canvas is two parents above the display, and the
// experience line is the display's child 0, so loot rows begin at child 1. The panel's canvas
// starts disabled, which lets a test see that showing the loot enables it.
nlohmann::json Scene(int buildIndex) {
    nlohmann::json display = {
        {"name", "LootDisplay"},
        {"tag", "LootDisplay"},
        {"components",
         {{{"type", "RectTransform"}},
          {{"type", "ContentSizeFitter"}},
          {{"type", "LootManager"},
           {"fields", {{"lootListItem", "Row"}, {"lootListCurrency", "Row"}, {"currencyIcons", {"coin", "ruby"}}}}}}},
        {"children", {{{"name", "ExpLine"}, {"components", {{{"type", "Text"}}}}}}}};
    nlohmann::json panel = {{"name", "Panel"},
                            {"components", {{{"type", "Canvas"}, {"enabled", false}}}},
                            {"children", {{{"name", "Frame"}, {"children", {display}}}}}};
    nlohmann::json menu = {{"name", "Menu"}, {"tag", "Menu"}, {"components", {{{"type", "Canvas"}}}}};
    return {{"name", "Scene" + std::to_string(buildIndex)}, {"buildIndex", buildIndex}, {"objects", {panel, menu}}};
}

std::shared_ptr<const Content> LootContent() {
    // Built on first use and then shared by each LootWorld. The content is const, so worlds cannot
    // disturb one another through it.
    static std::shared_ptr<const Content> content = [] {
        Content::Builder b;
        b.Template("Row.json", Row("Row"));
        b.Template("Message.json", {{"name", "Message"}, {"components", {{{"type", "Text"}}}}});
        b.Template("Dagger.json", Item("Dagger", 101, "dagger"));
        b.Template("Cap.json", Item("Cap", 102, "cap"));
        b.Template("Charm.json", Item("Charm", 103, "charm"));
        // A battle scene's build index is its stage plus 4: scene 5 is stage 1, scene 18 is stage
        // 14 and scene 19 is stage 15.
        for (int index : {5, 18, 19, 47, 56}) b.Scene("Scene" + std::to_string(index) + ".json", Scene(index));
        return b.Build();
    }();
    return content;
}

// A world with a loaded battle scene, a controller, a wallet and a battle manager, but no fight.
// Tests set the battle's results by hand, call Show, and then look at the rows, the wallet, the
// bag or the save file.
struct LootWorld : test_support::ControllerObject {
    std::filesystem::path dataDir = FreshTestDir();
    std::unique_ptr<World> world;
    MoneyManager* wallet = nullptr;
    LootManager* loot = nullptr;
    BattleManager* bm = nullptr;

    explicit LootWorld(int scene, uint64_t seed = 3) {
        world = test_support::MakeWorld(LootContent(), seed, dataDir);
        World::Scope scope(*world);
        world->LoadSceneNow(scene);
        AddController(*world);
        wallet = controller->AddComponent<MoneyManager>();
        gc->simpleMessagePrefab = Prefab(world->content().FindTemplate("Message"));
        GameObject* battle = world->CreateObject("BattleManager");
        bm = battle->AddComponent<BattleManager>();
        // Disabled so that its own frame updates do not run a battle over the fields the tests
        // set.
        bm->SetEnabled(false);
        // The battle manager is reachable both through this static reference and through the
        // controller, and both must name the same object.
        BattleManager::bm = bm;
        gc->bm = bm;
        // Five empty seats. A test that needs heroes to share the experience replaces the list.
        bm->party.assign(5, {});
        loot = LootManager::Find(*world);
        world->Step(kFrame);
    }
    ~LootWorld() {
        // The world goes first, so nothing in it can still use the save directory when that is
        // deleted. The error_code form of remove_all reports a failure without throwing, which
        // matters in a destructor.
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    Prefab Template(const std::string& name) const { return Prefab(world->content().FindTemplate(name)); }
    // Runs the whole display (well under 2 s of rows).
    void Show() {
        World::Scope scope(*world);
        // The display is a routine that advances with the world's steps, so starting it is not
        // enough: 120 steps of 1/60 s give it 2 s to finish.
        loot->StartRoutine(loot->ShowBattleLootDisplay());
        for (int i = 0; i < 120; ++i) world->Step(kFrame);
    }
    std::vector<std::string> RowTexts() const {
        std::vector<std::string> texts;
        GameObject* display = loot->gameObject();
        // Starts at 1 to skip the experience line, so an empty result means that no loot rows were
        // added.
        for (size_t i = 1; i < display->childCount(); ++i)
            texts.push_back(display->GetChild(i)->GetComponentInChildren<Text>(true)->text);
        return texts;
    }
    std::string ExpLine() const { return loot->gameObject()->GetChild(0)->GetComponent<Text>()->text; }
    // Reads the file back from disk, so a check on it proves the data was saved and not merely
    // changed in memory.
    PlayerData Saved() const {
        std::ifstream in(pm->LocalSavePath(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return PlayerDataFromBytes(bytes);
    }
};

}  // namespace

TEST(LootDisplay, ListsGoldRubiesTheExperienceShareAndTheItemsThenBanksAndSaves) {
    LootWorld w(5);  // stage 1, not cleared yet: the first clear brings a ruby
    w.gc->goldThisBattle = 120;
    w.gc->expThisBattle = 91;
    GameObject* a = w.world->CreateObject("A");
    GameObject* b = w.world->CreateObject("B");
    // Two of the five seats are filled, and only those share the experience: 91 / 2 gives 45 in
    // whole numbers.
    w.bm->party = {a, {}, b, {}, {}};
    w.loot->loot = {w.Template("Dagger"), w.Template("Cap")};
    w.Show();
    EXPECT_TRUE(w.loot->gameObject()->parent()->parent()->GetComponent<Canvas>()->enabled());
    EXPECT_EQ(w.ExpLine(), "Exp: 45");
    // The order is fixed: gold, then rubies, then the items in the order they dropped.
    EXPECT_EQ(w.RowTexts(), (std::vector<std::string>{"120", "1", "Dagger", "Cap"}));
    GameObject* display = w.loot->gameObject();
    EXPECT_EQ(display->GetChild(1)->GetChild(0)->GetComponent<Image>()->sprite, "coin");
    EXPECT_EQ(display->GetChild(2)->GetChild(0)->GetComponent<Image>()->sprite, "ruby");
    EXPECT_EQ(display->GetChild(3)->GetChild(0)->GetComponent<Image>()->sprite, "dagger");
    EXPECT_EQ(w.wallet->currentRubies, 1);
    // Bag slots count from 1, and an empty bag fills from the first slot in loot order.
    EXPECT_EQ(w.pm->bagID(1), 101);
    EXPECT_EQ(w.pm->bagID(2), 102);
    EXPECT_EQ(w.pm->bagUpgrades(1), 2);
    EXPECT_EQ(w.pm->bagStacks.size(), 2u);
    PlayerData saved = w.Saved();
    EXPECT_EQ(saved.rubies, 1);
    EXPECT_EQ(saved.bag1ID, 101);
    EXPECT_EQ(saved.bag2ID, 102);
}

TEST(LootDisplay, ABattleWithNothingShowsOnlyTheExperienceLineAndStillSaves) {
    // The default party has no heroes, so this also covers an experience line with nobody to share
    // it.
    LootWorld w(18);  // stage 14, already cleared
    w.pm->levelsCleared = 20;
    w.Show();
    EXPECT_EQ(w.ExpLine(), "Exp: 0");
    EXPECT_TRUE(w.RowTexts().empty());
    EXPECT_TRUE(std::filesystem::exists(w.pm->LocalSavePath()));
}

TEST(LootDisplay, RubiesByStageClearTenHeroBattleAndSetting) {
    // A first clear means the stage is one above levelsCleared: scene 18 is stage 14, which
    // follows 13. It brings one ruby and a ten-hero battle another, hence 2 together. The arenas
    // get no first-clear ruby, so scene 47 gives 0 although 43 follows 42. In the last row, adding
    // 1 to the clear count would overflow an int32_t, so that comparison must be made another way.
    struct Case {
        const char* name;
        int scene;
        int32_t levelsCleared;
        bool tenHeroes;
        bool rubiesOn;
        int32_t rubies;
    } cases[] = {
        {"first clear of the next stage", 18, 13, false, true, 1},
        {"replay of a plain stage", 18, 20, false, true, 0},
        {"ten-hero first clear", 18, 13, true, true, 2},
        {"five-hero arena on its 'next stage'", 47, 42, false, true, 0},
        {"ten-hero arena", 56, 51, true, true, 1},
        {"rubies off", 18, 13, true, false, 0},
        {"a clear count at the top of its range", 18, INT32_MAX, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LootWorld w(c.scene);
        w.pm->levelsCleared = c.levelsCleared;
        w.bm->tenManBoss = c.tenHeroes;
        w.gc->enableRubies = c.rubiesOn;
        w.Show();
        EXPECT_EQ(w.loot->rubiesEarned, c.rubies);
        EXPECT_EQ(w.wallet->currentRubies, c.rubies);
        // There is no gold and no item in these battles, so the only possible row is the ruby row,
        // and two rubies still share one.
        EXPECT_EQ(w.RowTexts().size(), c.rubies > 0 ? 1u : 0u);
    }
}

TEST(LootDisplay, ReplayingARubyStageYieldsARubyInAboutAThirdOfTheReplays) {
    int rubies = 0;
    const int replays = 150;
    for (int seed = 1; seed <= replays; ++seed) {
        // Each replay has its own fixed seed, so the draws vary between worlds while the total is
        // the same on every run.
        LootWorld w(19, static_cast<uint64_t>(seed));  // stage 15
        w.pm->levelsCleared = 30;
        w.Show();
        rubies += w.loot->rubiesEarned;
    }
    // The bounds leave room for chance: 150 * 20 / 100 = 30 and 150 * 46 / 100 = 69, so 31 to 68
    // rubies pass, around the expected 50.
    EXPECT_GT(rubies, replays * 20 / 100);
    EXPECT_LT(rubies, replays * 46 / 100);
}

TEST(LootDisplay, LootBeyondAFullBagIsReportedNotLost) {
    // The bag holds 18 items. With 17 used and 3 drops, one fits and 2 are left over; with 15
    // used, all 3 fit exactly.
    struct Case {
        int32_t bagUsed;
        size_t drops;
        int32_t leftOver;
    } cases[] = {{17, 3, 2}, {18, 1, 1}, {15, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bagUsed);
        LootWorld w(18);
        w.pm->levelsCleared = 20;
        // Any ID other than those of the drops, 101 to 103, will do to mark a slot as used.
        for (int k = 1; k <= c.bagUsed; ++k) w.pm->bagID(k) = 7;
        const Prefab items[] = {w.Template("Dagger"), w.Template("Cap"), w.Template("Charm")};
        // Copies the first drops entries of the array, so a case may ask for three at most.
        w.loot->loot.assign(items, items + c.drops);
        w.Show();
        EXPECT_EQ(w.loot->itemsLeftOver, c.leftOver);
        const int32_t added = static_cast<int32_t>(c.drops) - c.leftOver;
        // Without an Inventory object, the count comes from the bag slots kept by the party
        // manager.
        EXPECT_EQ(LootManager::BagCount(*w.world, nullptr), c.bagUsed + added);
        if (added > 0) {
            // The first drop lands in the first free slot: with 17 used, slot 18 holds the
            // Dagger's 101.
            EXPECT_EQ(w.pm->bagID(c.bagUsed + 1), 101);
        }
        GameObject* message = w.world->Find("Message(Clone)");
        if (c.leftOver == 0) {
            EXPECT_EQ(message, nullptr);
        } else {
            ASSERT_NE(message, nullptr);
            // Searching for "2 item" accepts both the singular and the plural wording of the
            // message.
            EXPECT_NE(message->GetComponent<Text>()->text.find(std::to_string(c.leftOver) + " item"), std::string::npos);
        }
    }
}

// The roster is copied back and saved right after the award, not only when a panel button
// copies it back: a crash or a quit on the victory panel loses nothing.
TEST(LootDisplay, TheAwardIsSavedAtTheEndOfTheBattleNotAtTheNextCopyBackDeparture) {
    LootWorld w(18);
    w.pm->levelsCleared = 20;
    w.Show();
    // The display has already saved once, before any gold was earned. The 120 found later can
    // therefore only come from the save made by NewEndOfBattle.
    EXPECT_EQ(w.Saved().gold, 0);
    w.gc->goldThisBattle = 120;
    w.gc->NewEndOfBattle();
    EXPECT_EQ(w.wallet->currentGold, 120);
    EXPECT_EQ(w.Saved().gold, 120) << "quitting on the victory panel keeps the gold";
}

TEST(LootDisplay, ASceneBagTakesItsEighteenthItemButNoNineteenth) {
    struct Case {
        size_t bagUsed;
        size_t after;
        int32_t leftOver;
    } cases[] = {{17, 18, 0}, {18, 18, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bagUsed);
        LootWorld w(18);
        // Show opens a scope of its own, but this test calls the loot manager directly and needs
        // one here.
        World::Scope scope(*w.world);
        GameObject* bagObject = w.world->CreateObject("Bag");
        bagObject->tag = "Inventory";
        Inventory* bag = bagObject->AddComponent<Inventory>();
        for (size_t k = 0; k < c.bagUsed; ++k) bag->AddTemplate(w.Template("Cap"));
        // With an Inventory assigned, the loot goes into that object and its count decides what
        // fits, where the full-bag test above relies on the party manager's slots.
        w.loot->inventory = bag;
        w.loot->loot = {w.Template("Dagger")};
        w.loot->AddLootToInventory();
        EXPECT_EQ(bag->count(), c.after);
        // The item that does not fit is counted, and the bag stays at 18.
        EXPECT_EQ(w.loot->itemsLeftOver, c.leftOver);
    }
}
