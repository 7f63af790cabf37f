/*
 * Draws the shop's stock, keeps it in the player's record and builds the list the player buys
 * from. The stock and its time stamp are shared per world, not held by one panel, so they survive
 * a panel being destroyed and built again. Start restores them from the record, draws a new
 * shipment if one is due and then builds the list. A click on an entry fills the tooltip and
 * points its buy button at that entry; a confirm box follows, and only its callback changes gold,
 * bag and stock. The expansion offer takes a similar path and adds one slot.
 */
#include "items/ShopItemsPanel.hpp"

#include <algorithm>

#include "core/GameController.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "items/Equipment.hpp"
#include "items/Inventory.hpp"
#include "items/ItemRegistry.hpp"
#include "items/Shop.hpp"
#include "items/ShopStamp.hpp"
#include "items/ToolTip.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/Listeners.hpp"
#include "platform/ui/Ui.hpp"

WorldLocal<std::vector<int32_t>> ShopItemsPanel::selectedItems;
WorldLocal<bool> ShopItemsPanel::itemsLoaded = false;
WorldLocal<bool> ShopItemsPanel::expanded = false;
WorldLocal<int64_t> ShopItemsPanel::timeStamp = int64_t{0};
// These values outlive scene objects, so they need an explicit reset. If itemsLoaded stayed true
// while the stock was emptied, the next panel would not read the record again.
PB_STATIC_RESET([] {
    ShopItemsPanel::selectedItems = std::vector<int32_t>{};
    ShopItemsPanel::itemsLoaded = false;
    ShopItemsPanel::expanded = false;
    ShopItemsPanel::timeStamp = int64_t{0};
});

REGISTER_COMPONENT(ShopItemsPanel) {
    using P = ShopItemsPanel;
    t.Field("world1Items", &P::world1Items)
        .Doc("Item IDs every shipment may draw from, one draw ticket per entry.")
        .Field("world2Items", &P::world2Items)
        .Doc("Item IDs added to the draw once 10 stages are cleared, one draw ticket per entry.")
        .Field("world3Items", &P::world3Items)
        .Doc("Item IDs added to the draw once 20 stages are cleared, one draw ticket per entry.")
        .Field("world4Items", &P::world4Items)
        .Doc("Item IDs added to the draw once 30 stages are cleared, one draw ticket per entry.")
        .Field("itemListPanel", &P::itemListPanel)
        .Doc("Object the stock entries are built under.")
        .Field("itemButtonPrefab", &P::itemButtonPrefab)
        .Doc("Template of one stock entry.")
        .Field("expandItemsButtonPrefab", &P::expandItemsButtonPrefab)
        .Doc("Template of the store expansion offer at the end of the list.")
        .Field("toolTip", &P::toolTip)
        .Doc("The tooltip that shows the statistics of a stock entry.")
        .Field("spacerPrefab", &P::spacerPrefab)
        .Doc("Template of the empty entry that pads the list.")
        .Method("RefreshItems", &P::RefreshItems)
        .Method("DisableTooltip", &P::DisableTooltip);
}
REGISTER_COMPONENT(BuyItemButton) {
    t.Field("picture", &BuyItemButton::picture)
        .Doc("Image that shows the item's icon.")
        .Field("priceText", &BuyItemButton::priceText)
        .Doc("Text that shows the item's price in gold.")
        .Method("OnButtonClick", &BuyItemButton::OnButtonClick);
}
REGISTER_COMPONENT(ExpandStoreButton) {
    t.Field("cost", &ExpandStoreButton::cost)
        .Doc("Price of one more shop slot.")
        .Field("priceText", &ExpandStoreButton::priceText)
        .Doc("Text that shows the price of the expansion.")
        .Method("OnButtonClick", &ExpandStoreButton::OnButtonClick);
}

