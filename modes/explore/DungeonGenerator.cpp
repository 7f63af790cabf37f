/*
 * Turns the scene's configuration into a laid-out dungeon. SetPrefabSizes measures the templates
 * first, because the walk's step, the bounds and the length of the occupancy probe all come from
 * the tile's size. GenDungeon then moves currentPos one tile at a time, laying tiles through
 * SpawnTile where a probe finds the cell free, turning through GetNewDir and widening the line
 * while spawningRoom is set. The wall pass follows once all lines are laid, and
 * PlaceMissingKeysAndBoss comes last. Random draws share one stream through Rng, so adding,
 * dropping or reordering a draw changes the dungeon that a seed gives.
 */
#include "modes/explore/DungeonGenerator.hpp"

#include <algorithm>

#include "modes/explore/OverworldManager.hpp"
#include "platform/engine/Collision.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"

REGISTER_COMPONENT(DungeonGenerator) {
    t.Field("dungeonName", &DungeonGenerator::dungeonName)
        .Doc("Start of the generated dungeon's root name; the generation's number follows it.")
        .Field("tilePrefab", &DungeonGenerator::tilePrefab)
        .Doc("Floor tile template, with a TileScript, a box collider and a model whose size gives the tile size.")
        .Field("wallPrefabs", &DungeonGenerator::wallPrefabs)
        .Doc("Wall pieces, one drawn at random for each open side of a tile.")
        .Field("doorPrefabs", &DungeonGenerator::doorPrefabs)
        .Doc("Door pieces by line number (0 for room side tiles); at least the number of lines plus one.")
        .Field("cornerPrefabs", &DungeonGenerator::cornerPrefabs)
        .Doc("Corner pieces, one drawn at random for each inner corner.")
        .Field("totalLines", &DungeonGenerator::totalLines, FieldRange{1, 64})
        .Doc("Number of random-walk lines.")
        .Field("maxTilesPerLine", &DungeonGenerator::maxTilesPerLine, FieldRange{1, 2000})
        .Doc("Tiles each line places.")
        .Field("boundariesOn", &DungeonGenerator::boundariesOn)
        .Doc("Whether the walk stays inside a rectangle around the origin.")
        .Field("boundsX", &DungeonGenerator::boundsX, FieldRange{0, 1000})
        .Doc("Half-width of that rectangle along x, in tiles.")
        .Field("boundsZ", &DungeonGenerator::boundsZ, FieldRange{0, 1000})
        .Doc("Half-depth of that rectangle along z, in tiles.")
        .Field("terminateAtBounds", &DungeonGenerator::terminateAtBounds)
        .Doc("Whether a line ends at the rectangle's edge (otherwise the walker jumps back to the origin).")
        .Field("changeDirChance", &DungeonGenerator::changeDirChance, FieldRange{0, 100})
        .Doc("Percent chance of a new direction after each step.")
        .Field("doorSpawnChance", &DungeonGenerator::doorSpawnChance, FieldRange{0, 100})
        .Doc("Percent chance that a door cell gets a door.")
        .Field("roomSpawnChance", &DungeonGenerator::roomSpawnChance, FieldRange{0, 100})
        .Doc("Percent chance that a room starts at a step where one may.")
        .Field("deleteDungeonOnNew", &DungeonGenerator::deleteDungeonOnNew)
        .Doc("Whether a new generation first removes the previous dungeon.")
        .Field("allowParallelLinesToTouch", &DungeonGenerator::allowParallelLinesToTouch)
        .Doc("Whether room tiles may border other tiles; the direction then changes at every successful roll.")
        .Field("generateContinuous", &DungeonGenerator::generateContinuous)
        .Doc("Whether each line goes on where the previous one ended (otherwise it starts near the origin).")
        .Field("generateRooms", &DungeonGenerator::generateRooms)
        .Doc("Whether rooms are made.")
        .Field("generateWalls", &DungeonGenerator::generateWalls)
        .Doc("Whether walls are built.")
        .Field("generateCorners", &DungeonGenerator::generateCorners)
        .Doc("Whether corner pieces are built.")
        .Field("onlySpawnDoorsAtHallEnds", &DungeonGenerator::onlySpawnDoorsAtHallEnds)
        .Doc("Whether doors stand only at the ends of corridors.")
        .Field("minRoomLength", &DungeonGenerator::minRoomLength, FieldRange{1, 100})
        .Doc("Shortest room, in rows.")
        .Field("maxRoomLength", &DungeonGenerator::maxRoomLength, FieldRange{1, 100})
        .Doc("Longest room, in rows.")
        .Field("minRoomWidth", &DungeonGenerator::minRoomWidth, FieldRange{0, 100})
        .Doc("Narrowest room, in tiles on each side of the line.")
        .Field("maxRoomWidth", &DungeonGenerator::maxRoomWidth, FieldRange{0, 100})
        .Doc("Widest room, in tiles on each side of the line.")
        .Field("roomMinDistanceEndOfLine", &DungeonGenerator::roomMinDistanceEndOfLine, FieldRange{0, 2000})
        .Doc("No room starts this many steps or fewer from either end of a line.")
        .Field("roomMinDistanceFromLast", &DungeonGenerator::roomMinDistanceFromLast, FieldRange{0, 2000})
        .Doc("Least gap in steps between the end of a room and the start of the next.")
        .Field("manualModeTemplatePrefab", &DungeonGenerator::manualModeTemplatePrefab)
        .Doc("Template of the manual edit mode's marker.")
        .Field("defaultTemplatePosX", &DungeonGenerator::defaultTemplatePosX)
        .Doc("Manual edit mode's start along x, in units of distance.")
        .Field("defaultTemplatePosZ", &DungeonGenerator::defaultTemplatePosZ)
        .Doc("Manual edit mode's start along z, in units of distance.")
        .Field("mousePrefab", &DungeonGenerator::mousePrefab)
        .Doc("Template of the debug walker that checks line 1.")
        .Field("mouseMaxSteps", &DungeonGenerator::mouseMaxSteps, FieldRange{0, 100000})
        .Doc("Steps after which the debug walker gives up.")
        .Field("bossKeys", &DungeonGenerator::bossKeys)
        .Doc("Key templates in line order, one for each line but the last.")
        .Field("enemyPrefab", &DungeonGenerator::enemyPrefab)
        .Doc("Foe placed on room tiles.")
        .Field("chestPrefab", &DungeonGenerator::chestPrefab)
        .Doc("Chest that takes the place of some room foes; its rotation is also the keys'.")
        .Field("bossPrefab", &DungeonGenerator::bossPrefab)
        .Doc("The boss at the end of the last line.");
}
REGISTER_COMPONENT(TileScript) {
    t.Field("ignoreForDoorChecks", &TileScript::ignoreForDoorChecks)
        .Doc("Whether the tile never becomes a door cell.");
}

