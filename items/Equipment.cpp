/*
 * Builds an item's current statistics from its maxima and upgrade level, keeps its five bonus
 * stacks, and opens and fills the box shown when the item is pressed. Awake looks up the menu, bag
 * and shop and runs SetStats, so the values exist before a press can show them. OnPointerDown
 * notes the position, removes the box the bag remembers and calls ShowToolTip, which places a new
 * one and fills it as a crafting box or through UpdateToolTip. The item's info and the bag's
 * toolTip both point at the open box, which lets a press on another item close it. RecordWorn
 * stands apart and copies an item's level and stacks into a hero's record.
 */
#include "items/Equipment.hpp"

#include <algorithm>
#include <cstdio>

#include "core/CharacterEquipment.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "items/CraftWeapon.hpp"
#include "items/Inventory.hpp"
#include "items/ItemRegistry.hpp"
#include "items/Shop.hpp"
#include "items/ToolTip.hpp"
#include "items/UpgradeItemButton.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/Ui.hpp"

// The computed healthValue, armorValue, resistValue, damageValue and critValue are not registered
// as fields, because ComputeValues overwrites them from the registered maxima. The menu, bag and
// shop references are likewise left out, since Awake looks them up.
REGISTER_COMPONENT(Equipment) {
    using E = Equipment;
    t.Field("slotID", &E::slotID)
        .Doc("Equipment slot the item fits: 1 weapon, 2 head, 3 chest, 4 accessory.")
        .Field("itemID", &E::itemID)
        .Doc("Index of the item's template in the item registry.")
        .Field("weaponClass", &E::weaponClass)
        .Doc("Weapon family, which must match the hero's to be worn; 0 for anything that is not a weapon.")
        .Field("armorClass", &E::armorClass)
        .Doc("Armour class the wearer must allow: 0 none, 1 light, 2 heavy.")
        .Field("speedValue", &E::speedValue)
        .Doc("Speed the item gives; the upgrade level does not scale it.")
        .Field("goldValue", &E::goldValue)
        .Doc("Shop price in gold; the sell price is this divided by 2.5.")
        .Field("craftingMaterial", &E::craftingMaterial)
        .Doc("Whether the item is a weapon fragment that combines with like fragments into a weapon.")
        .Field("craftPiecesRequired", &E::craftPiecesRequired)
        .Doc("For a fragment: how many like fragments make the weapon.")
        .Field("craftedItemId", &E::craftedItemId)
        .Doc("For a fragment: Item ID of the weapon the fragments make.")
        .Field("upgrades", &E::upgrades)
        .Doc("The item's +N upgrade level, from 0 to 10.")
        .Field("stacksOfDamage", &E::stacksOfDamage)
        .Doc("Bonus attack stacks the item carries, each worth 2 attack.")
        .Field("stacksOfHealth", &E::stacksOfHealth)
        .Doc("Bonus health stacks the item carries, each worth 5 health.")
        .Field("stacksOfArmor", &E::stacksOfArmor)
        .Doc("Bonus defence stacks the item carries, each worth 2 defence.")
        .Field("stacksOfResist", &E::stacksOfResist)
        .Doc("Bonus resistance stacks the item carries, each worth 1 resistance.")
        .Field("stacksOfSpeed", &E::stacksOfSpeed)
        .Doc("Bonus speed stacks the item carries, each worth 2 speed.")
        .Field("stacksOfCrit", &E::stacksOfCrit)
        .Doc("Critical-hit stacks of the template, copied to the wearer and never kept in the bag.")
        .Field("canNotUpgrade", &E::canNotUpgrade)
        .Doc("Whether the item never scales with upgrades and always gives its full values.")
        .Field("toolTip", &E::toolTip)
        .Doc("Template of the tooltip a press on the item opens.")
        .Field("specialDescription", &E::specialDescription)
        .Doc("Text the tooltip shows in place of the statistic lines; empty to show the statistics.")
        .Field("maxHealthValue", &E::maxHealthValue)
        .Doc("Health the item gives at +10; an upgradable item gives 30 % of it at +0.")
        .Field("maxArmorValue", &E::maxArmorValue)
        .Doc("Defence the item gives at +10; an upgradable item gives 30 % of it at +0.")
        .Field("maxResistValue", &E::maxResistValue)
        .Doc("Resistance the item gives at +10; an upgradable item gives 30 % of it at +0.")
        .Field("maxdamageValue", &E::maxdamageValue)
        .Doc("Attack the item gives at +10; an upgradable item gives 30 % of it at +0.")
        .Field("maxCritValue", &E::maxCritValue)
        .Doc("Critical-hit value the item gives at +10; an upgradable item gives 30 % of it at +0.");
}

