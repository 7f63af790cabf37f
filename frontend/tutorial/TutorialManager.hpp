#pragma once
#include "platform/engine/WorldLocal.hpp"
// The tutorial's progress. It lives on the persistent controller object and publishes itself
// in TutorialManager::tm when created; both stages travel in the player record. The pop-ups
// and the gating come with the tutorial itself.
#include <cstdint>

#include "platform/engine/GameObject.hpp"

class TutorialManager : public Component {
public:
    static WorldLocal<Ref<TutorialManager>> tm;

    // The main tutorial's stage; 42 means finished.
    int32_t tutorialStage = 0;
    // The equipment tutorial's stage.
    int32_t upgradeTutorialStage = 0;
    // A tutorial pop-up is running.
    bool tutorialMode = false;

    void Awake() override;
    // A tutorial step is done: the next stage begins and the battle may go on.
    void TutorialButtonClicked();
};