// ---------------------------------------------------------------- set-up

namespace {
// The size of a template's model: its root's, or the largest among its children's.
Vector3 ModelSize(const ObjectSpec& spec, bool& found) {
    // The first Model component decides and the children are then not looked at. A model without a
    // size field counts as 1 by 2 by 1, and when several field sets give a size the last one
    // holds. A size of (4, 1, 4) under a scale of (2, 1, 2) gives (8, 1, 8).
    for (const ComponentSpec& c : spec.components) {
        if (c.type != "Model") continue;
        Vector3 size{1, 2, 1};
        for (const auto& set : c.fieldSets)
            if (auto it = set.fields().find("size"); it != set.fields().end() && it->is_array() && it->size() == 3)
                size = {it->at(0).get<float>(), it->at(1).get<float>(), it->at(2).get<float>()};
        found = true;
        return {size.x * spec.scale.x, size.y * spec.scale.y, size.z * spec.scale.z};
    }
    // The largest value is taken for each axis on its own: children of (4, 1, 1) and (1, 3, 2)
    // give (4, 3, 2). found tells a template without any model from one whose model has size 0.
    Vector3 best{};
    for (const ObjectSpec& child : spec.children) {
        bool f = false;
        const Vector3 s = ModelSize(child, f);
        if (!f) continue;
        found = true;
        best = {std::max(best.x, s.x), std::max(best.y, s.y), std::max(best.z, s.z)};
    }
    return best;
}
// An unset template, or one without a model, measures zero on every axis.
Vector3 SizeOf(const Prefab& p) {
    bool found = false;
    return p ? ModelSize(*p.spec(), found) : Vector3{};
}
}  // namespace

void DungeonGenerator::Log(const std::string& line) const { world().services().Log(line); }
Random& DungeonGenerator::Rng() const { return world().dungeonRandom(); }
// A chance of 0 never succeeds, since the lowest draw is 1, and 100 always does. A number is drawn
// from the stream in either case.
bool DungeonGenerator::Roll(int chance) { return Rng().RangeInclusive(1, 100) <= chance; }

