#pragma once
// Controls that load scenes, and the small components that reset state on scene entry.
#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class Button;

// On the buttons that start a battle: tests the formations and the bag first.
class LoadBattleScene : public Component {
public:
    bool useLoadingScreen = false;
    Ref<GameObject> loadingScreen;
    int32_t selectedLevel = 0;
    bool checkFormation5 = false;
    bool checkFormation10 = false;
    Prefab confirmBoxPrefab;
    Ref<GameObject> box;
    Ref<Button> confirmButton;

    void LoadScene(int level);
    void ConfirmDialogue();
    void ConfirmedLoadScene();
};

// On buttons that load any scene; leaving an online battle disconnects first.
class LoadSceneOnClick : public Component {
public:
    bool useLoadingScreen = false;
    Ref<GameObject> loadingScreen;
    int32_t selectedLevel = 0;
    void LoadScene(int level);
};

// Scenes that must start with the ten-hero flag cleared carry one of these.
class ResetBools : public Component {
public:
    void Start() override;
};

// Makes a template available to the buttons beneath it.
class PrefabHolder : public Component {
public:
    Prefab prefab;
};
