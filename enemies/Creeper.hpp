#pragma once
// The swarm of the creeper battles. A Creeper runs at its hero over the walkable ground and
// bites when it is close, without ever taking the battle's one-action lock, so many bite at
// once; it only obeys the lock (stands, and its bite timer stops, while another unit acts).
// The CreeperSpawner stands at the battle's first enemy position and releases the wave's
// creepers in batches of ten, then one by one for the last three.
#include <cstdint>

#include "enemies/EnemyTurn.hpp"

class NavMeshAgent;

class Creeper : public EnemyTurn {
public:
    // Within this distance of its hero the creeper's bite timer counts.
    static constexpr float kBiteReach = 1.5f;

    void Start() override;
    void Update() override;
    // The bite: the flat damage on whatever hero the creeper targets when it lands.
    Routine AutoAttack();

protected:
    void StartAutoAttack() override;

private:
    NavMeshAgent* Agent() const;
};

class CreeperSpawner : public EnemyController {
public:
    // The batch size while more than three are still to come, and the wait between batches.
    static constexpr int32_t kBatch = 10;
    static constexpr float kBatchInterval = 1.25f;

    // Creepers to release; given by the wave spawner (the battle's count when left at 0).
    int32_t creepersPerWave = 0;
    Prefab creeper;
    Prefab evilSpawn;
    // The creepers appear at whole x from -4 to 3 on this depth: five behind the field's first
    // enemy place.
    float spawnLineZ = 8;
    // Scaled seconds since the last batch.
    float spawnTimer = 0;
    int32_t spawnedThisWave = 0;

    void Start() override;
    void Update() override;

    // How many creepers the next batch releases: ten while more than three are still to come,
    // else one.
    int32_t NextBatchSize() const;
};