// Collects every reason rather than stopping at the first. Three lines need 2 keys and 4 doors,
// for instance. The key count is what lets PlaceAtLineEnd index bossKeys without a test of its
// own.
std::string DungeonGenerator::ConfigurationError() const {
    std::string why;
    auto add = [&](const std::string& s) { why += (why.empty() ? "" : "; ") + s; };
    if (!tilePrefab) add("no tile template");
    if (static_cast<int>(bossKeys.size()) < totalLines - 1)
        add(std::to_string(totalLines) + " lines need " + std::to_string(totalLines - 1) + " key templates, found " +
            std::to_string(bossKeys.size()));
    if (static_cast<int>(doorPrefabs.size()) < totalLines + 1)
        add(std::to_string(totalLines) + " lines need " + std::to_string(totalLines + 1) +
            " door templates (one for room tiles and one per line), found " + std::to_string(doorPrefabs.size()));
    if (wallPrefabs.empty() && generateWalls) add("walls are on but there is no wall template");
    if (cornerPrefabs.empty() && generateCorners) add("corners are on but there is no corner template");
    if (!bossPrefab) add("no boss template");
    return why;
}

void DungeonGenerator::Awake() {
    // A configuration the walk would read beyond is refused when the scene loads.
    if (const std::string why = ConfigurationError(); !why.empty()) {
        // This only reports the problem; GenDungeon makes the same test again and is what refuses
        // to run.
        Log("Tarnwick - ERROR: The dungeon cannot be generated: " + why + ".");
    }
}

void DungeonGenerator::Start() {
    OverworldManager* owm = OverworldManager::owm.get();
    if (owm && owm->dungeonParent) {
        // One dungeon a run: later visits keep the one there is.
        world().Destroy(gameObject());
        return;
    }
    // The generator is passed as a parameter, not captured: a coroutine keeps its parameters in
    // its own frame, while the captures would vanish with the temporary lambda at the end of this
    // statement.
    StartRoutine([](DungeonGenerator* self) -> Routine {
        co_await Wait(0.2);
        self->GenDungeon();
    }(this));
}

// Tiles are taken as square, with x giving the step length. The size lists run parallel to their
// template lists, index by index, and are emptied first because both GenDungeon and
// GetDungeonHeight call this, so a second call must not append.
void DungeonGenerator::SetPrefabSizes() {
    const Vector3 tile = SizeOf(tilePrefab);
    tileSize = tile.x;
    tileHeight = tile.y;
    wallWidths.clear(), wallHeights.clear(), doorHeights.clear(), cornerWidths.clear(), cornerHeights.clear();
    for (const Prefab& p : wallPrefabs) {
        const Vector3 s = SizeOf(p);
        wallWidths.push_back(s.z);
        wallHeights.push_back(s.y);
    }
    for (const Prefab& p : doorPrefabs) doorHeights.push_back(SizeOf(p).y);
    for (const Prefab& p : cornerPrefabs) {
        const Vector3 s = SizeOf(p);
        cornerWidths.push_back(s.z);
        cornerHeights.push_back(s.y);
    }
}

// Measures the templates itself, so it can be called before any generation. Walls of 3 and 4 over
// a tile of 0.5 give 4.5; without walls the tile's height remains.
float DungeonGenerator::GetDungeonHeight() {
    SetPrefabSizes();
    float tallest = 0;
    for (float h : wallHeights) tallest = std::max(tallest, h);
    return tallest + tileHeight;
}

// ---------------------------------------------------------------- probes

GameObject* DungeonGenerator::Probe(Vector3 at, bool defaultLayerOnly) {
    // The ray ends at the point itself, so something lying wholly below the cell is not met. The
    // walk relies on a tile being found by the very next probe after it is laid.
    const Vector3 from = at + Vector3::up() * tileHeight;
    auto hit = physics::Raycast(world(), from, -Vector3::up(), tileHeight,
                                defaultLayerOnly ? layers::Mask(layers::kDefault) : layers::kAll);
    return hit ? hit->object : nullptr;
}

// Anything the ray meets on any layer makes a cell occupied, not just a floor tile.
bool DungeonGenerator::CheckPosClear(Vector3 checkPos) { return Probe(checkPos, false) == nullptr; }

// Gives nullptr both for an empty cell and when the object hit carries no TileScript itself. The
// way from object to record is the tileItem link set in SpawnTile.
DungeonGenerator::Tile DungeonGenerator::TileAt(Vector3 cell, bool defaultLayerOnly) {
    GameObject* g = Probe(cell, defaultLayerOnly);
    TileScript* s = g ? g->GetComponent<TileScript>() : nullptr;
    return s ? s->tileItem : nullptr;
}

