#pragma once
#include "platform/engine/WorldLocal.hpp"
// The tutorial: the main sequence (tutorialStage, 0 to 42, 42 = finished) and the equipment
// sequence (upgradeTutorialStage, 0 to 7, 7 = finished), both kept in the player record. It
// lives on the persistent controller object and publishes itself in TutorialManager::tm when
// created. Each stage advance removes the widgets of the last step and builds the next step's
// pop-up from the pop-up table in content (TutorialPopups.hpp); the scene loads raise the
// stages that belong to the world map, the main menu and the cleared-stage milestones.
#include <cstdint>
#include <string>
#include <vector>

#include "core/TutorialLink.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class Inventory;
struct TutorialPopupRow;
class TutorialPopupTable;

class TutorialManager : public Component, public TutorialLink {
public:
    static WorldLocal<Ref<TutorialManager>> tm;

    static constexpr int kFinished = 42;
    static constexpr int kUpgradeFinished = 7;
    // The tutorial sword's Item ID: the equipment steps look for it.
    static constexpr int32_t kTutorialSwordID = 1;

    // tutorialStage and tutorialMode are the tutorial link's (core/TutorialLink.hpp).
    int32_t upgradeTutorialStage = 0;
    // The layer pop-ups, pointers and OK buttons are placed in (local units, centre 0, 0, y up).
    Ref<GameObject> tutorialCanvas;
    Ref<GameObject> storyDialoguePanel;
    Prefab tutorialDialogue;
    Prefab pointer;
    Prefab worldSpacePointer;
    Prefab okButton;
    // The screen mask with one hole (ButtonBlocker); activated, placed and hidden, never rebuilt.
    Ref<GameObject> buttonBlocker;
    // The build index of the scene that loaded last.
    int32_t scene = -1;
    Prefab tutorialSword;
    Ref<GameObject> tutorialSword1;
    // Every live widget of each kind: one call may build two of a kind (a main and an
    // equipment row), and every one of them goes at the next advance or scene load.
    std::vector<Ref<GameObject>> pointerInstances;
    std::vector<Ref<GameObject>> pointer2Instances;
    std::vector<Ref<GameObject>> dialogueInstances;
    std::vector<Ref<GameObject>> buttonInstances;
    // The equipment tutorial was started, or found under way in the record, during this run:
    // equipment pop-ups are built and equipment OK buttons act only while it is set.
    bool startUpgradeTutorial = false;
    Ref<Inventory> inventory;

    void Awake() override;
    void OnSceneLoaded(int buildIndex) override;

    // The latest widget of each kind (the one a step points at), or nullptr.
    GameObject* dialogueInstance() const;
    GameObject* pointerInstance() const;
    GameObject* pointer2Instance() const;
    GameObject* buttonInstance() const;

    void TutorialButtonClicked();
    void UpgradeTutorialButtonClicked();
    // The pop-up of the current main stage, then (while the equipment tutorial runs) of the
    // current equipment stage.
    void StartNextDialogue();
    GameObject* CreateTutorialDialogue(const std::string& dialogue, Vector2 position, Vector2 widthHeight);
    GameObject* ShowPointer(Vector2 position);
    GameObject* ShowPointer2(Vector2 position);
    GameObject* ShowWorldSpacePointer(GameObject* parent);
    GameObject* ShowOKButton(Vector2 position, bool upgradeTutorial);
    // focus and sizes in the tutorial layer's local units; sizes below 100 leave the hole as
    // it was.
    void ShowButtonBlockerScreenSpaceCamera(Vector2 focus, float widthX, float heightX);
    void HideBlocker();
    void DestroyInstances();
    Routine DelayedPointer(Ref<GameObject> target);
    Routine DelayedButtonBlocker(Ref<GameObject> focus, float widthX, float heightX);
    // Two tutorial swords into the bag, once per record.
    Routine GiveTutorialItems();
    // The first tutorial sword in the bag (found again after a restart), carrying the drag
    // companion while the equipment steps ask for it; nullptr when the bag has none.
    GameObject* TutorialSword();
    // The advice after the first lost battle; no OK button, it goes with the next advance or load.
    void GameOverAdvice();
    // Stage 33's first OK: the hard-mode notice, whose OK advances.
    void UnlockHardMode();
    // After the record is read: an equipment tutorial under way goes on where it was left.
    void RecordLoaded();
    // The bag page was opened or closed: an equipment step under way is shown again where its
    // controls now are.
    void BagPageShownOrHidden();
    bool BagPageShown() const;
    // The upgrade step holds the Sell button of every item box opened while it shows.
    bool SellHeld() const { return sellHeld_; }

    // The recruit of stage 14 is hired and the shop has closed. On the world map the party
    // menu's step follows at once, as the map's next load would show it.
    void RecruitHired();

    // The blocker's hole as the layer sees it, for tests and the walk: centre and size.
    Vector2 BlockerFocus() const;
    bool BlockerShown() const;

    // The tutorial layer's local position of a control's centre, on any screen shape.
    static Vector2 LocalCentreOf(const GameObject* control);
    // The hole size that fits a control (at least 100 each way).
    static Vector2 FittingHoleOf(const GameObject* control);

private:
    friend struct TutorialPopupBuilder;
    void BuildRow(const TutorialPopupRow& row);
    const std::vector<TutorialPopupRow>* Rows() const;
    void SetGrowIn(bool on);
    // A step of either tutorial is done: the next one's dialogue starts and the battle goes on.
    void StepDone(int32_t& stage, int32_t last);
    void RaiseUltimateGauge();
    // Stage 19 is done by selecting the new recruit in the roster list.
    void ListenToTheRecruit();
    // While slot 2 is to be filled, the first roster entry can be neither picked up nor tapped,
    // and the first five-slot takes no tap.
    void LockFirstRosterEntry(bool locked);
    // While the upgrade is to be pressed, the Sell button beside it in the open item box takes
    // no tap; any step after gives it back.
    void HoldSellButton(bool held);
    // The live widgets go and what a step held is given back.
    void ClearStep();
    void BuildEquipmentStep(const TutorialPopupTable& table);
    bool giftRunning_ = false;
    bool sellHeld_ = false;
};
