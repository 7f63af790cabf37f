/*
 * Sets up the menu scene once and then polls it each frame. MainMenuManager's Start spawns the
 * heroes, creates backdrop and sky and switches the camera director to the lineup; its Update
 * dresses new heroes, copies the wallet's numbers into the labels and turns touches into calls on
 * the director. MainMenuSwipe and MainMenuCamera form a separate path: the swipe asks the camera's
 * Neighbour for a hero and writes it to camTarget, which the camera's Update then glides towards.
 */
#include "frontend/MainMenuManager.hpp"

#include "core/GameController.hpp"
#include "core/MainCamera.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "frontend/WanderAroundMenu.hpp"
#include "party/SpinWithMouse.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(MainMenuManager) {
    using M = MainMenuManager;
    t.Field("world1Environment", &M::world1Environment)
        .Doc("The backdrop template shown with fewer than 10 stages cleared.")
        .Field("world2Environment", &M::world2Environment)
        .Doc("The backdrop template shown from 10 stages cleared.")
        .Field("world3Environment", &M::world3Environment)
        .Doc("The backdrop template shown from 20 stages cleared.")
        .Field("world4Environment", &M::world4Environment)
        .Doc("The backdrop template shown from 30 stages cleared.")
        .Field("forestSkybox", &M::forestSkybox)
        .Doc("The sky template shown with the world 1 backdrop.")
        .Field("ambientLight1", &M::ambientLight1)
        .Doc("The ambient light colour used with the world 1 sky.")
        .Field("statsReadout", &M::statsReadout)
        .Doc("The readout template a lineup hero shows when the camera comes to it.")
        .Field("camera", &M::camera)
        .Doc("The object carrying the camera director.")
        .Field("store", &M::store)
        .Doc("The shop canvas; while it is open the menu ignores swipes.")
        .Field("charMenu", &M::charMenu)
        .Doc("The character menu canvas; while it is open the menu ignores swipes.")
        .Field("moneyText", &M::moneyText)
        .Doc("The label that shows the player's gold.")
        .Field("rubiesText", &M::rubiesText)
        .Doc("The label that shows the player's rubies.");
}
REGISTER_COMPONENT(MainMenu) {
    t.Field("moneyText", &MainMenu::moneyText)
        .Doc("The label that shows the player's gold, kept current by the wallet.");
}
REGISTER_COMPONENT(MainMenuCamera) {
    t.Field("distanceFromCharacter", &MainMenuCamera::distanceFromCharacter)
        .Doc("The camera's offset from the hero it follows, in world units.")
        .Field("camTarget", &MainMenuCamera::camTarget)
        .Doc("The hero the camera follows; the first party hero takes its place when the camera starts.");
}
REGISTER_COMPONENT(MainMenuSwipe) {
    t.Field("camera", &MainMenuSwipe::camera)
        .Doc("The object carrying the main menu camera that a swipe moves.");
}

namespace {
MainCamera* DirectorOf(GameObject* camera, World& world) {
    MainCamera* director = camera ? camera->GetComponent<MainCamera>() : nullptr;
    return director ? director : MainCamera::Find(world);
}
bool Enabled(const Canvas* c) { return c && c->enabled() && c->gameObject()->activeInHierarchy(); }
}  // namespace

const Prefab& MainMenuManager::EnvironmentFor(int32_t levelsCleared) const {
    // Tested from the highest down, so the first match is the right one: 9 cleared gives world 1,
    // 10 gives world 2 and 35 gives world 4.
    if (levelsCleared >= 30) return world4Environment;
    if (levelsCleared >= 20) return world3Environment;
    if (levelsCleared >= 10) return world2Environment;
    return world1Environment;
}

void MainMenuManager::Start() {
    PartyManager* pm = PartyManager::pm.get();
    GameController* gc = GameController::gameController.get();
    if (pm) pm->GiveFreeKnight();
    if (gc) gc->SpawnMenuCharacters();
    DressLineup();
    if (MainCamera* director = DirectorOf(camera.get(), world())) {
        director->cameraMode = CameraModes::Lineup;
        // The callback captures nothing, so it holds no pointer to this menu and does not depend
        // on the menu's lifetime. A hero without SpinWithMouse is passed over.
        director->onShowStats = [](GameObject& hero) {
            if (auto* spin = hero.GetComponent<SpinWithMouse>()) spin->ShowStats();
        };
    }
    const int32_t cleared = pm ? pm->levelsCleared : 0;
    if (const Prefab& backdrop = EnvironmentFor(cleared)) environment = world().Instantiate(backdrop);
    // The limit matches the lowest case of EnvironmentFor; change both together, or the forest sky
    // would appear with another world's backdrop.
    if (cleared < 10 && forestSkybox) {
        GameObject* sky = world().Instantiate(forestSkybox);
        skybox = sky;
        if (Sky* look = sky->GetComponent<Sky>()) look->ambient = ambientLight1;
    }
    if (gc) {
        gc->hardMode = false;
        // The title screen's check sets the flag when it ends; a run that came here without
        // one (a developer's scene shortcut) checks now.
        if (!gc->hasCheckedForUpdates) {
            // Set before the routine starts, so a menu started again while the check is still
            // running does not begin a second one.
            gc->hasCheckedForUpdates = true;
            StartRoutine(gc->VersionCheckWithDropBox(false));
        }
    }
}

