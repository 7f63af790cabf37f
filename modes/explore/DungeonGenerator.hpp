#pragma once
// The generated dungeon of the explore mode ("Tarnwick" is the generator family's name in its
// log lines). DungeonGenerator lays floor tiles along random-walk lines from the origin, widens
// stretches into rooms, puts foes on room tiles, a key at the end of every line but the last and
// the boss at the end of the last; then it builds walls, doors and corners around the tiles
// (DungeonWalls.cpp). Occupancy is asked of the collision world with short downward rays; the
// generator keeps no grid. Its draws come from the world's dungeon stream, never the battles'.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class TileScript;
class Random;

class DungeonGenerator : public Component {
public:
    // One record per tile; the links and diagonal flags are filled by the wall pass.
    struct TileItem {
        Ref<GameObject> myTile;
        Ref<TileScript> myScript;
        std::weak_ptr<TileItem> uNeighbour, dNeighbour, lNeighbour, rNeighbour;
        bool neighbourUL = false, neighbourUR = false, neighbourDL = false, neighbourDR = false;
    };
    using Tile = std::shared_ptr<TileItem>;

    // ---- configuration (scene data; no defaults are set in code)
    std::string dungeonName = "Dungeon";
    Prefab tilePrefab;
    std::vector<Prefab> wallPrefabs, doorPrefabs, cornerPrefabs;
    int totalLines = 1;
    int maxTilesPerLine = 10;
    bool boundariesOn = false;
    int boundsX = 0, boundsZ = 0;
    bool terminateAtBounds = false;
    int changeDirChance = 0;
    int doorSpawnChance = 0;
    int doorSpawnStart = 0;
    int roomSpawnChance = 0;
    bool deleteDungeonOnNew = true;
    bool allowParallelLinesToTouch = false;
    bool generateContinuous = false;
    bool generateRooms = false;
    bool generateWalls = false, genWallsStart = false;
    bool generateCorners = false, genCornersStart = false;
    bool onlySpawnDoorsAtHallEnds = false;
    int minRoomLength = 1, maxRoomLength = 1;
    int minRoomWidth = 1, maxRoomWidth = 1;
    int roomMinDistanceEndOfLine = 0;
    int roomMinDistanceFromLast = 0;
    Prefab manualModeTemplatePrefab;
    float defaultTemplatePosX = 0, defaultTemplatePosZ = 0;
    Prefab mousePrefab;
    // The debug walker gives up after this many steps.
    int mouseMaxSteps = 500;
    std::vector<Prefab> bossKeys;
    Prefab enemyPrefab, chestPrefab, bossPrefab;

    // ---- state of a generation
    float maxXBound = 0, maxZBound = 0;
    bool manualModeOn = false, blankDungeonGen = false;
    Vector3 directions[4] = {{0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}};
    Vector3 currentDirection{}, lastDirection{};
    bool canChangeDirNow = true;
    bool dirHorizontal = false;
    float tileSize = 0, tileHeight = 0;
    float wallWidth = 0, wallHeight = 0, doorHeight = 0, cornerWidth = 0, cornerHeight = 0;
    std::vector<float> wallWidths, wallHeights, doorHeights, cornerWidths, cornerHeights;
    bool spawningRoom = false;
    int currentRoomLength = 0, currentRoomWidth = 0, currentRoomCounter = 0;
    int lastRoomEndTile = 0;
    Vector3 currentPos{};
    std::vector<Tile> spawnedTiles;
    std::vector<Tile> doorTiles;
    std::vector<Ref<GameObject>> allWalls, allDoors, allCorners;
    // Set: each generation starts a new tile list. The multi-floor plug-in clears it while it
    // stacks floors, whose tiles must all stay listed.
    bool clearTileList = true;
    Ref<GameObject> dungeonParent;
    int dungeonsSpawned = 0;
    int totalWalls = 0, totalCorners = 0;
    int numberOfKeysSpawned = 0;
    bool bossSpawned = false;
    Vector3 manCurrentPos{};
    int manCurrentL = 0, manCurrentW = 0;
    bool templatesOut = false;
    std::vector<Ref<GameObject>> currentTemplates;
    // Walk steps of the last generation, for the benchmark and the tests.
    int stepsWalked = 0;

    void Awake() override;
    void Start() override;

    // Why the configuration cannot generate ("" when it can): too few key or door templates for
    // the lines, a missing tile template.
    std::string ConfigurationError() const;

    // ---- the walk (DungeonGenerator.cpp)
    void GenDungeon();
    Vector3 GetNewDir();
    void SetRoomSize();
    void SpawnTile(Vector3 spawnPos, bool isARoom, int pathNumber, int roomWidth, int roomLength);
    void PopulateTileRandomly(Vector3 pos, TileScript& tile);
    bool CheckPosClear(Vector3 checkPos);
    void SetPrefabSizes();
    float GetDungeonHeight();

    // ---- walls, doors and corners (DungeonWalls.cpp)
    void SpawnWalls();
    void UpdateTileInfo(const Tile& tile);
    void SpawnTileWalls(const Tile& tile);
    void SpawnDoors();
    int IsReallyADoor(const Tile& tile);
    void SpawnDoor(const Tile& tile);
    void CheckDoorWalls();
    void SpawnCorners();
    int CheckCorner(const Tile& tile);
    void SpawnCorner(const Tile& tile);
    void FinishGen();
    void ClearDungeon();
    void FinaliseDungeon();

    // ---- the maintainer's operations (DungeonEditor.cpp)
    void GenerateBlankDungeon();
    void ImportDungeon();
    void DeleteDungeon();
    void ToggleManualMode(bool toggle);
    void MouseMazeCheckIfCompletable();

    // The record of the tile standing on a cell, found by a probe there (or nullptr).
    Tile TileAt(Vector3 cell, bool defaultLayerOnly);
    void Log(const std::string& line) const;

private:
    Random& Rng() const;
    // 1 to 100 (both ends) at most chance.
    bool Roll(int chance);
    // A probe: a ray from tileHeight above the point, straight down, tileHeight long.
    GameObject* Probe(Vector3 at, bool defaultLayerOnly);
    void PlaceAtLineEnd();
    // Keys and the boss the walk did not reach are put on the last free tiles placed.
    void PlaceMissingKeysAndBoss();
    GameObject* PlaceKeyOrBoss(const Prefab& what, Vector3 at);
};

class TileScript : public Component {
public:
    std::shared_ptr<DungeonGenerator::TileItem> tileItem;
    int pathNumber = 0;
    Ref<GameObject> enemy;
    int roomWidth = 0, roomLength = 0;
    bool ignoreForDoorChecks = false;
    bool isDoor = false;
    int neighboursTotal = 0;
    bool horizontalDoor = true;
    Ref<DungeonGenerator> dungeonGeneratorInstance;

    void Start() override;
};

// The debug walker: from the first tile it steps along line 1 once a second, logging door cells,
// and stops after the generator's mouseMaxSteps steps or where line 1 ends.
class DungeonMouse : public Component {
public:
    Ref<DungeonGenerator> generator;
    int steps = 0;
    void Begin(DungeonGenerator& dGen);
    void Update() override;

private:
    void Step(const DungeonGenerator::Tile& next);
    DungeonGenerator::Tile tile_, from_;
    float timer_ = 0;
    bool walking_ = false;
};
