#pragma once
#include "platform/engine/WorldLocal.hpp"
// The achievements by title. For now the manager only records which titles have been earned
// (in the order they were earned) and shows reward banners; the achievement table with its
// prerequisites, follow-ons, stored flags and rewards comes with the achievements screen. It
// lives on the persistent controller object and publishes itself in AchievementManager::am.
#include <string>
#include <vector>

#include "platform/engine/GameObject.hpp"

class AchievementManager : public Component {
public:
    static WorldLocal<Ref<AchievementManager>> am;

    // The canvas object under which reward banners are created.
    Ref<GameObject> newSpellLearnedCanvas;
    // Pictures of the reward banners that are not spells, by reward ID.
    std::vector<std::string> rewardImages;
    // Seconds a banner takes to fade in, and again to fade out.
    float fadeTime = 0.5f;

    // Titles earned so far, in the order they were earned; each title at most once.
    std::vector<std::string> earned;

    void Awake() override;

    // Earns the achievement of that title unless it is already earned.
    void EarnAchievement(const std::string& title);
    bool IsEarned(const std::string& title) const;

    // Timed routine: the banner fades in over fadeTime, holds 3 s, fades out over fadeTime,
    // waits 3 s more and is removed.
    Routine FadeAchievement(Ref<GameObject> banner);
};