void MainMenuManager::DressLineup() {
    GameController* gc = GameController::gameController.get();
    if (!gc) return;
    for (int n = 1; n <= 10; ++n) {
        GameObject* hero = gc->partySlot(n).get();
        // SpinWithMouse doubles as the mark of a hero already dressed, so calling this every frame
        // adds the components once.
        if (!hero || hero->GetComponent<SpinWithMouse>()) continue;
        hero->AddComponent<SpinWithMouse>()->statsReadout = statsReadout;
        hero->AddComponent<WanderAroundMenu>();
    }
}

void MainMenuManager::Update() {
    // Runs ahead of the return below, so heroes hired while the shop covers the menu are still
    // dressed; the gold and ruby labels wait until both canvases are closed.
    DressLineup();
    if (Enabled(store.get()) || Enabled(charMenu.get())) return;
    if (MoneyManager* money = MoneyManager::mm.get()) {
        if (Text* t = moneyText.get()) t->text = std::to_string(money->currentGold);
        if (Text* t = rubiesText.get()) t->text = std::to_string(money->currentRubies);
    }
    Input& input = world().input();
    if (input.touchCount() == 0) return;
    const Touch touch = input.GetTouch(0);
    if (touch.phase == TouchPhase::Began) {
        startDrag = Vector3{touch.position.x, touch.position.y, 0};
    } else if (touch.phase == TouchPhase::Ended) {
        MainCamera* director = DirectorOf(camera.get(), world());
        if (!director) return;
        // A drag from x 600 to x 400 moves to the next hero, from 400 to 600 to the previous one.
        // Equal x, as in a still tap, moves nothing.
        if (touch.position.x < startDrag.x)
            director->FocusNextParty();
        else if (touch.position.x > startDrag.x)
            director->FocusPreviousParty();
    }
}

// ---------------------------------------------------------------- gold display

void MainMenu::Awake() {
    if (MoneyManager* money = MoneyManager::mm.get()) money->moneyText = moneyText;
    if (GameController* gc = GameController::gameController.get()) gc->inCombat = false;
    world().services().touchActsAsMouse = true;
}

void MainMenu::Start() {
    if (MoneyManager* money = MoneyManager::mm.get())
        if (Text* t = moneyText.get()) t->text = std::to_string(money->currentGold);
}

// ---------------------------------------------------------------- follow camera

void MainMenuCamera::Start() {
    // Replaces a target set in the scene, even when party1 is empty; the camera then stands still
    // until a swipe supplies a hero.
    if (GameController* gc = GameController::gameController.get()) camTarget = gc->party1;
}

void MainMenuCamera::Update() {
    GameObject* target = camTarget.get();
    if (!target) return;
    const Vector3 goal = target->transform.position() + distanceFromCharacter;
    const Vector3 at = gameObject()->transform.position();
    const Vector3 d = goal - at;
    const float length = d.magnitude();
    const float step = 5.0f * world().deltaTime();
    // With a frame of 0.02 s the step is 0.1 units: a goal 3 units off is approached by a
    // thirtieth of d, one 0.05 units off is reached exactly. Taking goal itself avoids overshoot
    // and a division by zero.
    gameObject()->transform.SetPosition(length <= step || length == 0 ? goal : at + d * (step / length));
}

GameObject* MainMenuCamera::Neighbour(int step) const {
    GameController* gc = GameController::gameController.get();
    if (!gc) return nullptr;
    std::vector<GameObject*> heroes;
    int at = -1;
    for (int n = 1; n <= 10; ++n)
        if (GameObject* hero = gc->partySlot(n).get()) {
            // Taken before the push, so it is the hero's place among the live heroes, not its slot
            // number: with slots 1, 4 and 6 filled, the hero in slot 4 is at 1.
            if (hero == camTarget.get()) at = static_cast<int>(heroes.size());
            heroes.push_back(hero);
        }
    if (heroes.empty()) return nullptr;
    if (at < 0) return heroes.front();
    const int count = static_cast<int>(heroes.size());
    // In C++ % keeps the sign of the left side, so count is added before the second %: with 4
    // heroes, at 0 and step -1 give -1, then 3, the last hero. A lone hero is its own neighbour.
    return heroes[static_cast<size_t>(((at + step) % count + count) % count)];
}

// ---------------------------------------------------------------- swipe area

void MainMenuSwipe::Start() {
    if (GameObject* c = camera.get()) mmc = c->GetComponent<MainMenuCamera>();
}

void MainMenuSwipe::OnBeginDrag(const PointerEventData& e) {
    startPosition = Vector3{e.position.x, e.position.y, 0};
    world().services().Log("DRAG STARTED");
}

void MainMenuSwipe::OnEndDrag(const PointerEventData& e) {
    MainMenuCamera* follow = mmc.get();
    if (!follow) return;
    if (e.position.x < startPosition.x) {
        // A null result, when no hero is live, leaves the target as it is.
        if (GameObject* next = follow->Neighbour(1)) follow->camTarget = next;
    } else if (e.position.x > startPosition.x) {
        if (GameObject* previous = follow->Neighbour(-1)) follow->camTarget = previous;
    }
}
