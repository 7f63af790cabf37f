/*
 * Keeps each slot and its group's list of unit IDs in step. On Start a slot reads its entry by
 * sibling index, looks up the hero and builds the preview; after that, drops and taps change the
 * slot and SetFormation writes the list back. Writing counts only the active slots, so reading and
 * writing agree as long as no inactive or other sibling comes before them. In combat the component
 * removes itself.
 */
#include "party/FormationSlot.hpp"

#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "items/Inventory.hpp"
#include "party/Instantiate3DModel.hpp"
#include "party/ListFrame.hpp"
#include "party/PartyList.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Listeners.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(FormationSlot) {
    using F = FormationSlot;
    t.Field("character", &F::character)
        .Doc("The hero placed in the slot, or none.")
        .Field("tenMan", &F::tenMan)
        .Doc("Whether the slot belongs to the ten-slot formation rather than the five-slot one.")
        .Field("unitID", &F::unitID)
        .Doc("Unit ID of the hero placed in the slot; 0 when empty.")
        .Field("inventory", &F::inventory)
        .Doc("The bag whose selected hero a tap on the slot places.")
        .Field("model", &F::model)
        .Doc("The small preview model shown on the slot.")
        .Field("modelScript", &F::modelScript)
        .Doc("The model maker that builds the slot's preview model.")
        .Method("Set", &F::Set)
        .Method("ClearSlot", &F::ClearSlot)
        .Method("FillSlot", &F::FillSlot);
}

namespace {
// Gives the controller's own list, so callers change it in place; null without a controller.
std::vector<int32_t>* GroupList(bool tenMan) {
    GameController* gc = GameController::gameController.get();
    if (!gc) return nullptr;
    return tenMan ? &gc->formation10Man : &gc->formation5Man;
}

int32_t UnitIDOf(const GameObject* hero) {
    if (!hero) return 0;
    auto* unit = hero->GetComponent<BaseCharacterClass>();
    return unit ? unit->unitID : 0;
}

// The active formation slots under one parent, in hierarchy order.
std::vector<FormationSlot*> GroupSlots(const GameObject* parent) {
    std::vector<FormationSlot*> out;
    if (!parent) return out;
    for (GameObject* child : parent->children())
        if (child->activeInHierarchy())
            if (auto* slot = child->GetComponent<FormationSlot>(); slot && slot->enabled()) out.push_back(slot);
    return out;
}
}  // namespace

// The hero model maker of the character menu (the object tagged "Menu").
TEMPLATE_CHILD_CONTRACT("CharacterMenu", "1/1", "Instantiate3DModel");
// A ten-man slot finds the five-man slots at its grandparent's child 1.
CHILD_CONTRACT(FormationSlot, "../../1", "FormationSlot");

void FormationSlot::Start() {
    World& w = world();
    if (InCombat()) {
        w.Destroy(this);
        return;
    }
    if (!inventory.get()) {
        if (tenMan) {
            GameObject* grand = gameObject()->parent() ? gameObject()->parent()->parent() : nullptr;
            GameObject* fiveMan = grand ? grand->GetChild(1) : nullptr;
            if (fiveMan)
                if (auto* first = fiveMan->GetComponentInChildren<FormationSlot>(true)) inventory = first->inventory;
        } else if (GameObject* bag = w.FindWithTag("Inventory")) {
            inventory = bag->GetComponent<Inventory>();
        }
    }
    if (auto* button = GetComponent<Button>()) {
        button->AddListener(WhileAlive(this, &FormationSlot::Set));
    }
    // Looked up before CheckPreviousFormation, because without the model maker CreateModel gets no
    // prefab and shows no preview.
    if (GameObject* menu = w.FindWithTag("Menu"))
        if (GameObject* a = menu->GetChild(1))
            if (GameObject* b = a->GetChild(1)) modelScript = b->GetComponent<Instantiate3DModel>();
    CheckPreviousFormation();
}

// With a list of 7, 0, 12 the slot at sibling index 2 takes 12, and one at index 3 is left as it
// was. The list is not written here: slots that have not started yet may still hold 0, and a
// rewrite would lose their entries.
void FormationSlot::CheckPreviousFormation() {
    std::vector<int32_t>* list = GroupList(tenMan);
    if (!list) return;
    const int k = gameObject()->siblingIndex();
    if (list->empty() || k < 0 || static_cast<size_t>(k) >= list->size()) return;
    unitID = (*list)[static_cast<size_t>(k)];
    FindCharacterByUnitID(unitID);
    CreateModel();
}

