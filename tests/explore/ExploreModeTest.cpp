// The explore scene in play: one dungeon a run, the avatar on its keys, stick and floor, foes that
// wait, chase and start their battle, the hand-over around a battle and back, keys, doors and
// chests.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "battle/BattleManager.hpp"
#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "core/SceneIndex.hpp"
#include "items/ItemChest.hpp"
#include "modes/explore/DungeonGenerator.hpp"
#include "modes/explore/ExploreActors.hpp"
#include "modes/explore/OverworldManager.hpp"
#include "platform/ui/Keys.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/arena/ArenaRun.hpp"
#include "tests/explore/DungeonFixture.hpp"

namespace {

using namespace explore_test;

struct Explore : ::testing::Test {
    GameWorld w{21};
    void SetUp() override {
        arena_run::AtTheMainMenu(w, false, 12, 0);
        w->LoadSceneNow(scenes::kExploreMode);
        w.Frames(20);
        ASSERT_NE(owm(), nullptr);
        ASSERT_NE(root(), nullptr);
    }
    OverworldManager* owm() { return OverworldManager::owm.get(); }
    GameObject* root() { return owm() ? owm()->dungeonParent.get() : nullptr; }
    GameObject* avatar() { return w->FindWithTag("Player"); }
    ExploreModePlayer* player() { return avatar()->GetComponent<ExploreModePlayer>(); }
    std::vector<ExploreModeEnemy*> Foes() { return root()->GetComponentsInChildren<ExploreModeEnemy>(true); }
    int Named(const std::string& name) { return CountNamed(root(), name); }
    // Only the foes a test places, none of the generated ones (the boss included).
    void ClearFoes() {
        for (ExploreModeEnemy* f : Foes()) w->DestroyImmediate(f->gameObject());
    }
    GameObject* Foe(Vector3 at) {
        GameObject* f = w->Instantiate(w->content().FindTemplate("OverworldFoe"), at, Quaternion::identity(), root());
        return f;
    }
    // A door of the template on the first tile, at the offset from it, standing on the floor.
    GameObject* FirstTile() { return root()->GetComponentInChildren<TileScript>(true)->gameObject(); }
    GameObject* Door(const char* name, Vector3 offset = {}) {
        GameObject* tile = FirstTile();
        return w->Instantiate(w->content().FindTemplate(name), tile->transform.position() + offset + Vector3{0, 1.35f, 0},
                              Quaternion::identity(), tile);
    }
    void Place(GameObject* g, Vector3 at) {
        g->transform.SetPosition(at);
        physics::SyncTransforms(*w);
    }
    // Frames with the key held.
    void Hold(const std::string& key, int frames) {
        w->QueueInput([this, key] { ui::KeyEvent(*w, key, true); });
        w.Frames(frames);
        w->QueueInput([this, key] { ui::KeyEvent(*w, key, false); });
        w.Frames(1);
    }
    // The first direction from the origin tile that leads onto another tile, and its key.
    std::pair<Vector3, std::string> OpenWay() {
        DungeonGenerator::Tile origin;
        for (TileScript* t : root()->GetComponentsInChildren<TileScript>(true))
            if (CellOf(t->gameObject()->transform.position()) == Cell{0, 0}) origin = t->tileItem;
        EXPECT_TRUE(origin);
        if (!origin) return {};
        if (!origin->uNeighbour.expired()) return {{0, 0, 1}, "Up"};
        if (!origin->rNeighbour.expired()) return {{1, 0, 0}, "Right"};
        if (!origin->lNeighbour.expired()) return {{-1, 0, 0}, "Left"};
        return {{0, 0, -1}, "Down"};
    }
};

TEST_F(Explore, TheDungeonIsMadeOnceARunAndTheAvatarTurnsTheExploreModeOn) {
    EXPECT_TRUE(GameController::gameController->useExploreMode);
    EXPECT_EQ(root()->name, "Tarnwick Halls 1");
    EXPECT_TRUE(root()->persistent());
    GameObject* first = root();
    w->LoadSceneNow(scenes::kMainMenu);
    w.Frames(2);
    EXPECT_EQ(root(), first);
    w->LoadSceneNow(scenes::kExploreMode);
    w.Frames(20);
    EXPECT_EQ(root(), first);
    EXPECT_EQ(w->FindObjectOfType<DungeonGenerator>(), nullptr) << "the second visit's generator removes itself";
    EXPECT_EQ(w->FindObjectsOfType<OverworldManager>().size(), 1u);
}

TEST_F(Explore, TheAvatarWalksOnTheFloorByKeysAndByADrag) {
    ClearFoes();
    const auto open = OpenWay();
    const Vector3 way = open.first;
    const std::string key = open.second;
    const Vector3 start = avatar()->transform.position();
    Hold(key, 30);  // half a second at 6 units a second
    const Vector3 moved = avatar()->transform.position() - start;
    EXPECT_NEAR(Vector3::Dot(moved, way), 3.0f, 0.25f);
    EXPECT_NEAR(avatar()->transform.position().y, 0.25f, 0.05f) << "on the tiles' top";
    // Kept while walking: where the last walking frame began.
    EXPECT_LT(Vector3::Distance(ExploreModePlayer::lastKnownPosition.value(), avatar()->transform.position()), 0.2f);
    // Back along a drag on the screen, away from the buttons.
    const Vector3 before = avatar()->transform.position();
    Input& in = w->input();
    const Vector2 from{960, 540};
    w->QueueInput([&] { in.PointerDown(from); });
    w.Frames(1);
    w->QueueInput([&] { in.PointerMove(from - Vector2(way.x, way.z) * 300.0f); });
    w.Frames(30);
    w->QueueInput([&] { in.PointerUp(from); });
    w.Frames(1);
    EXPECT_NEAR(Vector3::Dot(avatar()->transform.position() - before, way), -3.0f, 0.3f);
}

TEST_F(Explore, StandingOnTheFloorTheAvatarsFallSpeedStaysAtNothing) {
    ClearFoes();
    w.Frames(180);
    EXPECT_TRUE(avatar()->GetComponent<CharacterController>()->isGrounded());
    // Three seconds of a pull of 20 would be a fall speed of 60 had the floor not ended it.
    EXPECT_GT(player()->moveDirection.y, -1.0f);
}

TEST_F(Explore, AFoeWaitsThenChasesWhenNearAndLetsGoBeyondItsRange) {
    ClearFoes();
    const Vector3 me = avatar()->transform.position();
    GameObject* far = Foe(me + Vector3{6, 0.5f, 0});
    GameObject* near = Foe(me + Vector3{0, 0.5f, 4.5f});
    auto* nearFoe = near->GetComponent<ExploreModeEnemy>();
    w.Frames(60);
    // Still standing for its first two seconds.
    EXPECT_FLOAT_EQ(near->transform.position().z, me.z + 4.5f);
    w.Frames(75);
    EXPECT_TRUE(nearFoe->aggroed);
    EXPECT_LT(near->transform.position().z, me.z + 4.5f);
    // Never aggroed at 6: stays put.
    EXPECT_FALSE(far->GetComponent<ExploreModeEnemy>()->aggroed);
    EXPECT_FLOAT_EQ(far->transform.position().x, me.x + 6);
    // Once chasing, it follows out to 8 and lets go beyond.
    Place(near, me + Vector3{0, 0.5f, 7.5f});
    w.Frames(1);
    EXPECT_TRUE(nearFoe->aggroed);
    Place(near, me + Vector3{0, 0.5f, 20});
    w.Frames(1);
    EXPECT_FALSE(nearFoe->aggroed);
}

struct Encounter : Explore {
    GameObject* contact = nullptr;
    std::vector<Vector3> others;
    void Touch() {
        ClearFoes();
        const Vector3 me = avatar()->transform.position();
        for (Vector3 at : {Vector3{12, 0.5f, 12}, Vector3{-12, 0.5f, 16}}) others.push_back(me + at);
        for (Vector3 at : others) Foe(at);
        contact = Foe(me + Vector3{0, 0.5f, 30});
        w.Frames(130);  // past the foes' wait
        Place(contact, me + Vector3{0, 0, 0.5f});
        w.Frames(3);
    }
    void Return(bool won) {
        if (won)
            if (BattleManager* bm = BattleManager::bm.get()) bm->complete = true;
        w.Frames(1);
        w->LoadScene(scenes::kExploreMode);
        w.Frames(2);
    }
};

TEST_F(Encounter, TouchingAFoeHidesTheDungeonAndStartsItsBattleAndAWinRemovesIt) {
    Touch();
    EXPECT_EQ(w->activeSceneIndex(), 6) << "the foe's battle scene";
    EXPECT_FALSE(root()->activeSelf());
    EXPECT_EQ(owm()->positions.size(), 2u);
    Return(true);
    EXPECT_TRUE(root()->activeSelf());
    EXPECT_FALSE(owm()->contact);
    const auto foes = Foes();
    ASSERT_EQ(foes.size(), others.size()) << "the fought foe is gone";
    for (size_t i = 0; i < foes.size(); ++i)
        EXPECT_LT(Vector3::Distance(foes[i]->gameObject()->transform.position(), others[i]), 1e-4f) << "where it stood";
}

TEST_F(Encounter, ALostBattleLeavesTheFoeWhereItStoodStillForAWhile) {
    Touch();
    GameObject* fought = contact;
    Return(false);
    ASSERT_TRUE(Ref<GameObject>(fought));
    EXPECT_EQ(Foes().size(), 3u);
    auto* foe = fought->GetComponent<ExploreModeEnemy>();
    EXPECT_LT(foe->waitToAttackTimer, 0.1f) << "its wait starts again";
    EXPECT_EQ(fought->parent(), root());
    EXPECT_TRUE(fought->activeInHierarchy());
}

TEST_F(Encounter, DepartureAFoeStartsNoBattleWhileItStandsStillAfterAppearing) {
    Touch();
    Return(false);
    // The avatar stands by the foe it lost to: touching it during the wait starts nothing.
    w.Frames(60);
    EXPECT_EQ(w->activeSceneIndex(), scenes::kExploreMode);
    // After its wait a foe still touching the avatar starts the battle again.
    w.Frames(90);
    EXPECT_EQ(w->activeSceneIndex(), 6);
}

TEST_F(Encounter, TheLastFoesEncounterStillBringsTheDungeonBackAndAVisitWithoutOneChangesNothing) {
    ClearFoes();
    const Vector3 me = avatar()->transform.position();
    contact = Foe(me + Vector3{0, 0.5f, 30});
    w.Frames(130);
    Place(contact, me + Vector3{0, 0, 0.5f});
    w.Frames(3);
    ASSERT_EQ(w->activeSceneIndex(), 6);
    EXPECT_TRUE(owm()->positions.empty());
    Return(true);
    EXPECT_TRUE(root()->activeSelf()) << "no other foe was remembered, and the dungeon still shows again";
    EXPECT_TRUE(Foes().empty());
    // A battle of the campaign and back: no encounter, so nothing is made again.
    Foe(me + Vector3{10, 0.5f, 10});
    w->LoadSceneNow(scenes::kMainMenu);
    w.Frames(2);
    w->LoadSceneNow(scenes::kExploreMode);
    w.Frames(2);
    EXPECT_EQ(Foes().size(), 1u);
    EXPECT_TRUE(root()->activeSelf());
}

TEST_F(Encounter, TwoFoesTouchingInOneFrameStartOneEncounter) {
    ClearFoes();
    const Vector3 me = avatar()->transform.position();
    GameObject* a = Foe(me + Vector3{0, 0.5f, 30});
    GameObject* b = Foe(me + Vector3{0, 0.5f, 40});
    w.Frames(130);
    Place(a, me + Vector3{0.3f, 0, 0});
    Place(b, me + Vector3{-0.3f, 0, 0});
    w.Frames(3);
    EXPECT_EQ(w->activeSceneIndex(), 6);
    EXPECT_EQ(owm()->contact.get(), a) << "the first in creation order wins";
    EXPECT_EQ(owm()->positions.size(), 1u) << "the other was remembered and removed";
}

TEST_F(Explore, AKeyUnlocksTheDoorsOfItsColourAndItsMessageGivesTheClockBack) {
    ClearFoes();
    DoorKey* key = root()->GetComponentInChildren<DoorKey>(true);
    ASSERT_NE(key, nullptr);
    std::vector<DoorController*> doors = w->FindObjectsOfType<DoorController>(true);
    w->timeScale = 2.0f;
    Place(avatar(), key->gameObject()->transform.position() - Vector3::up() * 1.5f);
    w.Frames(2);
    EXPECT_EQ(w->timeScale, 0.0f);
    for (DoorController* d : doors) EXPECT_EQ(d->unlocked, d->lockColor == key->lockColor || d->lockColor.empty()) << d->lockColor;
    GameObject* box = key->message.get();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetComponentInChildren<Text>(true)->text, key->lockColor + " doors are now unlocked.");
    EXPECT_TRUE(key->animating);
    // Closing the box sets the game going again at the speed it had.
    box->Find("OkButton")->GetComponent<Button>()->Press();
    w.Frames(1);
    EXPECT_FALSE(key->message);
    EXPECT_EQ(w->timeScale, 2.0f);
    // A second touch shows the message and stops the clock again.
    Place(avatar(), {0, 0, 0});
    w.Frames(2);
    Place(avatar(), key->gameObject()->transform.position() - Vector3::up() * 1.5f);
    w.Frames(2);
    EXPECT_EQ(w->timeScale, 0.0f);
    EXPECT_TRUE(key->message);
}

