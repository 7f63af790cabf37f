/*
 * Raises an equipment item by consuming a material from the bag. A tap on the upgrade control
 * collects fitting materials and lists them in a panel beside the tooltip; a tap on an entry hands
 * its material back to the control, which asks in a box and then upgrades, removes the material
 * and saves. Control and panel refer to each other, and upgradePanel and listMade are cleared
 * together when the panel goes. Bag and item can change between these steps, so later steps test
 * level and material again. Stages 3 and 4 of the equipment tutorial advance along the way.
 */
#include "items/UpgradeItemButton.hpp"

#include <algorithm>

#include "core/CharacterEquipment.hpp"
#include "core/GameController.hpp"
#include "frontend/MenuBoxes.hpp"
#include "frontend/achievements/AchievementManager.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "items/Equipment.hpp"
#include "items/Inventory.hpp"
#include "items/InventoryPage.hpp"
#include "items/Shop.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Listeners.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(UpgradeItemButton) {
    using U = UpgradeItemButton;
    t.Field("upgradeMenu", &U::upgradeMenu)
        .Doc("Template of the material-list panel that opens beside the tooltip.")
        .Field("confirmBoxPrefab", &U::confirmBoxPrefab)
        .Doc("Template of the box that asks to confirm the upgrade.")
        .Method("OnButtonClick", &U::OnButtonClick)
        .Method("Upgrade", &U::Upgrade)
        .Method("CancelDuringUpgradeTutorial", &U::CancelDuringUpgradeTutorial);
}
REGISTER_COMPONENT(UpgradeMenu) {
    using M = UpgradeMenu;
    t.Field("active", &M::active)
        .Doc("Sprite of the chosen material entry.")
        .Field("inactive", &M::inactive)
        .Doc("Sprite of the entries not chosen; the entries keep their own when empty.")
        .Field("materialButtonPrefab", &M::materialButtonPrefab)
        .Doc("Template of one material entry.")
        .Field("list", &M::list)
        .Doc("Object the material entries stand under.")
        .Field("onColor", &M::onColor)
        .Doc("Colour of the chosen material entry.")
        .Field("offColor", &M::offColor)
        .Doc("Colour of the entries not chosen.")
        .Method("Close", &M::Close);
}
REGISTER_COMPONENT(MaterialListButton) { t.Method("OnButtonClick", &MaterialListButton::OnButtonClick); }

namespace {

Shop* TaggedShop(World& world) {
    GameObject* o = world.FindWithTag("Shop");
    return o ? o->GetComponent<Shop>() : nullptr;
}

Equipment* RecordOf(GameObject* o) { return o ? o->GetComponent<Equipment>() : nullptr; }

// Prefers the name of the shop's template for the item ID and falls back to the item's own name
// when there is no shop or no template.
std::string RegistryName(const Shop* shop, const Equipment& e) {
    if (shop)
        if (Prefab t = shop->ItemTemplate(e.itemID)) return t.name();
    return e.ItemName();
}

// Level 3 gives " (+3)", level 0 an empty text.
std::string LevelSuffix(const Equipment& e) { return e.upgrades > 0 ? " (+" + std::to_string(e.upgrades) + ")" : ""; }

void Earn(const std::string& title) {
    if (AchievementManager* am = AchievementManager::am.get()) am->EarnAchievement(title);
}

int32_t UpgradeTutorialStage() {
    const TutorialManager* tm = TutorialManager::tm.get();
    return tm ? tm->upgradeTutorialStage : 0;
}

// The equipment tutorial's step at that stage is done.
void AdvanceUpgradeTutorialAt(int32_t stage) {
    // Acts only at exactly that stage, so the same controls can be used at other times without
    // moving the tutorial.
    if (TutorialManager* tm = TutorialManager::tm.get(); tm && tm->upgradeTutorialStage == stage) tm->UpgradeTutorialButtonClicked();
}

// The tutorial overlay is the tutorial manager's first child canvas.
TAG_CHILD_CONTRACT("TutorialManager", "0", "");

// Switches the canvas component alone; whether the overlay's object is active is left as it is.
void ShowTutorialOverlay(World& world, bool on) {
    GameObject* tm = world.FindWithTag("TutorialManager");
    GameObject* first = tm ? tm->GetChild(0) : nullptr;
    if (auto* canvas = first ? first->GetComponent<Canvas>() : nullptr) canvas->SetEnabled(on);
}

// Detaches before destroying, since a destroyed object can stay pending for a while: code that
// walks the children of a slot or list sees it gone at once. Null is accepted, so callers can pass
// on an empty reference.
void DestroyNow(World& world, GameObject* o) {
    if (!o) return;
    o->SetParent(nullptr);
    world.Destroy(o);
}
}  // namespace

