// The generator's second pass: each tile's neighbours, walls on its open sides, chests in place of
// some room foes, door cells and their doors, the plain look of the walls beside a door, and the
// corner pieces of inner corners.
#include <algorithm>

#include "modes/explore/DungeonGenerator.hpp"
#include "platform/engine/Collision.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/World.hpp"

namespace {
// A null tile, or one whose object is gone, yields the origin; the loops that spawn walls and
// corners skip such tiles beforehand.
Vector3 PosOf(const DungeonGenerator::Tile& t) {
    GameObject* g = t ? t->myTile.get() : nullptr;
    return g ? g->transform.position() : Vector3{};
}
}  // namespace

// Starts a chain in which each step calls the next: SpawnDoors, CheckDoorWalls, SpawnCorners,
// FinishGen. The order matters, since doors need the door cells of all tiles, and the door look
// and the corners need the walls and neighbour links made here.
void DungeonGenerator::SpawnWalls() {
    for (const Tile& tile : spawnedTiles) {
        if (!tile->myTile || !tile->myScript) continue;
        UpdateTileInfo(tile);
        TileScript& s = *tile->myScript;
        // With four neighbours there is no open side, so such a tile gets no wall and its foe is
        // never swapped for a chest.
        if (s.neighboursTotal <= 3 && generateWalls) {
            SpawnTileWalls(tile);
            // The room must be at least 2 wide and 3 long with a sum above 5: 2 by 3 fails, 2 by 4
            // and 3 by 3 pass. The one-in-three draw comes last, so random numbers are used up
            // only for foes that qualify; reordering the tests would change the dungeon a seed
            // gives.
            if (GameObject* foe = s.enemy.get(); foe && s.roomWidth > 1 && s.roomLength > 2 &&
                                                  s.roomWidth + s.roomLength > 5 &&
                                                  world().dungeonRandom().RangeInclusive(1, 3) == 1) {
                world().DestroyImmediate(foe);
                // The chest takes over the foe's slot in the tile script. Without a chest prefab
                // the foe is still removed and the slot stays empty.
                s.enemy = chestPrefab ? world().Instantiate(chestPrefab, PosOf(tile) + Vector3::up() * 0.5f,
                                                            gameObject()->transform.rotation(), dungeonParent.get())
                                      : nullptr;
            }
        }
    }
    SpawnDoors();
}

// Rebuilds the four links from scratch and marks door cells. It only ever sets isDoor and appends
// to doorTiles, so a repeated pass must clear both first, as FinaliseDungeon does; otherwise a
// cell would be listed twice.
void DungeonGenerator::UpdateTileInfo(const Tile& tile) {
    tile->uNeighbour.reset(), tile->dNeighbour.reset(), tile->lNeighbour.reset(), tile->rNeighbour.reset();
    const Vector3 p = PosOf(tile);
    // Same order as directions: 0 is up, 1 down, 2 left, 3 right. The wall, door and corner code
    // relies on this pairing.
    std::weak_ptr<TileItem>* links[4] = {&tile->uNeighbour, &tile->dNeighbour, &tile->lNeighbour, &tile->rNeighbour};
    int count = 0;
    for (int k = 0; k < 4; ++k)
        if (Tile n = TileAt(p + directions[k] * tileSize, true)) {
            *links[k] = n;
            ++count;
        }
    TileScript& s = *tile->myScript;
    s.neighboursTotal = count;
    // A door cell has exactly two neighbours, and they face each other. With tiles only up and
    // down, the passage runs that way and horizontalDoor becomes true, which later leaves the door
    // unturned; with tiles only left and right the door is turned by 90 degrees.
    if (count != 2 || s.ignoreForDoorChecks) return;
    const bool forwardBack = !tile->uNeighbour.expired() && !tile->dNeighbour.expired();
    const bool leftRight = !tile->lNeighbour.expired() && !tile->rNeighbour.expired();
    if (!forwardBack && !leftRight) return;  // a bend
    s.horizontalDoor = forwardBack;
    s.isDoor = true;
    doorTiles.push_back(tile);
}

