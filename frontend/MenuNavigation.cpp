/*
 * Switches the character menu's pages and moves between that menu and the view behind it. A press
 * on a tab goes through ChangeMenus, which settles which sibling is active, and then ChangeMenu,
 * which carries the hero selected on the statistics page over to the page being opened.
 * ShowMenuButton and EnableMainCanvas are opposites: one disables the battle overlay and the
 * post-battle canvas and enables the menu, the other reverses that. SpawnGhostsOnClick refreshes
 * the roster's placeholders and, inside the character menu, the list that shows them.
 */
#include "frontend/MenuNavigation.hpp"

#include "core/GameController.hpp"
#include "core/MainCamera.hpp"
#include "core/PartyManager.hpp"
#include "core/SceneIndex.hpp"
#include "frontend/OwnControl.hpp"
#include "items/Inventory.hpp"
#include "party/PartyList.hpp"
#include "party/PartySlotButton.hpp"
#include "party/SortPartyListButton.hpp"
#include "party/SpellPointsManager.hpp"
#include "party/StatsScreen.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(MenuTab) {
    t.Field("button", &MenuTab::button)
        .Doc("The tab's button; empty means the button on this object.")
        .Field("inventory", &MenuTab::inventory)
        .Doc("The inventory page.")
        .Field("spells", &MenuTab::spells)
        .Doc("The spells page.")
        .Field("statsScreen", &MenuTab::statsScreen)
        .Doc("The statistics page.")
        .Field("formation", &MenuTab::formation)
        .Doc("The formation page.")
        .Field("invButton", &MenuTab::invButton)
        .Doc("This tab opens the inventory page.")
        .Field("spellsButton", &MenuTab::spellsButton)
        .Doc("This tab opens the spells page.")
        .Field("statsButton", &MenuTab::statsButton)
        .Doc("This tab opens the statistics page.")
        .Field("formButton", &MenuTab::formButton)
        .Doc("This tab opens the formation page.")
        .Method("ChangeMenus", &MenuTab::ChangeMenus);
}
REGISTER_COMPONENT(ShowMenuButton) {
    t.Field("overlayCanvas", &ShowMenuButton::overlayCanvas)
        .Doc("The battle overlay hidden while the character menu is open; empty means the scene's own.")
        .Method("OnButtonClick", &ShowMenuButton::OnButtonClick);
}
REGISTER_COMPONENT(EnableMainCanvas) {
    t.Field("mainCanvasLink", &EnableMainCanvas::mainCanvasLink)
        .Doc("The view shown again when the character menu closes; empty means the battle overlay.")
        .Method("OnButtonClick", &EnableMainCanvas::OnButtonClick);
}
REGISTER_COMPONENT(SpawnGhostsOnClick) {
    t.Field("charMenuButton", &SpawnGhostsOnClick::charMenuButton)
        .Doc("The control sits in the character menu: the roster list is rebuilt and its first entry picked.")
        .Method("OnButtonClick", &SpawnGhostsOnClick::OnButtonClick);
}

