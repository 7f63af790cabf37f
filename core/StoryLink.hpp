#pragma once
// What the battle and the units read of the story player and tell it: the scene and line in
// progress, the two holds, the next line, the end of a story battle and the bosses' cut-scenes.
// The story player (front end) is one of these.
#include <cstdint>
#include <functional>
#include <string>

#include "core/WorldFinder.hpp"
#include "platform/engine/Routine.hpp"

class Component;
class GameObject;

class StoryLink : public WorldFinder<StoryLink> {
public:
    // 0 before the story has begun, 1..13 the scene in progress, 14 once the last has ended.
    int32_t currentScene = 0;
    // The line of currentScene shown last.
    int32_t storyStage = 0;
    // A spoken line is on screen: the battle stays frozen until the story releases it.
    bool peopleAreTalkingDammit = false;
    // A boss cut-scene owns the battle: a break then leaves the battle held, and the pause
    // control does nothing.
    bool waitForCutscene = false;

    virtual void IncrementAndShowDialogue() = 0;
    // A battle was won: a story battle moves the story on.
    virtual void BattleWon() = 0;
    // Starts the registered cut-scene of the holder's component of that type on the story
    // player; false (and nothing runs) when there is none.
    virtual bool StartCutscene(GameObject* holder, const std::string& componentType) = 0;

    // The cut-scenes that end story battles belong to the bosses; each boss class registers
    // the routine the story player starts for it. The story player runs the routine as its
    // own, so removing the boss does not stop it.
    using Cutscene = std::function<Routine(Component& boss)>;
    static void RegisterCutscene(const std::string& componentType, Cutscene routine);
    // The cut-scene registered for that component type, or nullptr.
    static const Cutscene* FindCutscene(const std::string& componentType);

protected:
    ~StoryLink() = default;
};