// ---------------------------------------------------------------- rules

bool UpgradeItemButton::Accepts(const GameObject& itemObject, const GameObject& material) {
    // Compared by address, because another copy of the item has the same name and is a valid
    // material.
    if (&itemObject == &material) return false;
    const Equipment* e = itemObject.GetComponent<Equipment>();
    if (!e) return false;
    if (material.name == itemObject.name) return true;
    // A slot 1 item takes the weapon material, an item of any other slot the armour material.
    return material.name == (e->slotID == 1 ? kWeaponMaterial : kArmorMaterial);
}

// The material adds its own level plus one: level 2 with a level 3 material gives 6, with a level
// 0 material 3. Whatever exceeds the maximum is lost.
int32_t UpgradeItemButton::LevelAfter(int32_t itemLevel, int32_t materialLevel) {
    return std::min(itemLevel + materialLevel + 1, Equipment::kMaxUpgrades);
}

// ---------------------------------------------------------------- the button

void UpgradeItemButton::Awake() {
    shop = TaggedShop(world());
    if (GameObject* o = world().FindWithTag("Inventory")) inventory = o->GetComponent<Inventory>();
    if (Inventory* i = inventory.get()) bag = i->backpackSlots;
    if (Button* b = GetComponent<Button>())
        b->AddListener(WhileAlive(this, &UpgradeItemButton::OnButtonClick));
}

Equipment* UpgradeItemButton::Record() const { return RecordOf(item.get()); }

// A panel waiting for destruction counts as gone, so the next tap makes a new one instead of
// filling a dying one.
UpgradeMenu* UpgradeItemButton::Panel() const {
    GameObject* p = upgradePanel.get();
    return p && !p->destroyPending() ? p->GetComponent<UpgradeMenu>() : nullptr;
}

void UpgradeItemButton::OnButtonClick() {
    Equipment* e = Record();
    if (!e) return;
    // Level 10 is where upgrading ends: an item at 9 may still be upgraded.
    if (e->upgrades > 9) {
        menubox::Notice(kMaxedOut);
        return;
    }
    // Collected anew on each tap, as the bag may have changed since the last.
    craftMaterials.clear();
    found = false;
    GameObject* me = item.get();
    GameObject* slots = bag.get();
    // Stones or kits first, then the other copies of the same item, each in bag-slot order.
    for (int pass = 0; pass < 2 && slots; ++pass)
        for (GameObject* slot : slots->children()) {
            GameObject* m = slot->GetChild(0);
            if (!m || m == me || m->destroyPending() || !m->GetComponent<Equipment>()) continue;
            const bool copy = m->name == me->name;
            // Slots holding copy, stone, copy give stone, copy, copy. Pass 0 leaves copies out,
            // though Accepts takes them, so none is listed twice.
            if ((pass == 0 && !copy && Accepts(*me, *m)) || (pass == 1 && copy)) {
                craftMaterials.push_back(m);
                found = true;
            }
        }
    if (!found) {
        menubox::Notice("No Upgrade Material.");
        // The step ends here as well, so a bag without materials does not hold up the tutorial.
        AdvanceUpgradeTutorialAt(3);
        return;
    }
    if (!Panel()) {
        listMade = false;
        // The list stands beside the tooltip and ends with it.
        GameObject* tip = gameObject()->parent();
        if (!upgradeMenu || !tip) return;
        GameObject* panel = world().Instantiate(upgradeMenu, tip);
        panel->transform.localScale = {1, 1, 1};
        if (auto* rect = panel->GetComponent<RectTransform>()) rect->anchoredPosition = {-134 - 280, 200};
        upgradePanel = panel;
        // Has to be set before BuildList, because each entry takes its link to this control from
        // the panel.
        if (UpgradeMenu* m = panel->GetComponent<UpgradeMenu>()) m->upgradeItemButton = this;
    }
    // Keeps a second tap from adding the same entries again to an open panel.
    if (!listMade) {
        BuildList();
        listMade = true;
    }
    AdvanceUpgradeTutorialAt(3);
}

void UpgradeItemButton::BuildList() {
    UpgradeMenu* m = Panel();
    if (!m) return;
    for (const Ref<GameObject>& r : craftMaterials)
        if (GameObject* mat = r.get()) m->CreateMaterialButton(mat);
}

// The cancelling button is the confirm box's 2/1.
FIELD_CHILD_CONTRACT(UpgradeItemButton, "confirmBoxPrefab", "2/1", "");

