#pragma once
// The damage simulator's tools. SimulatorManager is the meter of a damage-test battle (found by
// the tag "Simulator"): it adds up the damage dealt to enemies and the unfrozen battle time
// and shows battle time, total damage and damage per second. SimulatorSettings switches the
// next battle to ten heroes; MultiplyHPInput sets the controller's player health multiplier.
#include <string>

#include "platform/engine/GameObject.hpp"

class Text;
class InputField;
class World;

class SimulatorManager : public Component {
public:
    Ref<Text> timeText;
    // All damage dealt to enemies, and the part of it dealt by hero spells.
    float damageDone = 0;
    float skillDamageDone = 0;
    // Battle seconds of measured time (frame time x battle speed while unfrozen).
    float dpsTimer = 0;
    // The clock runs; the battle stops it while a wave spawns and starts it when the wave's
    // opening freeze ends.
    bool trackTime = false;

    void Update() override;
    // The readout for the current values.
    std::string Readout() const;

    // The meter of the world's damage-test battle, or nullptr when the battle is not one.
    static SimulatorManager* Active(World& world);
    // An enemy hit of amount, counted when the battle is a damage test.
    static void AddDamage(World& world, int amount);
    // The planned damage of one hit, projectile or tick of a hero spell, counted when the
    // battle is a damage test.
    static void AddSkillDamage(World& world, int amount);
    static void SetTracking(World& world, bool on);
};

class SimulatorSettings : public Component {
public:
    // The next battle uses the ten-hero formation.
    void TenManMode();
};

class MultiplyHPInput : public Component {
public:
    Ref<InputField> inputField;

    void Start() override;
    // The field's text read as a decimal number becomes the player health multiplier; other
    // text changes nothing.
    void SetHealthMultiplier();
};