namespace {
Shop* TaggedShop(World& world) {
    GameObject* o = world.FindWithTag("Shop");
    return o ? o->GetComponent<Shop>() : nullptr;
}

// The record values of a template, read from a hidden copy (no random stack is drawn).
struct TemplateValues {
    int32_t slotID = 0, goldValue = 0, maxHealth = 0, maxArmor = 0, maxResist = 0, maxDamage = 0;
    bool canNotUpgrade = false;
    std::string specialDescription, rarity = Equipment::kCommonRarity;
};
// Values such as the rarity colour come from a live Equipment component, so a copy is created,
// read and destroyed at each call. An unknown ID, or an item without Equipment, gives the
// defaults: zeros, no description and common rarity.
TemplateValues ValuesOf(World& world, int32_t itemID) {
    TemplateValues v;
    Ref<GameObject> copy = itemregistry::WornCopy(world, itemID);
    GameObject* o = copy.get();
    Equipment* e = o ? o->GetComponent<Equipment>() : nullptr;
    if (!e) return v;
    v.slotID = e->slotID;
    v.goldValue = e->goldValue;
    v.maxHealth = e->maxHealthValue;
    v.maxArmor = e->maxArmorValue;
    v.maxResist = e->maxResistValue;
    v.maxDamage = e->maxdamageValue;
    v.canNotUpgrade = e->canNotUpgrade;
    v.specialDescription = e->specialDescription;
    v.rarity = e->RarityHex();
    // The copy leaves the shared holder at once, so it is not found there among the worn items
    // while its destruction is pending.
    o->SetParent(nullptr);
    world.Destroy(o);
    return v;
}
}  // namespace

int64_t ShopItemsPanel::Now() const { return shopstamp::TicksOf(world().services().wallClock().UtcNow()); }

bool ShopItemsPanel::ShipmentDue() const {
    const GameController* gc = GameController::gameController.get();
    return shopstamp::Due(timeStamp, Now(), gc ? gc->shopRefillTimeMinutes : 0);
}

// The order matters: the stamp has to be decoded before ShipmentDue compares it with the clock,
// and the saved stock has to be loaded before a due shipment replaces it. The list is built last,
// from whichever stock then stands.
void ShopItemsPanel::Start() {
    shop = TaggedShop(world());
    PartyManager* pm = PartyManager::pm.get();
    const std::string stamp = pm ? pm->shopTimeStamp : "0";
    if (std::optional<int64_t> ticks = shopstamp::DecodeTicks(stamp)) {
        timeStamp = *ticks;
    } else {
        world().services().Log("shop time stamp '" + stamp + "' is not a number; a new shipment is drawn");
        timeStamp = int64_t{0};
    }
    // LoadSelectedItems appends to the shared stock, so a second panel in the same world would
    // double the entries without this flag.
    if (!itemsLoaded) {
        itemsLoaded = true;
        LoadSelectedItems();
    }
    if (ShipmentDue()) SelectItems();
    BuildList();
}

// The tiers add up instead of replacing each other: with 25 stages cleared the pool holds the
// lists of worlds 1, 2 and 3. An ID listed twice is twice as likely to be drawn. Without a party
// manager only the first list counts.
std::vector<int32_t> ShopItemsPanel::Pool() const {
    std::vector<int32_t> pool = world1Items;
    const PartyManager* pm = PartyManager::pm.get();
    const int32_t cleared = pm ? pm->levelsCleared : 0;
    if (cleared >= 10) pool.insert(pool.end(), world2Items.begin(), world2Items.end());
    if (cleared >= 20) pool.insert(pool.end(), world3Items.begin(), world3Items.end());
    if (cleared >= 30) pool.insert(pool.end(), world4Items.begin(), world4Items.end());
    return pool;
}

// The saved slot count is brought into range here, so a record with too low or too high a number
// still gives a usable count.
int32_t ShopItemsPanel::SlotsOf(const PartyManager& pm) {
    return std::clamp(pm.shopSlots, kFirstShipmentSlots, kMaxShopSlots);
}