TEST_F(Explore, AnUnlockedDoorSinksIntoTheFloorWhenTouchedAndALockedOneStays) {
    ClearFoes();
    const Vector3 p = FirstTile()->transform.position();
    GameObject* open = Door("DungeonDoorOpen");
    GameObject* locked = Door("DungeonDoorRed", {40, 0, 0});
    w.Frames(1);
    Place(avatar(), p + Vector3{0, 0.25f, -0.7f});
    w.Frames(1);
    EXPECT_TRUE(open->GetComponent<DoorController>()->openSesame);
    w.Frames(60);
    EXPECT_NEAR(open->transform.position().y, p.y + 1.35f - 2.0f, 0.05f);
    w.Frames(60);
    EXPECT_NEAR(open->transform.position().y, p.y + 1.35f - 2.2f, 1e-4f);
    Place(avatar(), p + Vector3{40, 0.25f, -0.7f});
    w.Frames(30);
    EXPECT_FALSE(locked->GetComponent<DoorController>()->openSesame);
    EXPECT_NEAR(locked->transform.position().y, p.y + 1.35f, 1e-4f);
}

TEST_F(Explore, ADoorSunkFlushWithTheFloorIsNoLongerDrawn) {
    ClearFoes();
    const Vector3 p = FirstTile()->transform.position();
    GameObject* door = Door("DungeonDoorOpen");
    w.Frames(1);
    Place(avatar(), p + Vector3{0, 0.25f, -0.7f});
    w.Frames(30);
    // Half way down the door is still drawn; once flush with the floor, nothing of it is (under
    // the floor it would show through the open side of an edge tile).
    EXPECT_NE(door->GetComponentInChildren<Model>(), nullptr);
    w.Frames(90);
    EXPECT_NEAR(door->transform.position().y, p.y + 1.35f - DoorController::kSinkDepth, 1e-4f);
    EXPECT_EQ(door->GetComponentInChildren<Model>(), nullptr);
    EXPECT_NE(door->GetComponentInChildren<Model>(true), nullptr);
}

