#pragma once
// The explore mode's hand-over between the dungeon and its battles. Touching a foe hides the
// dungeon and loads the foe's battle scene; when the explore scene loads again after that
// encounter, the foe is gone if the battle was won, the dungeon shows again and the other foes
// stand where they stood. Each encounter is restored once: a visit to the explore scene with no
// encounter before it leaves the dungeon as it is.
#include <string>
#include <vector>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/WorldLocal.hpp"

class OverworldManager : public Component {
public:
    static WorldLocal<Ref<OverworldManager>> owm;
    // The word every explore foe's object name carries.
    static constexpr const char* kFoeMarker = "OverworldFoe";

    Ref<GameObject> dungeonParent;
    Prefab enemyPrefab;
    std::vector<Ref<GameObject>> enemies;
    std::vector<Vector3> positions;
    std::vector<Quaternion> rotations;
    Ref<GameObject> contact;
    int loadIndex = 0;
    bool startEncounter = false;
    // An encounter has hidden the dungeon and waits for the explore scene to come back.
    bool pendingReturn = false;
    // The encounter's battle was won (seen while it ran).
    bool encounterWon = false;

    void Awake() override;
    void Update() override;
    void OnSceneLoaded(int buildIndex) override;
    void OnDestroy() override;

    void EnemyEncountered(GameObject* enemy, int fightIndex);
    void RememberEnemyPositions();
    static bool IsExploreFoe(const GameObject& g);

private:
    void RestoreAfterEncounter();
};
