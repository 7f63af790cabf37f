#include "frontend/MapController.hpp"

#include <algorithm>

#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "frontend/MenuBoxes.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Effects.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/Listeners.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(MapController) {
    using M = MapController;
    t.Field("areaNameText", &M::areaNameText)
        .Doc("The label that names the world on show.")
        .Field("world1selection", &M::world1selection)
        .Doc("The highlight shown while world 1 is selected.")
        .Field("world2selection", &M::world2selection)
        .Doc("The highlight shown while world 2 is selected.")
        .Field("world3selection", &M::world3selection)
        .Doc("The highlight shown while world 3 is selected.")
        .Field("world4selection", &M::world4selection)
        .Doc("The highlight shown while world 4 is selected.")
        .Field("stageSelectionMenu", &M::stageSelectionMenu)
        .Doc("The stage panel, shown while a world or the challenge view is selected.")
        .Field("shadow", &M::shadow)
        .Doc("The shade behind the stage panel, shown and hidden with it.")
        .Field("stageButtons", &M::stageButtons)
        .Doc("Every stage control of the map; the panel shows those of the selected world that progress has reached.")
        .Field("speed", &M::speed)
        .Doc("How fast the map glides to a selected world, in screen units per second.")
        .Field("selectedColor", &M::selectedColor)
        .Doc("The colour of the chosen difficulty control.")
        .Field("notSelectedColor", &M::notSelectedColor)
        .Doc("The colour of the difficulty controls not chosen.")
        .Field("buttons", &M::buttons)
        .Doc("The difficulty controls' images, recoloured when the difficulty changes.")
        .Field("difText", &M::difText)
        .Doc("The label that names the chosen difficulty.")
        .Field("store", &M::store)
        .Doc("The shop canvas opened from the map; while it is up the map cannot be dragged.")
        .Field("charMenu", &M::charMenu)
        .Doc("The party menu canvas opened from the map; while it is up the map cannot be dragged.")
        .Method("World1Selected", &M::World1Selected)
        .Method("World2Selected", &M::World2Selected)
        .Method("World3Selected", &M::World3Selected)
        .Method("World4Selected", &M::World4Selected)
        .Method("ChallengeModeSelected", &M::ChallengeModeSelected);
}
REGISTER_COMPONENT(StageButton) {
    t.Field("stageNumber", &StageButton::stageNumber)
        .Doc("The stage (or arena level) this control opens.")
        .Field("challengeStage", &StageButton::challengeStage)
        .Doc("The control opens a challenge stage.")
        .Field("arenaStage", &StageButton::arenaStage)
        .Doc("The control opens an arena level; it shows up to ten levels beyond those cleared.");
}
REGISTER_COMPONENT(DifficultySelectButton) {
    t.Field("hardMode", &DifficultySelectButton::hardMode)
        .Doc("The control chooses hard mode; otherwise normal mode.")
        .Field("difText", &DifficultySelectButton::difText)
        .Doc("The label that names the chosen difficulty.")
        .Method("SetDifficulty", &DifficultySelectButton::SetDifficulty);
}
REGISTER_COMPONENT(UnlockableModeButton) {
    t.Field("stageUnlocked", &UnlockableModeButton::stageUnlocked)
        .Doc("How many stages must be cleared before the mode opens.")
        .Field("conditionsMessage", &UnlockableModeButton::conditionsMessage)
        .Doc("The message shown when the mode is tapped while still locked.");
}

namespace {
struct WorldRow {
    const char* areaName;
    int firstStage;
    int offsetX;  // from the screen's centre
};
constexpr WorldRow kWorlds[] = {
    {"Darhu Forest", 1, 0},
    {"Badlands Desert", 11, -100},
    {"Ashe Mountain", 21, -400},
    {"Gor'nok Tundra", 31, -500},
};

void SetActive(const Ref<GameObject>& r, bool on) {
    if (GameObject* g = r.get()) g->SetActive(on);
}

bool HardMode() {
    const GameController* gc = GameController::gameController.get();
    return gc && gc->hardMode;
}

int32_t LevelsCleared() { return PartyManager::pm ? PartyManager::pm->levelsCleared : 0; }
int32_t HardLevelsCleared() { return PartyManager::pm ? PartyManager::pm->hardLevelsCleared : 0; }
}  // namespace

// ---------------------------------------------------------------- the map

Vector3 MapController::position() const {
    if (auto* rect = GetComponent<RectTransform>()) return {rect->anchoredPosition.x, rect->anchoredPosition.y, 0};
    return gameObject()->transform.localPosition;
}

