#pragma once
// Placeholder until the tutorial lands.
#include "platform/engine/GameObject.hpp"
class TutorialManager : public Component {
public:
    static Ref<TutorialManager> tm;
    int tutorialStage = 0;
    int upgradeTutorialStage = 0;
    bool tutorialMode = false;
    void Awake() override { tm = this; }
};
