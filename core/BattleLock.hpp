#pragma once
// The battle's one-action lock, GameController::frozen: one attack, spell, ability, wave spawn,
// story line or pop-up plays at a time, and combat timers stand still while it is set. This type
// is the only code that sets or clears the flag; everyone else reads GameController::frozen.
//
// A BattleLock object is one action's hold. It clears only a lock it took (an action that never
// took it, a Priest's swing without a target, leaves the flag as it found it), and it clears what
// it holds when its routine ends early (its unit removed, its host deactivated), so a lost action
// never leaves the battle frozen.
class BattleLock {
public:
    // How a holder releases while the heroes' ultimate runs. A hero's spell leaves the battle
    // frozen then (the ultimate's end clears it); an enemy's action releases regardless.
    enum class Ultimate { Releases, Keeps };

    BattleLock() = default;
    explicit BattleLock(Ultimate rule) : rule_(rule) {}
    BattleLock(const BattleLock&) = delete;
    BattleLock& operator=(const BattleLock&) = delete;
    ~BattleLock();
    void Take();
    // Clears the flag if this holder took it (by the holder's ultimate rule); a second call does
    // nothing.
    void Release();
    // Leaves the lock held for someone else to release (the heroes' ultimate).
    void HandOver() { held_ = false; }
    bool held() const { return held_; }

    // The sets and clears that belong to no one action's hold: the frame step of a full swing
    // timer, the wave spawn's start, the story's lines, the tutorial's pop-ups, the ultimate, the
    // end of a battle and the game over.
    static void Freeze();
    static void Unfreeze();
    // Unless the ultimate runs (it owns the lock then).
    static void UnfreezeUnlessUltimate();
    static bool UltimateRuns();

private:
    Ultimate rule_ = Ultimate::Releases;
    bool held_ = false;
};
