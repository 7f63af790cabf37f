#pragma once
// A player who has been here before, for tests that start at the main menu: the opening story
// scene is behind them (its dialogue would cover the menu) and the title screen's version
// check has run (so the main menu runs none of its own, whose "No internet" box would cover
// everything). Call it once the title screen has made the persistent managers.
#include "core/GameController.hpp"
#include "frontend/story/StoryManager.hpp"

inline void AsReturningPlayer() {
    if (StoryManager* sm = StoryManager::sm.get()) sm->currentScene = 2;
    if (GameController* gc = GameController::gameController.get()) gc->hasCheckedForUpdates = true;
}
