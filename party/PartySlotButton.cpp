/*
 * Carries a tap on a roster entry through to the pages of the menu. Start looks up the pages by
 * tag and child position and keeps references to them, so Swap has nothing to work on before Start
 * has run. Swap then takes the hero from the entry's ListFrame, rebuilds the model, fills the
 * equipment frame, and writes the hero into the bag, spell and statistics pages before asking them
 * to redraw. AutoPickFirst enters the same path without a tap. The pages are shared by the
 * entries, while the equipment frame belongs to one entry and is kept between selections.
 */
#include "party/PartySlotButton.hpp"

#include "core/CharacterEquipment.hpp"
#include "core/GameController.hpp"
#include "core/MainCamera.hpp"
#include "core/MoneyManager.hpp"
#include "core/SceneIndex.hpp"
#include "battle/EnemyController.hpp"
#include "frontend/MenuNavigation.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "battle/Character1Stats.hpp"
#include "items/Equipment.hpp"
#include "items/Inventory.hpp"
#include "items/InventoryPage.hpp"
#include "items/ItemRegistry.hpp"
#include "party/Instantiate3DModel.hpp"
#include "party/ListFrame.hpp"
#include "party/SpellPointsManager.hpp"
#include "party/StatsScreen.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Listeners.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(PartySlotButton) {
    using P = PartySlotButton;
    t.Field("EquipmentFrame", &P::EquipmentFrame)
        .Doc("Template of the entry's equipment frame, made on first use.")
        .Method("Swap", &P::Swap)
        .Method("AutoPickFirst", &P::AutoPickFirst)
        .Method("SetModel", &P::SetModel);
}

namespace {
bool Shown(const Component* c) { return c && c->gameObject()->activeInHierarchy(); }

// The sprite of the first image on a template or below it.
std::string SpriteOf(const ObjectSpec& spec) {
    for (const ComponentSpec& c : spec.components) {
        if (c.type != "Image") continue;
        std::string sprite;
        for (const ComponentSpec::FieldSet& set : c.fieldSets)
            if (set.fields().contains("sprite")) sprite = set.fields()["sprite"].get<std::string>();
        // The first Image on an object settles the search there, even when its sprite is empty.
        // When several field sets name a sprite, the last one wins, so a later override replaces
        // an earlier value.
        return sprite;
    }
    // Children are searched depth first, and an empty result moves on to the next child. An empty
    // string therefore means that no sprite was found in the whole template.
    for (const ObjectSpec& child : spec.children)
        if (std::string s = SpriteOf(child); !s.empty()) return s;
    return {};
}

// Puts an item exactly on its slot. The local transform is reset after the parent changes, because
// position, rotation and scale are then relative to the slot.
void MoveInto(GameObject& item, GameObject& slot) {
    item.SetParent(&slot, false);
    item.transform.localPosition = {};
    item.transform.localRotation = Quaternion{};
    item.transform.localScale = {1, 1, 1};
    if (auto* rect = item.GetComponent<RectTransform>()) rect->anchoredPosition = {};
}
}  // namespace

// The hero model maker of the character menu (the object tagged "Menu").
TEMPLATE_CHILD_CONTRACT("CharacterMenu", "1/1", "Instantiate3DModel");

// Finds the shared pages, binds the tap, and may select the first hero. The lookups must come
// before AutoPickFirst, which runs Swap at once and reads every one of these references.
void PartySlotButton::Start() {
    World& w = world();
    mainMenu = w.activeSceneIndex() == scenes::kMainMenu;
    listFrameScript = GetComponent<ListFrame>();
    if (GameObject* bag = w.FindWithTag("Inventory")) inventory = bag->GetComponent<Inventory>();
    if (GameObject* tab = w.FindWithTag("FirstTab")) firstTab = tab->GetComponent<MenuTab>();
    // The pages are the first tab's; a menu without tabs (a battle's) holds them itself.
    if (MenuTab* tab = firstTab.get()) {
        if (GameObject* page = tab->spells.get()) spellPointsManager = page->GetComponentInChildren<SpellPointsManager>(true);
        if (GameObject* page = tab->statsScreen.get()) statsScreen = page->GetComponentInChildren<StatsScreen>(true);
    }
    if (GameObject* menu = w.FindWithTag("Menu")) {
        // Only a page the tab did not supply is looked up here, so the first tab's pages take
        // precedence over others below the menu.
        if (!statsScreen) statsScreen = menu->GetComponentInChildren<StatsScreen>(true);
        if (!spellPointsManager) spellPointsManager = menu->GetComponentInChildren<SpellPointsManager>(true);
        if (GameObject* a = menu->GetChild(1))
            if (GameObject* b = a->GetChild(1)) modelScript = b->GetComponent<Instantiate3DModel>();
    }
    button = GetComponent<Button>();
    if (Button* b = button.get()) {
        b->AddListener(WhileAlive(this, &PartySlotButton::Swap));
    }
    hasSpawned = false;
    Inventory* inv = inventory.get();
    StatsScreen* stats = statsScreen.get();
    const bool statsHasHero = stats && stats->selectedCharacter.get();
    const bool invHasHero = inv && inv->selectedCharacter.get();
    // Each entry's Start gets here, but a hero already held by either page blocks the automatic
    // choice. If entry 2 starts first, its AutoPickFirst returns without selecting, and entry 1
    // still makes the choice later.
    if (!statsHasHero && !invHasHero) AutoPickFirst();
}