// Unless lines may touch, calls alternate between turning and merely allowing the next turn. After
// a turn at cell A, a successful roll at the next cell B keeps the heading, and one at C turns
// again. Two turns are thus at least two tiles apart, which leaves a free cell between the legs of
// a U-turn.
Vector3 DungeonGenerator::GetNewDir() {
    Vector3 d = currentDirection;
    auto draw = [&] {
        do {
            // Draws until the direction differs from lastDirection, so heading along +x leaves +z,
            // -z and -x; turning right back is possible. The zero vector set at the start of a
            // generation matches none of the four, so all are open then.
            d = directions[Rng().Range(0, 4)];
        } while (d == lastDirection);
    };
    if (allowParallelLinesToTouch) {
        draw();
    } else if (canChangeDirNow) {
        draw();
        canChangeDirNow = false;
    } else {
        canChangeDirNow = true;
    }
    dirHorizontal = d == directions[2] || d == directions[3];
    return d;
}

// Both limits are included. Width counts tiles on each side of the line, so a width of 2 makes a
// room 5 tiles across.
void DungeonGenerator::SetRoomSize() {
    currentRoomLength = Rng().RangeInclusive(minRoomLength, maxRoomLength);
    currentRoomWidth = Rng().RangeInclusive(minRoomWidth, maxRoomWidth);
}

// Creates the tile and its record and ties them both ways: the record refers to object and script,
// and the script owns a share of the record. Path number 0 marks tiles that belong to no line.
void DungeonGenerator::SpawnTile(Vector3 spawnPos, bool isARoom, int pathNumber, int roomWidth, int roomLength) {
    GameObject* root = dungeonParent.get();
    GameObject* g = world().Instantiate(tilePrefab, spawnPos, TurnOf(tilePrefab), root);
    auto item = std::make_shared<TileItem>();
    item->myTile = g;
    TileScript* s = g->GetComponent<TileScript>();
    if (!s) s = g->AddComponent<TileScript>();
    item->myScript = s;
    s->pathNumber = pathNumber;
    s->isDoor = false;
    s->horizontalDoor = true;
    s->neighboursTotal = 0;
    s->tileItem = item;
    s->roomWidth = roomWidth;
    s->roomLength = roomLength;
    spawnedTiles.push_back(item);
    if (isARoom) PopulateTileRandomly(spawnPos, *s);
}

void DungeonGenerator::PopulateTileRandomly(Vector3 pos, TileScript& tile) {
    // One room tile in nine gets a foe. The draw comes before the template test, so an unset
    // enemyPrefab does not shift the later draws. The tile's enemy field then keeps
    // PlaceMissingKeysAndBoss off that tile.
    if (Rng().RangeInclusive(1, 9) != 1 || !enemyPrefab) return;
    tile.enemy = world().Instantiate(enemyPrefab, pos + Vector3::up() * 0.5f, gameObject()->transform.rotation(),
                                     dungeonParent.get());
}

GameObject* DungeonGenerator::PlaceKeyOrBoss(const Prefab& what, Vector3 at) {
    if (!what) return nullptr;
    return world().Instantiate(what, at, TurnOf(chestPrefab), dungeonParent.get());
}

void DungeonGenerator::PlaceAtLineEnd() {
    // currentPos is still the line's last tile here. The offset goes back one unit of distance,
    // not one tile: from (8, 0, 4) heading +x the place is (7, 1.5, 4).
    const Vector3 at = currentPos + Vector3::up() * 1.5f - currentDirection;
    if (numberOfKeysSpawned < totalLines - 1) {
        PlaceKeyOrBoss(bossKeys[static_cast<size_t>(numberOfKeysSpawned)], at);
        ++numberOfKeysSpawned;
    } else if (!bossSpawned) {
        PlaceKeyOrBoss(bossPrefab, at);
        bossSpawned = true;
    }
}

