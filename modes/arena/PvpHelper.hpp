#pragma once
// One per arena scene, on the object tagged "PVPHelper": it hands the chosen arena level to the
// battle manager before the opponents spawn, and keeps the cooldown that all opponents share,
// so that their spells come one after another rather than all at once.
#include <vector>

#include "platform/engine/GameObject.hpp"

class BattleManager;
class Image;

class PvpHelper : public Component {
public:
    // The image on the same object; its fill shows the shared cooldown.
    Ref<Image> cooldownSpiral;
    // Seconds of the shared cooldown.
    float cooldown = 1.0f;
    // Seconds since the last opponent spell began, held at most at cooldown.
    float cooldownTimer = 0;
    Ref<BattleManager> bm;
    // The places of the arena's line when it has its own (the ten-hero line); handed to the
    // battle manager with the level.
    std::vector<Ref<GameObject>> spawnPoints;

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetEnemyLevelAndCount();
    // An opponent spell may begin.
    bool Ready() const { return cooldownTimer >= cooldown; }
    // A spell began: the cooldown starts again.
    void Spend() { cooldownTimer = 0; }

    static PvpHelper* Find(World& world);
};
