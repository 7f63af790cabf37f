/*
 * Runs the menu controls that save the party, dismiss a hero and erase local data. Saving goes
 * through the bag first and the party manager second. Dismissal has two stages: the tap destroys
 * the hero and its list entry, and a routine shortly afterwards rebuilds the roster from the
 * entries that remain, clears the formations, and saves. Erasing passes through a confirmation
 * box, whose first button leads to the party manager.
 */
#include "party/RosterMaintenance.hpp"

#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "frontend/OwnControl.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "items/Inventory.hpp"
#include "party/FormationSlot.hpp"
#include "party/Instantiate3DModel.hpp"
#include "party/ListFrame.hpp"
#include "party/PartyList.hpp"
#include "party/PartySlotButton.hpp"
#include "party/StatsScreen.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Listeners.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(SaveMenuChanges) { t.Method("OnButtonClick", &SaveMenuChanges::OnButtonClick); }

REGISTER_COMPONENT(DeleteCharacter) {
    t.Field("fiveManPanel", &DeleteCharacter::fiveManPanel)
        .Doc("The five-slot formation panel, which lets go of a deleted hero.")
        .Field("tenManPanel", &DeleteCharacter::tenManPanel)
        .Doc("The ten-slot formation panel, which lets go of a deleted hero.")
        .Method("DeleteSelectedCharacter", &DeleteCharacter::DeleteSelectedCharacter);
}

REGISTER_COMPONENT(EraseDataButton) {
    t.Field("confirmBoxPrefab", &EraseDataButton::confirmBoxPrefab)
        .Doc("Template of the box that asks before the local save data is erased.")
        .Method("OnButtonClick", &EraseDataButton::OnButtonClick)
        .Method("EraseTheData", &EraseDataButton::EraseTheData);
}


// ---------------------------------------------------------------- save and close

void SaveMenuChanges::Start() { ListenToControl(this, button, &SaveMenuChanges::OnButtonClick); }

// The hero model maker of the character menu (the object tagged "Menu").
TEMPLATE_CHILD_CONTRACT("CharacterMenu", "1/1", "Instantiate3DModel");

// Saves the equipment and the bag, then lets the party manager gather the party, and finally
// removes the large model. Each part is skipped on its own when its object is not found, so a
// scene without a bag still updates the party.
void SaveMenuChanges::OnButtonClick() {
    World& w = world();
    GameObject* parent = gameObject()->parent();
    if (GameObject* grand = parent ? parent->parent() : nullptr)
        for (GameObject* panel : grand->children()) panel->SetActive(true);
    if (GameObject* bag = w.FindWithTag("Inventory"))
        if (auto* inv = bag->GetComponent<Inventory>()) {
            // Worn equipment is saved whether or not the bag has slots; the condition below
            // concerns the bag's contents alone.
            inv->SaveCharacterEquipment();
            // A bag without slots (the world map's while its party menu has not shown the
            // equipment page) was never filled from the record: saving it would empty it.
            if (inv->backpackSlots) inv->SaveInventoryItems();
        }
    if (PartyManager* pm = PartyManager::pm.get()) pm->GetPartyStats();
    if (GameObject* menu = w.FindWithTag("Menu"))
        if (GameObject* a = menu->GetChild(1))
            if (GameObject* b = a->GetChild(1))
                if (auto* maker = b->GetComponent<Instantiate3DModel>()) maker->Clear3DModel();
    w.services().Log("SaveMenuChanges() Complete");
}

// ---------------------------------------------------------------- dismissal

void DeleteCharacter::Start() {
    ListenToControl(this, button, &DeleteCharacter::DeleteSelectedCharacter);
    // The search includes inactive objects, so the statistics page is found while another page is
    // open.
    if (GameObject* menu = world().FindWithTag("Menu")) statsScreen = menu->GetComponentInChildren<StatsScreen>(true);
    pList = world().FindObjectOfType<PartyList>(true);
}

// Notes the unit's ID and roster entry, destroys the objects, and leaves the rest to
// DelayedPartyUpdate. Both values must be read first, because the routine runs when the hero is no
// longer there to ask.
void DeleteCharacter::DeleteSelectedCharacter() {
    StatsScreen* stats = statsScreen.get();
    GameObject* hero = stats ? stats->selectedCharacter.get() : nullptr;
    if (!hero) return;
    auto* unit = hero->GetComponent<BaseCharacterClass>();
    // An ID of 0 stands for no unit and makes the routine skip the formation step.
    deleteThisID = unit ? unit->unitID : 0;
    // The roster entry the hero held, found before the object goes.
    int entry = 0;
    if (GameController* gc = GameController::gameController.get())
        for (int n = 1; n <= 10; ++n)
            if (gc->partySlot(n).get() == hero) entry = n;
    // The entry's frame goes together with the hero, since the routine takes the new roster from
    // the frames still in the list.
    if (GameObject* frame = stats->selectedFrame.get()) world().Destroy(frame);
    world().Destroy(hero);
    StartRoutine(DelayedPartyUpdate(entry));
}

// The formation panels hold their slots in formation order.
FIELD_CHILD_CONTRACT(DeleteCharacter, "fiveManPanel", "4", "");
FIELD_CHILD_CONTRACT(DeleteCharacter, "tenManPanel", "9", "");

