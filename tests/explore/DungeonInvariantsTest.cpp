// What every dungeon of the explore scene's own settings must be, over a thousand seeds: every
// floor tile reachable from the origin with the keys found on the way (so there are keys for
// every door that blocks it), the boss placed, no two tiles on one cell, one floor height.
#include "tests/explore/DungeonFixture.hpp"

namespace {

using namespace explore_test;

struct Survey {
    std::map<Cell, GameObject*> tiles;
    std::map<Cell, std::string> locks;  // cells behind a locked door, by its colour
    std::multimap<Cell, std::string> keys;
    int bosses = 0;
    int sharedCells = 0;
    std::set<float> floors;
};

Survey Look(GameObject* root) {
    Survey s;
    for (TileScript* t : root->GetComponentsInChildren<TileScript>(true)) {
        const Vector3 p = t->gameObject()->transform.position();
        const Cell c = CellOf(p);
        if (!s.tiles.emplace(c, t->gameObject()).second) ++s.sharedCells;
        s.floors.insert(p.y);
        if (DoorController* d = t->gameObject()->GetComponentInChildren<DoorController>(true); d && !d->unlocked)
            s.locks[c] = d->lockColor;
    }
    for (DoorKey* k : root->GetComponentsInChildren<DoorKey>(true))
        s.keys.emplace(CellOf(k->gameObject()->transform.position()), k->lockColor);
    s.bosses = CountNamed(root, "DungeonBoss(Clone)");
    return s;
}

// The cells a player reaches from the origin, picking up every key on a cell reached and going
// through a locked door once its key is held: one search, where a door met before its key
// waits until the key is picked up.
std::set<Cell> Reach(const Survey& s) {
    std::set<Cell> seen{{0, 0}};
    std::vector<Cell> open{{0, 0}};
    std::set<std::string> held;
    std::multimap<std::string, Cell> waiting;  // doors met before their keys, by colour
    auto enter = [&](Cell c) {
        if (seen.insert(c).second) open.push_back(c);
    };
    while (!open.empty()) {
        const Cell c = open.back();
        open.pop_back();
        auto [a, b] = s.keys.equal_range(c);
        for (auto it = a; it != b; ++it) {
            if (!held.insert(it->second).second) continue;
            auto [wa, wb] = waiting.equal_range(it->second);
            for (auto w = wa; w != wb; ++w) enter(w->second);
            waiting.erase(wa, wb);
        }
        for (Cell n : {Cell{c.first + 1, c.second}, Cell{c.first - 1, c.second}, Cell{c.first, c.second + 1},
                       Cell{c.first, c.second - 1}}) {
            if (!s.tiles.contains(n) || seen.contains(n)) continue;
            if (auto lock = s.locks.find(n); lock != s.locks.end() && !held.contains(lock->second))
                waiting.emplace(lock->second, n);
            else
                enter(n);
        }
    }
    return seen;
}

// A hundred seeds in each instance, each instance a suite of its own so that the ten run in ten
// processes side by side (a thousand generations in one process took over a minute under the
// sanitizers).
class ThousandDungeons : public DungeonFixture, public ::testing::WithParamInterface<uint64_t> {};
constexpr uint64_t kSeedsEach = 100;

TEST_P(ThousandDungeons, EveryOneOfAThousandDungeonsCanBeWalkedThroughAndHasItsBoss) {
    int withChest = 0, withDoor = 0;
    for (uint64_t seed = GetParam(); seed < GetParam() + kSeedsEach; ++seed) {
        Generate(seed);
        ASSERT_NE(root(), nullptr) << "seed " << seed;
        const Survey s = Look(root());
        ASSERT_EQ(s.sharedCells, 0) << "seed " << seed;
        ASSERT_EQ(s.floors.size(), 1u) << "seed " << seed;
        ASSERT_EQ(s.bosses, 1) << "seed " << seed;
        ASSERT_EQ(s.keys.size(), 3u) << "seed " << seed;
        ASSERT_TRUE(s.tiles.contains(Cell{0, 0})) << "seed " << seed;
        const std::set<Cell> reached = Reach(s);
        ASSERT_EQ(reached.size(), s.tiles.size()) << "seed " << seed << ": a part of the dungeon is shut away";
        withChest += CountNamed(root(), "DungeonChest(Clone)") > 0;
        withDoor += !gen->allDoors.empty();
    }
    // The settings give most dungeons doors and a fair share of them chests.
    EXPECT_GT(withDoor, 90);
    EXPECT_GT(withChest, 10);
}

#define PB_HUNDRED_SEEDS_FROM(first) \
    INSTANTIATE_TEST_SUITE_P(Seeds##first, ThousandDungeons, ::testing::Values(uint64_t{first}))
PB_HUNDRED_SEEDS_FROM(0);
PB_HUNDRED_SEEDS_FROM(100);
PB_HUNDRED_SEEDS_FROM(200);
PB_HUNDRED_SEEDS_FROM(300);
PB_HUNDRED_SEEDS_FROM(400);
PB_HUNDRED_SEEDS_FROM(500);
PB_HUNDRED_SEEDS_FROM(600);
PB_HUNDRED_SEEDS_FROM(700);
PB_HUNDRED_SEEDS_FROM(800);
PB_HUNDRED_SEEDS_FROM(900);
#undef PB_HUNDRED_SEEDS_FROM

}  // namespace