void UpgradeItemButton::CreateConfirmBox(GameObject* material) {
    Equipment* e = Record();
    Equipment* mat = RecordOf(material);
    if (!e || !mat) return;
    // Tested again, as the item may have been upgraded since the list opened.
    if (e->upgrades > 9) {
        menubox::Notice(kMaxedOut);
        return;
    }
    // Upgrade takes no argument, so it finds the chosen material here.
    selectedMaterial = material;
    const Prefab t = menubox::TemplateOr(confirmBoxPrefab);
    // The box opens on the canvas the item is shown on (the bag page's or the party menu's),
    // above the list it was chosen from.
    GameObject* menu = nullptr;
    // Climbs to the top without stopping at the first match, so the outermost canvas wins.
    for (GameObject* g = gameObject(); g; g = g->parent())
        if (g->GetComponent<Canvas>()) menu = g;
    if (!menu) menu = world().FindWithTag("Menu");
    if (!t || !menu) return;
    DestroyNow(world(), box.get());
    const Shop* s = shop.get();
    const std::string question = "Do you want to consume <color=#" + mat->RarityHex() + ">" + RegistryName(s, *mat) +
                                 LevelSuffix(*mat) + "</color> to upgrade <color=#" + e->RarityHex() + ">" +
                                 RegistryName(s, *e) + LevelSuffix(*e) + "</color>?";
    GameObject* b = menubox::Open(world(), t, menu, question, 0.15f);
    box = b;
    if (Button* confirm = menubox::ButtonOf(b, 0)) {
        confirmButton = confirm;
        confirm->AddListener(WhileAlive(this, &UpgradeItemButton::Upgrade));
    }
    // MaterialListButton hides the overlay at this stage, so the cancel button has to bring it
    // back.
    if (UpgradeTutorialStage() == 4)
        if (Button* c = menubox::ButtonOf(b, 1))
            c->AddListener(WhileAlive(this, &UpgradeItemButton::CancelDuringUpgradeTutorial));
}

void UpgradeItemButton::Upgrade() {
    Equipment* e = Record();
    GameObject* materialObject = selectedMaterial.get();
    Equipment* mat = RecordOf(materialObject);
    if (!e) return;
    if (e->upgrades > 9) {
        menubox::Notice(kMaxedOut);
        DestroyNow(world(), box.get());
        return;
    }
    DestroyNow(world(), box.get());
    // The material must still lie in the bag: a second confirmation, or a material sold in the
    // meantime, consumes nothing and upgrades nothing.
    if (!mat || materialObject->destroyPending() || !Accepts(*item.get(), *materialObject)) return;
    {
        const GameObject* slot = materialObject->parent();
        if (!slot || !slot->GetComponent<InventorySlot>()) return;
    }
    // Must come before the material's destruction, since its level and stacks are read here.
    e->Upgrade(mat->upgrades, mat->BonusStacks());
    Inventory* i = inventory.get();
    // Both lists drop the material before the panel is rebuilt from craftMaterials; otherwise the
    // used material could be offered again.
    if (i) std::erase_if(i->items, [materialObject](const Ref<GameObject>& r) { return r.get() == materialObject; });
    std::erase_if(craftMaterials, [materialObject](const Ref<GameObject>& r) { return r.get() == materialObject; });
    DestroyNow(world(), materialObject);
    selectedMaterial = {};
    RefreshUpgradePanel();
    // Tests the level reached, not the step taken: a jump from 4 to 10 earns both titles.
    if (e->upgrades > 4) Earn("Powered Up");
    if (e->upgrades > 9) Earn("Maxed Out");
    // A worn item: the hero's entry, level and stacks of that slot follow at once.
    GameObject* me = item.get();
    if (EquipmentSlot* slot = me->parent() ? me->parent()->GetComponent<EquipmentSlot>() : nullptr) {
        GameObject* hero = slot->character.get();
        // Only slots 1 to 4 are recorded on the hero. RecordWorn comes before GetEquipmentStats,
        // so the raised item is in place when the stats are gathered.
        if (auto* h = hero ? hero->GetComponent<CharacterEquipment>() : nullptr; h && e->slotID >= 1 && e->slotID <= 4) {
            RecordWorn(*h, e->slotID, me, *e);
            h->GetEquipmentStats();
        }
    }
    if (i) i->HasChanged();
    // The consumed material and the raised item reach the record together, in one save.
    Inventory::SaveAll(world());
    // Ends the step and shows the overlay that was hidden when the material was tapped.
    if (UpgradeTutorialStage() == 4) {
        AdvanceUpgradeTutorialAt(4);
        ShowTutorialOverlay(world(), true);
    }
}

// Rebuilds from what is left of the last tap's search, without looking through the bag again. When
// nothing is left the panel goes, and upgradePanel and listMade are reset so the next tap starts
// over.
void UpgradeItemButton::RefreshUpgradePanel() {
    UpgradeMenu* m = Panel();
    if (!m) return;
    for (const Ref<GameObject>& r : m->buttonsMade) DestroyNow(world(), r.get());
    m->buttonsMade.clear();
    if (craftMaterials.empty()) {
        DestroyNow(world(), m->gameObject());
        upgradePanel = {};
        listMade = false;
        return;
    }
    BuildList();
}

