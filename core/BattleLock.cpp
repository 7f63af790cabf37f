/*
 * Sets and clears the one flag behind GameController::frozen, through an object's hold tracked in
 * held_ or through static calls that ignore holds.
 */
#include "core/BattleLock.hpp"

#include "core/GameController.hpp"
#include "platform/engine/StaticReset.hpp"

namespace {
WorldLocal<bool> flag = false;
}  // namespace

// Everyone reads the flag through the controller's class-wide field; only this file writes it.
const WorldLocal<bool>& GameController::frozen = flag;

PB_STATIC_RESET([] { flag = false; });

BattleLock::~BattleLock() { Release(); }

void BattleLock::Take() {
    flag = true;
    held_ = true;
}

void BattleLock::Release() {
    if (!held_) return;
    // Dropped before the ultimate check, so a Keeps holder that leaves the flag set has given up
    // its claim and its destructor clears nothing later.
    held_ = false;
    if (rule_ == Ultimate::Keeps && UltimateRuns()) return;
    flag = false;
}

void BattleLock::Freeze() { flag = true; }

void BattleLock::Unfreeze() { flag = false; }

void BattleLock::UnfreezeUnlessUltimate() {
    if (!UltimateRuns()) flag = false;
}

bool BattleLock::UltimateRuns() {
    const GameController* gc = GameController::gameController.get();
    return gc && gc->ulting;
}
