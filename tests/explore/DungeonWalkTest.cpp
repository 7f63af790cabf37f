// The generator's walk in scenarios whose chances are all 0 or 100, so every roll that matters has
// one outcome: a single line, a room's width, the door rules of short corridors, the bounds, the
// guard counter; and the mends of the walk.
#include "tests/explore/DungeonFixture.hpp"

namespace {

using namespace explore_test;

struct DungeonWalk : DungeonFixture {
    void Plain(int lines, int tiles) {
        gen->totalLines = lines;
        gen->maxTilesPerLine = tiles;
        gen->generateRooms = false;
        gen->changeDirChance = 0;
        gen->doorSpawnChance = 0;
        gen->boundariesOn = false;
        gen->enemyPrefab = {};
    }
};

TEST_F(DungeonWalk, OneLineGivesOnlyTheBossAtItsEnd) {
    Plain(1, 6);
    Generate(11);
    ASSERT_NE(root(), nullptr);
    const auto tiles = Tiles();
    ASSERT_EQ(tiles.size(), 6u);
    EXPECT_EQ(CountNamed(root(), "DungeonBoss(Clone)"), 1);
    for (const char* key : {"DungeonKeyRed(Clone)", "DungeonKeyBlue(Clone)", "DungeonKeyGreen(Clone)"})
        EXPECT_EQ(CountNamed(root(), key), 0) << key;
    // At the last tile, 1.5 up and one unit back along the walk.
    const Vector3 last = gen->spawnedTiles.back()->myTile->transform.position();
    const Vector3 boss = root()->Find("DungeonBoss(Clone)")->transform.position();
    EXPECT_NEAR(boss.y, last.y + 1.5f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance({boss.x, 0, boss.z}, {last.x, 0, last.z}), 1.0f, 1e-4f);
    EXPECT_EQ(root()->name, "Tarnwick Halls 1");
}

TEST_F(DungeonWalk, ARoomIsTwiceItsHalfWidthPlusOneAcrossAndItsLengthLong) {
    Plain(1, 12);
    gen->generateRooms = true;
    gen->roomSpawnChance = 100;
    gen->minRoomLength = gen->maxRoomLength = 3;
    gen->minRoomWidth = gen->maxRoomWidth = 2;
    gen->roomMinDistanceEndOfLine = 2;
    gen->roomMinDistanceFromLast = 6;  // one room only: the next could start only past the line's end
    Generate(5);
    int side = 0;
    for (TileScript* t : Tiles())
        if (t->roomWidth == 2) {
            ++side;
            EXPECT_EQ(t->roomLength, 3);
            EXPECT_EQ(t->pathNumber, 0);
        }
    EXPECT_EQ(side, 2 * 2 * 3);
    EXPECT_EQ(Tiles().size(), 12u + 12u);
    // Across the line each of the three rows holds 2 x 2 + 1 tiles.
    const Vector3 dir = gen->currentDirection;
    std::map<int, int> rows;
    for (TileScript* t : Tiles()) {
        const Vector3 p = t->gameObject()->transform.position();
        ++rows[static_cast<int>(std::lround(Vector3::Dot(p, dir) / gen->tileSize))];
    }
    int wide = 0;
    for (auto [row, count] : rows)
        if (count > 1) {
            EXPECT_EQ(count, 5) << "row " << row;
            ++wide;
        }
    EXPECT_EQ(wide, 3);
}

TEST_F(DungeonWalk, AFourCellCorridorBetweenRoomsGetsDoorsAtBothEndsOnly) {
    gen->onlySpawnDoorsAtHallEnds = true;
    gen->doorSpawnChance = 100;
    std::vector<Cell> cells;
    for (int x = 0; x < 3; ++x)
        for (int z = 0; z < 3; ++z) cells.push_back({x, z}), cells.push_back({x + 7, z});
    for (int x = 3; x <= 6; ++x) cells.push_back({x, 1});
    Lay(cells);
    gen->SpawnWalls();
    EXPECT_EQ(DoorCells(), (std::set<Cell>{{3, 1}, {6, 1}}));
}

TEST_F(DungeonWalk, ATwoCellCorridorGetsADoorOnlyOnItsLaterCell) {
    gen->onlySpawnDoorsAtHallEnds = true;
    gen->doorSpawnChance = 100;
    std::vector<Cell> cells;
    for (int x = 0; x < 3; ++x)
        for (int z = 0; z < 3; ++z) cells.push_back({x, z}), cells.push_back({x + 5, z});
    cells.push_back({3, 1});
    cells.push_back({4, 1});
    Lay(cells);
    gen->SpawnWalls();
    EXPECT_EQ(DoorCells(), (std::set<Cell>{{4, 1}}));
}

TEST_F(DungeonWalk, WithoutTheHallEndRuleEveryCorridorCellGetsItsDoorAtFullChance) {
    gen->onlySpawnDoorsAtHallEnds = false;
    gen->doorSpawnChance = 100;
    Lay({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    gen->SpawnWalls();
    EXPECT_EQ(DoorCells(), (std::set<Cell>{{1, 0}, {2, 0}}));
    // A door stands upright across its corridor, on the floor.
    for (const Ref<GameObject>& d : gen->allDoors) {
        EXPECT_NEAR(d->transform.position().y, gen->doorHeight / 2 + gen->tileHeight / 2, 1e-4f);
        EXPECT_NEAR(std::fabs(d->transform.forward().x), 1.0f, 1e-4f);
    }
}

TEST_F(DungeonWalk, ATileWithFourNeighboursGetsNoWallsAndACrossGetsCornersOnlyInside) {
    Lay({{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}});
    gen->SpawnWalls();
    GameObject* centre = gen->spawnedTiles.front()->myTile.get();
    for (const Ref<GameObject>& wall : gen->allWalls) EXPECT_NE(wall->parent(), centre);
    EXPECT_EQ(gen->spawnedTiles.front()->myScript->neighboursTotal, 4);
    // The centre's four diagonals are empty with both sides beside each present: four corners.
    EXPECT_EQ(gen->totalCorners, 4);
    // Every arm has three open sides.
    EXPECT_EQ(gen->allWalls.size(), 4u * 3u);
}

TEST_F(DungeonWalk, TerminatingAtTheBoundsEndsTheLineInPlace) {
    Plain(1, 20);
    gen->boundariesOn = true;
    gen->boundsX = gen->boundsZ = 1;
    gen->terminateAtBounds = true;
    Generate(2);
    // Straight out from the origin: the origin and one more cell are inside.
    EXPECT_EQ(Tiles().size(), 2u);
    EXPECT_FALSE(Logged(*w, "DEV-LOG: Line wrapped."));
    // The line's end was never reached, yet the dungeon still has its boss.
    EXPECT_EQ(CountNamed(root(), "DungeonBoss(Clone)"), 1);
}

TEST_F(DungeonWalk, AWrappingWalkerGoesBackToTheOriginAndTheGuardCounterEndsAStuckWalk) {
    Plain(2, 20);
    gen->boundariesOn = true;
    gen->boundsX = gen->boundsZ = 1;
    gen->terminateAtBounds = false;
    gen->generateWalls = true;
    Generate(2);
    EXPECT_TRUE(Logged(*w, "DEV-LOG: Line wrapped."));
    // Straight lines from the origin only ever find their own cells again: the guard ends it.
    EXPECT_TRUE(Logged(*w, "Tarnwick - ERROR: Generation force quit to prevent infinite loop."));
    EXPECT_TRUE(Logged(*w, "Tarnwick - No free space can be found, unable to spawn new tiles."));
    EXPECT_TRUE(Logged(*w, "Tarnwick - Try lowering lines, max tiles or direction change variables."));
    for (TileScript* t : Tiles()) {
        const Cell c = CellOf(t->gameObject()->transform.position());
        EXPECT_LE(std::abs(c.first), 1);
        EXPECT_LE(std::abs(c.second), 1);
    }
    // The tiles placed so far have their walls, and the key and the boss are there all the same.
    EXPECT_FALSE(gen->allWalls.empty());
    EXPECT_EQ(CountNamed(root(), "DungeonBoss(Clone)"), 1);
    EXPECT_EQ(CountNamed(root(), "DungeonKeyRed(Clone)"), 1);
}

TEST_F(DungeonWalk, AWrappedWalkerRestartsOnTheFloorOfItsLines) {
    Plain(3, 12);
    gen->generateContinuous = false;
    gen->boundariesOn = true;
    gen->boundsX = gen->boundsZ = 2;
    gen->changeDirChance = 50;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Generate(seed);
        for (TileScript* t : Tiles()) EXPECT_FLOAT_EQ(t->gameObject()->transform.position().y, -0.5f) << "seed " << seed;
    }
    EXPECT_TRUE(Logged(*w, "DEV-LOG: Line wrapped."));
}

TEST_F(DungeonWalk, ANewGenerationWalksOnlyItsOwnTiles) {
    Plain(2, 10);
    gen->generateWalls = true;
    Generate(4);
    Generate(5);
    // The first dungeon is gone with its tiles; the list holds the second's alone.
    EXPECT_EQ(gen->spawnedTiles.size(), Tiles().size());
    for (const DungeonGenerator::Tile& t : gen->spawnedTiles) {
        ASSERT_TRUE(t->myTile);
        EXPECT_EQ(t->myTile->parent(), root());
    }
    EXPECT_EQ(root()->name, "Tarnwick Halls 2");
}

TEST_F(DungeonWalk, TooFewKeyOrDoorTemplatesForTheLinesAreRefusedWithAClearError) {
    gen->bossKeys.resize(1);
    gen->doorPrefabs.resize(3);
    EXPECT_EQ(gen->ConfigurationError(),
              "4 lines need 3 key templates, found 1; 4 lines need 5 door templates (one for room tiles and one per "
              "line), found 3");
    gen->GenDungeon();
    EXPECT_EQ(root(), nullptr);
    EXPECT_TRUE(Logged(*w, "Tarnwick - ERROR: The dungeon cannot be generated: " + gen->ConfigurationError() + "."));
}

TEST_F(DungeonWalk, TheSameSeedGivesTheSameDungeonAndTheBattleStreamIsUntouched) {
    const uint64_t before = GameWorld(3).world->random().NextBits();
    Generate(9);
    std::vector<Cell> first;
    for (TileScript* t : Tiles()) first.push_back(CellOf(t->gameObject()->transform.position()));
    Generate(9);
    std::vector<Cell> second;
    for (TileScript* t : Tiles()) second.push_back(CellOf(t->gameObject()->transform.position()));
    EXPECT_EQ(first, second);
    EXPECT_EQ(w->random().NextBits(), before);
}

TEST_F(DungeonWalk, TheWallsBesideADoorTakeThePlainLookAndNothingBeyondTheCellDoes) {
    gen->onlySpawnDoorsAtHallEnds = false;
    gen->doorSpawnChance = 100;
    gen->wallPrefabs = {w->content().FindTemplate("DungeonWall"), w->content().FindTemplate("DungeonWallCracked")};
    // A corridor along z: its middle cell is a door cell whose walls stand left and right.
    Lay({{0, 0}, {0, 1}, {0, 2}});
    // A pillar two cells to the left, in line with the rays that look for the door's walls.
    GameObject* pillar = w->Instantiate(w->content().FindTemplate("DungeonWallCracked"), {-8, 1.5f, 5},
                                        Quaternion::identity(), root());
    Model* pillarLook = pillar->GetComponentInChildren<Model>(true);
    const Color cracked = pillarLook->color;
    gen->SpawnWalls();
    ASSERT_EQ(DoorCells(), (std::set<Cell>{{0, 1}}));
    GameObject* doorTile = gen->spawnedTiles[1]->myTile.get();
    int beside = 0;
    for (GameObject* c : doorTile->children()) {
        const bool isWall = std::any_of(gen->allWalls.begin(), gen->allWalls.end(),
                                        [&](const Ref<GameObject>& r) { return r.get() == c; });
        if (!isWall) continue;
        ++beside;
        EXPECT_NEAR(c->GetComponentInChildren<Model>(true)->color.r, 0x4B / 255.0f, 1e-5f) << "the first wall template's look";
    }
    EXPECT_EQ(beside, 2);
    EXPECT_EQ(pillarLook->color, cracked) << "the rays end at the door cell's edge";
}

TEST_F(DungeonWalk, TheDebugWalkerStopsAfterItsStepsOnALoop) {
    // A ring of line 1 around an empty middle: a walker that never stops goes round for ever.
    Lay({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}});
    gen->SpawnWalls();
    gen->mouseMaxSteps = 10;
    gen->MouseMazeCheckIfCompletable();
    w.Frames(60 * 30);
    int runs = 0;
    for (const std::string& line : w->services().logLines) runs += line == "running Mouse";
    EXPECT_EQ(runs, 10);
    EXPECT_TRUE(Logged(*w, "Tarnwick - The mouse stopped after 10 steps."));
}

TEST_F(DungeonWalk, TheDebugWalkerFollowsLineOneToItsEnd) {
    Lay({{0, 0}, {0, 1}, {0, 2}, {1, 2}});
    gen->onlySpawnDoorsAtHallEnds = false;
    gen->doorSpawnChance = 100;
    gen->SpawnWalls();
    gen->MouseMazeCheckIfCompletable();
    w.Frames(60 * 10);
    EXPECT_TRUE(Logged(*w, "Door was found by Mouse"));
    EXPECT_TRUE(Logged(*w, "Tarnwick - The mouse stopped after 4 steps."));
    GameObject* mouse = w->Find("DungeonMouse(Clone)");
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(CellOf(mouse->transform.position()), (Cell{1, 2}));
}

}  // namespace