namespace {
// An empty reference is skipped, so a tab may leave pages unset.
void Show(const Ref<GameObject>& page, bool on) {
    if (GameObject* p = page.get()) p->SetActive(on);
}
// Turning off touches only the Canvas component and leaves the object active. Turning on also
// activates the object, but an object without a Canvas is left as it was either way.
void EnableCanvas(GameObject* object, bool on) {
    if (!object) return;
    if (Canvas* c = object->GetComponent<Canvas>()) c->SetEnabled(on);
    // A canvas the scene keeps hidden comes out as well.
    if (on && !object->activeSelf()) object->SetActive(true);
}
TAG_CHILD_CONTRACT("BattleManager", "0", "");

GameObject* BattleOverlay(World& world) {
    GameObject* bm = world.FindWithTag("BattleManager");
    return bm ? bm->GetChild(0) : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- tabs

void MenuTab::Start() {
    ListenToControl(this, button, &MenuTab::ChangeMenus);
    // Before the first press every tab shows the inventory page.
    Show(inventory, true);
    Show(spells, false);
    Show(statsScreen, false);
    Show(formation, false);
}

// The formation tab reapplies its page's visibility from its active flag on every late update.
// When a sibling is pressed and clears that flag, the page goes away here too, and a
// Show(formation, ...) call made elsewhere lasts only until this runs again.
void MenuTab::LateUpdate() {
    if (formButton) Show(formation, active);
}

// Only tabs directly under the same parent are cleared, so the tabs of one bar must be siblings.
// Without a parent this tab still becomes active and opens its page.
void MenuTab::ChangeMenus() {
    active = true;
    if (GameObject* parent = gameObject()->parent())
        for (size_t i = 0; i < parent->childCount(); ++i)
            if (GameObject* sibling = parent->GetChild(i))
                if (MenuTab* other = sibling->GetComponent<MenuTab>(); other && other != this) other->active = false;
    ChangeMenu();
}

void MenuTab::ChangeMenu() {
    World& w = world();
    // The pages share the statistics page's selection: the hero and its roster entry.
    StatsScreen* stats = statsScreen ? statsScreen->GetComponentInChildren<StatsScreen>(true) : nullptr;
    // Without a statistics page both stay null, and the null hero and entry are passed on to the
    // inventory or spells page as an empty selection.
    GameObject* hero = stats ? stats->selectedCharacter.get() : nullptr;
    GameObject* entry = stats ? stats->selectedFrame.get() : nullptr;
    GameObject* bagObject = w.FindWithTag("Inventory");
    Inventory* bag = bagObject ? bagObject->GetComponent<Inventory>() : nullptr;
    // Every page starts out shown and the branches below hide what the tab does not want. On the
    // inventory tab, for example, spells and formation go off in its branch and statistics goes
    // off after it, leaving the inventory alone.
    Show(inventory, true);
    Show(spells, true);
    Show(statsScreen, true);
    Show(formation, true);
    // The flags are tested in order, so if two were set the earlier branch would win.
    if (invButton) {
        Show(inventory, true);
        Show(spells, false);
        Show(formation, false);
        if (bag) {
            bag->selectedCharacter = hero;
            bag->HighlightSelected(entry);
        }
    } else if (spellsButton) {
        Show(formation, false);
        Show(spells, true);
        if (auto* book = spells ? spells->GetComponentInChildren<SpellPointsManager>(true) : nullptr) {
            // The hero goes in before AutoSelectFirstSpell, so the spell is picked with the
            // current hero in place and not the one from an earlier visit.
            book->selectedCharacter = hero;
            book->HighlightSelected(entry);
            book->AutoSelectFirstSpell();
        }
        Show(inventory, false);
    } else if (statsButton) {
        Show(statsScreen, true);
        Show(inventory, false);
        Show(spells, false);
        Show(formation, false);
    } else if (formButton) {
        Show(formation, true);
        Show(inventory, false);
        Show(spells, false);
    }
    // The inventory, spells and formation branches leave the statistics page on, so this line is
    // what hides it for them.
    if (!statsButton) Show(statsScreen, false);
    if (!formButton) Show(formation, false);
    if (bag) bag->ClearTooltip();
    // The selected entry again, so the page just shown draws its hero.
    if (auto* select = entry ? entry->GetComponent<PartySlotButton>() : nullptr) select->Swap();
}

// ---------------------------------------------------------------- open and close

void ShowMenuButton::Start() {
    ListenToControl(this, button, &ShowMenuButton::OnButtonClick);
    // Looked up once; a link set in the scene takes precedence over the first child of the object
    // tagged "BattleManager".
    if (!overlayCanvas) overlayCanvas = BattleOverlay(world());
}

void ShowMenuButton::OnButtonClick() {
    // Only the canvas is disabled, not its object, so EnableMainCanvas can bring the overlay back
    // by enabling the component again.
    if (GameObject* overlay = overlayCanvas.get())
        if (Canvas* c = overlay->GetComponent<Canvas>()) c->SetEnabled(false);
    if (GameController* gc = GameController::gameController.get())
        if (GameObject* pb = gc->pbCanvas.get())
            if (Canvas* c = pb->GetComponent<Canvas>()) c->SetEnabled(false);
    EnableCanvas(world().FindWithTag("Menu"), true);
    if (world().activeSceneIndex() == scenes::kMainMenu)
        if (MainCamera* director = MainCamera::Find(world())) director->cameraMode = CameraModes::CharMenu;
    // The roster list opens in the player's sort order.
    if (auto* sort = world().FindObjectOfType<SortPartyListButton>(true)) sort->Sort();
}

void EnableMainCanvas::Start() {
    // The scene is checked once here and remembered, whereas ShowMenuButton checks it on each
    // click.
    mainMenu = world().activeSceneIndex() == scenes::kMainMenu;
    ListenToControl(this, button, &EnableMainCanvas::OnButtonClick);
}

void EnableMainCanvas::OnButtonClick() {
    if (GameController* gc = GameController::gameController.get())
        if (GameObject* pb = gc->pbCanvas.get())
            if (Canvas* c = pb->GetComponent<Canvas>()) c->SetEnabled(true);
    EnableCanvas(mainCanvasLink ? mainCanvasLink.get() : BattleOverlay(world()), true);
    // The close button closes the canvas it sits on (the character menu).
    if (Canvas* own = CanvasOf(gameObject())) {
        while (Canvas* outer = own->gameObject()->parent() ? CanvasOf(own->gameObject()->parent()) : nullptr) own = outer;
        // By now own is the outermost canvas above the button. If that is the view just enabled,
        // closing it would undo the step above, so it is left on.
        if (own->gameObject() != mainCanvasLink.get()) own->SetEnabled(false);
    }
    if (mainMenu)
        if (MainCamera* director = MainCamera::Find(world())) director->cameraMode = CameraModes::Lineup;
}

// ---------------------------------------------------------------- respawn

void SpawnGhostsOnClick::Start() { ListenToControl(this, button, &SpawnGhostsOnClick::OnButtonClick); }

void SpawnGhostsOnClick::OnButtonClick() {
    // The steps build on each other: the roster call comes first, then the placeholders, and the
    // list is rebuilt last so that it reads the result of both.
    if (PartyManager* pm = PartyManager::pm.get()) pm->GiveFreeKnight();
    if (GameController* gc = GameController::gameController.get()) gc->SpawnGhosts();
    // Outside the character menu there is no list to refresh, so the work ends here.
    if (!charMenuButton) return;
    // The roster list catches up with the roster and offers its first entry.
    if (GameObject* menu = world().FindWithTag("Menu"))
        if (auto* list = menu->GetComponentInChildren<PartyList>(true)) list->MakeFrames();
    // This has to follow MakeFrames, because child 0 should be an entry of the rebuilt list. An
    // empty list has no first child and nothing is picked.
    if (GameObject* list = world().FindWithTag("PartyList"))
        if (GameObject* first = list->GetChild(0))
            if (auto* select = first->GetComponent<PartySlotButton>()) select->AutoPickFirst();
}
