#pragma once
// One frame of the post-battle panel: a hero's statistics before the battle's experience is
// applied (SetStatsText) and what changed after it (SetNewStats), with the hero's class icon.
#include <string>

#include "platform/engine/GameObject.hpp"

class Character1Stats;
class PlayerCharHealth;
class Text;

class PostGameStats : public Component {
public:
    // The hero this frame shows; set by the panel's frame builder.
    Ref<GameObject> character;
    Ref<Character1Stats> stats;
    Ref<PlayerCharHealth> charHealth;
    Ref<GameObject> iconSlot;
    Ref<Text> name, level, health, damage, speed, armor;
    Ref<Text> newLevel, expToNext, newHealth, newDamage, newSpeed, newArmor;
    float oldLVL = 0, oldHP = 0, oldATK = 0, oldSPD = 0, oldDEF = 0;

    // Before the award: the hero's values, remembered for the comparison.
    void SetStatsText();
    // After the award: the new level (green when it rose), the experience to the next level,
    // the gains in health, attack and armour, and a changed speed.
    void SetNewStats();
    // The class icon of each hero class the hero carries, under iconSlot.
    void SetClassIcon();

private:
    void LookUp();
};
