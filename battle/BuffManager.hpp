#pragma once
// The timed status effects of one combatant, on an object among its children (three levels
// below the unit's root). Effects run on battle time (frame time x GameController::battleSpeed)
// and stand still while GameController::frozen is set; each one is an entry of six parallel
// lists, in the order the effects were applied.
//
// Effect names: "Defend" (armour up), "Weaken" (armour down), "Enrage" (damage and a hero's
// attack power up), "DoT" (damage, or healing for a total of zero or less, over time) and
// "Stun" (the unit cannot act). Each effect remembers what it changed on which unit field and
// takes exactly that back when it ends, whatever the bonus fields hold by then.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class Character1Stats;
class EnemyHealth;
class EnemyController;
class PlayerCharHealth;
class BaseCharacterClass;

class BuffManager : public Component {
public:
    // Icon templates by index: 0 armour, 1 "Enrage", 2 damaging "DoT", 3 healing "DoT", 4 "Stun".
    std::vector<Prefab> buffImages;
    std::vector<float> buffTimers;
    std::vector<float> buffDurations;
    std::vector<std::string> currentBuffs;
    std::vector<Ref<GameObject>> images;
    // The floating status word (a battle text that keeps its word).
    Prefab statusText;
    int32_t bonusDamage = 0;
    int32_t bonusAttackPower = 0;
    int32_t bonusArmor = 0;
    int32_t armorLost = 0;
    Ref<Character1Stats> stats;
    Ref<EnemyHealth> enemyHealth;
    Ref<EnemyController> enemyController;
    Ref<PlayerCharHealth> playerHealth;
    Ref<BaseCharacterClass> baseClass;
    std::vector<float> tickTimers;
    std::vector<int32_t> magnitude;
    float timeBetweenTicks = 0.5f;

    void Update() override;

    // Timed routines: all their work happens in the first step. Durations are battle seconds.
    Routine DefendBuff(int32_t duration, Ref<GameObject> buffedPerson);
    Routine WeakenDebuff(int32_t duration, Ref<GameObject> buffedPerson, int32_t shredAmount);
    Routine Enrage(int32_t duration, Ref<GameObject> buffedPerson);
    // damage is the total over the duration; a negative total heals.
    Routine DamageOverTime(int32_t duration, Ref<GameObject> buffedPerson, int32_t damage);
    Routine Stun(int32_t duration, Ref<GameObject> stunnedPerson);
    // Every effect of duration up to 100 ends (its change taken back) at the next unfrozen frame.
    void KillAllBuffs();
    // The same, for "Stun" entries only.
    void RemoveStun();
    // Starts DamageOverTime on this manager (kept for remote use; nothing sends it).
    void DamageOverTimeRPC(int32_t duration, Ref<GameObject> buffedPerson, int32_t damage);
    // The status word "+LVL" in yellow at the unit.
    void LevelUpText();
    // The per-tick amount of a damage over time of this total and duration (battle seconds).
    static int32_t TickAmount(float timeBetweenTicks, int32_t damage, int32_t duration);

    bool HasBuff(const std::string& name) const;
    // The manager of a unit: on its child 2's first child or below (the health frame's
    // place), else anywhere among its children.
    static BuffManager* Of(const GameObject& unit);

private:
    // What one effect changed, so that its end takes back exactly that.
    struct Change {
        enum class On { Nothing, Hero, Enemy, Record };
        On on = On::Nothing;
        int32_t damage = 0;
        int32_t attackPower = 0;
        int32_t armor = 0;
    };
    // Parallel to the six public lists.
    std::vector<Change> changes_;

    // Raises (or, negative, lowers) the unit's armour on the field it carries.
    Change ChangeArmor(GameObject* unit, int32_t amount);
    void AddEntry(const std::string& name, int32_t duration, int32_t entryMagnitude, int iconIndex,
                  Change change, const Color* tint = nullptr);
    void RemoveEntry(size_t index);
    void TakeBack(size_t index);
    void Tick(size_t index);
    void ShowWord(const std::string& word, Color color);
    GameObject* UnitRoot() const;
};
