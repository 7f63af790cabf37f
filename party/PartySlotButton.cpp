#include "party/PartySlotButton.hpp"

#include "battle/EnemyController.hpp"
#include "core/Character1Stats.hpp"
#include "core/GameController.hpp"
#include "core/MainCamera.hpp"
#include "core/SceneIndex.hpp"
#include "items/Inventory.hpp"
#include "party/Instantiate3DModel.hpp"
#include "party/ListFrame.hpp"
#include "party/SpellPointsManager.hpp"
#include "party/StatsScreen.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(PartySlotButton) {
    using P = PartySlotButton;
    t.Field("EquipmentFrame", &P::EquipmentFrame)
        .Method("Swap", &P::Swap)
        .Method("AutoPickFirst", &P::AutoPickFirst)
        .Method("SetModel", &P::SetModel);
}

void PartySlotButton::Start() {
    World& w = world();
    mainMenu = w.activeSceneIndex() == scenes::kMainMenu;
    listFrameScript = GetComponent<ListFrame>();
    if (GameObject* bag = w.FindWithTag("Inventory")) inventory = bag->GetComponent<Inventory>();
    if (GameObject* menu = w.FindWithTag("Menu")) {
        statsScreen = menu->GetComponentInChildren<StatsScreen>(true);
        if (GameObject* a = menu->GetChild(1))
            if (GameObject* b = a->GetChild(1)) modelScript = b->GetComponent<Instantiate3DModel>();
    }
    button = GetComponent<Button>();
    if (Button* b = button.get()) {
        Ref<PartySlotButton> self(this);
        b->AddListener([self] {
            if (PartySlotButton* s = self.get()) s->Swap();
        });
    }
    hasSpawned = false;
    Inventory* inv = inventory.get();
    StatsScreen* stats = statsScreen.get();
    const bool statsHasHero = stats && stats->selectedCharacter.get();
    const bool invHasHero = inv && inv->selectedCharacter.get();
    if (!statsHasHero && !invHasHero) AutoPickFirst();
}

void PartySlotButton::SetModel() {
    Instantiate3DModel* maker = modelScript.get();
    ListFrame* entry = listFrameScript.get();
    if (!maker || !entry) return;
    maker->selectedCharacter = entry->character;
    maker->CreateModel();
}

void PartySlotButton::ShowEquipmentFrame(GameObject& hero) {
    World& w = world();
    for (GameObject* other : w.FindGameObjectsWithTag("Equipment")) other->SetActive(false);
    if (!frame.get()) {
        if (!EquipmentFrame) return;
        GameObject* made = w.Instantiate(EquipmentFrame);
        frame = made;
        hasSpawned = true;
        // A pet wears no weapon, head or chest piece.
        if (hero.GetComponent<EnemyController>())
            if (GameObject* places = made->GetChild(0))
                for (size_t k = 0; k < 3; ++k)
                    if (GameObject* place = places->GetChild(k)) place->SetActive(false);
    } else {
        frame->SetActive(true);
    }
    GameObject* f = frame.get();
    if (GameObject* panel = w.Find("PlaceHolderPanel")) {
        f->SetParent(panel, false);
        f->transform.localScale = {1, 1, 1};
        f->transform.localPosition = {};
        f->transform.localRotation = Quaternion{};
    }
    // Each place is told whose equipment it shows; the copies of the worn items are made by
    // the bag page's slots, which know the item templates.
}

void PartySlotButton::Swap() {
    ListFrame* entry = listFrameScript.get();
    GameObject* hero = entry ? entry->character.get() : nullptr;
    if (!hero) return;
    SetModel();
    Inventory* inv = inventory.get();
    const bool inventoryShown = inv && inv->gameObject()->activeInHierarchy();
    if (inventoryShown) ShowEquipmentFrame(*hero);

    StatsScreen* stats = statsScreen.get();
    // The two chosen-spell icons of the statistics page show from the third spell's level on.
    if (stats && stats->nameText.get())
        if (GameObject* nameParent = stats->nameText->gameObject()->parent())
            if (GameObject* icons = nameParent->GetChild(0)) {
                auto* s = hero->GetComponent<Character1Stats>();
                GameController* gc = GameController::gameController.get();
                const int32_t learnAt = gc ? gc->thirdSpellLearnLevel : 20;
                icons->SetActive(s && s->currentLevel >= learnAt);
            }

    if (inv) inv->selectedCharacter = hero;
    if (stats) {
        stats->selectedCharacter = hero;
        stats->selectedFrame = gameObject();
        stats->HighlightSelected(gameObject());
        stats->UpdateStats();
    }
    // The spell page, while it is open, shows the selected hero's spells.
    if (GameObject* menu = world().FindWithTag("Menu"))
        if (SpellPointsManager* spells = menu->GetComponentInChildren<SpellPointsManager>())
            spells->ShowHero(hero, gameObject());
    if (mainMenu)
        if (MainCamera* cam = world().FindObjectOfType<MainCamera>()) cam->camTarget = hero;
}

void PartySlotButton::AutoPickFirst() {
    GameController* gc = GameController::gameController.get();
    ListFrame* entry = listFrameScript.get();
    if (!gc || !gc->party1.get() || !entry || entry->character.get() != gc->party1.get()) return;
    if (Inventory* inv = inventory.get()) inv->selectedCharacter = gc->party1;
    if (StatsScreen* stats = statsScreen.get()) {
        stats->selectedCharacter = gc->party1;
        stats->selectedFrame = gameObject();
        stats->HighlightSelected(gameObject());
    }
    Swap();
}