// Hands the hero to the shared model maker before CreateModel runs. Without a maker or a ListFrame
// the model stays as it is, and the rest of Swap still goes on.
void PartySlotButton::SetModel() {
    Instantiate3DModel* maker = modelScript.get();
    ListFrame* entry = listFrameScript.get();
    if (!maker || !entry) return;
    maker->selectedCharacter = entry->character;
    maker->CreateModel();
}

// The frame's equipment slots sit under its child 0, weapon, head and chest first.
FIELD_CHILD_CONTRACT(PartySlotButton, "EquipmentFrame", "0/2", "");

// Shows this entry's frame in the panel and points the bag at its slots. The frame is instantiated
// once and switched on again at later selections, so items placed in it remain.
void PartySlotButton::ShowEquipmentFrame(GameObject& hero) {
    World& w = world();
    // Hiding comes before showing: this entry's own frame may carry the tag as well and would
    // otherwise be switched off again.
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
    CopyWornItems(*f, hero);
    if (Inventory* inv = inventory.get()) {
        // The equipment page holds the bag beside the worn items.
        if (GameObject* panel = f->parent())
            if (GameObject* page = panel->parent())
                if (GameObject* bagSlots = page->Find("BagSlots")) inv->UseSlots(bagSlots);
        // From here the bag works on the slots of this entry's frame. Another entry's selection
        // replaces the reference with its own slots.
        inv->slots = f->GetChild(0);
        inv->HighlightSelected(gameObject());
    }
}

// Borrows the bag's text reference for one call of HasChanged. Swap calls it after the frame
// exists and after the bag has received the new hero.
void PartySlotButton::ShowBonusLine() {
    Inventory* inv = inventory.get();
    GameObject* f = frame.get();
    if (!inv || !f) return;
    // The bag writes the bonus line into the text it holds: here the frame's own line, while
    // the bag page keeps its line for itself.
    const Ref<Text> bagPageLine = inv->inventoryText;
    // The frame's line is its first text after the slots.
    Ref<Text> line;
    // Counting starts at 1 to pass over child 0, which holds the slots. The loop ends at the first
    // child that itself has a Text.
    for (size_t i = 1; i < f->childCount() && !line; ++i) line = f->GetChild(i)->GetComponent<Text>();
    inv->inventoryText = line;
    inv->HasChanged();
    // The reference must go back after the call, or later bag changes would keep writing into this
    // entry's frame.
    inv->inventoryText = bagPageLine;
}

// Slot k, Equipment[k], upgrades[k] and stack group k all describe the same piece, so the order of
// the slots under child 0 must match the hero's equipment order.
void PartySlotButton::CopyWornItems(GameObject& frame, GameObject& hero) {
    World& w = frame.world();
    GameObject* places = frame.GetChild(0);
    auto* gear = hero.GetComponent<CharacterEquipment>();
    if (!places) return;
    for (size_t k = 0; k < places->childCount(); ++k) {
        auto* slot = places->GetChild(k)->GetComponent<EquipmentSlot>();
        if (!slot) continue;
        // The hero is set before the check for an existing item, so a slot that keeps its item
        // still knows its wearer.
        slot->character = &hero;
        GameObject* worn = gear && k < gear->Equipment.size() ? gear->Equipment[k].get() : nullptr;
        // An item already in the slot stays: the copy made at an earlier selection, or what the
        // inventory page has put there since. Only an empty slot gets a copy.
        if (slot->item()) continue;
        Equipment* item = worn ? worn->GetComponent<Equipment>() : nullptr;
        // The copy is built from the registry's template for the item's ID, not cloned from the
        // worn object. Upgrades and stacks must therefore be put back from the hero's own lists
        // below.
        Prefab t = item ? itemregistry::Template(w, item->itemID) : Prefab();
        if (t) {
            GameObject* copy = w.Instantiate(t, slot->gameObject());
            MoveInto(*copy, *slot->gameObject());
            Equipment* c = copy->GetComponent<Equipment>();
            if (c && !c->canNotUpgrade) {
                // A hero whose upgrades list is shorter than k + 1 gets level 0 for this piece.
                c->upgrades = k < gear->upgrades.size() ? gear->upgrades[k] : 0;
                // The stacks lie in one flat list, with group k starting at k times
                // kStacksPerGroup. The whole group must be present before it is read: the first
                // five values are bonus stacks and the sixth is the crit stack.
                const size_t at = k * CharacterEquipment::kStacksPerGroup;
                if (k < CharacterEquipment::kStackGroups && gear->stacks.size() >= at + CharacterEquipment::kStacksPerGroup) {
                    const int32_t* st = &gear->stacks[at];
                    c->SetBonusStacks({st[0], st[1], st[2], st[3], st[4]});
                    c->stacksOfCrit = st[5];
                }
            }
            // Values are computed after the level and the stacks are set, since a result computed
            // earlier would not include them.
            if (c) c->ComputeValues();
            // The copy stands for the worn item from now on, as the bag page's own copies do.
            gear->Equipment[k] = copy;
        }
        slot->WhatIsThisItem();
    }
}