// Puts a wall on each side whose link is empty, so UpdateTileInfo must have run for this tile just
// before.
void DungeonGenerator::SpawnTileWalls(const Tile& tile) {
    const Vector3 p = PosOf(tile);
    const std::weak_ptr<TileItem>* links[4] = {&tile->uNeighbour, &tile->dNeighbour, &tile->lNeighbour,
                                               &tile->rNeighbour};
    for (int k = 0; k < 4; ++k) {
        if (!links[k]->expired() || wallPrefabs.empty()) continue;
        // One index serves wallPrefabs, wallHeights and wallWidths, so the three lists must stay
        // parallel.
        const auto w = static_cast<size_t>(world().dungeonRandom().Range(0, static_cast<int32_t>(wallPrefabs.size())));
        wallHeight = wallHeights[w];
        wallWidth = wallWidths[w];
        // Half a tile out less half the wall's thickness puts the outer face on the tile's edge:
        // with tileSize 4 and wallWidth 0.2 the wall's centre is 1.9 from the tile's. A wall 3
        // high on a tile 0.2 high is centred 1.6 up.
        const Vector3 at = p + directions[k] * (tileSize / 2 - wallWidth / 2) +
                           Vector3::up() * (wallHeight / 2 + tileHeight / 2);
        const Quaternion rot = k < 2 ? Quaternion::identity() : Quaternion::Euler(0, 90, 0);
        allWalls.emplace_back(world().Instantiate(wallPrefabs[w], at, rot, tile->myTile.get()));
        ++totalWalls;
    }
}

// Counts, from 0 to 2, the neighbours along the passage that are door cells themselves. In a
// straight hall of three cells the ends count 1 and the middle counts 2.
int DungeonGenerator::IsReallyADoor(const Tile& tile) {
    const Vector3 p = PosOf(tile);
    const TileScript& s = *tile->myScript;
    const Vector3 a = s.horizontalDoor ? directions[0] : directions[2];
    const Vector3 b = s.horizontalDoor ? directions[1] : directions[3];
    int count = 0;
    for (const Vector3& side : {a, b}) {
        GameObject* hit = Probe(p + side * tileSize, false);
        TileScript* other = hit ? hit->GetComponent<TileScript>() : nullptr;
        if (!other) {
            Log("Misfire detected");
            continue;
        }
        if (other->isDoor) ++count;
    }
    return count;
}

void DungeonGenerator::SpawnDoors() {
    // The first pass keeps only cells with a count of 1, the ends of a hall. Of a three-cell hall
    // counting 1, 2, 1 the middle is dropped.
    if (onlySpawnDoorsAtHallEnds) {
        // Every count of this pass is taken before any flag is cleared.
        std::vector<int> counts;
        for (const Tile& t : doorTiles) counts.push_back(IsReallyADoor(t));
        std::vector<Tile> kept;
        for (size_t k = 0; k < doorTiles.size(); ++k) {
            if (counts[k] == 1)
                kept.push_back(doorTiles[k]);
            else
                doorTiles[k]->myScript->isDoor = false;
        }
        doorTiles = std::move(kept);
    }
    std::vector<Tile> setAside;
    for (const Tile& t : doorTiles) {
        // This second check reads the flags as they change. In a two-cell hall both cells pass the
        // first test with 1; here the first still sees the second and is set aside, then the
        // second counts 0 and goes on to the chance draw. One hall so short gets at most one door.
        if (onlySpawnDoorsAtHallEnds && IsReallyADoor(t) >= 1) {
            t->myScript->isDoor = false;
            setAside.push_back(t);
        } else if (world().dungeonRandom().RangeInclusive(1, 100) <= doorSpawnChance) {
            SpawnDoor(t);
        } else {
            t->myScript->isDoor = false;
            setAside.push_back(t);
        }
    }
    // Removed only after the loop, because erasing from doorTiles while walking it would
    // invalidate the iteration. What stays is the cells that got a door, which CheckDoorWalls goes
    // through.
    std::erase_if(doorTiles, [&](const Tile& t) { return std::find(setAside.begin(), setAside.end(), t) != setAside.end(); });
    CheckDoorWalls();
}

