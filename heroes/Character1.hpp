#pragma once
// The Knight, the party's tank. Its auto attack is the melee swing every hero class is modelled
// on, with critical hits; its spells are Bash (spell 0, routine Stun: a falling-off strike on up
// to five enemies with a chance to stun each), Defend (spell 1: the tank swap to the front and
// an armour buff on itself) and Blessing (spell 12: an armour buff on every living member).
//
// The spell routines may run on another host (the ultimate starts Bash on the game controller),
// so they hold the Knight by a Ref and end, giving the battle's lock back, if it is removed.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/BaseCharacterClass.hpp"
#include "platform/engine/Content.hpp"

class Character1 : public BaseCharacterClass {
public:
    // Spell multipliers, 1 + 0.1 per point of the first, second and third spell.
    float stunMultiplier = 1.0f;
    float defendMultiplier = 1.0f;
    float blessingMultiplier = 1.0f;
    Prefab castingRing;
    Prefab defendSpell;
    Prefab defendParticle;
    Prefab comboText;
    // Seconds of Bash's stun; set to 1 at the start of every Bash.
    int32_t stunDuration = 1;

    // Spell IDs of the Knight's spells.
    static constexpr int32_t kBash = 0;
    static constexpr int32_t kDefend = 1;
    static constexpr int32_t kBlessing = 12;

    void Start() override;
    void Update() override;

    // One auto attack: step in, swing, hit (magnitude 0 means the hero's own damage), walk back.
    Routine AutoAttack(bool crit, int32_t magnitude);
    // Receiver of "AutoAttackRPC": plays the owner's attack with its roll.
    void AutoAttackRPC(bool crit, int32_t magnitude);

    // ---- spells
    // Bash damage D = round(stunMultiplier x damage) ...
    int32_t BashDamage() const;
    // ... on min(round((stunMultiplier - 1) / 0.2) + 1, 5) targets.
    int32_t BashTargetCount() const;
    // Target i of a Bash takes (crit ? critDamageKnight x D : D) - round(0.2 x i x D), times the
    // cast's multiplier i when the cast carries multipliers, rounded.
    int32_t BashAmount(int32_t i, bool crit, const std::vector<float>& multipliers) const;

    // Bash. crits: 20 flags; multipliers: 20, or empty.
    Routine Stun(std::vector<bool> crits, std::vector<float> multipliers);
    Routine Defend(std::vector<float> multipliers);
    Routine Blessing();
    // Defend's buff: the Knight's defend bonus becomes round(defendMultiplier^2 x 15) and a
    // defend buff of 6 runs on it.
    void Buff();
    // Blessing's buff: a defend buff of 5 on the Knight and on every other standing member of
    // the formation, once each.
    void BuffAll();

    // ---- the tank swap, shared with the other tanks (heroes/TankSwap.hpp)
    GameObject* FirstPartyMemberAlive() const;
    GameObject* FirstPartyMemberAliveRemote() const;
    bool TankSwap();
    bool TankSwapAsEnemy(GameObject* frontMan);

    // The multipliers the hero stream carries, and the spell bar's button set.
    StreamedMultipliers StreamMultipliers() override { return {1, &stunMultiplier, &defendMultiplier}; }
    SpellBarButtons BarButtons() const override { return SpellBarButtons::Tank; }

protected:
    void BeginAutoAttack(bool crit, int32_t magnitude) override;

private:
    // The steps every Knight spell shares.
    void FocusCamera(GameObject* on, bool setFocus) const;
    void PlaceRing(bool parented);
    // A buff spell's opening (the lock already taken): the banner, the combo test (returned),
    // the camera on the Knight in a combo, the ring fixed to the Knight, the combo's start.
    bool OpenBuffCast(const std::string& name);
    // A buff spell's close: in a combo with a target, the step in, 0.2 s, "Attack", 0.5 s and
    // the combo hit (roll); then home, 0.4 s and the lock released.
    Routine ComboFinish(BattleLock& lock, bool combo, float roll);
    void StartCombo(bool marker);
    // The combo follow-up's hit on the target: combo damage, physical, no crit; a hero target
    // (or any target in a co-operative battle) takes it times the named roll.
    void ComboHit(GameObject* on, float roll);
    void ReturnHome();
};