// Rebuilds the roster after a dismissal. The order matters: roster slots, formations, equipment,
// save, and then the new selection. The entry argument is the old roster number, or 0 if the hero
// held none.
Routine DeleteCharacter::DelayedPartyUpdate(int entry) {
    // The short wait lets the destroyed frame leave the list. Read at once, it could still count
    // as a child, and the later heroes would not move up.
    co_await Wait(0.01f);
    World& w = world();
    GameController* gc = GameController::gameController.get();
    PartyManager* pm = PartyManager::pm.get();
    GameObject* listObject = w.FindWithTag("PartyList");
    PartyList* list = pList.get();
    if (gc && listObject) {
        // Child k - 1 becomes roster entry k. With five heroes and entry 3 dismissed, the old
        // entries 4 and 5 are now children 2 and 3, so they become entries 3 and 4.
        for (int k = 1; k <= 10; ++k) {
            GameObject* child = listObject->GetChild(static_cast<size_t>(k - 1));
            auto* frame = child ? child->GetComponent<ListFrame>() : nullptr;
            // Positions past the last frame are cleared, so the final hero does not remain in its
            // old slot as a duplicate.
            gc->partySlot(k) = frame ? frame->character : Ref<GameObject>();
            if (list) list->frameSlot(k) = child;
        }
    }
    // The unit leaves both formations before the save, so no saved formation names it.
    if (gc && deleteThisID != 0) {
        // Empties the unit's place without moving the others: removing 12 from {7, 12, 0, 9, 0}
        // gives {7, 0, 0, 9, 0}. The loop does not stop at the first match, so a repeated ID is
        // cleared everywhere.
        auto leave = [&](std::vector<int32_t>& formation, GameObject* panel) {
            for (size_t k = 0; k < formation.size(); ++k) {
                if (formation[k] != deleteThisID) continue;
                formation[k] = 0;
                // Formation index k is also the panel's child index. Without a panel the formation
                // list is still cleared, and only the visible slot is left out.
                GameObject* slot = panel ? panel->GetChild(k) : nullptr;
                if (!slot) continue;
                if (auto* place = slot->GetComponent<FormationSlot>()) {
                    // The slot forgets the unit too, so no later edit writes it back.
                    place->character = {};
                    if (GameObject* marker = place->model.get()) w.Destroy(marker);
                    place->model = {};
                    place->unitID = 0;
                } else if (GameObject* marker = slot->GetChild(0)) {
                    // A slot without a FormationSlot component has no record of its marker, so its
                    // first child is taken as the marker.
                    w.Destroy(marker);
                }
            }
        };
        leave(gc->formation5Man, fiveManPanel.get());
        leave(gc->formation10Man, tenManPanel.get());
    }
    // The equipment fields move up with their heroes before the roster is copied and saved.
    if (pm && entry > 0) pm->RemoveEntryEquipment(entry);
    // By now the roster slots, formations and equipment all agree, so the party manager does not
    // gather a half-finished state.
    if (pm) pm->GetPartyStats();
    // The first remaining entry is selected after party1 has its new hero, because AutoPickFirst
    // compares the entry's hero with it.
    if (listObject)
        if (GameObject* first = listObject->GetChild(0))
            if (auto* pick = first->GetComponent<PartySlotButton>()) pick->AutoPickFirst();
    GameObject* parent = gameObject()->parent();
    if (GameObject* grand = parent ? parent->parent() : nullptr) grand->SetActive(false);
}

// ---------------------------------------------------------------- erase

TAG_CHILD_CONTRACT("TutorialManager", "0", "");

void EraseDataButton::Start() {
    if (GameObject* tutorial = world().FindWithTag("TutorialManager")) boxParent = tutorial->GetChild(0);
    ListenToControl(this, button, &EraseDataButton::OnButtonClick);
}

// Opens one box at a time: while the box exists, further taps do nothing. After it is destroyed
// the reference reads as empty and a new one can be opened.
void EraseDataButton::OnButtonClick() {
    if (!confirmBoxPrefab || box.get()) return;
    GameObject* b = world().Instantiate(confirmBoxPrefab, boxParent.get());
    box = b;
    b->transform.localPosition = b->transform.localPosition - b->transform.forward() * 0.1f;
    b->transform.localScale = {1.5f, 1.5f, 1.5f};
    // The order of the buttons in the template decides their roles, the first erasing and the
    // second keeping. Swapping them in the scene would swap the actions, and the labels are
    // written here to match.
    std::vector<Button*> buttons = b->GetComponentsInChildren<Button>(true);
    if (!buttons.empty()) {
        confirmButton = buttons[0];
        buttons[0]->AddListener(WhileAlive(this, &EraseDataButton::EraseTheData));
        if (GameObject* l = buttons[0]->gameObject()->GetChild(0))
            if (Text* t = l->GetComponent<Text>()) t->text = "Delete";
    }
    if (buttons.size() > 1) {
        // The handler holds a reference and not a plain pointer, so a tap after the box has gone
        // finds nothing and returns.
        Ref<GameObject> open(b);
        buttons[1]->AddListener([open] {
            if (GameObject* o = open.get()) o->world().Destroy(o);
        });
        if (GameObject* l = buttons[1]->gameObject()->GetChild(0))
            if (Text* t = l->GetComponent<Text>()) t->text = "Keep";
    }
    // The box's message: its first text outside the buttons.
    for (Text* t : b->GetComponentsInChildren<Text>(true)) {
        // Button labels are passed over, or the question could replace "Delete" or "Keep". The
        // loop ends after one text, so further texts in the box keep their content.
        if (t->GetComponentInParent<Button>()) continue;
        t->text = kQuestion;
        t->fontSize = 18;
        break;
    }
}

// Reached from the box's first button. Without a party manager the tap has no effect.
void EraseDataButton::EraseTheData() {
    if (PartyManager* pm = PartyManager::pm.get()) pm->EraseGameData();
}
