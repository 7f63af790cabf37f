#pragma once
// Two maintainer's tools that sit beside the dungeon generator: MultiStoryPlugin stacks several
// generated dungeons into floors and cuts holes between them; TowerModePlugin fills the space
// around a dungeon with solid blocks so that it reads as a tower. Nothing in play runs them; the
// dungeon tool does (game --generate-dungeon).
#include <vector>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class DungeonGenerator;

class MultiStoryPlugin : public Component {
public:
    Ref<DungeonGenerator> dGen;
    int totalFloors = 2;
    int maxHolesPerFloor = 1;
    Prefab holeTilePrefab;
    Ref<GameObject> parent;
    std::vector<Ref<GameObject>> children;

    void MultiStoryGen();
    void FindHoles();
};

class TowerModePlugin : public Component {
public:
    Prefab fillerPrefab;
    bool capTopFloor = false;

    void FillAsTower();
    static bool Compare(float v1, float v2) { return v1 < v2 + 0.01f && v2 - 0.01f < v1; }
};
