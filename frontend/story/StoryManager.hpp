#pragma once
#include "platform/engine/WorldLocal.hpp"
// The story player. It lives on the persistent controller object and publishes itself in
// StoryManager::sm when created. Here: the story table and the scene in progress, which the
// player record saves and restores; showing lines comes with the story player.
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/story/StoryDialogue.hpp"
#include "platform/engine/GameObject.hpp"

class StoryManager : public Component {
public:
    static WorldLocal<Ref<StoryManager>> sm;

    std::string nameOfTheKing = "King Randolin III";
    // The story table, indexed by scene number; list 0 stays empty.
    std::vector<std::vector<StoryDialogue>> scenes;
    // 0 before the story has begun, then the scene in progress.
    int32_t currentScene = 0;
    // A story line is showing: the battle stays frozen until the story releases it.
    bool peopleAreTalkingDammit = false;
    // A cut-scene is waiting to play: the pause control does nothing meanwhile.
    bool waitForCutscene = false;

    void Awake() override;
};
