/*
 * Fills one roster entry with its hero's name, level and class icon, and moves that icon with the
 * pointer while the entry is dragged. Start finds the menu canvas and formation panel, which
 * OnBeginDrag checks to allow a drag; its verdict in menuIsVisible gates OnDrag and OnEndDrag. The
 * dragged entry is published through PartyList::objectBeingDragged until OnEndDrag clears it and
 * restores sorting, ray testing and icon size. A free function recolours the roster entries to
 * mark one.
 */
#include "party/ListFrame.hpp"

#include <string>

#include "core/HeroClasses.hpp"
#include "battle/EnemyController.hpp"
#include "heroes/Archer.hpp"
#include "heroes/Berserker.hpp"
#include "heroes/Character1.hpp"
#include "battle/Character1Stats.hpp"
#include "heroes/FrostMage.hpp"
#include "heroes/Healer.hpp"
#include "heroes/Mage.hpp"
#include "heroes/Paladin.hpp"
#include "heroes/Support.hpp"
#include "party/PartyList.hpp"
#include "party/PartySlotButton.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(ListFrame) {
    using L = ListFrame;
    t.Field("character", &L::character)
        .Doc("The roster hero the entry shows.")
        .Field("classIcons", &L::classIcons)
        .Doc("Class icon templates in class order; the ninth, when present, is the icon's border.")
        .Field("iconSlot", &L::iconSlot)
        .Doc("Where the class icon stands.")
        .Field("name", &L::name)
        .Doc("Text that shows the hero's name.")
        .Field("level", &L::level)
        .Doc("Text that shows the hero's level.")
        .Method("UpdateText", &L::UpdateText)
        .Method("GetClassIcon", &L::GetClassIcon);
}

namespace {
// The class icon's index: the hero's row in the hero-class table; a pet has none.
int ClassIconIndex(const GameObject* hero) {
    // The result -1 stands for no icon: no hero, or a hero without a row in the table.
    if (!hero) return -1;
    const heroclass::Row* row = heroclass::Of(hero);
    const int index = row ? static_cast<int>(row->id) : -1;
    return index;
}

void Seat(GameObject& object, GameObject* parent, float scale) {
    // Local values are written after the parent is set, since they count from it; a scale of 1.1
    // under the icon means a tenth larger than the icon.
    object.SetParent(parent, false);
    object.transform.localScale = {scale, scale, scale};
    object.transform.localRotation = Quaternion{};
    if (auto* rect = object.GetComponent<RectTransform>()) rect->anchoredPosition = {};
}

// The entry's own canvas (not the menu's) and its hit tester.
Canvas* OwnCanvas(const GameObject* entry) { return entry->GetComponent<Canvas>(); }
}  // namespace

// The formation panel of the character menu (the object tagged "Menu").
TEMPLATE_CHILD_CONTRACT("CharacterMenu", "1/2/3", "");

void ListFrame::Start() {
    if (GameObject* m = world().FindWithTag("Menu")) {
        menu = m->GetComponent<Canvas>();
        // The panel is reached by child positions 1, 2 and 3, so reordering the menu's children
        // breaks the lookup; with no panel found, OnBeginDrag refuses the drag.
        GameObject* a = m->GetChild(1);
        GameObject* b = a ? a->GetChild(2) : nullptr;
        formationPanel = b ? Ref<GameObject>(b->GetChild(3)) : Ref<GameObject>();
    }
    UpdateText();
    GetClassIcon();
    if (GameObject* p = gameObject()->parent()) container = p->GetComponent<PartyList>();
}

void ListFrame::UpdateText() {
    GameObject* hero = character.get();
    if (!hero) return;
    // A pet shows its bare level, such as "3", where a hero shows "Lvl: 3".
    if (auto* pet = hero->GetComponent<EnemyController>()) {
        if (Text* t = name.get()) t->text = pet->uniqueName;
        if (Text* t = level.get()) t->text = std::to_string(pet->level);
        return;
    }
    stats = hero->GetComponent<Character1Stats>();
    if (Character1Stats* s = stats.get()) {
        if (Text* t = name.get()) t->text = s->uniqueName;
        if (Text* t = level.get()) t->text = "Lvl: " + std::to_string(s->currentLevel);
    }
}