// The stage stays as it is, so the player can choose a material again.
void UpgradeItemButton::CancelDuringUpgradeTutorial() { ShowTutorialOverlay(world(), true); }

// ---------------------------------------------------------------- the list

void UpgradeMenu::Awake() {
    shop = TaggedShop(world());
    if (!list) list = gameObject();
}

// With nothing chosen yet, this only paints the entries made so far in their off state.
void UpgradeMenu::Start() { ChangeSelected(nullptr); }

// The position in the stacks picks both the label and the worth, so all three must keep one order,
// with no more than five entries. Three stacks in the first position, if worth 5 each, would read
// +15 ATK; positions without stacks are left out.
std::string UpgradeMenu::EntryText(const Equipment& material) {
    static constexpr const char* kLabels[5] = {"ATK</color> ", "HP</color> ", "DEF</color> ", "RES</color> ",
                                               "SPD</color> "};
    std::string text;
    if (material.upgrades > 0) text += "(+" + std::to_string(material.upgrades) + ")";
    text += material.ItemName() + "\n";
    const auto s = material.BonusStacks();
    for (size_t k = 0; k < s.size(); ++k)
        if (s[k] > 0) text += "<color=lime>+" + std::to_string(s[k] * Equipment::kStackWorth[k]) + kLabels[k];
    return text;
}

// A material entry shows the material's icon on its child 0.
FIELD_CHILD_CONTRACT(UpgradeMenu, "materialButtonPrefab", "0", "Image");
CHILD_CONTRACT(Equipment, "0", "Image");

void UpgradeMenu::CreateMaterialButton(GameObject* matItem) {
    Equipment* mat = RecordOf(matItem);
    GameObject* where = list.get();
    if (!mat || !materialButtonPrefab || !where) return;
    GameObject* entry = world().Instantiate(materialButtonPrefab, where);
    entry->transform.localScale = {1, 1, 1};
    GameObject* icon = entry->GetChild(0);
    GameObject* matIcon = matItem->GetChild(0);
    if (Image* to = icon ? icon->GetComponent<Image>() : nullptr)
        if (Image* from = matIcon ? matIcon->GetComponent<Image>() : nullptr) {
            to->sprite = from->sprite;
            to->color = from->color;
        }
    if (Text* text = entry->GetComponentInChildren<Text>(true)) text->text = EntryText(*mat);
    if (auto* b = entry->GetComponent<MaterialListButton>()) {
        b->matItem = matItem;
        b->upgradeItemButton = upgradeItemButton;
    }
    // ChangeSelected repaints and RefreshUpgradePanel destroys the entries recorded here; one left
    // out would keep its look and outlive a refresh.
    buttonsMade.push_back(entry);
}

// Paints the entries off first and the chosen one on last, because the chosen one is among them.
// Null keeps the earlier choice.
void UpgradeMenu::ChangeSelected(Image* image) {
    if (image) activeButton = image;
    for (const Ref<GameObject>& r : buttonsMade)
        if (GameObject* o = r.get())
            if (Image* i = o->GetComponent<Image>()) {
                if (!inactive.empty()) i->sprite = inactive;
                i->color = offColor;
            }
    if (Image* a = activeButton.get()) {
        if (!active.empty()) a->sprite = active;
        a->color = onColor;
    }
}

void UpgradeMenu::Close() {
    if (UpgradeItemButton* u = upgradeItemButton.get()) {
        // Reset along with the panel reference, so the next tap on the upgrade control builds a
        // new panel and fills it.
        u->listMade = false;
        u->upgradePanel = {};
    }
    DestroyNow(world(), gameObject());
}

// ---------------------------------------------------------------- one entry

void MaterialListButton::Awake() {
    button = GetComponent<Button>();
    if (Button* b = button.get())
        b->AddListener(WhileAlive(this, &MaterialListButton::OnButtonClick));
}

void MaterialListButton::OnButtonClick() {
    UpgradeItemButton* u = upgradeItemButton.get();
    if (!u) return;
    u->CreateConfirmBox(matItem.get());
    if (UpgradeMenu* m = u->upgradePanel ? u->upgradePanel->GetComponent<UpgradeMenu>() : nullptr)
        m->ChangeSelected(GetComponent<Image>());
    // The overlay stays off while the box is open; a completed upgrade or the cancel listener
    // turns it on again.
    if (UpgradeTutorialStage() == 4) ShowTutorialOverlay(world(), false);
}
