#pragma once
// What every hero shares: who it is (class string, Unit ID, its two bar spells), its swing timer
// and stun, its home and walk positions, the on-hit passives of its equipment, the target choice
// of the computer-controlled heroes and the hero state stream of an online battle.
//
// The hero classes run one action cycle (Turn): walk toward targetPos, follow the battle's
// target, fill the swing timer by frame time x battleSpeed while there is a target and nothing
// holds the battle, and play the class's auto attack when the timer is full. Each class tells
// the cycle how it differs through its TurnRules.
#include <initializer_list>
#include <map>
#include <cstdint>
#include <string>
#include <vector>

#include "core/BattleLock.hpp"
#include "platform/engine/ComponentMemo.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Math.hpp"
#include "platform/services/NetworkView.hpp"

class Animator;
class BattleManager;
class Character1Stats;
class EnemyHealth;
class GameController;
class Slider;
class SpellAnnouncer;
class SpellBarManager;
class Text;

class BaseCharacterClass : public Component, public StreamObserver {
public:
    // ---- fields, in the order every hero carries them
    // The swing bar; may be absent.
    Ref<Slider> timerSlider;
    // Class string from the template; placeholder and line-up heroes get the roster class name.
    std::string charClass;
    int32_t unitID = 0;
    // Set and cleared by the stun effect: the swing timer stands still and no attack starts.
    bool stunned = false;
    // Home place in the formation (where the hero stood in its first frame).
    Vector3 startPosition{};
    // Walk target: the hero moves toward it every frame.
    Vector3 targetPos{};
    // On-hit passives of the equipped items.
    bool dotOnHitEffect = false;
    bool lightningEffect = false;
    bool stackAtkEffect = false;
    bool soothingEffect = false;
    // Damage of the damage-over-time and lightning passives.
    int32_t onHitEffectDamage = 0;
    int32_t Spell1ID = 0;
    int32_t Spell2ID = 0;
    bool passiveSpellLearned = false;
    bool spell3Learned = false;
    // Shows the hero's level on a peer that reads the stream.
    Ref<Text> levelText;
    // Seconds of swing filled so far, 0 up to Character1Stats::swingTime.
    float swingTimer = 0.0f;
    // Network view id of the current target in an online battle; 0 = none.
    int32_t photonIDOfTarget = 0;
    // In a versus battle the opponent may pick this hero by a tap.
    bool targetable = false;

    // ---- references every class takes in its first frame ...
    Ref<GameController> gameController;
    Ref<SpellAnnouncer> spellAnnouncer;
    Ref<SpellBarManager> spellMngr;
    Ref<BattleManager> bm;
    Ref<Character1Stats> stats;
    Ref<Animator> anim;
    // ... and every frame: the unit this hero attacks and its enemy health (none for a hero).
    Ref<GameObject> target;
    Ref<EnemyHealth> enemyHealth;

    // ---- shared operations
    // Applies the equipment's on-hit passives after one of this hero's hits on hitTarget.
    void OnHitEffects(GameObject* hitTarget);
    // The other side's living heroes in a versus battle, in tag-search order.
    std::vector<GameObject*> PvpEnemies() const;
    // Who a spell may strike: the versus opponents in a versus battle, else every object tagged
    // "Enemy", in the order found.
    std::vector<Ref<GameObject>> Foes() const;
    // A target in the player's formation for a computer-controlled hero; nullptr when none.
    GameObject* PickTarget();
    GameObject* PickTarget10Man();
    // The hero state stream: the owner writes, every other peer reads.
    void OnSerializeView(ViewStream& stream, bool writing) override;

    // ---- parts of the action cycle the attacks and spells share
    // Where a melee hit is struck from: in front of an enemy by its attacking distance; in
    // front of a hero otherwise (from behind it for the second player of a versus battle).
    Vector3 StepInPosition() const;
    // The melee swing, awaited by an attack or spell: the hero steps in toward its target, swings
    // 0.2 s later, and the blow is due 0.3 s after that.
    Routine StepInAndSwing();
    // The hero stands at its start spot again at once, with its walk goal there too.
    void StepBack();
    // A spell cast while the swing timer is at least 0.7 x swingTime gets the combo follow-up.
    bool InComboWindow() const;
    // Damage + damage / 2 (integer division).
    int32_t ComboDamage() const;
    // The release step of every spell: unless the ultimate runs (it releases both itself),
    // clear the battle's lock and give the camera back to the player.
    void ReleaseLock(BattleLock& lock) const;

    // ---- spells
    // Starts this class's routine of spellID on this peer, with the cast's rolls (crit flags
    // and multipliers; both empty where the routine takes none), as the spell table's row
    // says. The spell button calls it offline; online the table's receivers start the same
    // routines. False when spellID is no spell of this class.
    virtual bool StartSpell(int32_t spellID, std::vector<bool> crits, std::vector<float> multipliers);

    // ---- what the battle asks of each class (the classes answer; the base has nothing)
    // The two spell multipliers the hero stream carries after the statistics, with the class's
    // place in the order the stream looks for them on a hero: 1 Knight, 2 Priest, 3 Berserker,
    // 4 Mage. The other classes stream none.
    struct StreamedMultipliers {
        int order = 0;
        float* first = nullptr;
        float* second = nullptr;
    };
    virtual StreamedMultipliers StreamMultipliers() { return {}; }
    // The button set of the spell bar's frame for this class, in the order the bar looks for
    // them on a hero (the Knight's set also serves the Paladin, the Mage's the Frost Mage).
    enum class SpellBarButtons { None, Tank, Healer, Berserker, Mage, Archer, Support };
    virtual SpellBarButtons BarButtons() const { return SpellBarButtons::None; }

