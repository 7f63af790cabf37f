#pragma once
// The battle's on-screen controls: pause, game speed, auto-cast, target swap, quit, retry,
// replay and next fight. Each sits on a button of the battle interface and, except the retry
// control (bound by the scene data), registers its action on its own button in its first
// frame. The player's speed lives in GameController::gameSpeed, which pause restores.
#include <cstdint>

#include "platform/engine/GameObject.hpp"

class BattleManager;
class Button;
class Text;

namespace battlecontrols {
// The label among a control's children (nullptr when it has none).
Text* LabelOf(const GameObject& control);
// The battle of the scene is over and won: the completion has run and no side lost.
bool BattleWon(World& world);
// The campaign or challenge stage a battle scene plays, or -1 for scenes without one
// (arenas, online battles, the explore mode, the simulator).
int32_t StageNumberOf(int buildIndex);
// What leaving a won battle records, whichever control leaves it: an arena battle its arena
// level, a campaign stage its clear (the forty stages only). A lost battle, a ten-hero boss
// fight and a versus battle record nothing.
void RecordBattleEnd(World& world);
}  // namespace battlecontrols

class PauseButton : public Component {
public:
    Ref<GameObject> pauseMenu;
    Ref<Button> button;

    void Start() override;
    void OnButtonClick();
};

class BattleSpeedButton : public Component {
public:
    Ref<Button> button;
    // The speed shown at start.
    float current = 0;
    // The speed last chosen with this button.
    int32_t gameSpeed = 0;

    void Start() override;
    void OnButtonClick();

private:
    void ShowSpeed(float speed);
};

class AutoSpellsButton : public Component {
public:
    Ref<Button> button;

    void Start() override;
    void OnButtonClick();
    void SetText();
};

class TargetingButton : public Component {
public:
    // Shown by the battle manager while no other target can be chosen.
    Ref<GameObject> stunnedIndicator;

    void Start() override;
    void Click();
};

class QuitBattle : public Component {
public:
    Ref<Button> button;
    Ref<BattleManager> bm;

    void Start() override;
    void OnButtonClick();
};

class RetryFightButton : public Component {
public:
    void Start() override;
    void ReLoadScene();
};

class ReplayFightButton : public Component {
public:
    Ref<Button> button;
    // The full-bag warning has been shown once.
    bool hasBeenWarned = false;

    void Start() override;
    void ReLoadScene();
};

class NextFightButton : public Component {
public:
    Ref<Button> button;

    void Start() override;
    void OnButtonClick();
};

// Shows its first child (the replay and next-fight buttons) once the battle is complete and its
// closing show has put the spell bar away.
class BattleResultControls : public Component {
public:
    void Update() override;
};