// Each slot is drawn from the full pool, so the same item can appear more than once in a shipment.
// Without a party manager there are 0 slots and the stock ends up empty, but the time stamp still
// moves on.
void ShopItemsPanel::SelectItems() {
    PartyManager* pm = PartyManager::pm.get();
    const int32_t slots = pm ? SlotsOf(*pm) : 0;
    std::vector<int32_t> pool = Pool();
    // A store at its highest level gets one extra ticket each for Item IDs 19 and 21. With 30
    // tickets in the pool the draw is then made from 32. NewSlot draws without these extras.
    if (slots == kMaxShopSlots) {
        pool.push_back(19);
        pool.push_back(21);
    }
    std::vector<int32_t>& stock = selectedItems.value();
    stock.clear();
    for (int32_t i = 0; i < slots && !pool.empty(); ++i)
        stock.push_back(pool[static_cast<size_t>(world().stockRandom().Range(0, static_cast<int32_t>(pool.size())))]);
    const WallClock::TimePoint now = world().services().wallClock().UtcNow();
    timeStamp = shopstamp::TicksOf(now);
    // The record gets the stamp made from the same instant as the shared one, so a later Start
    // decodes the time of this draw.
    if (pm) pm->shopTimeStamp = shopstamp::Encode(now);
    // A new shipment brings the expansion offer back, as it can be taken once per shipment.
    expanded = false;
    SaveSelectedItems();
}

void ShopItemsPanel::SaveSelectedItems() {
    PartyManager* pm = PartyManager::pm.get();
    if (!pm) return;
    const std::vector<int32_t>& stock = selectedItems.value();
    // All record slots are written, with 0 in those beyond the stock, so that a sold item does not
    // come back on the next load. A stock of 4 and 9 is stored as 4, 9, 0 and so on.
    for (int k = 1; k <= kMaxShopSlots; ++k)
        pm->shopItem(k) = static_cast<size_t>(k) <= stock.size() ? stock[static_cast<size_t>(k - 1)] : 0;
}

// Empty slots are skipped, so a record of 4, 0, 9 loads as a stock of two entries. The stock is
// not cleared first.
void ShopItemsPanel::LoadSelectedItems() {
    PartyManager* pm = PartyManager::pm.get();
    if (!pm) return;
    for (int k = 1; k <= kMaxShopSlots; ++k)
        if (pm->shopItem(k) != 0) selectedItems.value().push_back(pm->shopItem(k));
}

// An ID the registry does not know is logged and gets no entry, but it stays in the stock and in
// the record.
void ShopItemsPanel::BuildEntry(int32_t itemID) {
    GameObject* list = itemListPanel.get();
    Shop* s = shop.get();
    if (!list || !itemButtonPrefab || !s) return;
    Prefab t = s->ItemTemplate(itemID);
    if (!t) {
        world().services().Log("stock entry with Item ID " + std::to_string(itemID) + " is not in the registry");
        return;
    }
    GameObject* entry = world().Instantiate(itemButtonPrefab, list);
    entry->transform.localScale = {1, 1, 1};
    if (auto* b = entry->GetComponent<BuyItemButton>()) {
        b->itemID = itemID;
        b->unlocked = true;
        b->itemName = t.name();
        // The price is the template's gold value, kept on the entry so that the label, the
        // question and the payment use the same number.
        b->itemCost = ValuesOf(world(), itemID).goldValue;
        b->shopItemsPanel = this;
        b->shop = s;
        itemregistry::FillRow(b->picture.get(), b->priceText.get(), t, std::to_string(b->itemCost));
    }
}

