// The explore mode walked by script as a player walks it (tests/scripts/MenuToDungeon.txt): from
// the main menu's Explore button into the dungeon, a foe met and its battle won, back in the
// dungeon with that foe gone, the red key picked up, through a red door, a chest opened, and its
// item in the main menu's bag. Each screenshot step is where the test looks at what the player
// sees then.
#include <gtest/gtest.h>

#include <map>

#include "core/PartyManager.hpp"
#include "core/SceneIndex.hpp"
#include "items/Equipment.hpp"
#include "items/Inventory.hpp"
#include "items/ItemChest.hpp"
#include "items/ItemRegistry.hpp"
#include "modes/explore/ExploreActors.hpp"
#include "modes/explore/OverworldManager.hpp"
#include "platform/ui/ScriptRunner.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/arena/ArenaRun.hpp"
#include "tests/explore/DungeonFixture.hpp"
#include "tests/support/WalkScript.hpp"

namespace {

using namespace explore_test;

// The seed the walk was written for: the dungeon it walks is this seed's.
constexpr uint64_t kWalkSeed = 2;

std::vector<Vector3> FoePlaces(World& w) {
    std::vector<Vector3> out;
    for (GameObject* g : w.FindGameObjectsWithTag("Enemy"))
        if (OverworldManager::IsExploreFoe(*g)) out.push_back(g->transform.position());
    return out;
}

template <class T>
T* Nearest(World& w, Vector3 at) {
    T* best = nullptr;
    float d = 1e9f;
    for (T* c : w.FindObjectsOfType<T>(true))
        if (float e = Vector3::Distance(c->gameObject()->transform.position(), at); e < d) d = e, best = c;
    return best;
}

std::string TextAt(World& w, const std::string& path) {
    GameObject* g = w.Find(path);
    Text* t = g ? g->GetComponentInChildren<Text>(true) : nullptr;
    return t ? t->text : "";
}

TEST(ExploreWalk, FromTheMainMenuThroughAWonFightAKeyADoorAndAChestToItsItemInTheBag) {
    GameWorld w(kWalkSeed);
    arena_run::AtTheMainMenu(w, false, 20, 0);
    const std::string text = walk_script::Read("MenuToDungeon.txt");
    ASSERT_FALSE(text.empty());
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseScript(text, steps, error)) << error;

    std::vector<std::string> shots;
    std::vector<Vector3> foesAtStart;
    int32_t chestItem = 0;
    auto avatarAt = [&w] {
        GameObject* p = w->FindWithTag("Player");
        return p ? p->transform.position() : Vector3{};
    };
    // What the player sees at each screenshot.
    std::map<std::string, std::function<void()>> look{
        {"explore-1-start.png",
         [&] {
             EXPECT_EQ(w->activeSceneIndex(), scenes::kExploreMode);
             foesAtStart = FoePlaces(*w);
             EXPECT_FALSE(foesAtStart.empty());
         }},
        {"explore-2-back.png",
         [&] {
             EXPECT_EQ(w->activeSceneIndex(), scenes::kExploreMode);
             OverworldManager* m = OverworldManager::owm.get();
             ASSERT_NE(m, nullptr);
             ASSERT_NE(m->dungeonParent.get(), nullptr);
             EXPECT_TRUE(m->dungeonParent->activeSelf());
             EXPECT_TRUE(GameController::gameController->useExploreMode);
             // The fight was won, and the foe fought is gone for good; the others stand where
             // they stood.
             EXPECT_TRUE(m->encounterWon);
             EXPECT_FALSE(m->contact);
             EXPECT_FALSE(m->pendingReturn);
             const std::vector<Vector3> now = FoePlaces(*w);
             EXPECT_EQ(now.size() + 1, foesAtStart.size());
             for (Vector3 p : now) {
                 bool stood = false;
                 for (Vector3 q : foesAtStart) stood |= Vector3::Distance(p, q) < 1e-3f;
                 EXPECT_TRUE(stood) << p.x << " " << p.z;
             }
         }},
        {"explore-3-key.png",
         [&] {
             // The red key's message holds the game; every red door is unlocked, no other.
             EXPECT_EQ(TextAt(*w, "Canvas/SimpleMessage(Clone)/Message"), "Red doors are now unlocked.");
             EXPECT_EQ(w->timeScale, 0.0f);
             int red = 0;
             for (DoorController* d : w->FindObjectsOfType<DoorController>(true)) {
                 EXPECT_EQ(d->unlocked, d->lockColor == "Red") << d->lockColor;
                 red += d->lockColor == "Red";
             }
             EXPECT_GT(red, 0);
         }},
        {"explore-4-door.png",
         [&] {
             // Through the red door, which has sunk into the floor behind the avatar.
             DoorController* door = Nearest<DoorController>(*w, avatarAt());
             ASSERT_NE(door, nullptr);
             EXPECT_EQ(door->lockColor, "Red");
             EXPECT_TRUE(door->openSesame);
             EXPECT_EQ(door->gameObject()->transform.position(), door->openPosition);
             EXPECT_GT(avatarAt().x, door->gameObject()->transform.position().x + 2.0f);
             EXPECT_EQ(w->timeScale, 1.0f);
         }},
        {"explore-5-chest.png",
         [&] {
             ItemChest* chest = Nearest<ItemChest>(*w, avatarAt());
             ASSERT_NE(chest, nullptr);
             EXPECT_TRUE(chest->hasBeenLooted);
             chestItem = chest->itemID;
             EXPECT_GT(chestItem, 0);
             const std::string box = "GameController/TutorialManager/TutorialCanvas/ConfirmBox(Clone)/";
             EXPECT_EQ(TextAt(*w, box + "Message"), itemregistry::Template(*w, chestItem).name() + " was found.");
             EXPECT_EQ(TextAt(*w, box + "Buttons/FirstButton"), "OK");
             GameObject* ok = w->Find(box + "Buttons/FirstButton");
             ASSERT_NE(ok, nullptr);
             EXPECT_EQ(ok->GetComponent<RectTransform>()->anchoredPosition.x, 0.0f);
             EXPECT_EQ(w->timeScale, 0.0f);
             // In the record at once.
             bool saved = false;
             for (int k = 1; k <= 18; ++k) saved |= PartyManager::pm->bagID(k) == chestItem;
             EXPECT_TRUE(saved);
         }},
        {"explore-6-bag.png",
         [&] {
             EXPECT_EQ(w->activeSceneIndex(), scenes::kMainMenu);
             GameObject* bag = w->FindWithTag("Inventory");
             ASSERT_NE(bag, nullptr);
             bool shown = false;
             for (GameObject* item : bag->GetComponent<Inventory>()->GetInventoryItems())
                 if (auto* e = item->GetComponent<Equipment>()) shown |= e->itemID == chestItem && item->activeInHierarchy();
             EXPECT_TRUE(shown) << "item " << chestItem;
         }},
    };
    ScriptRunner runner(*w, [&w] { w.Frames(1); }, [&](const std::string& file) {
        shots.push_back(file);
        if (auto it = look.find(file); it != look.end()) it->second();
        return true;
    });
    EXPECT_EQ(runner.Run(steps), "");
    EXPECT_EQ(shots.size(), look.size());
}

}  // namespace