// Linear growth from 30 % at level 0 by 7 % a level, which reaches the full maximum at level 10. A
// maximum of 100 at level 4 gives 30 + 7 x 4 = 58. Rounding happens once, on the sum, so the
// fractions of the single steps are not lost. The level is not limited here; callers keep it
// within 0 to 10.
int32_t Equipment::ValueAtLevel(int32_t maxValue, int32_t level) {
    const float m = static_cast<float>(maxValue);
    const float base = m * 0.3f;
    const float step = m * 0.07f;
    const float grown = step * static_cast<float>(level);
    return RoundToInt(base + grown);
}

std::string Equipment::HexOf(const Color& c) {
    // Clamping first keeps each channel within 0 to 255 and so at two hex digits; a larger value
    // would need more digits and cut the text short. A channel of 0.5 gives 127.5, which rounds to
    // 128 and prints as 80.
    auto byte = [](float v) { return static_cast<unsigned>(RoundToInt(Clamp01(v) * 255.0f)); };
    // Eight digits and the closing null.
    char buf[9];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

void Equipment::Awake() {
    if (GameObject* menu = world().FindWithTag("Menu")) {
        CharMenu = menu;
        // The bag inside the menu wins; the lookup by the Inventory tag below runs only when the
        // menu or its bag is not found.
        if (Inventory* bag = menu->GetComponentInChildren<Inventory>(true)) inventory = bag;
    }
    if (!inventory)
        if (GameObject* bag = world().FindWithTag("Inventory")) inventory = bag->GetComponent<Inventory>();
    if (GameObject* s = world().FindWithTag("Shop")) shop = s->GetComponent<Shop>();
    SetStats();
}

// The order attack, health, defence, resistance, speed is shared with kStackWorth, the labels in
// StatsStacksText and the stack lists the bag saves and loads. Changing it in one place would turn
// one kind of bonus into another. Critical-hit stacks are not part of it.
std::array<int32_t, 5> Equipment::BonusStacks() const {
    return {stacksOfDamage, stacksOfHealth, stacksOfArmor, stacksOfResist, stacksOfSpeed};
}

void Equipment::SetBonusStacks(const std::array<int32_t, 5>& s) {
    stacksOfDamage = s[0];
    stacksOfHealth = s[1];
    stacksOfArmor = s[2];
    stacksOfResist = s[3];
    stacksOfSpeed = s[4];
}

// An item shows its rarity on its icon, child 0.
CHILD_CONTRACT(Equipment, "0", "Image");

// The item's own image is asked first, then the one on child 0. With neither, the item counts as
// common, and GiveRandomStack then clears its bonus stacks.
std::string Equipment::RarityHex() const {
    const Image* icon = GetComponent<Image>();
    if (!icon)
        if (GameObject* first = gameObject()->GetChild(0)) icon = first->GetComponent<Image>();
    return icon ? HexOf(icon->color) : kCommonRarity;
}

std::string Equipment::ItemName() const {
    // The template's name is preferred because an instantiated object can carry a "(Clone)"
    // suffix, as the names in CraftMatName do.
    if (Prefab t = itemregistry::Template(world(), itemID)) return t.name();
    return gameObject()->name;
}

// Repeating the call changes nothing while the level, maxima and icon colour stay the same: a
// stack given once blocks the next roll, and the values are computed from the maxima, not from
// their earlier results.
void Equipment::SetStats() {
    GiveRandomStack();
    ComputeValues();
}

// Must run again after every change of upgrades or of a maximum, or the tooltip shows the old
// numbers. It leaves speedValue alone.
void Equipment::ComputeValues() {
    healthValue = ValueAtLevel(maxHealthValue, upgrades);
    armorValue = ValueAtLevel(maxArmorValue, upgrades);
    damageValue = ValueAtLevel(maxdamageValue, upgrades);
    resistValue = ValueAtLevel(maxResistValue, upgrades);
    critValue = ValueAtLevel(maxCritValue, upgrades);
}

void Equipment::GiveRandomStack() {
    // The comparison covers all eight digits, so a white icon that is partly transparent does not
    // count as common. Stacks already on a common or non-upgradable item are wiped here, not just
    // withheld.
    if (canNotUpgrade || RarityHex() == kCommonRarity) {
        SetBonusStacks({0, 0, 0, 0, 0});
        return;
    }
    const auto s = BonusStacks();
    // An item with a level or with any stack has had its roll or was upgraded, so it keeps what it
    // has. Without this test each call to SetStats could replace earned stacks with a single
    // random one.
    if (upgrades != 0 || s[0] != 0 || s[1] != 0 || s[2] != 0 || s[3] != 0 || s[4] != 0) return;
    std::array<int32_t, 5> one{0, 0, 0, 0, 0};
    // The drawn number is an index in BonusStacks order: 1 gives one health stack, worth 5 health.
    one[static_cast<size_t>(world().random().Range(0, 5))] = 1;
    SetBonusStacks(one);
}

// The stacks and level are set before SetStats, which then sees a level above 0 and does not roll.
// The bag and the open tooltip are refreshed last, so that they follow the new values.
void Equipment::Upgrade(int32_t materialLevel, const std::array<int32_t, 5>& stacks) {
    // The extra 1 makes even a +0 material raise the item by a level. A +3 item with a +2 material
    // becomes +6; a +8 item with a +4 material would reach 13 and stops at 10.
    upgrades = std::min(upgrades + materialLevel + 1, kMaxUpgrades);
    auto s = BonusStacks();
    for (size_t k = 0; k < s.size(); ++k) s[k] += stacks[k];
    SetBonusStacks(s);
    SetStats();
    if (Inventory* bag = inventory.get()) bag->HasChanged();
    UpdateToolTip();
}

// The text brings its own leading line break and is empty for an unknown slot, so UpdateToolTip
// can join the parts without leaving a blank line.
std::string Equipment::GetSlotName(int32_t id) {
    switch (id) {
        case 1: return "\n<color=cyan>Weapon Slot</color>";
        case 2: return "\n<color=cyan>Head Slot</color>";
        case 3: return "\n<color=cyan>Chest Slot</color>";
        case 4: return "\n<color=cyan>Accessory Slot</color>";
        default: return "";
    }
}

std::string Equipment::GetArmorClassString(int32_t id) {
    switch (id) {
        case 1: return "\n<color=green>Light Armor</color>";
        case 2: return "\n<color=green>Heavy Armor</color>";
        default: return "";
    }
}

std::string Equipment::GetStatsText() const {
    // The description replaces the statistic lines only; UpdateToolTip still adds the quality,
    // slot, stacks and value around it.
    if (!specialDescription.empty()) return "\n<color=white>" + specialDescription + "</color>";
    std::string text;
    if (healthValue > 0) text += "\n<color=white>Health " + std::to_string(healthValue) + "</color>";
    if (armorValue > 0) text += "\n<color=white>Defense " + std::to_string(armorValue) + "</color>";
    if (resistValue > 0) text += "\n<color=white>Resist " + std::to_string(resistValue) + "</color>";
    if (damageValue > 0) text += "\n<color=white>Attack " + std::to_string(damageValue) + "</color>";
    return text.empty() ? "<color=white>######</color>" : text;
}

// Shows what the stacks are worth, not how many there are: three health stacks read "+15 Hp". Each
// label also closes the colour tag opened in front of the number.
std::string Equipment::StatsStacksText() const {
    static constexpr const char* kLabels[5] = {" Atk</color>", " Hp</color>", " Def</color>", " Res</color>",
                                               " Spd</color>"};
    const auto s = BonusStacks();
    std::string text;
    for (size_t k = 0; k < s.size(); ++k)
        if (s[k] > 0) text += "\n<color=lime>+" + std::to_string(s[k] * kStackWorth[k]) + kLabels[k];
    return text;
}

std::string Equipment::GoldValueText() const {
    return "\n\n<color=olive>Value: " + std::to_string(goldValue) + "g</color>";
}

std::string Equipment::QualityText() const {
    return "<color=yellow>Quality: +" + std::to_string(canNotUpgrade ? 10 : upgrades) + "</color>";
}

// The match is on the full object name, "(Clone)" included, so it works for instantiated
// fragments. Renaming the template or the copy leads to the last return.
std::string Equipment::CraftMatName() const {
    const std::string& name = gameObject()->name;
    if (name == "Weapon Craft Piece(Raxis)(Clone)") return "Fragment of Raxis";
    if (name == "Weapon Craft Piece(Kilrog)(Clone)") return "Fragment of Kilrog";
    return "####";
}

// Does nothing when no box is open or the box has no ToolTip, so Upgrade can call it whether or
// not the item is being shown.
void Equipment::UpdateToolTip() {
    GameObject* box = info.get();
    ToolTip* tip = box ? box->GetComponent<ToolTip>() : nullptr;
    if (!tip) return;
    const std::string hex = RarityHex();
    world().services().Log("tooltip rarity: " + hex);
    if (Text* name = tip->nameText.get()) name->text = "<color=#" + hex + ">" + ItemName() + "</color>";
    if (SellItemButton* sell = box->GetComponentInChildren<SellItemButton>(true)) {
        // The button is told which item it acts on each time the box is filled, since the box is a
        // fresh copy of a template.
        sell->item = gameObject();
        // A worn item is not for sale: the hero would keep wearing what was paid for.
        sell->gameObject()->SetActive(!Inventory::IsWorn(*gameObject()));
        if (Button* b = sell->GetComponent<Button>()) {
            const TutorialManager* tm = TutorialManager::tm.get();
            // While the tutorial holds selling back, the button stays visible but does not react;
            // with no tutorial running it can be pressed.
            b->interactable = !(tm && tm->SellHeld());
        }
    }
    if (UpgradeItemButton* upgrade = box->GetComponentInChildren<UpgradeItemButton>(true)) {
        // A non-upgradable item has no upgrade control.
        upgrade->item = gameObject();
        upgrade->gameObject()->SetActive(!canNotUpgrade);
    }
    if (Text* stats = tip->statsText.get())
        stats->text = QualityText() + GetSlotName(slotID) + GetArmorClassString(armorClass) + GetStatsText() +
                      CritText() + StatsStacksText() + GoldValueText();
    // Lets the next press on any item sharing this bag find the box and remove it.
    if (Inventory* bag = inventory.get()) bag->toolTip = box;
}

// Where an item's box opens: under the menu, unless the item is shown on a canvas outside it,
// then under that canvas's root (the main menu's bag is a canvas of its own, drawn over the
// party menu, so a box under the party menu would open behind the bag's page, out of reach).
static GameObject* ToolTipParent(GameObject* item, GameObject* menu) {
    GameObject* outermostCanvas = nullptr;
    for (GameObject* g = item; g; g = g->parent()) {
        if (g == menu) return menu;
        // Overwritten on the way up, so the canvas nearest the root is the one left. Meeting the
        // menu at any point ends the climb and takes priority over canvases passed before it.
        if (g->GetComponent<Canvas>()) outermostCanvas = g;
    }
    return outermostCanvas ? outermostCanvas : menu;
}

// Keeps a box anchored at its parent's lower left corner wholly on that parent: a press near
// the top of a short screen would otherwise open it past the top edge.
static void KeepOnParent(RectTransform& box, const GameObject* parent) {
    const Rect area = ComputeRect(parent);
    // Used as the box's real size, which holds because ShowToolTip sets both anchors to the same
    // corner before calling.
    const Vector2 size = box.sizeDelta;
    auto fit = [](float at, float length, float pivot, float span) {
        // The lowest and highest pivot positions that keep the whole length inside the span. For a
        // length of 300 with pivot 0.5 on a span of 1000 they are 150 and 850, so a position of
        // 950 moves to 850.
        const float lo = length * pivot, hi = span - length * (1 - pivot);
        // A box longer than its parent has no fitting position, and std::clamp requires lo not to
        // exceed hi, so the box is centred. A length of 300 with pivot 0.5 on a span of 200 lands
        // at 100.
        return lo <= hi ? std::clamp(at, lo, hi) : span * 0.5f + length * (pivot - 0.5f);
    };
    box.anchoredPosition = {fit(box.anchoredPosition.x, size.x, box.pivot.x, area.width),
                            fit(box.anchoredPosition.y, size.y, box.pivot.y, area.height)};
}

void Equipment::ShowToolTip() {
    GameObject* menu = CharMenu.get();
    // Without a tooltip template or a menu found by Awake, nothing opens.
    if (!toolTip || !menu) return;
    menu = ToolTipParent(gameObject(), menu);
    // An item that has not been pressed yet opens its box from its own centre. Later calls reuse
    // the last press.
    const Vector2 at = pressedAt_ ? *pressedAt_ : ComputeRect(gameObject()).center();
    GameObject* box = world().Instantiate(toolTip, menu);
    box->transform.localScale = {1, 1, 1};
    // Has to be set before UpdateToolTip, which fills whatever box info points at.
    info = box;
    if (auto* rect = box->GetComponent<RectTransform>()) {
        // The box opens above the pointer in the lower part of the screen, so it stays on it.
        float lift = 0;
        // Presses in the lowest third are lifted by 200, those in the middle third by 100, and
        // those above not at all. KeepOnParent afterwards corrects what still sticks out.
        if (at.y < 0.33f * Canvas::kReferenceHeight) lift = 200;
        else if (at.y < 0.66f * Canvas::kReferenceHeight) lift = 100;
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->anchoredPosition = {at.x, at.y + lift};
        KeepOnParent(*rect, menu);
    }
    // A fragment's box gets its name, counts and crafting button here and returns before
    // UpdateToolTip, so it shows no statistics.
    if (craftingMaterial) {
        if (SellItemButton* sell = box->GetComponentInChildren<SellItemButton>(true)) sell->item = gameObject();
        Inventory* bag = inventory.get();
        // The count includes the pressed fragment when it lies in the bag. Without a bag it is 0.
        const auto owned = bag ? static_cast<int32_t>(CraftWeapon::LikeFragments(*bag, *gameObject()).size()) : 0;
        if (CraftWeapon* craft = box->GetComponentInChildren<CraftWeapon>(true)) {
            craft->craftedItemID = craftedItemId;
            craft->requiredPieces = craftPiecesRequired;
            craft->selectedObj = gameObject();
        }
        if (CraftingTooltip* tip = box->GetComponent<CraftingTooltip>()) {
            if (Text* name = tip->nameText.get()) name->text = CraftMatName();
            if (Text* text = tip->infoText.get()) text->text = CraftWeapon::InfoText(craftPiecesRequired, owned);
        }
        // The early return skips UpdateToolTip, so the box is made known to the bag here instead.
        if (bag) bag->toolTip = box;
        return;
    }
    UpdateToolTip();
}

void Equipment::OnPointerDown(const PointerEventData& e) {
    // Stored before ShowToolTip, which places the box by it.
    pressedAt_ = e.position;
    if (Inventory* bag = inventory.get()) {
        if (GameObject* current = bag->toolTip.get()) {
            world().Destroy(current);
            // This item's own box can differ from the one the bag remembers; the comparison keeps
            // one box from being destroyed twice.
            if (GameObject* own = info.get(); own && own != current) world().Destroy(own);
            bag->toolTip = {};
        }
    }
    ShowToolTip();
    // The equipment tutorial's second step: the item just equipped (the sword, or whatever the
    // hero could wear in the first step) shows its statistics.
    if (TutorialManager* tm = TutorialManager::tm.get(); tm && tm->upgradeTutorialStage == 2 && Inventory::IsWorn(*gameObject()))
        tm->UpgradeTutorialButtonClicked();
}

// Saving reads a worn item's level and stacks from the hero's record, not from the item, so a
// change to a worn item reaches the save only once it is recorded here. slotID has to be 1 to 4,
// as it becomes an index without a check.
void RecordWorn(CharacterEquipment& hero, int32_t slotID, GameObject* item, const Equipment& record) {
    const size_t place = static_cast<size_t>(slotID - 1);
    if (hero.Equipment.size() <= place) hero.Equipment.resize(CharacterEquipment::kSlots);
    if (hero.upgrades.size() <= place) hero.upgrades.resize(CharacterEquipment::kSlots, 0);
    hero.Equipment[place] = item;
    hero.upgrades[place] = record.upgrades;
    // The accessory has a level but no stack places: the list holds three slots of six.
    if (slotID > 3) return;
    if (hero.stacks.size() < 18) hero.stacks.resize(18, 0);
    const int32_t s[6] = {record.stacksOfDamage, record.stacksOfHealth, record.stacksOfArmor,
                          record.stacksOfResist, record.stacksOfSpeed,  record.stacksOfCrit};
    // Six entries per slot, critical hit last. The head, slot 2, has place 1 and fills entries 6
    // to 11. The values replace those of the item worn there before.
    for (size_t k = 0; k < 6; ++k) hero.stacks[place * 6 + k] = s[k];
}