    // ---- the online battle
    // A versus or co-operative battle.
    bool OnlineBattle() const;
    bool VersusBattle() const;
    // The multiplayer room service is connected.
    bool RoomConnected() const;
    // This peer decides for the hero (always offline).
    bool IsMine() const;
    // The room player who created the hero over the network; 0 for a local hero.
    int CreatorActorNumber() const;

protected:
    // How one class's frame differs from the shared cycle. Steps: 1 walk, 2 follow the target,
    // 3 take the target's enemy health, 4 stun and lock gate, 5 fill the timer, 6 start the
    // attack, 7 redraw the bar.
    struct TurnRules {
        // Bit n set: step n runs only while GameController::inCombat is set.
        uint8_t combatOnlySteps = kStepsFrom2;
        // The frame ends at step 4 (bar not redrawn) while stunned; otherwise a stun only holds
        // the timer and the start.
        bool endsWhenStunned = false;
        // The frame ends at step 4 while the battle is frozen.
        bool endsWhenFrozen = false;
        // The class takes the lock itself in the frame its timer is full.
        bool locksWhenFull = false;
        // A full timer starts the attack only while the battle's lock is free. Without this
        // test a timer that is already full (a target appearing during another action) starts
        // the attack at once.
        bool startWaitsForLock = true;
        // The Knight's crit roll when the timer is full.
        bool rollsCrit = false;
        // Online, a copy whose streamed target id names nothing here ends its frame there.
        bool endsWhenTargetUnknown = false;
        // The frame counts as online whenever the room service is connected (instead of the
        // battle's versus and co-operative flags).
        bool onlineWhenRoomConnected = false;
    };
    static constexpr uint8_t Step(int n) { return static_cast<uint8_t>(1u << n); }
    static constexpr uint8_t kStepsFrom2 = (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6) | (1u << 7);
    static constexpr uint8_t kAllSteps = kStepsFrom2 | (1u << 1);

    // The first frame every class shares: managers, animator and statistics, a scattered start
    // of the swing timer, the bar, the home place.
    void FirstFrame();
    // One frame of the action cycle.
    void Turn(const TurnRules& rules);
    // Step 4 hook: true holds the timer and the start this frame (the base: while stunned).
    virtual bool HoldsSwing();
    // Starts the class's auto attack on this peer (offline, and from the receiver online).
    virtual void BeginAutoAttack(bool crit, int32_t magnitude);

    // One hit of this hero on a unit: an enemy through its enemy health (with the crit flag),
    // a hero through its hero health. False when the unit is gone or has no health.
    bool DealHit(GameObject* unit, int32_t amount, bool magic, bool crit);
    // The melee auto attack of the Knight, which the Berserker, Paladin and Monk share.
    Routine MeleeAutoAttack(bool crit, int32_t magnitude);
    // The ranged magic hit of the Mage, the Frost Mage and the Druid; the hit effect rises
    // effectLift above the target. Without onHitEffects the hit sets off none of the hero's
    // on-hit effects.
    Routine MagicAutoAttack(int32_t magnitude, Prefab effect, float effectLift, bool onHitEffects = true);
    // Adds the ultimate point of an auto attack to the spell bar.
    void GainAttackPoint();
    // The first voice clip and the first attack clip of the hero's sound.
    void PlayVoice();
    void PlayAttackSound();
    // The one animator trigger every attack fires, when the hero has an animator.
    void Trigger(const std::string& name);

    // ---- online plumbing
    NetworkView* View() const;
    static int32_t ViewIdOf(GameObject* unit);
    GameObject* ObjectOfView(int32_t viewId) const;
    // Sends "AutoAttackRPC" with the owner's roll to every peer, this one included.
    void SendAutoAttack(bool withCrit, bool crit, int32_t magnitude);
    // Whether an auto attack another peer sent is one its hero, as this peer knows its
    // statistics, can deal: a magnitude from 0 to its roll's top (1.1 times its damage, with a
    // little room for a stat that changed since the last stream). A refusal is logged with its
    // sender. Always true for this peer's own calls.
    bool AcceptsAutoAttack(bool crit, int32_t magnitude) const;
    // The critical hit of an auto attack from the room: not the sender's flag but a roll every
    // peer makes alike against the hero's crit chance. Offline, the flag as rolled here.
    bool ReceivedCrit(bool claimed);
public:
    // Whether a spell call from another peer comes after the spell's cooldown has run since its
    // last one on this hero (half of it, for calls bunched on the way); a refusal is logged.
    // Always true for this peer's own calls.
    bool AcceptsRemoteCast(int32_t spellID, const std::string& call, float coolDown);
    // What makes a hero stream from another peer impossible ("" when nothing does): a target
    // view this peer lacks (or, in a versus battle, one of the sender's side), a timer, health,
    // level or statistic out of every hero's range.
    std::string HeroStreamProblem(int32_t targetId, float timer, int32_t current, int32_t starting, int32_t level,
                                  std::initializer_list<int32_t> stats) const;
    // The ranges a streamed hero value must fall in: far past any hero of the game, short of
    // where the battle's arithmetic would overflow.
    static constexpr float kMaxStreamedSwingTimer = 1000.0f;
    static constexpr int32_t kMaxStreamedHealth = 10'000'000;
    static constexpr int32_t kMaxStreamedLevel = 1000;
    static constexpr int32_t kMaxStreamedStat = 1'000'000;
    static constexpr float kMaxClassMultiplier = 100.0f;

private:
    // When each spell was last accepted from another peer, in this world's scaled time.
    std::map<int32_t, double> remoteCastAt_;
    // Auto attacks this hero has received from the room.
    uint64_t attacksReceived_ = 0;
    // The target's enemy health, looked for again only when the answer could differ.
    ComponentMemo<EnemyHealth> targetEnemyHealth_;
};
