#include "frontend/tutorial/TutorialManager.hpp"

#include "core/BattleLock.hpp"
#include "core/GameController.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"

WorldLocal<Ref<TutorialManager>> TutorialManager::tm;
PB_STATIC_RESET([] { TutorialManager::tm.reset(); });

REGISTER_COMPONENT(TutorialManager) {
    t.Field("tutorialStage", &TutorialManager::tutorialStage)
        .Field("upgradeTutorialStage", &TutorialManager::upgradeTutorialStage)
        .Field("tutorialMode", &TutorialManager::tutorialMode)
        .Method("TutorialButtonClicked", &TutorialManager::TutorialButtonClicked);
}

void TutorialManager::Awake() { tm = this; }

void TutorialManager::TutorialButtonClicked() {
    ++tutorialStage;
    BattleLock::Unfreeze();
}
