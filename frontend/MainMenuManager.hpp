#pragma once
// The main menu (build index 1): the roster in a lineup before a backdrop of the player's
// world, the gold and ruby counters, and swipes from hero to hero. Also the gold display, the
// follow camera and the swipe area that the menu's scenes can carry.
#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Math.hpp"
#include "platform/ui/Pointer.hpp"

class Canvas;
class Text;
class MainMenuCamera;

class MainMenuManager : public Component {
public:
    Prefab world1Environment, world2Environment, world3Environment, world4Environment;
    Prefab forestSkybox;  // the sky (a template with a Sky) shown with the world 1 backdrop
    Color ambientLight1{0.55f, 0.6f, 0.5f, 1};
    Prefab statsReadout;  // the readout a lineup hero shows when the camera comes to it
    Ref<GameObject> camera;  // the object carrying the camera director
    Ref<Canvas> store;
    Ref<Canvas> charMenu;
    Ref<Text> moneyText, rubiesText;
    Vector3 startDrag{};

    // What the backdrop set up: its object, and for world 1 the sky object (lit by
    // ambientLight1); the other worlds keep the scene's own sky.
    Ref<GameObject> environment;
    Ref<GameObject> skybox;

    void Start() override;
    void Update() override;

    // The backdrop template for a number of cleared stages: world 4 from 30, 3 from 20, 2 from 10.
    const Prefab& EnvironmentFor(int32_t levelsCleared) const;

private:
    // Every lineup hero turns under the player's drag, shows its readout when the camera comes
    // to it and keeps its place; heroes hired while the menu is up get the same.
    void DressLineup();
};

// The gold counter of a menu: hands its text to the wallet, which keeps it current.
class MainMenu : public Component {
public:
    Ref<Text> moneyText;
    void Awake() override;
    void Start() override;
};

// A camera that follows one hero at a fixed offset, at most 5 units per second.
class MainMenuCamera : public Component {
public:
    Vector3 distanceFromCharacter{0, 2, -6};
    Ref<GameObject> camTarget;
    void Start() override;
    void Update() override;
    // The next (step 1) or previous (step -1) live hero of roster entries 1..10 from the
    // current target, wrapping around; the first hero when the target is none of them.
    GameObject* Neighbour(int step) const;
};

// A drag area: a swipe to the left shows the next hero, to the right the previous one.
class MainMenuSwipe : public Component, public PointerHandler {
public:
    Vector3 startPosition{};
    Ref<GameObject> camera;  // the object carrying the MainMenuCamera
    Ref<MainMenuCamera> mmc;
    void Start() override;
    PB_POINTER_EVENTS(MainMenuSwipe)
    void OnBeginDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
};