void DungeonGenerator::SpawnDoor(const Tile& tile) {
    const TileScript& s = *tile->myScript;
    // Path numbers beyond the list share the last prefab: with three door prefabs, path 5 takes
    // index 2, and a negative path takes index 0.
    const auto index = static_cast<size_t>(std::clamp(s.pathNumber, 0, static_cast<int>(doorPrefabs.size()) - 1));
    doorHeight = doorHeights.empty() ? 0 : doorHeights[0];
    const Vector3 at = PosOf(tile) + Vector3::up() * (doorHeight / 2 + tileHeight / 2);
    const Quaternion rot = s.horizontalDoor ? Quaternion::identity() : Quaternion::Euler(0, 90, 0);
    allDoors.emplace_back(world().Instantiate(doorPrefabs[index], at, rot, tile->myTile.get()));
}

void DungeonGenerator::CheckDoorWalls() {
    const ObjectSpec* plain = wallPrefabs.empty() ? nullptr : wallPrefabs[0].spec();
    struct {
        ModelShape shape;
        Color color;
        Vector3 size;
        std::string label;
    } look{};
    bool haveLook = false;
    if (plain) {
        // The look is read from a throwaway instance placed far below the dungeon. Its values are
        // copied into look, so they outlive the sample, which is destroyed at once.
        if (GameObject* sample = world().Instantiate(wallPrefabs[0], Vector3{0, -10000, 0}, Quaternion::identity())) {
            if (Model* m = sample->GetComponentInChildren<Model>(true)) {
                look.shape = m->shape, look.color = m->color, look.size = m->size, look.label = m->label;
                haveLook = true;
            }
            world().DestroyImmediate(sample);
        }
    }
    for (const Tile& t : doorTiles) {
        const TileScript& s = *t->myScript;
        const Vector3 p = PosOf(t);
        // The rays run across the passage, to the sides where the cell's walls stand. They start a
        // quarter tile along the passage from the centre: with tileSize 4, 1 unit off centre and
        // reaching 2 to each side.
        const Vector3 from = p + Vector3::up() * tileHeight + (s.horizontalDoor ? directions[0] : directions[3]) * (tileSize / 4);
        const Vector3 a = s.horizontalDoor ? directions[2] : directions[0];
        const Vector3 b = s.horizontalDoor ? directions[3] : directions[1];
        for (const Vector3& dir : {a, b}) {
            // Only as far as this cell's own edge, and only wall pieces take the plain look.
            for (const RaycastHit& hit : physics::RaycastAll(world(), from, dir, tileSize / 2)) {
                const bool isWall = std::any_of(allWalls.begin(), allWalls.end(),
                                                [&](const Ref<GameObject>& w) { return w.get() == hit.object; });
                if (!isWall || !haveLook) continue;
                if (Model* m = hit.object->GetComponentInChildren<Model>(true)) {
                    m->shape = look.shape, m->color = look.color, m->size = look.size, m->label = look.label;
                }
            }
        }
    }
    SpawnCorners();
}

void DungeonGenerator::SpawnCorners() {
    totalCorners = 0;
    for (const Tile& tile : spawnedTiles) {
        if (!tile->myTile || !tile->myScript) continue;
        // CheckCorner comes first in the test so that the diagonal flags are refreshed even with
        // corners switched off. Four diagonal tiles leave no inner corner to fill.
        if (CheckCorner(tile) != 4 && generateCorners) SpawnCorner(tile);
    }
    FinishGen();
}

