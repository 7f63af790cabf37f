#pragma once
// The testers' code box and the debug menu it reveals. The code box takes one access code per
// entry (compared with the whole text, exactly, capitals included; the codes are the box's
// content values) and closes after every entry, whatever was typed. The debug menu's buttons
// add gold, raise every hero's level, fill the bag with a fixed set of items and open every
// stage. FPSTestCounter is the smoothed frames-per-second readout of the game controller's
// frame-rate display.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/GameObject.hpp"

class Button;
class GameController;
class InputField;
class Inventory;
class Shop;
class Text;

class CheatCodeSystem : public Component {
public:
    Ref<InputField> input;
    // Scene objects, hidden until their code shows them.
    Ref<GameObject> debugMenu;
    Ref<GameObject> simulatorButton;
    Ref<GameObject> exploreButton;
    Ref<GameObject> netBattleButton;
    Ref<GameObject> networkManager;
    // The codes (content values).
    std::string debugMenuCode, simulatorCode, testingModeCode, exploreCode, netBattleCode, frameRateCode;

    // The end of an entry: runs the matching code's effect, shows its message, hides the box.
    void OnTextInput();
    // The game controller's frame-rate display shown when hidden and hidden when shown.
    static void ToggleFrameRateDisplay(GameController& gc);
};

// 10000 gold into the wallet.
class DebugButton2 : public Component {
public:
    Ref<Button> button;
    void Start() override;
    void OnButtonClick();
};

// Every hero on the field gains 11 levels (at most 40); the roster is then copied and saved.
class DebugButton3 : public Component {
public:
    Ref<Button> button;
    Ref<GameController> gameController;
    std::vector<Ref<GameObject>> members;
    void Start() override;
    void OnButtonClick();
};

// 17 fixed items into the bag; those that find no free slot are dropped.
class DebugButton4 : public Component {
public:
    Ref<Button> button;
    Ref<Inventory> inventory;
    Ref<Shop> shop;
    // Item IDs in the order they go into the bag.
    static const std::vector<int32_t>& ItemIds();
    void Start() override;
    void OnButtonClick();
};

// Every stage of the campaign opens: 40 stages cleared.
class DebugMode : public Component {
public:
    Ref<Button> button;
    void Start() override;
    void OnButtonClick();
};

class FPSTestCounter : public Component {
public:
    float deltaTime = 0;
    Ref<Text> textObject;
    float previousDeltatime = 1;
    float averageDeltatime = 1;
    void Update() override;
    void LateUpdate() override;
    // 1 / averageDeltatime as a whole number, halves away from zero.
    std::string Readout() const;
};
