#pragma once
// The scripted tutorial battles. Each helper watches the fight and raises the stages that
// depend on it rather than on a button: TutorialHelper the first battle (skills, the global
// cooldown, the attack bar, the combo, the battle speed: stages 2 to 11), Tutorial2Helper the
// battle of the two rows (24 to 28), Tutorial3Helper the ultimate's battle with its story
// passage (28 to 30). They set the next stage directly, build its pop-up and hold the battle
// while a pop-up must be read.
#include "platform/engine/GameObject.hpp"

class BattleManager;
class SpellBarManager;

class TutorialHelper : public Component {
public:
    bool globalCooldownExplanationStarted = false;
    Ref<SpellBarManager> spellBar;
    float timer = 0;

    void Awake() override;
    void Update() override;
};

class Tutorial2Helper : public Component {
public:
    Ref<SpellBarManager> spellBar;
    float timer = 0;

    void Awake() override;
    void Update() override;
};

class Tutorial3Helper : public Component {
public:
    Ref<SpellBarManager> spellBar;
    float timer = 0;
    // The ultimate button; the stage-30 pop-up aims at it.
    Ref<GameObject> ultButton;
    Ref<BattleManager> bm;
    bool storyHasStarted = false;

    void Awake() override;
    void Start() override;
    void Update() override;
};