void MapController::SetPosition(Vector3 p) {
    // The map's rect is anchored at the screen's bottom-left corner, so its anchored position
    // is its place on the screen.
    if (auto* rect = GetComponent<RectTransform>())
        rect->anchoredPosition = {p.x, p.y};
    else
        gameObject()->transform.localPosition = p;
}

void MapController::Awake() {
    // The scene places the map for a 16:9 screen; on a taller or a lower one it starts at the
    // middle of the screen it is shown on, where the worlds' glides keep it. This is done
    // before the tutorial's pointers are placed on its worlds when the scene has loaded.
    SetPositions();
    SetPosition({position().x, targetpos.y, 0});
}

void MapController::Start() {
    // The party menu opened from the map shows the roster's heroes: hidden ones stand in, as
    // after a battle. This runs before the menu's formation slots look their heroes up.
    if (PartyManager* pm = PartyManager::pm.get()) pm->GiveFreeKnight();
    if (GameController* gc = GameController::gameController.get()) gc->SpawnGhosts();
    // Either way touches reach us as the pointer; the device's kind comes from the settings.
    touchScreen = world().services().settings.touchScreen;
    startY = position().y;
    if (HardMode())
        if (Text* label = difText.get()) label->text = "Hard";
}

void MapController::SetPositions() {
    // The screen canvas keeps the reference width and takes the window's height.
    const float w2 = static_cast<float>(kScreenWidth / 2);
    const float h2 = static_cast<float>(static_cast<int>(ui::ScreenCanvasSize().y) / 2);
    Vector3* slots[] = {&mapPos1, &mapPos2, &mapPos3, &mapPos4};
    for (size_t i = 0; i < 4; ++i) *slots[i] = {w2 + static_cast<float>(kWorlds[i].offsetX), h2, 0};
    targetpos = {w2, h2, 0};
    positionsSet = true;
}

void MapController::Update() {
    if (!positionsSet) SetPositions();
    if (dragging) {
        ShowHighlight(0);
        ShowPanel(false);
        return;
    }
    SetPosition(Vector3::MoveTowards(position(), targetpos, speed * world().deltaTime()));
    KeepHiddenWorldsFromTaps();
}

void MapController::KeepHiddenWorldsFromTaps() {
    // A world the open stage panel all but hides (less than a quarter of it shows, a sliver at
    // the screen's edge) cannot be seen or reached; it takes no taps while the panel is up and
    // comes back as the panel closes. A world that shows a good part beside the panel (its
    // name above the panel's top) stays a way to switch worlds.
    const GameObject* panel = stageSelectionMenu.get();
    const bool panelUp = panel && panel->activeInHierarchy();
    const Rect cover = panelUp ? ComputeRect(panel) : Rect{};
    for (const Ref<GameObject>* highlight : {&world1selection, &world2selection, &world3selection, &world4selection}) {
        GameObject* area = highlight->get() ? highlight->get()->parent() : nullptr;
        Selectable* control = area ? area->GetComponent<Selectable>() : nullptr;
        if (!control) continue;
        const Rect r = ComputeRect(area);
        const float w = std::max(0.0f, std::min(r.x + r.width, cover.x + cover.width) - std::max(r.x, cover.x));
        const float h = std::max(0.0f, std::min(r.y + r.height, cover.y + cover.height) - std::max(r.y, cover.y));
        control->interactable = !(panelUp && w * h > 0.75f * r.width * r.height);
    }
}

bool MapController::MenuUp() const {
    for (const Ref<Canvas>& r : {store, charMenu})
        if (const Canvas* c = r.get(); c && c->enabled() && c->gameObject()->activeInHierarchy()) return true;
    return false;
}

void MapController::OnBeginDrag(const PointerEventData& e) {
    if (MenuUp()) return;
    dragging = true;
    touchPos = e.position;
    const Vector3 p = position();
    deltaX = e.position.x - p.x;
    deltaY = e.position.y - p.y;
}

void MapController::OnDrag(const PointerEventData& e) {
    if (!dragging) return;
    touchPos = e.position;
    const float lo = 0.25f * static_cast<float>(kScreenWidth), hi = 0.75f * static_cast<float>(kScreenWidth);
    const Vector3 p{std::clamp(e.position.x - deltaX, lo, hi), startY, 0};
    targetpos = p;
    SetPosition(p);
}

void MapController::OnEndDrag(const PointerEventData&) { dragging = false; }

void MapController::ShowHighlight(int n) {
    const Ref<GameObject>* highlights[] = {&world1selection, &world2selection, &world3selection, &world4selection};
    for (int i = 0; i < 4; ++i) SetActive(*highlights[i], i + 1 == n);
}

