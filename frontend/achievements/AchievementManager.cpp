#include "frontend/achievements/AchievementManager.hpp"

#include <algorithm>

#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"
#include "platform/engine/World.hpp"

WorldLocal<Ref<AchievementManager>> AchievementManager::am;

PB_STATIC_RESET([] { AchievementManager::am.reset(); });

REGISTER_COMPONENT(AchievementManager) {
    using A = AchievementManager;
    t.Field("newSpellLearnedCanvas", &A::newSpellLearnedCanvas)
        .Field("rewardImages", &A::rewardImages)
        .Field("fadeTime", &A::fadeTime)
        .Method("EarnAchievement", &A::EarnAchievement);
}

void AchievementManager::Awake() {
    // A second controller object (the title screen entered again) removes itself; the first
    // manager keeps the titles earned so far.
    if (AchievementManager* first = am.get(); first && first != this) return;
    am = this;
}

void AchievementManager::EarnAchievement(const std::string& title) {
    if (IsEarned(title)) return;
    earned.push_back(title);
}

bool AchievementManager::IsEarned(const std::string& title) const {
    return std::find(earned.begin(), earned.end(), title) != earned.end();
}

Routine AchievementManager::FadeAchievement(Ref<GameObject> banner) {
    // The banners have no see-through look yet; they keep their place on screen for the
    // whole fade and go away at its end.
    co_await Wait(fadeTime);
    co_await Wait(3.0);
    co_await Wait(fadeTime);
    co_await Wait(3.0);
    if (GameObject* b = banner.get()) world().Destroy(b);
}