// The offer is added after the entries, which puts it last. It is left out once the store has its
// highest slot count or has already been expanded during this shipment.
void ShopItemsPanel::BuildList() {
    for (int32_t id : std::vector<int32_t>(selectedItems.value())) BuildEntry(id);
    const PartyManager* pm = PartyManager::pm.get();
    if (!expanded && pm && pm->shopSlots <= kMaxShopSlots - 1 && expandItemsButtonPrefab)
        if (GameObject* list = itemListPanel.get()) {
            GameObject* offer = world().Instantiate(expandItemsButtonPrefab, list);
            if (auto* e = offer->GetComponent<ExpandStoreButton>()) e->shopItemsPanel = this;
        }
}

void ShopItemsPanel::RefreshItems() {
    if (!ShipmentDue()) return;
    if (GameObject* list = itemListPanel.get())
        for (GameObject* child : std::vector<GameObject*>(list->children())) {
            // Detaching takes the old entries out of the list at once, so the new ones are not
            // built among them. It also changes the list's children, which is why the loop runs
            // over a copy.
            child->SetParent(nullptr);
            world().Destroy(child);
        }
    SelectItems();
    BuildList();
    const GameController* gc = GameController::gameController.get();
    // The minutes are widened to 64 bits before the multiplication, because a tick count soon
    // exceeds 32 bits. A refill time of 30 minutes adds 1800 seconds' worth of ticks to the stamp.
    const int64_t next = timeStamp + int64_t{gc ? gc->shopRefillTimeMinutes : 0} * 60 * shopstamp::kTicksPerSecond;
    world().services().Log("new shipment at: " + std::to_string(next));
}

// Adds one drawn item to the current stock without touching the time stamp, so the countdown to
// the next shipment runs on. The record is not written here; the caller has to save the stock
// afterwards.
void ShopItemsPanel::NewSlot() {
    std::vector<int32_t> pool = Pool();
    if (pool.empty()) return;
    const int32_t id = pool[static_cast<size_t>(world().stockRandom().Range(0, static_cast<int32_t>(pool.size())))];
    selectedItems.value().push_back(id);
    BuildEntry(id);
    // The offer stays last in the list.
    if (GameObject* list = itemListPanel.get())
        for (GameObject* child : list->children())
            if (child->GetComponent<ExpandStoreButton>()) {
                // The loop has to end after this move, because it changes the order of the
                // children being walked through.
                child->SetSiblingIndex(static_cast<int>(list->childCount()) - 1);
                break;
            }
}

std::string ShopItemsPanel::GetSlotName(int32_t slotID) { return Equipment::GetSlotName(slotID); }

// The first matching kind decides the text: a special description hides all statistics, health
// brings defense and resist with it, and damage is shown only for an item without health. An item
// with none of these gets the placeholder line.
std::string ShopItemsPanel::GetStatsText(int32_t itemID) const {
    const TemplateValues v = ValuesOf(const_cast<ShopItemsPanel*>(this)->world(), itemID);
    // The statistics are shown at 30 percent of their maximum, rounded: a maximum of 50 reads 15.
    auto at0 = [](int32_t max) { return std::to_string(RoundToInt(static_cast<float>(max) * 0.3f)); };
    const std::string value = std::to_string(v.goldValue);
    if (!v.specialDescription.empty())
        return "\n<color=white>" + v.specialDescription + "</color>\n<color=olive>Value: " + value + "</color>";
    if (v.maxHealth > 0)
        return "\n<color=white>Health " + at0(v.maxHealth) + "\nDefense " + at0(v.maxArmor) + "\nResist " +
               at0(v.maxResist) + "</color><color=olive>\nValue: " + value + "</color>";
    if (v.maxDamage <= 0) return "<color=white>######</color>";
    return "\n<color=white>Attack " + at0(v.maxDamage) + "</color>\n<color=olive>Value: " + value + "</color>";
}

