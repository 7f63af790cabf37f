// The generator's maintainer operations: a blank generation, importing a laid-out dungeon,
// deleting it, the manual edit mode's switch and the debug walker. Nothing in play calls them;
// the dungeon tool (DungeonTool.cpp) and the tests do.
#include "modes/explore/DungeonGenerator.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(DungeonMouse) {}

// Runs the walk without laying tiles, which leaves a fresh root for ImportDungeon to fill. Walls,
// doors and corners are switched off first and noted in the start fields: a doorSpawnChance of 30
// becomes 0 and doorSpawnStart 30. Each is noted only while it is on, so a second call cannot
// overwrite the 30 with 0.
void DungeonGenerator::GenerateBlankDungeon() {
    blankDungeonGen = true;
    if (generateWalls) {
        generateWalls = false;
        genWallsStart = true;
    }
    if (doorSpawnChance > 0) {
        doorSpawnStart = doorSpawnChance;
        doorSpawnChance = 0;
    }
    if (generateCorners) {
        generateCorners = false;
        genCornersStart = true;
    }
    GenDungeon();
}

void DungeonGenerator::ImportDungeon() {
    if (dungeonParent) {
        Log("Tarnwick - ERROR: There is a generated dungeon in scene, please delete.");
        return;
    }
    GameObject* import = world().Find("Import");
    if (!import) {
        Log("Tarnwick - ERROR: Dungeon: 'Import' not found in scene.");
        return;
    }
    // The blank generation creates the root that SpawnTile hangs the imported tiles under, so it
    // has to come before them.
    GenerateBlankDungeon();
    std::vector<TileScript*> tiles = import->GetComponentsInChildren<TileScript>(true);
    if (tiles.empty()) {
        Log("Tarnwick - ERROR: No tiles found to import, are you trying to import the correct Dungeon?");
        return;
    }
    // The places are copied out because destroying the import object takes its tile scripts with
    // it. The new tiles get path number 0 and do not count as room tiles, so no foe is drawn for
    // them.
    std::vector<Vector3> places;
    for (TileScript* t : tiles) places.push_back(t->gameObject()->transform.position());
    world().DestroyImmediate(import);
    for (const Vector3& p : places) SpawnTile(p, false, 0, 0, 0);
    if (GameObject* root = dungeonParent.get()) {
        root->name = "(Imported) " + root->name;
        Log("Tarnwick - Log: Dungeon imported successfully.");
        Log("Tarnwick - Imported Dungeon saved as: " + root->name);
    }
}

void DungeonGenerator::DeleteDungeon() {
    if (GameObject* root = dungeonParent.get()) {
        // A root that hangs under another object goes together with that object and everything
        // else below it.
        world().DestroyImmediate(root->parent() ? root->parent() : root);
        dungeonParent = {};
    }
    if (manualModeOn) ToggleManualMode(false);
}

void DungeonGenerator::ToggleManualMode(bool toggle) {
    if (toggle) {
        // tileSize stays 0 until SetPrefabSizes has measured the tile template, which a generation
        // does.
        if (tileSize == 0 || !manualModeTemplatePrefab || !dungeonParent) {
            Log("Tarnwick - ERROR: Cannot use manual edit mode - need to have generated a dungeon and set prefabs "
                "first!");
            return;
        }
        manualModeOn = true;
        // Editing starts one tile beyond the default place along z: a default of 8 with tiles of 4
        // gives 12.
        manCurrentPos = Vector3{defaultTemplatePosX, 0, defaultTemplatePosZ + tileSize};
        return;
    }
    if (templatesOut) {
        manualModeOn = false;
        gameObject()->transform.SetPosition(Vector3{});
    }
}

void DungeonGenerator::MouseMazeCheckIfCompletable() {
    if (spawnedTiles.empty() || !mousePrefab) return;
    GameObject* first = spawnedTiles.front()->myTile.get();
    if (!first) return;
    GameObject* mouse = world().Instantiate(mousePrefab, first->transform.position(), Quaternion::identity());
    DungeonMouse* m = mouse->GetComponent<DungeonMouse>();
    if (!m) m = mouse->AddComponent<DungeonMouse>();
    m->Begin(*this);
}

void DungeonMouse::Begin(DungeonGenerator& dGen) {
    generator = &dGen;
    tile_ = dGen.spawnedTiles.front();
    from_ = {};
    steps = 0;
    timer_ = 0;
    walking_ = true;
}

void DungeonMouse::Update() {
    DungeonGenerator* gen = generator.get();
    if (!walking_ || !gen) return;
    timer_ += world().deltaTime();
    if (timer_ < 1.0f) return;
    // The remainder is carried over, so the pace holds at any frame rate: frames of 0.4 s reach
    // 1.2, step, and go on from 0.2.
    timer_ -= 1.0f;
    gen->Log(tile_ ? "running Mouse" : "currentTile is null!!");
    DungeonGenerator::Tile next;
    if (tile_) {
        const std::weak_ptr<DungeonGenerator::TileItem>* links[4] = {&tile_->dNeighbour, &tile_->uNeighbour,
                                                                     &tile_->lNeighbour, &tile_->rNeighbour};
        for (const auto* link : links) {
            DungeonGenerator::Tile n = link->lock();
            if (!n || n == from_ || !n->myScript || n->myScript->pathNumber != 1) continue;
            next = n;
            break;
        }
    }
    ++steps;
    // Bounded: a walker on a loop of line 1 would otherwise never stop.
    if (!next || steps >= gen->mouseMaxSteps) {
        // The step that reaches the limit is still taken: with a limit of 500 the walker moves a
        // 500th time, then stops.
        if (next) Step(next);
        walking_ = false;
        gen->Log("Tarnwick - The mouse stopped after " + std::to_string(steps) + " steps.");
        return;
    }
    Step(next);
}

void DungeonMouse::Step(const DungeonGenerator::Tile& next) {
    // from_ must take the old tile before tile_ changes, or the walker could turn straight back on
    // its next step.
    from_ = tile_;
    tile_ = next;
    if (GameObject* g = tile_->myTile.get()) gameObject()->transform.SetPosition(g->transform.position());
    if (tile_->myScript && tile_->myScript->isDoor)
        if (DungeonGenerator* gen = generator.get()) gen->Log("Door was found by Mouse");
}
