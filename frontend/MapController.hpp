#pragma once
// The world map (build index 46): four worlds of ten stages on a map the player drags
// sideways, a stage panel that reveals each world's stages as far as progress reaches, a
// challenge view, and the normal / hard choice. The stage, level and locked-mode controls
// elsewhere in the menus decide their own first visibility from progress.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Math.hpp"
#include "platform/ui/Pointer.hpp"

class Canvas;
class Image;
class RectTransform;
class StageButton;
class Text;

class MapController : public Component, public PointerHandler {
public:
    // Screen width the map positions are computed for (the interface's reference width; the
    // height is the screen canvas's).
    static constexpr int kScreenWidth = 1920;

    // ---- scene data
    Ref<Text> areaNameText;
    Ref<GameObject> world1selection, world2selection, world3selection, world4selection;
    Ref<GameObject> stageSelectionMenu;
    Ref<GameObject> shadow;
    std::vector<Ref<StageButton>> stageButtons;
    // Screen units per second.
    float speed = 1500.0f;
    Color selectedColor = Color::white();
    Color notSelectedColor{0.5f, 0.5f, 0.5f, 1};
    std::vector<Ref<Image>> buttons;
    Ref<Text> difText;
    // The shop and the party menu opened over the map; the map holds still while one is up.
    Ref<Canvas> store;
    Ref<Canvas> charMenu;

    // ---- state
    Vector3 mapPos1{}, mapPos2{}, mapPos3{}, mapPos4{};
    Vector3 targetpos{};
    float startY = 0;
    float deltaX = 0, deltaY = 0;
    Vector2 touchPos{};
    bool dragging = false;
    bool positionsSet = false;
    bool touchScreen = false;
    // The view shown last: 0 none yet, 1..4 a world, 5 the challenge view.
    int32_t selected = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    void World1Selected() { SelectWorld(1); }
    void World2Selected() { SelectWorld(2); }
    void World3Selected() { SelectWorld(3); }
    void World4Selected() { SelectWorld(4); }
    void ChallengeModeSelected();
    void ShowButtons(int firstStageNumber);
    void SetHardMode(bool hard, Image* image);
    void SetPositions();

    PB_POINTER_EVENTS(MapController)
    void OnBeginDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

    // The map's position on the screen (the centre of its rect, screen units).
    Vector3 position() const;
    void SetPosition(Vector3 p);

private:
    bool MenuUp() const;
    void SelectWorld(int n);
    void ShowHighlight(int n);
    void ShowPanel(bool on);
    void KeepHiddenWorldsFromTaps();
};

// A stage or arena level control: hides itself when it first runs beyond the progress made.
class StageButton : public Component {
public:
    int32_t stageNumber = 0;
    bool challengeStage = false;
    bool arenaStage = false;
    void Start() override;
};

// One of the two difficulty controls of the map.
class DifficultySelectButton : public Component {
public:
    bool hardMode = false;
    Ref<Text> difText;
    Ref<MapController> mc;
    void Start() override;
    void SetDifficulty();
};

// A mode control that stays locked until enough stages are cleared; decided once, when it
// first runs.
class UnlockableModeButton : public Component {
public:
    int32_t stageUnlocked = 0;
    std::string conditionsMessage = "Unlocks after clearing stage 1-10";
    void Start() override;
    void NotUnlockedMessage();
    bool locked() const { return locked_; }

private:
    bool locked_ = false;
};