void ShopItemsPanel::SetTooltipText(int32_t itemID) {
    GameObject* tipObject = toolTip.get();
    ToolTip* tip = tipObject ? tipObject->GetComponent<ToolTip>() : nullptr;
    Shop* s = shop.get();
    if (!tip || !s) return;
    const TemplateValues v = ValuesOf(world(), itemID);
    world().services().Log("tooltip rarity: " + v.rarity);
    Prefab t = s->ItemTemplate(itemID);
    // The rarity is a hex colour without its leading sign, which is added here.
    if (Text* name = tip->nameText.get()) name->text = "<color=#" + v.rarity + ">" + (t ? t.name() : "") + "</color>";
    if (Text* stats = tip->statsText.get())
        stats->text = std::string(v.canNotUpgrade ? "<color=yellow>Quality: +10</color>" : "<color=yellow>Quality: +0</color>") +
                      GetSlotName(v.slotID) + GetStatsText(itemID);
}

// The spacers of an earlier click are removed first, so clicking several entries in a row leaves
// four and not a growing number.
void ShopItemsPanel::ToggleTooltip(int32_t itemID) {
    for (const Ref<GameObject>& s : spacers)
        if (GameObject* o = s.get()) world().Destroy(o);
    spacers.clear();
    if (GameObject* list = itemListPanel.get(); list && spacerPrefab)
        for (int i = 0; i < 4; ++i) {
            GameObject* spacer = world().Instantiate(spacerPrefab, list);
            // Spacers stand before the entries.
            spacer->SetSiblingIndex(0);
            spacers.push_back(spacer);
        }
    if (GameObject* tip = toolTip.get()) tip->SetActive(true);
    SetTooltipText(itemID);
}

// Calling this with the tooltip already hidden does no harm: the spacer list is then empty and
// nothing is destroyed twice.
void ShopItemsPanel::DisableTooltip() {
    if (GameObject* tip = toolTip.get()) tip->SetActive(false);
    for (const Ref<GameObject>& s : spacers)
        if (GameObject* o = s.get()) {
            // Detaching makes the list close up at once instead of when the spacer is finally
            // destroyed.
            o->SetParent(nullptr);
            world().Destroy(o);
        }
    spacers.clear();
}

// ---------------------------------------------------------------- stock entry

void BuyItemButton::Start() {
    // BuildEntry normally sets the shop already; the lookup by tag serves an entry that was
    // created another way.
    if (!shop) shop = TaggedShop(world());
    if (Button* b = GetComponent<Button>())
        b->AddListener(WhileAlive(this, &BuyItemButton::OnButtonClick));
}

// The buy button is looked up by this name under the tooltip. If it is renamed, a click still
// shows the statistics but offers no way to buy.
FIELD_CHILD_CONTRACT(ShopItemsPanel, "toolTip", "BuyButton", "Button");

void BuyItemButton::OnButtonClick() {
    ShopItemsPanel* panel = shopItemsPanel.get();
    Shop* s = shop.get();
    if (!panel || !s) return;
    panel->ToggleTooltip(itemID);
    if (!unlocked) {
        s->ShowMessage("Item is not yet unlocked.");
        return;
    }
    GameObject* tip = panel->toolTip.get();
    GameObject* buyControl = tip ? tip->Find("BuyButton") : nullptr;
    if (Button* buy = buyControl ? buyControl->GetComponent<Button>() : nullptr) {
        // The stock entries share this one button. Without clearing it, a click would also ask
        // about items selected earlier.
        buy->RemoveAllListeners();
        buy->AddListener(WhileAlive(this, &BuyItemButton::AskToBuy));
    }
}

void BuyItemButton::AskToBuy() {
    Shop* s = shop.get();
    if (!s) return;
    // The shop holds one prompt at a time, so asking about a second item closes the question about
    // the first.
    if (GameObject* old = s->currentPrompt.get()) world().Destroy(old);
    GameObject* b = s->OpenConfirm("Spend " + std::to_string(itemCost) + " coins on " + itemName + "?",
                                   [self = Ref<BuyItemButton>(this)] {
                                       // The box belongs to the shop's object and can outlast this
                                       // entry, for instance when a new shipment clears the list.
                                       // The reference is therefore checked again when the button
                                       // is pressed.
                                       if (BuyItemButton* e = self.get()) e->Confirm();
                                   });
    box = b;
    s->currentPrompt = b;
}

