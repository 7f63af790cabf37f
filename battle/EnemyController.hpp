#pragma once
// The common base of everything the party fights (wave enemies, bosses, the training dummy,
// the arena heroes' statistics, the pet): the statistics and flags the battle reads from any
// enemy, the choice of which hero it attacks, the enemy state stream, the speech bubble and
// the two hooks derived classes override (Stunned, Transformation).
#include <cstdint>
#include <string>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/services/NetworkView.hpp"

class Text;

class EnemyController : public Component, public StreamObserver {
public:
    std::string uniqueName;
    // Set at spawn to the battle's level (+10 in hard mode); the level scaling reads it.
    int32_t level = 0;
    int32_t damage = 0;
    int32_t baseArmor = 0;
    // Computed from baseArmor by the level scaling; status effects raise or lower it.
    int32_t armor = 0;
    int32_t resist = 0;
    // Distance kept to the target when stepping in to attack.
    float attackingDistance = 0;
    // Kept by EnemyHealth::TakeDamage on every hit.
    bool lowHealth = false;
    float lowHealthPercentThreshold = 0;
    bool phase2 = false;
    float phase2HealthPercentThreshold = 0;
    // The player may choose this enemy as the heroes' target.
    bool targetable = false;
    // The number the battle's next-row rule reads; given at spawn or by a summoner.
    int32_t targetingSlot = 0;
    // Stunned: the enemy's timers stand still (set and cleared by the status effects).
    bool stunned = false;
    bool stunImmune = false;
    Ref<Text> levelText;
    // Battle seconds; the derived class advances it.
    float swingTimer = 0;
    Vector3 startPosition{};
    // Where the enemy moves every frame: home, or a point by its target while it attacks.
    Vector3 targetPos{};
    // Speech bubble: its first child is a text; its parent's first child is the bar panel.
    Ref<GameObject> dialogueBox;

    // ---- virtual operations, in slot order
    // The enemy state stream: swing timer, current and starting health, level, damage, armour.
    void OnSerializeView(ViewStream& stream, bool writing) override;
    // A stun of duration seconds; nothing in the base. Stuns run through the status effects.
    virtual void Stunned(float duration);
    // Started by the death sequence of an enemy whose health has a transformation.
    virtual Routine Transformation();
    // The unit's own part of its death, after the battle's part (rewards, loot, titles, the
    // next row); nothing in the base. Runs on every death that does not hand over to a
    // transformation (the sand wyrms tell the others here).
    virtual void Downed();
    // A unit that keeps an armour of its own beside the base's (the arena opponent's record):
    // the status effects change that one on a unit without any health component.
    virtual int32_t* RecordArmor() { return nullptr; }

    // The hero this enemy attacks next, or nullptr when no hero stands.
    GameObject* PickTarget();
    // The ten-hero variant.
    GameObject* PickTarget10Man();
    // Shows text in the speech bubble for 3 s of real time, 1 s after the start.
    Routine PlayDialogue(std::string text);

    // The level as decimal digits on the level label.
    void ShowLevel();
};

// The editor fields every enemy class shares, for its registration table.
template <class T>
void DescribeEnemyController(ComponentTable<T>& t) {
    t.Field("uniqueName", &T::uniqueName)
        .Doc("A name of the unit's own, kept with its record; the battle does not read it.")
        .Field("level", &T::level, {0, 1000})
        .Doc("Level the unit fights at; the wave spawner sets it before the first frame.")
        .Field("damage", &T::damage)
        .Doc("Damage of the unit's hits; the level scaling recomputes it from baseDamage unless the class scales none.")
        .Field("baseArmor", &T::baseArmor)
        .Doc("Armour before the level scaling adds its per-level armour.")
        .Field("armor", &T::armor)
        .Doc("Armour in force: each point takes 0.66 % off a physical hit and 0.33 % off a magic one.")
        .Field("resist", &T::resist)
        .Doc("Magic resistance: each point takes 1 % off a magic hit.")
        .Field("attackingDistance", &T::attackingDistance)
        .Doc("Distance in front of the target the unit stops at when it steps in to strike; 0 counts as 1.")
        .Field("lowHealthPercentThreshold", &T::lowHealthPercentThreshold)
        .Doc("Health in percent of the maximum below which the unit counts as at low health.")
        .Field("phase2HealthPercentThreshold", &T::phase2HealthPercentThreshold)
        .Doc("Health in percent of the maximum below which the unit enters its second phase.")
        .Field("targetable", &T::targetable)
        .Doc("Whether the player may choose this unit as the heroes' target.")
        .Field("targetingSlot", &T::targetingSlot)
        .Doc("Number the battle's next-row rule reads to open the next row of targets.")
        .Field("stunImmune", &T::stunImmune)
        .Doc("The unit cannot be stunned.")
        .Field("levelText", &T::levelText)
        .Doc("Text of the health frame that shows the unit's level.")
        .Field("dialogueBox", &T::dialogueBox)
        .Doc("Speech bubble of the health frame; without it the unit says no lines.");
}
