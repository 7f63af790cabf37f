/*
 * Runs the results list at the end of a battle and hands over what was won. ShowBattleLootDisplay
 * is a coroutine: it counts gold and rubies first, then adds the experience line, the currency
 * rows and the item rows with short waits between them, and then calls AddLootToInventory. The
 * hand-over pays out rubiesEarned, so the count must come before it. Gold is only shown here, not
 * paid. The bag is reached only through the loot_bag hooks.
 */
#include "battle/LootManager.hpp"

#include "battle/BattleManager.hpp"
#include "battle/LootBag.hpp"
#include "core/GameController.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "core/SceneIndex.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(LootManager) {
    using L = LootManager;
    t.Field("loot", &L::loot)
            .Doc("Item templates the enemies dropped in this battle, in the order they fell (at most 4).")
        .Field("currencies", &L::currencies)
            .Doc("Currency rows to show at the end, in order: \"gold\", then \"rubies\".")
        .Field("lootListItem", &L::lootListItem)
            .Doc("Row template for a dropped item: an image as first child and a text among the children.")
        .Field("lootListCurrency", &L::lootListCurrency)
            .Doc("Row template for a currency: an image as first child and a text among the children.")
        .Field("currencyIcons", &L::currencyIcons).Doc("Currency sprites: 0 for gold, 1 for rubies.")
        .Field("goldEarned", &L::goldEarned)
            .Doc("Gold the battle brought, taken from the game controller when the results list starts.")
        .Field("rubiesEarned", &L::rubiesEarned)
            .Doc("Rubies the battle brought, counted when the results list starts; they go to the wallet.")
        .Method("AddLootToInventory", &L::AddLootToInventory);
}

namespace {

bool IsRubyStage(int scene) {
    // Every fifth scene index from 19 to 44; scene 20, for example, is not one.
    for (int s : {19, 24, 29, 34, 39, 44})
        if (scene == s) return true;
    return false;
}

Text* FirstText(GameObject* row) { return row ? row->GetComponentInChildren<Text>(true) : nullptr; }

Image* FirstChildImage(GameObject* row) {
    GameObject* first = row ? row->GetChild(0) : nullptr;
    return first ? first->GetComponent<Image>() : nullptr;
}
}  // namespace

LootManager* LootManager::Find(World& world) {
    GameObject* o = world.FindWithTag("LootDisplay");
    return o ? o->GetComponent<LootManager>() : nullptr;
}

void LootManager::Start() { loot_bag::FindBag(*this); }

// The summary line is the first child's; each loot row shows its icon on its first child.
CHILD_CONTRACT(LootManager, "0", "Text");
FIELD_CHILD_CONTRACT(LootManager, "lootListCurrency", "0", "Image");
FIELD_CHILD_CONTRACT(LootManager, "lootListItem", "0", "Image");

Routine LootManager::ShowBattleLootDisplay() {
    // Each step up is tested, so a display with fewer parents or no canvas above it still runs the
    // list.
    if (GameObject* up = gameObject()->parent())
        if (GameObject* panel = up->parent())
            if (auto* canvas = panel->GetComponent<Canvas>()) canvas->SetEnabled(true);
    GameController* gc = GameController::gameController.get();
    // The counts below add to this, so it starts from 0 each time the list runs.
    rubiesEarned = 0;
    goldEarned = gc ? gc->goldThisBattle : 0;
    if (goldEarned > 0) currencies.push_back("gold");

    if (gc && gc->enableRubies) {
        const int scene = world().activeSceneIndex();
        PartyManager* pm = PartyManager::pm.get();
        const bool arena = scene == scenes::kFiveHeroArena || scene == scenes::kTenHeroArena;
        if (!arena) {
            // With levelsCleared at 14, scene 19 is a first clear and gives one ruby; the short
            // circuit then skips the roll. On a replay of a ruby stage the rolls 67 to 99 win, 33
            // of 100. The sum is made in 64 bits so that it cannot overflow.
            const bool firstClear = pm && scene == int64_t{pm->levelsCleared} + 5;
            // The replay roll is drawn only on the ruby stages.
            if (firstClear || (IsRubyStage(scene) && world().random().RangeInclusive(0, 99) > 66)) rubiesEarned += 1;
        }
        // Stands outside the arena test, so this ruby can come in an arena too, or on top of the
        // one above, for at most 2.
        if (BattleManager* battle = BattleManager::bm.get(); battle && battle->tenManBoss) rubiesEarned += 1;
        if (rubiesEarned > 0) currencies.push_back("rubies");
    }
    co_await Wait(0.1);

    if (Text* line = FirstText(gameObject()->GetChild(0))) {
        // Fetched again instead of using gc, since the controller may have gone while the
        // coroutine waited.
        GameController* now = GameController::gameController.get();
        const int32_t eligible = now ? now->EligibleForExp() : 0;
        const int32_t exp = now ? now->expThisBattle : 0;
        // Whole-number share: 100 experience among 3 eligible heroes shows 33. With nobody
        // eligible it shows 0 and avoids a division by zero.
        line->text = "Exp: " + std::to_string(eligible == 0 ? 0 : exp / eligible);
    }
    co_await Wait(0.1);

    // A copy, because the loop is suspended at each wait and a change to currencies meanwhile
    // would break the iteration. The item loop copies loot for the same reason.
    const std::vector<std::string> rows = currencies;
    for (const std::string& currency : rows) {
        if (lootListCurrency) {
            GameObject* row = world().Instantiate(lootListCurrency, gameObject());
            row->transform.localScale = {1, 1, 1};
            const bool gold = currency == "gold";
            // Any name other than "gold" is shown as rubies. If currencyIcons is too short, the
            // row keeps its template's sprite.
            const size_t icon = gold ? 0 : 1;
            if (Text* text = FirstText(row)) text->text = std::to_string(gold ? goldEarned : rubiesEarned);
            if (Image* image = FirstChildImage(row); image && icon < currencyIcons.size())
                image->sprite = currencyIcons[icon];
        }
        co_await Wait(0.1);
    }

    const std::vector<Prefab> items = loot;
    for (const Prefab& item : items) {
        if (lootListItem && item) {
            GameObject* row = world().Instantiate(lootListItem, gameObject());
            row->transform.localScale = {1, 1, 1};
            loot_bag::FillRow(FirstChildImage(row), FirstText(row), item);
        }
        co_await Wait(0.1);
    }

    AddLootToInventory();

    if (auto* fitter = GetComponent<ContentSizeFitter>()) {
        // Both settings in turn so the rows lay themselves out again.
        fitter->verticalFit = ContentSizeFitter::FitMode::MinSize;
        fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    }
}

int32_t LootManager::BagCount(World& world, const Inventory* bag) { return loot_bag::BagCount(world, bag); }

void LootManager::AddLootToInventory() {
    if (MoneyManager* wallet = MoneyManager::mm.get()) wallet->AddRubies(rubiesEarned);
    // Must come before ShowAndSave, so that the save includes the items just placed.
    itemsLeftOver = loot_bag::TakeLoot(*this);
    if (itemsLeftOver > 0)
        if (GameController* gc = GameController::gameController.get())
            gc->CreateSimpleMessage("Your bag is full: " + std::to_string(itemsLeftOver) +
                                    (itemsLeftOver == 1 ? " item waits" : " items wait") +
                                    " until there is room in your bag.");
    loot_bag::ShowAndSave(*this);
}