// Two spell icons under the first sibling of the stats screen's name.
FIELD_CHILD_CONTRACT(StatsScreen, "nameText", "../0/1", "");

// Switches the icon pair by level, then fills both images. A hero without Character1Stats counts
// as below the level, so the icons are hidden.
void PartySlotButton::ShowChosenSpellIcons(GameObject& hero) {
    StatsScreen* stats = statsScreen.get();
    GameObject* nameParent = stats && stats->nameText.get() ? stats->nameText->gameObject()->parent() : nullptr;
    GameObject* icons = nameParent ? nameParent->GetChild(0) : nullptr;
    if (!icons) return;
    // The two chosen spells show from the third spell's level on.
    auto* s = hero.GetComponent<Character1Stats>();
    GameController* gc = GameController::gameController.get();
    // Without a game controller the limit is 20: a hero of level 19 hides the icons, and one of
    // level 20 shows them.
    const int32_t learnAt = gc ? gc->thirdSpellLearnLevel : 20;
    const bool shown = s && s->currentLevel >= learnAt;
    icons->SetActive(shown);
    SpellPointsManager* spells = spellPointsManager.get();
    auto* unit = hero.GetComponent<BaseCharacterClass>();
    if (!shown || !spells || !unit) return;
    const int32_t ids[2] = {unit->Spell1ID, unit->Spell2ID};
    for (size_t i = 0; i < 2; ++i) {
        GameObject* place = icons->GetChild(i);
        Image* image = place ? place->GetComponent<Image>() : nullptr;
        // A negative ID becomes a very large unsigned number here, so the single upper bound check
        // below rejects it too. A rejected ID leaves the old sprite in place.
        const auto id = static_cast<size_t>(ids[i]);
        if (image && id < spells->spellIcons.size() && spells->spellIcons[id]) image->sprite = SpriteOf(*spells->spellIcons[id].spec());
    }
}

// Selects this entry's hero on all pages. An entry without a hero returns before anything changes,
// so the previous selection stays.
void PartySlotButton::Swap() {
    ListFrame* entry = listFrameScript.get();
    GameObject* hero = entry ? entry->character.get() : nullptr;
    if (!hero) return;
    SetModel();
    Inventory* inv = inventory.get();
    if (inv) inv->ClearTooltip();
    // The inventory page is shown when the place of its equipment frame is.
    GameObject* inventoryPage = firstTab ? firstTab->inventory.get() : world().Find("PlaceHolderPanel");
    // Taken once and used twice: the bonus line is written only when the equipment frame was shown
    // in this same call.
    const bool inventoryShown = inventoryPage && inventoryPage->activeInHierarchy();
    if (inventoryShown) ShowEquipmentFrame(*hero);

    SpellPointsManager* spells = spellPointsManager.get();
    const bool spellsShown = Shown(spells);
    if (spellsShown) {
        if (Text* gold = spells->pointsText.get()) {
            MoneyManager* money = MoneyManager::mm.get();
            gold->text = "Gold: " + std::to_string(money ? money->currentGold : 0);
        }
        spells->HighlightSelected(gameObject());
        spells->ShowClassSpells(hero);
    }
    ShowChosenSpellIcons(*hero);

    StatsScreen* stats = statsScreen.get();
    // The pages get the hero before the bonus line, the statistics and the automatic spell choice
    // below, so that those steps work with the new hero and not the previous one.
    if (inv) inv->selectedCharacter = hero;
    if (spells) spells->selectedCharacter = hero;
    if (stats) {
        stats->selectedCharacter = hero;
        stats->selectedFrame = gameObject();
    }
    if (inventoryShown) ShowBonusLine();
    if (stats) {
        stats->HighlightSelected(gameObject());
        stats->UpdateStats();
    }
    // The spell choice waits until the spell page holds the new hero and has been given that
    // hero's class spells.
    if (spells && spellsShown) spells->AutoSelectFirstSpell();
    // The spell book page, while it is open, shows the selected hero's spells.
    if (GameObject* menu = world().FindWithTag("Menu"))
        if (SpellPointsManager* book = menu->GetComponentInChildren<SpellPointsManager>(); book && book != spells)
            book->ShowHero(hero, gameObject());
    // Outside the main menu scene the camera target is left alone.
    if (mainMenu)
        if (MainCamera* cam = world().FindObjectOfType<MainCamera>()) cam->camTarget = hero;
}

// Compares heroes, not list positions: the entry passes only if its ListFrame holds the same
// object as party1. An empty party1 is refused first, so an entry without a hero cannot match it.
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