void DungeonGenerator::PlaceMissingKeysAndBoss() {
    if (blankDungeonGen || !dungeonParent) return;
    // The last tiles placed that hold nothing yet, newest first; the boss takes the newest.
    std::vector<TileScript*> free;
    for (auto it = spawnedTiles.rbegin(); it != spawnedTiles.rend(); ++it) {
        TileScript* s = (*it)->myScript.get();
        // The parent test matters while floors are stacked: the list then still holds tiles of
        // other floors, which must not receive this floor's keys.
        if (!s || s->enemy || s->isDoor || s->gameObject()->parent() != dungeonParent.get()) continue;
        free.push_back(s);
    }
    // The index is shared by all placements, so each takes a tile of its own. With four lines, one
    // key placed and no boss yet, the boss goes on free[0] and keys 1 and 2 on free[1] and
    // free[2].
    size_t next = 0;
    auto place = [&](const Prefab& what) {
        if (next >= free.size()) return;
        const Vector3 at = free[next++]->gameObject()->transform.position() + Vector3::up() * 1.5f;
        PlaceKeyOrBoss(what, at);
    };
    if (!bossSpawned && bossPrefab) {
        place(bossPrefab);
        bossSpawned = true;
    }
    while (numberOfKeysSpawned < totalLines - 1 && next < free.size())
        place(bossKeys[static_cast<size_t>(numberOfKeysSpawned++)]);
}

// ---------------------------------------------------------------- the walk