// Stores which diagonal tiles exist for SpawnCorner to read, and returns how many there are.
int DungeonGenerator::CheckCorner(const Tile& tile) {
    const Vector3 p = PosOf(tile);
    const Vector3 f = directions[0] * tileSize, l = directions[2] * tileSize, r = directions[3] * tileSize,
                  b = directions[1] * tileSize;
    tile->neighbourUL = Probe(p + f + l, false) != nullptr;
    tile->neighbourUR = Probe(p + f + r, false) != nullptr;
    tile->neighbourDL = Probe(p + b + l, false) != nullptr;
    tile->neighbourDR = Probe(p + b + r, false) != nullptr;
    return int(tile->neighbourUL) + int(tile->neighbourUR) + int(tile->neighbourDL) + int(tile->neighbourDR);
}

// An inner corner is where both adjoining sides have a tile but the diagonal between them has
// none: tiles to the left and up without one up-left get a piece in that corner. It needs the
// links from UpdateTileInfo and the flags from CheckCorner.
void DungeonGenerator::SpawnCorner(const Tile& tile) {
    const Vector3 p = PosOf(tile);
    struct Diagonal {
        bool flag;
        bool sideA, sideB;
        Vector3 towards;
    } diagonals[4] = {
        {tile->neighbourUL, !tile->lNeighbour.expired(), !tile->uNeighbour.expired(), directions[2] + directions[0]},
        {tile->neighbourUR, !tile->rNeighbour.expired(), !tile->uNeighbour.expired(), directions[3] + directions[0]},
        {tile->neighbourDL, !tile->lNeighbour.expired(), !tile->dNeighbour.expired(), directions[2] + directions[1]},
        {tile->neighbourDR, !tile->rNeighbour.expired(), !tile->dNeighbour.expired(), directions[3] + directions[1]},
    };
    for (const Diagonal& d : diagonals) {
        if (d.flag || !d.sideA || !d.sideB || cornerPrefabs.empty()) continue;
        const auto c = static_cast<size_t>(world().dungeonRandom().Range(0, static_cast<int32_t>(cornerPrefabs.size())));
        cornerWidth = cornerWidths[c];
        cornerHeight = cornerHeights[c];
        // The sum of two directions moves the piece along both axes: with tileSize 4 and
        // cornerWidth 0.5 it sits 1.75 out on each, flush with both edges.
        const Vector3 at = p + d.towards * (tileSize / 2 - cornerWidth / 2) +
                           Vector3::up() * (cornerHeight / 2 + tileHeight / 2);
        allCorners.emplace_back(world().Instantiate(cornerPrefabs[c], at, Quaternion::identity(), tile->myTile.get()));
        ++totalCorners;
    }
}

void DungeonGenerator::FinishGen() {
    // A blank generation ran with altered settings; the saved ones return here, at the end of the
    // chain, because walls, doors and corners all read them earlier.
    if (blankDungeonGen) {
        generateWalls = genWallsStart;
        doorSpawnChance = doorSpawnStart;
        generateCorners = genCornersStart;
        blankDungeonGen = false;
    }
    ToggleManualMode(false);
}

// Removes walls, doors and corner pieces but leaves tiles, foes and chests. A piece may already be
// gone, hence the test on each reference.
void DungeonGenerator::ClearDungeon() {
    for (auto* list : {&allWalls, &allDoors, &allCorners}) {
        for (const Ref<GameObject>& g : *list)
            if (g) world().DestroyImmediate(g.get());
        list->clear();
    }
}

// Redoes the whole second pass on the existing tiles. Old pieces, the door list and the door flags
// must go first, or SpawnWalls would add to them.
void DungeonGenerator::FinaliseDungeon() {
    ClearDungeon();
    doorTiles.clear();
    for (const Tile& t : spawnedTiles)
        if (TileScript* s = t->myScript.get()) s->isDoor = false;
    SpawnWalls();
}
