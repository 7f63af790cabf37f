#include "frontend/tutorial/TutorialManager.hpp"

#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"
Ref<TutorialManager> TutorialManager::tm;
PB_STATIC_RESET([] { TutorialManager::tm = {}; });
REGISTER_COMPONENT(TutorialManager) {
    t.Field("tutorialStage", &TutorialManager::tutorialStage)
        .Field("upgradeTutorialStage", &TutorialManager::upgradeTutorialStage);
}
