#pragma once
// A world on the real content holding the explore scene's dungeon generator alone, and read-outs
// of the dungeon it makes: tiles by cell, keys, doors and the boss.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "modes/explore/DungeonGenerator.hpp"
#include "modes/explore/DungeonTool.hpp"
#include "modes/explore/ExploreActors.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "tests/support/GameWorld.hpp"

namespace explore_test {

using Cell = std::pair<int, int>;

inline Cell CellOf(Vector3 p, float tile = 4.0f) {
    return {static_cast<int>(std::lround(p.x / tile)), static_cast<int>(std::lround(p.z / tile))};
}

inline int CountNamed(const GameObject* root, const std::string& name) {
    if (!root) return 0;
    int n = root->name == name ? 1 : 0;
    for (const GameObject* c : root->children()) n += CountNamed(c, name);
    return n;
}

inline bool Logged(World& w, const std::string& line) {
    const auto& lines = w.services().logLines;
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

struct DungeonFixture : ::testing::Test {
    GameWorld w{3};
    DungeonGenerator* gen = nullptr;
    void SetUp() override {
        gen = dungeontool::BuildGenerator(*w);
        ASSERT_NE(gen, nullptr);
        // The tests run the generation themselves: not the generator's own first-frame one.
        gen->SetEnabled(false);
    }
    GameObject* root() const { return gen->dungeonParent.get(); }
    void Generate(uint64_t seed) {
        w->dungeonRandom().Seed(seed);
        gen->GenDungeon();
    }
    std::vector<TileScript*> Tiles() const {
        return root() ? root()->GetComponentsInChildren<TileScript>(true) : std::vector<TileScript*>{};
    }
    // Lays tiles by hand on the cells given, under a new root, for the wall pass's cases.
    void Lay(const std::vector<Cell>& cells, int pathNumber = 1) {
        if (!gen->dungeonParent) {
            gen->SetPrefabSizes();
            GameObject* r = w->CreateObject("HandLaid");
            gen->dungeonParent = r;
        }
        for (const Cell& c : cells)
            gen->SpawnTile({static_cast<float>(c.first) * gen->tileSize, 0, static_cast<float>(c.second) * gen->tileSize},
                           false, pathNumber, 0, 0);
    }
    std::set<Cell> DoorCells() const {
        std::set<Cell> out;
        for (TileScript* t : Tiles())
            if (t->gameObject()->GetComponentInChildren<DoorController>(true)) out.insert(CellOf(t->gameObject()->transform.position()));
        return out;
    }
};

}  // namespace explore_test
