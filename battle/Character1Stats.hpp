#pragma once
// A hero's statistics, on every hero object of every class: who it is (personal name, class
// string), its level and cumulative experience, the upgrade points bought for its three spells,
// and the combat values derived from level and equipment (attack power, damage, healing, speed,
// swing time, armour, resistance, crit chance and the maximum health of its health component).
// Experience that crosses the level table raises the level; spell points become the class's
// spell multipliers at every recalculation.
//
// The spawners copy a roster entry in and call SetStats; the end-of-battle share calls
// GainExperience; the bag calls SetStats again after equipment changes.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/GameObject.hpp"

class PlayerCharHealth;
class Animator;

class Character1Stats : public Component {
public:
    // The highest level; experience keeps growing beyond its threshold but no level follows.
    static constexpr int32_t kMaxLevel = 40;
    // The level table holds one threshold per level 0..kMaxLevel.
    static constexpr size_t kLevelTableSize = kMaxLevel + 1;

    std::string uniqueName;
    // The class string the hero template carries ("Knight", "Priest", "Berserker", "Mage",
    // "Frost Mage", "Archer", "Monk", "Paladin"); it names the third and passive spell.
    std::string characterName;
    int32_t currentLevel = 0;  // 1..40; a stored 0 becomes 1 in the first frame
    int32_t currentExp = 0;    // cumulative, never reset on a level-up
    int32_t spell1Points = 0;
    int32_t spell2Points = 0;
    int32_t spell3Points = 0;
    // Cumulative experience needed to leave each level, by level: [0] = -1, [k] = the
    // threshold of level k. Filled when the component is created.
    std::vector<int32_t> levelRequirements;
    int32_t attackPower = 0;
    int32_t speed = 0;        // base speed plus equipment speed
    int32_t baseSpeed = 100;  // template value; 100 is the neutral speed
    float swingTime = 4.0f;   // seconds of swing timer between auto attacks
    int32_t damage = 0;       // auto-attack damage
    int32_t healing = 7;
    int32_t baseArmor = 1;
    int32_t armor = 0;
    int32_t resistance = 0;
    int32_t baseResistance = 0;
    float attackPowerOnLevelUp = 0.0f;
    int32_t baseHealth = 0;
    float healthOnLevelUp = 0.0f;
    float armorOnLevelUp = 0.0f;
    float baseCritChance = 0.0f;  // in crit points
    float critChance = 0.0f;      // derived, always a whole number of crit points
    // Set by an equipped experience trinket: every experience gain counts twice. Never cleared
    // for the life of the hero object.
    bool xpTrinket = false;
    Ref<PlayerCharHealth> playerCharHealth;
    Ref<Animator> anim;

    // ---- hooks
    void Awake() override;  // caches the health component and animator, fills the level table
    void Start() override;  // applies the level-ups the stored experience already earns

    // Adds experience (doubled with the trinket) and levels up as far as it reaches.
    void GainExperience(int32_t experience);
    // Recomputes every derived statistic and the class's spell multipliers.
    void SetStats();
    // "Level 10" .. "Level 40" for each threshold the level has reached.
    void CheckForAchievements();
    // Announces the passive and the third spell once the level reaches their learn levels.
    void CheckForNewSpells();
    // The swing time of the base speed alone.
    float DefaultSwingTime() const;
    // The victory pose, unless the hero is down.
    void Victory();
    int32_t PassiveSpellID() const;
    int32_t ThirdSpellID() const;

    // Cumulative experience that leaves level k (k >= 1): round(k^1.5 x 100 x 1.5) in single
    // precision.
    static int32_t LevelThreshold(int32_t level);
    // The swing time of a speed: 4 s at 100, 2 s at 200, 6 s at 0 or below; above 200 the
    // remainder of speed / 200 shortens it further.
    static float SwingTimeForSpeed(int32_t speed);

private:
    void FillLevelTable();
    void ShowLevelUpText();
    void SetSpellMultipliers();
    // Online, a hero another peer owns takes its numbers from the owner's stream; the checks
    // after a level-up are the owner's business.
    bool IsRemoteCopyInOnlineBattle() const;
    // The first frame's recount sets the level the stored experience gives; it gains nothing,
    // so it shows no level-up text.
    bool recounting_ = false;
};