TEST_F(Explore, AChestOnContactGivesItsItemOnceAndTheRecordHasItAtOnce) {
    ClearFoes();
    GameObject* tile = root()->GetComponentInChildren<TileScript>(true)->gameObject();
    GameObject* chestObject = w->Instantiate(w->content().FindTemplate("DungeonChest"),
                                             tile->transform.position() + Vector3{0, 0.5f, 40}, Quaternion::identity(), root());
    auto* chest = chestObject->GetComponent<ItemChest>();
    auto heldOfIt = [&] {
        int n = 0;
        for (int k = 1; k <= 18; ++k) n += PartyManager::pm->bagID(k) == chest->itemID;
        return n;
    };
    const int before = heldOfIt();
    auto disk = [&] {
        std::ifstream in(w.dataDir / "playerInfo.dat", std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    const std::string saved = disk();
    w.Frames(1);
    Place(avatar(), chestObject->transform.position() - Vector3{0, 0.25f, 0.8f});
    w.Frames(2);
    EXPECT_TRUE(chest->hasBeenLooted);
    EXPECT_TRUE(chest->animating);
    EXPECT_EQ(w->timeScale, 0.0f);
    EXPECT_EQ(heldOfIt(), before + 1);
    EXPECT_NE(disk(), saved) << "the record on disk has the gift at once";
    // Touched again: nothing more.
    Place(avatar(), {0, 0.25f, 0});
    w.Frames(2);
    Place(avatar(), chestObject->transform.position() - Vector3{0, 0.25f, 0.8f});
    w.Frames(2);
    EXPECT_EQ(heldOfIt(), before + 1);
}

}  // namespace
