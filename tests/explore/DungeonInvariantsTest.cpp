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
// through a locked door once its key is held.
std::set<Cell> Reach(const Survey& s) {
    std::set<Cell> seen{{0, 0}};
    std::set<std::string> held;
    bool grew = true;
    while (grew) {
        grew = false;
        for (const Cell& c : seen) {
            auto [a, b] = s.keys.equal_range(c);
            for (auto it = a; it != b; ++it) grew |= held.insert(it->second).second;
        }
        std::vector<Cell> frontier(seen.begin(), seen.end());
        for (const Cell& c : frontier)
            for (Cell n : {Cell{c.first + 1, c.second}, Cell{c.first - 1, c.second}, Cell{c.first, c.second + 1},
                           Cell{c.first, c.second - 1}}) {
                if (!s.tiles.contains(n) || seen.contains(n)) continue;
                if (auto lock = s.locks.find(n); lock != s.locks.end() && !held.contains(lock->second)) continue;
                seen.insert(n);
                grew = true;
            }
    }
    return seen;
}

TEST_F(DungeonFixture, EveryOneOfAThousandDungeonsCanBeWalkedThroughAndHasItsBoss) {
    int withChest = 0, withDoor = 0;
    for (uint64_t seed = 0; seed < 1000; ++seed) {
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
    EXPECT_GT(withDoor, 900);
    EXPECT_GT(withChest, 100);
}

}  // namespace
