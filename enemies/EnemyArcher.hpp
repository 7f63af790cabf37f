#pragma once
// The enemy archer: shoots an arrow at its target on its swing timer and, on its spell timer,
// an Aimed Shot of twice its damage at a hero chosen at random among the living, which also
// stuns that hero for two battle seconds when the template allows it.
//
// EnemyArrowController is an arrow's flight: it steers the first particle of its particle
// system toward its target. It deals no damage; the shooter hits at a fixed moment.
#include <cstdint>
#include <string>
#include <vector>

#include "enemies/EnemyTurn.hpp"

class ParticleSystem;

class EnemyArcher : public EnemyTurn {
public:
    float spellCooldown = 0;
    Prefab autoShot;
    // Carries an arrow controller on itself and on its first child; without it no Aimed Shot.
    Prefab aimedShot;
    bool canStun = false;
    // Every hero, taken again at each Aimed Shot.
    std::vector<Ref<GameObject>> targets;
    float spellTimer = 0;

    Routine AutoAttack();
    Routine AimedShot();
    // The Aimed Shot's victim: any living hero, uniformly, or the usual target choice when at
    // most one stands.
    GameObject* ChooseAimedShotVictim();

protected:
    void StartAbilityTimers() override;
    void AdvanceAbilityTimers(float step) override;
    void TryAbilities() override;
    void StartAutoAttack() override;
};

class EnemyArrowController : public Component {
public:
    Ref<GameObject> target;
    float speed = 10.0f;
    std::string launchingSound;
    // The shooter's figures, for the record; the flight never reads them.
    int32_t damage = 0;
    int32_t level = 0;
    int32_t stunDuration = 0;
    bool doesDamage = true;
    bool hasLaunched = false;
    Ref<ParticleSystem> system;

    void Start() override;
    void Update() override;

private:
    void Launch();
};