void ListFrame::GetClassIcon() {
    // The icon is made once, and later calls only seat it again. With no hero or template yet, it
    // stays empty and the next call tries again.
    if (!icon.get()) {
        const int index = ClassIconIndex(character.get());
        if (index >= 0 && static_cast<size_t>(index) < classIcons.size() && classIcons[static_cast<size_t>(index)])
            icon = world().Instantiate(classIcons[static_cast<size_t>(index)]);
    }
    GameObject* i = icon.get();
    if (!i) return;
    Seat(*i, iconSlot.get(), 1.0f);
    // The border hangs under the icon, so it moves and grows with it during a drag.
    if (!border.get() && classIcons.size() > 8 && classIcons[8]) {
        GameObject* b = world().Instantiate(classIcons[8]);
        Seat(*b, i, 1.1f);
        border = b;
    }
}

void ListFrame::OnBeginDrag(const PointerEventData&) {
    Canvas* m = menu.get();
    GameObject* panel = formationPanel.get();
    menuIsVisible = m && m->enabled() && panel && panel->activeInHierarchy();
    if (!menuIsVisible) return;
    PartyList::objectBeingDragged = Ref<GameObject>(gameObject());
    if (auto* button = GetComponent<PartySlotButton>()) button->Swap();
}

void ListFrame::OnDrag(const PointerEventData& e) {
    if (!menuIsVisible) return;
    GameObject* i = icon.get();
    if (!i) return;
    // An enabled layout group could put the icon back in its place, so it is off while the icon
    // follows the pointer.
    if (GameObject* parent = i->parent())
        if (auto* layout = parent->GetComponent<LayoutGroup>()) layout->SetEnabled(false);
    // The icon follows the pointer, drawn above the rest of the menu.
    if (auto* rect = i->GetComponent<RectTransform>()) {
        // With both anchors in the middle, anchoredPosition counts from the parent's centre: a
        // pointer at (300, 200) over a centre of (250, 180) gives (50, 20).
        Rect parentRect = i->parent() ? ComputeRect(i->parent()) : Rect{};
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
        rect->anchoredPosition = e.position - parentRect.center();
    }
    if (Canvas* own = OwnCanvas(gameObject())) {
        own->overrideSorting = true;
        own->sortingOrder = 15;
    }
    // Rays pass through the entry to the slot under the pointer.
    if (auto* tester = GetComponent<GraphicRaycaster>()) tester->SetEnabled(false);
    i->transform.localScale = {1.5f, 1.5f, 1.5f};
}

void ListFrame::OnEndDrag(const PointerEventData&) {
    if (!menuIsVisible) return;
    PartyList::objectBeingDragged.reset();
    GameObject* i = icon.get();
    // An icon still in its slot was not moved elsewhere, so GetClassIcon seats it again, which
    // puts its position back to zero.
    if (i && i->parent() == iconSlot.get()) GetClassIcon();
    if (i)
        if (GameObject* parent = i->parent())
            if (auto* layout = parent->GetComponent<LayoutGroup>()) layout->SetEnabled(true);
    if (Canvas* own = OwnCanvas(gameObject())) own->overrideSorting = false;
    if (auto* tester = GetComponent<GraphicRaycaster>()) tester->SetEnabled(true);
    if (i) i->transform.localScale = {1, 1, 1};
}

void HighlightRosterEntry(World& world, GameObject* picked) {
    // The dimming comes first because the picked entry can be among the tagged ones; lit earlier,
    // it would be dimmed again.
    for (GameObject* entry : world.FindGameObjectsWithTag("ListButton"))
        if (auto* image = entry->GetComponent<Image>()) image->color = kRosterEntryFrame;
    if (picked)
        if (auto* image = picked->GetComponent<Image>()) image->color = kPickedRosterEntryFrame;
}