void DungeonGenerator::GenDungeon() {
    // Tested before any state changes, so a refused generation leaves an existing dungeon
    // standing.
    if (!ConfigurationError().empty()) {
        Log("Tarnwick - ERROR: The dungeon cannot be generated: " + ConfigurationError() + ".");
        return;
    }
    // Set-up.
    SetPrefabSizes();
    numberOfKeysSpawned = 0;
    bossSpawned = false;
    stepsWalked = 0;
    allWalls.clear(), allDoors.clear(), allCorners.clear(), doorTiles.clear();
    // A new tile list for each generation, unless floors are being stacked: the records of an
    // earlier, destroyed dungeon must never be walked again.
    if (clearTileList) spawnedTiles.clear();
    spawningRoom = false;
    currentPos = Vector3{};
    // Nothing of an earlier generation steers this one: a seed gives one dungeon.
    currentDirection = lastDirection = Vector3{};
    canChangeDirNow = true;
    ++dungeonsSpawned;
    currentDirection = lastDirection = GetNewDir();
    // Bounds are given in tiles and compared in units of distance: 5 tiles of size 4 allow -20 to
    // 20 inclusive, 11 cells across.
    maxXBound = tileSize * static_cast<float>(boundsX);
    maxZBound = tileSize * static_cast<float>(boundsZ);
    // Removed at once, not at the end of the frame, because the origin test below and the walk's
    // probes would otherwise still hit the old tiles.
    if (dungeonParent && deleteDungeonOnNew) {
        world().DestroyImmediate(dungeonParent.get());
        dungeonParent = {};
    }
    // Has to follow the removal above. It matters when the list was kept: records whose tile is
    // gone are dropped and those of standing floors stay.
    std::erase_if(spawnedTiles, [](const Tile& t) { return !t->myTile; });
    if (!blankDungeonGen && !CheckPosClear(Vector3{})) {
        Log("Tarnwick - ERROR: Something is blocking the generation.");
        Log("Tarnwick - Ensure there are no objects / colliders at 0,0,0.");
        return;
    }
    GameObject* root = world().CreateObject(dungeonName + std::to_string(dungeonsSpawned));
    // The root outlives scene changes, and the manager's reference to it is what makes Start drop
    // the generator on a later visit.
    world().DontDestroyOnLoad(root);
    dungeonParent = root;
    if (OverworldManager* owm = OverworldManager::owm.get()) owm->dungeonParent = root;

    // A wrapped walker goes back to where its lines start, on their floor.
    const float lineFloor = generateContinuous ? 0.0f : -0.5f;
    // Counts steps since the last tile laid, or counted in a blank run. It lives outside the line
    // loop, so fruitless steps add up from one line to the next.
    int g = 0;
    for (int line = 1; line <= totalLines; ++line) {
        lastRoomEndTile = 0;
        canChangeDirNow = true;
        // The flag set just above makes this a real draw, so a line never starts in the heading
        // held before it.
        currentDirection = lastDirection = GetNewDir();
        if (!generateContinuous) currentPos = Vector3{0, -0.5f, 0};
        int i = 1;
        // i is the number of the next tile, from 1 to maxTilesPerLine. Steps over occupied cells
        // leave it unchanged, so a line starting on tiles already laid walks across them and still
        // lays its full number.
        while (i <= maxTilesPerLine) {
            ++stepsWalked;
            if (g == 2000) {
                Log("Tarnwick - ERROR: Generation force quit to prevent infinite loop.");
                Log("Tarnwick - No free space can be found, unable to spawn new tiles.");
                Log("Tarnwick - Try lowering lines, max tiles or direction change variables.");
                FinaliseDungeon();
                PlaceMissingKeysAndBoss();
                return;
            }
            if (boundariesOn && (currentPos.x < -maxXBound || currentPos.x > maxXBound || currentPos.z < -maxZBound ||
                                 currentPos.z > maxZBound)) {
                // When lines end at the edge, the position stays outside and each pass only raises
                // i until the line runs out: from i = 30 of 50 that takes 21 passes. Such a line
                // never reaches PlaceAtLineEnd.
                if (terminateAtBounds) {
                    ++i;
                } else {
                    Log("DEV-LOG: Line wrapped.");
                    currentPos = Vector3{0, lineFloor, 0};
                }
                ++g;
                continue;
            }
            bool roll = true;
            if (!CheckPosClear(currentPos)) {
                // Within a room the heading must hold even over an occupied cell, or the next row
                // would not line up. The cell does not count as a row.
                roll = !spawningRoom;
            } else if (blankDungeonGen) {
                ++i;
                g = 0;
            } else {
                // The decision to start a room falls after this call, so the line tile of a room's
                // first row is laid as a corridor tile and draws no foe.
                SpawnTile(currentPos, spawningRoom, line, 0, 0);
                ++i;
                // i has already moved on to the next tile. With 50 tiles and an end distance of 5,
                // a room may start at i = 5 to 44; with a last room ended at 20 and a gap of 3,
                // not before 24. The roll stands last so that a number is drawn only where a room
                // is possible.
                if (!spawningRoom && generateRooms && i >= roomMinDistanceEndOfLine &&
                    i < maxTilesPerLine - roomMinDistanceEndOfLine && i > lastRoomEndTile + roomMinDistanceFromLast &&
                    Roll(roomSpawnChance)) {
                    currentRoomCounter = 0;
                    spawningRoom = true;
                    SetRoomSize();
                }
                g = 0;
                if (spawningRoom) {
                    ++currentRoomCounter;
                    // The sides lie across the heading: along z for a line running along x, and
                    // along x otherwise.
                    const Vector3 sideA = dirHorizontal ? directions[0] : directions[2];
                    const Vector3 sideB = dirHorizontal ? directions[1] : directions[3];
                    for (int m = 1; m <= currentRoomWidth; ++m)
                        for (const Vector3& side : {sideA, sideB}) {
                            const Vector3 cell = currentPos + side * (static_cast<float>(m) * tileSize);
                            const Vector3 beyond = currentPos + side * (static_cast<float>(m + 1) * tileSize);
                            // Unless tiles may touch, the cell one further out must be free too,
                            // which keeps a gap to whatever lies there. Working outward keeps this
                            // row's own tiles from blocking it. A refused cell does not stop the
                            // wider ones from being tried.
                            if (CheckPosClear(cell) && (allowParallelLinesToTouch || CheckPosClear(beyond)))
                                SpawnTile(cell, true, 0, currentRoomWidth, currentRoomLength);
                        }
                    // The row that completes the room leaves roll true, so the line may turn right
                    // there. A room of length 1 opens and closes within one step.
                    if (currentRoomCounter == currentRoomLength) {
                        lastRoomEndTile = i;
                        spawningRoom = false;
                        currentRoomLength = currentRoomWidth = 0;
                    } else {
                        roll = false;  // rooms are straight
                    }
                }
            }
            // Nothing is drawn while roll is false. A success may still keep the heading, as
            // GetNewDir decides.
            if (roll && Roll(changeDirChance)) currentDirection = lastDirection = GetNewDir();
            // Must come before the move below, which takes currentPos off the last tile.
            if (i == maxTilesPerLine + 1) PlaceAtLineEnd();
            currentPos += currentDirection * tileSize;
            ++g;
        }
        // A room cut short by the end of its line is closed here, or the next line would begin in
        // the middle of it.
        if (spawningRoom) {
            spawningRoom = false;
            lastRoomEndTile = currentRoomLength = currentRoomWidth = 0;
        }
    }
    // Walls wait for all lines, since a later line may lay tiles beside an earlier one. The
    // placement below passes over door cells and therefore runs after this pass.
    SpawnWalls();
    // A line cut off at the bounds places nothing at its end: the boss is never left out.
    PlaceMissingKeysAndBoss();
}

// ---------------------------------------------------------------- the tile

void TileScript::Start() {
    // The reference stays unset when the scene holds no generator.
    if (auto* g = world().FindObjectOfType<DungeonGenerator>()) dungeonGeneratorInstance = g;
}