void MapController::ShowPanel(bool on) {
    SetActive(stageSelectionMenu, on);
    SetActive(shadow, on);
}

void MapController::SelectWorld(int n) {
    if (n < 1 || n > 4) return;
    if (!positionsSet) SetPositions();
    selected = n;
    const Vector3 positions[] = {mapPos1, mapPos2, mapPos3, mapPos4};
    targetpos = positions[n - 1];
    ShowHighlight(n);
    ShowPanel(true);
    if (Text* name = areaNameText.get()) name->text = kWorlds[n - 1].areaName;
    ShowButtons(kWorlds[n - 1].firstStage);
}

void MapController::ShowButtons(int firstStageNumber) {
    const float f = static_cast<float>(firstStageNumber);
    const bool hard = HardMode();
    const float cleared = static_cast<float>(LevelsCleared());
    const float hardCleared = static_cast<float>(HardLevelsCleared());
    for (const Ref<StageButton>& r : stageButtons) {
        StageButton* b = r.get();
        if (!b) continue;
        const float s = static_cast<float>(b->stageNumber);
        const bool inWorld = f - 1 < s && s < f + 10;
        // Hard mode offers a stage once its hard predecessor is cleared and the stage itself
        // is cleared in normal mode.
        const bool show = hard ? inWorld && s <= hardCleared + 1 && s <= cleared : inWorld && s <= cleared + 1;
        b->gameObject()->SetActive(show && !b->challengeStage);
    }
}

void MapController::ChallengeModeSelected() {
    selected = 5;
    ShowHighlight(0);
    ShowPanel(true);
    if (Text* name = areaNameText.get()) name->text = "Challenge Mode";
    const int32_t cleared = LevelsCleared();
    for (const Ref<StageButton>& r : stageButtons)
        if (StageButton* b = r.get()) b->gameObject()->SetActive(b->challengeStage && b->stageNumber <= cleared + 1);
}

void MapController::SetHardMode(bool hard, Image* image) {
    for (const Ref<Image>& r : buttons)
        if (Image* i = r.get()) i->color = notSelectedColor;
    if (image) image->color = selectedColor;
    if (GameController* gc = GameController::gameController.get()) gc->hardMode = hard;
    if (selected >= 1 && selected <= 4)
        SelectWorld(selected);
    else if (selected == 5)
        ChallengeModeSelected();
}

// ---------------------------------------------------------------- stage controls

void StageButton::Start() {
    const PartyManager* pm = PartyManager::pm.get();
    const int32_t cleared = pm ? pm->levelsCleared : 0;
    const int32_t arena = pm ? pm->arenaLevelsCleared : 0;
    const bool beyond = arenaStage ? stageNumber > arena + 10 : stageNumber > cleared + 1;
    if (beyond) gameObject()->SetActive(false);
}

void DifficultySelectButton::Start() {
    if (HardMode())
        if (Text* label = difText.get()) label->text = "Hard";
    mc = world().FindObjectOfType<MapController>(true);
    if (MapController* map = mc.get())
        if (Image* own = GetComponent<Image>(); own && hardMode == HardMode()) own->color = map->selectedColor;
    if (Button* b = GetComponent<Button>())
        b->AddListener(WhileAlive(this, &DifficultySelectButton::SetDifficulty));
}

CHILD_CONTRACT(DifficultySelectButton, "0", "Text");

void DifficultySelectButton::SetDifficulty() {
    if (MapController* map = mc.get()) map->SetHardMode(hardMode, GetComponent<Image>());
    // The drop-down the control sits in closes: its grow-in runs back and hides it at the end,
    // so that it grows in again when it is opened next.
    if (GameObject* dropDown = gameObject()->parent())
        if (auto* grow = dropDown->GetComponent<SimpleUIAnimationOne>()) grow->Reverse();
    // The caption of the control's own first child names the difficulty in the label.
    if (GameObject* caption = gameObject()->GetChild(0))
        if (Text* from = caption->GetComponent<Text>())
            if (Text* label = difText.get()) label->text = from->text;
}

void UnlockableModeButton::Start() {
    const PartyManager* pm = PartyManager::pm.get();
    if (pm && pm->levelsCleared >= stageUnlocked) return;
    locked_ = true;
    if (Button* b = GetComponent<Button>()) {
        b->onClick.clear();
        b->RemoveAllListeners();
        b->AddListener(WhileAlive(this, &UnlockableModeButton::NotUnlockedMessage));
    }
    if (Image* image = GetComponent<Image>()) image->color = Color{0.5f, 0.5f, 0.5f, 1};
}

void UnlockableModeButton::NotUnlockedMessage() {
    menubox::Notice(conditionsMessage);
}
