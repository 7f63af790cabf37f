#pragma once
// The controls that start an arena battle: the launcher of one arena level (with the formation
// check and the loading screen) and the level button that only stores a level. The menus'
// arena level controls carry a launcher each (content/templates/arena/ArenaMenu5.json, ArenaMenu10.json).
#include <cstdint>

#include "platform/engine/GameObject.hpp"

class LoadVersusAIBattle : public Component {
public:
    bool useLoadingScreen = false;
    Ref<GameObject> loadingScreen;
    // The arena level this launcher starts.
    int32_t enemyDifficulty = 1;
    // The ten-hero arena (scene 56, ten-hero formation); else the five-hero arena (scene 47).
    bool tenMan = false;

    void LoadScene();
};

class PvpStageButton : public Component {
public:
    void SetPvpLevel(int32_t level);
};
