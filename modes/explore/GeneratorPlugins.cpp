/*
 * Stacks generated dungeons into floors and packs solid blocks round their tiles. MultiStoryGen
 * keeps the generator from clearing its tile list or deleting earlier floors, so that spawnedTiles
 * gathers the whole stack, and then calls FindHoles, which picks tiles from that list. FillAsTower
 * reads the same list and the generator's dungeonParent, so it has to run after generation. Both
 * plugins take GetDungeonHeight as the distance between floors.
 */
#include "modes/explore/GeneratorPlugins.hpp"

#include <algorithm>
#include <cmath>

#include "modes/explore/DungeonGenerator.hpp"
#include "platform/engine/Collision.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"

REGISTER_COMPONENT(MultiStoryPlugin) {
    t.Field("totalFloors", &MultiStoryPlugin::totalFloors, FieldRange{1, 16})
        .Doc("Number of dungeons stacked as floors.")
        .Field("maxHolesPerFloor", &MultiStoryPlugin::maxHolesPerFloor, FieldRange{0, 100})
        .Doc("Holes cut through each floor into the one below.")
        .Field("holeTilePrefab", &MultiStoryPlugin::holeTilePrefab)
        .Doc("Tile that takes the place of a floor tile over a hole.");
}
REGISTER_COMPONENT(TowerModePlugin) {
    t.Field("fillerPrefab", &TowerModePlugin::fillerPrefab)
        .Doc("One solid block of the tower's fill (scaled to a tile's width and a floor's height).")
        .Field("capTopFloor", &TowerModePlugin::capTopFloor)
        .Doc("Whether one more floor of blocks is laid over the top.");
}

// Each floor is moved down once it is generated, the first one furthest: with totalFloors 3 and a
// height of 4 the first drops by 8, the second by 4 and the last stays. The first root becomes the
// parent of the others, so destroying it at the next run takes the whole old stack along.
void MultiStoryPlugin::MultiStoryGen() {
    if (GameObject* old = parent.get()) world().DestroyImmediate(old);
    if (!dGen) dGen = GetComponent<DungeonGenerator>();
    DungeonGenerator* gen = dGen.get();
    if (!gen) {
        world().services().Log("Tarnwick - Plugin (Multi-Story): DungeonGenerator component not found.");
        return;
    }
    const float h = gen->GetDungeonHeight();
    gen->clearTileList = false;
    const bool deleteOnNew = gen->deleteDungeonOnNew;
    gen->deleteDungeonOnNew = false;
    gen->spawnedTiles.clear();  // this stack's floors only
    // One child fewer than floors, as the first floor is the parent. children[i] ends up i floors
    // below the highest; entries stay empty if generation stops early.
    children.assign(static_cast<size_t>(std::max(0, totalFloors - 1)), {});
    for (int k = 0; k < totalFloors; ++k) {
        gen->dungeonParent = {};
        gen->GenDungeon();
        GameObject* root = gen->dungeonParent.get();
        if (!root) break;
        if (k == 0)
            parent = root;
        else
            children[static_cast<size_t>(totalFloors - 1 - k)] = root;
        root->transform.SetPosition(root->transform.position() - Vector3::up() * (h * static_cast<float>(totalFloors - 1 - k)));
        // Keys and the boss are placed last; the moved floor's shapes follow before the next floor asks.
        physics::SyncTransforms(world());
    }
    if (GameObject* top = parent.get())
        for (const Ref<GameObject>& c : children)
            if (GameObject* g = c.get()) g->SetParent(top, true);
    // FindHoles casts rays, so the colliders must match the floors' final places first.
    physics::SyncTransforms(world());
    FindHoles();
    gen->dungeonParent = parent.get();
    gen->clearTileList = true;
    gen->deleteDungeonOnNew = deleteOnNew;
}