// The box is closed first, whatever the outcome. Gold and room are tested here because BuyItemByID
// refuses a short wallet silently and does not test the bag's room, while this method goes on to
// announce the sale and remove the entry.
void BuyItemButton::Confirm() {
    Shop* s = shop.get();
    MoneyManager* mm = MoneyManager::mm.get();
    Inventory* bag = s ? s->inventory.get() : nullptr;
    if (GameObject* b = box.get()) world().Destroy(b);
    if (!s || !mm || !bag) return;
    if (!mm->CanAfford(itemCost)) {
        s->ShowMessage("Not enough coins.");
        return;
    }
    if (bag->InventoryIsFull()) {
        s->ShowMessage("Inventory is full.");
        return;
    }
    s->BuyItemByID(itemID, itemCost);
    s->ShowMessage(itemName + " was added to your inventory.");
    std::vector<int32_t>& stock = ShopItemsPanel::selectedItems.value();
    // Only one match is erased. With a stock of 4, 9, 4, buying a 4 leaves 9 and 4, so the second
    // copy stays on sale.
    if (auto it = std::find(stock.begin(), stock.end(), itemID); it != stock.end()) stock.erase(it);
    ShopItemsPanel::SaveSelectedItems();
    if (ShopItemsPanel* panel = shopItemsPanel.get()) panel->DisableTooltip();
    // The entry leaves the list at once, so a count of the list's children no longer includes it.
    gameObject()->SetParent(nullptr);
    world().Destroy(gameObject());
}

// ---------------------------------------------------------------- store expansion

void ExpandStoreButton::Start() {
    if (Text* price = priceText.get()) price->text = std::to_string(cost);
    if (Button* b = GetComponent<Button>())
        b->AddListener(WhileAlive(this, &ExpandStoreButton::OnButtonClick));
}

// Each click replaces the offer's earlier box, so at most one is open for it. The box is kept on
// the offer itself and not as the shop's current prompt.
void ExpandStoreButton::OnButtonClick() {
    Shop* s = TaggedShop(world());
    if (!s) return;
    if (GameObject* old = box.get()) world().Destroy(old);
    box = s->OpenConfirm("Spend " + std::to_string(cost) + " coins to upgrade the store and recieve better shipments?",
                         [self = Ref<ExpandStoreButton>(this)] {
                             if (ExpandStoreButton* e = self.get()) e->Confirm();
                         });
}

void ExpandStoreButton::Confirm() {
    Shop* s = TaggedShop(world());
    MoneyManager* mm = MoneyManager::mm.get();
    PartyManager* pm = PartyManager::pm.get();
    if (GameObject* b = box.get()) world().Destroy(b);
    if (!s || !mm || !pm) return;
    // The gold is tested before anything changes, so a refusal leaves stock, slots and offer as
    // they were.
    if (!mm->CanAfford(cost)) {
        s->ShowMessage("Not enough coins.");
        return;
    }
    if (ShopItemsPanel* panel = shopItemsPanel.get()) panel->NewSlot();
    // The count is clamped before one is added and capped after, so the record ends up in range
    // even if it was not before.
    pm->shopSlots = std::min(ShopItemsPanel::SlotsOf(*pm) + 1, ShopItemsPanel::kMaxShopSlots);
    mm->Spend(cost);
    // The level label is not polled, so it has to be refreshed after the slot count has changed.
    s->UpdateStoreLevelText();
    ShopItemsPanel::expanded = true;
    // This writes the item that NewSlot added to the shared stock into the record; without it the
    // item would be missing after the next load.
    ShopItemsPanel::SaveSelectedItems();
    gameObject()->SetParent(nullptr);
    world().Destroy(gameObject());
}