void FormationSlot::FindCharacterByUnitID(int32_t id) {
    if (id == 0) {
        character = {};
        return;
    }
    PartyManager* pm = PartyManager::pm.get();
    GameController* gc = GameController::gameController.get();
    if (!pm || !gc) return;
    // Every matching entry takes its hero, so the last match wins; with no match the slot
    // keeps what it had.
    for (int n = 1; n <= 10; ++n)
        if (pm->entry(n).unitID == id) character = gc->partySlot(n);
}

void FormationSlot::CreateModel() {
    if (InCombat()) return;
    Prefab prefab;
    if (Instantiate3DModel* maker = modelScript.get()) prefab = maker->GetClassModel(character.get());
    // The old preview goes before the prefab is checked, so a hero without a class model does not
    // keep the previous hero's preview.
    if (GameObject* old = model.get()) world().Destroy(old);
    model = {};
    if (!prefab) return;
    GameObject* m = world().Instantiate(prefab, gameObject()->transform.position(),
                                        Quaternion::Euler({0, 130, 0}), gameObject());
    m->transform.localScale = {60, 60, 60};
    m->transform.localPosition = {-5, 4, -7};
    m->transform.localRotation = Quaternion::Euler({0, 130, 0});
    Instantiate3DModel::QuietModel(*m, 0.06f, 0.15f, 5);
    model = m;
}

// Each ClearSlot rewrites the group's list, so callers set their own unitID first and the list
// comes out right at every step.
void FormationSlot::EmptyOtherSlotsHolding(const GameObject* hero) {
    for (FormationSlot* other : GroupSlots(gameObject()->parent())) {
        if (other == this || other->character.get() != hero) continue;
        other->character = {};
        other->ClearSlot();
        other->unitID = 0;
    }
}

// Moving unit 7 from the first of five slots to the third turns the list 7, 0, 0, 0, 0 into 0, 0,
// 7, 0, 0.
void FormationSlot::OnDrop(const PointerEventData&) {
    if (InCombat()) return;
    GameObject* dragged = PartyList::objectBeingDragged.get();
    if (!dragged) return;
    // At tutorial stage 20 the first slot takes no drops; a tap can still fill it.
    if (TutorialManager* tm = TutorialManager::tm.get(); tm && tm->tutorialStage == 20 && gameObject()->siblingIndex() == 0)
        return;
    auto* entry = dragged->GetComponent<ListFrame>();
    if (!entry) return;
    character = entry->character;
    unitID = UnitIDOf(character.get());
    CreateModel();
    EmptyOtherSlotsHolding(character.get());
    SetFormation();
    Tutorial();
}

// The hero decides, not unitID, so a slot whose ID found no hero counts as empty and a tap tries
// to fill it.
void FormationSlot::Set() {
    if (!character.get())
        FillSlot();
    else
        ClearSlot();
    // The one place where an ID whose hero was not found leaves the list.
    for (FormationSlot* other : GroupSlots(gameObject()->parent())) {
        if (other == this || other->character.get()) continue;
        other->ClearSlot();
        other->unitID = 0;
    }
    SetFormation();
    Tutorial();
}

void FormationSlot::FillSlot() {
    if (character.get()) return;
    Inventory* inv = inventory.get();
    GameObject* selected = inv ? inv->selectedCharacter.get() : nullptr;
    if (!selected) return;
    character = selected;
    unitID = UnitIDOf(selected);
    CreateModel();
    EmptyOtherSlotsHolding(selected);
    // EmptyOtherSlotsHolding rewrites the list only if it found the hero elsewhere, so it is
    // written here in any case.
    SetFormation();
}

void FormationSlot::ClearSlot() {
    character = {};
    if (GameObject* m = model.get()) world().Destroy(m);
    model = {};
    // Zeroed before SetFormation reads it, or the removed hero would stay in the list.
    unitID = 0;
    SetFormation();
}

// Empty slots are written as 0 to keep each hero's place: 7, empty, 12 gives 7, 0, 12. Inactive
// slots add no entry.
void FormationSlot::SetFormation() {
    std::vector<int32_t>* list = GroupList(tenMan);
    if (!list) return;
    list->clear();
    for (FormationSlot* slot : GroupSlots(gameObject()->parent())) list->push_back(slot->unitID);
}

// Runs after SetFormation so that it sees the change. It looks at the five-slot list whichever
// group was changed: 7, 12, 0, 0, 0 moves the tutorial on, 7, 0, 12, 0, 0 does not.
void FormationSlot::Tutorial() {
    TutorialManager* tm = TutorialManager::tm.get();
    GameController* gc = GameController::gameController.get();
    if (!tm || !gc || tm->tutorialStage != 20) return;
    const std::vector<int32_t>& five = gc->formation5Man;
    if (five.size() >= 2 && five[0] != 0 && five[1] != 0) tm->TutorialButtonClicked();
}