// Draws random tiles until one lies within 0.01 of the wanted level and has something beneath it.
// The lowest floor gets no holes: with 3 floors of height 4 the levels are 0 and -4, and -8 is
// left out. The ray starts half a floor down, clear of the tile itself, so from level 0 it covers
// y -2 to -6 and meets the floor at -4.
void MultiStoryPlugin::FindHoles() {
    DungeonGenerator* gen = dGen.get();
    if (!gen || gen->spawnedTiles.empty()) return;
    const float h = gen->GetDungeonHeight();
    Random& rng = world().dungeonRandom();
    int attempts = 0;
    std::vector<DungeonGenerator::Tile> setAside;
    for (int hole = 1; hole <= maxHolesPerFloor; ++hole)
        for (int k = 0; k <= totalFloors - 2; ++k) {
            const float level = -h * static_cast<float>(k);
            while (true) {
                // Each hole cut resets the count. Once it has passed 10000 nothing does, so every
                // later search ends on its first try.
                if (++attempts > 10000) {
                    world().services().Log(
                        "Tarnwick - Plugin (Multi-Story): Hole check break point hit - try reducing the number of holes.");
                    break;
                }
                const auto pick = static_cast<size_t>(rng.Range(0, static_cast<int32_t>(gen->spawnedTiles.size())));
                DungeonGenerator::Tile tile = gen->spawnedTiles[pick];
                GameObject* g = tile->myTile.get();
                if (!g) continue;
                const Vector3 p = g->transform.position();
                if (!(p.y > level - 0.01f && p.y < level + 0.01f)) continue;
                if (!physics::Raycast(world(), p - Vector3::up() * (h / 2), -Vector3::up(), h)) continue;
                GameObject* holeTile = world().Instantiate(holeTilePrefab ? holeTilePrefab : gen->tilePrefab, p,
                                                           Quaternion::identity(), g->parent());
                auto item = std::make_shared<DungeonGenerator::TileItem>();
                item->myTile = holeTile;
                TileScript* s = holeTile->GetComponent<TileScript>();
                if (!s) s = holeTile->AddComponent<TileScript>();
                item->myScript = s;
                s->isDoor = false;
                s->horizontalDoor = true;
                s->neighboursTotal = 0;
                s->tileItem = item;
                gen->spawnedTiles.push_back(item);
                setAside.push_back(tile);
                attempts = 0;
                break;
            }
        }
    // FinaliseDungeon runs while the hole tiles and the tiles they replace are both listed; only
    // then do the replaced ones leave the list and the scene.
    gen->FinaliseDungeon();
    for (const DungeonGenerator::Tile& t : setAside) {
        std::erase(gen->spawnedTiles, t);
        if (GameObject* g = t->myTile.get()) world().DestroyImmediate(g);
    }
}

// Walks a grid over the box round all tiles and fills each cell that has no tile within 0.01 of
// it. The box reaches one tile past the low edges and two past the high ones: with tiles from x 0
// to 4 and a size of 2, x runs from -2 to 8.
void TowerModePlugin::FillAsTower() {
    DungeonGenerator* gen = GetComponent<DungeonGenerator>();
    if (!gen || !fillerPrefab) return;
    const float h = gen->GetDungeonHeight();
    const float size = gen->tileSize;
    // A step of zero or less would keep the loops below from ending.
    if (size <= 0 || h <= 0) return;
    std::vector<Vector3> places;
    float maxX = 0, maxZ = 0, minY = 0, maxY = 0, minZ = 0, minX = 0;
    for (const DungeonGenerator::Tile& t : gen->spawnedTiles) {
        GameObject* g = t->myTile.get();
        if (!g) continue;
        const Vector3 p = g->transform.position();
        places.push_back(p);
        maxX = std::max(maxX, p.x), maxZ = std::max(maxZ, p.z), minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y), minZ = std::min(minZ, p.z), minX = std::min(minX, p.x);
    }
    const float top = maxY + (capTopFloor ? h : 0.0f);
    if (minY > top) return;
    GameObject* root = gen->dungeonParent.get();
    auto taken = [&](Vector3 at) {
        return std::any_of(places.begin(), places.end(), [&](Vector3 p) { return Vector3::Distance(p, at) < 0.01f; });
    };
    for (float y = minY; y <= top + 1e-4f; y += h)
        for (float z = minZ - size; z <= maxZ + 2 * size + 1e-4f; z += size)
            for (float x = minX - size; x <= maxX + 2 * size + 1e-4f; x += size) {
                const Vector3 at{x, y, z};
                if (taken(at)) continue;
                // Raised by half a floor, so that a unit block centred on its origin reaches from
                // this floor to the next.
                GameObject* block = world().Instantiate(fillerPrefab, at + Vector3::up() * (h / 2), Quaternion::identity(), root);
                block->transform.localScale = {size, h, size};
                if (auto* c = block->GetComponent<Collider3D>()) c->Reshape();
                GameObject* floor = world().Instantiate(gen->tilePrefab, at, Quaternion::identity(), root);
                if (auto* c = floor->GetComponent<BoxCollider>()) c->SetEnabled(false);
            }
}
