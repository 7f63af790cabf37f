/*
 * Combines like-named weapon fragments from the bag into one weapon when the craft button in a
 * fragment's tooltip is clicked. The weapon and the piece count are set on the component when the
 * tooltip opens, so both must be in place before the click. The click handler makes its checks
 * first, then adds the weapon through the shop, removes the fragments, saves and closes the
 * tooltip. A refused craft therefore leaves the bag as it was.
 */
#include "items/CraftWeapon.hpp"

#include "core/GameController.hpp"
#include "frontend/MenuBoxes.hpp"
#include "frontend/achievements/AchievementManager.hpp"
#include "items/Inventory.hpp"
#include "items/Shop.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(CraftingTooltip) {
    t.Field("nameText", &CraftingTooltip::nameText)
        .Doc("Text that shows the weapon fragment's name.")
        .Field("infoText", &CraftingTooltip::infoText)
        .Doc("Text that shows how many like fragments the craft needs and how many the bag holds.");
}
REGISTER_COMPONENT(CraftWeapon) {
    t.Field("craftedItemID", &CraftWeapon::craftedItemID)
        .Doc("Item ID of the weapon the fragments combine into; set from the fragment when its tooltip opens.")
        .Field("requiredPieces", &CraftWeapon::requiredPieces)
        .Doc("How many like fragments the craft consumes; set from the fragment when its tooltip opens.")
        .Method("CraftWeaponOnClick", &CraftWeapon::CraftWeaponOnClick);
}

// Fragments are alike when their object names are equal. The result keeps the bag's order, which
// decides the pieces that are spent first.
std::vector<GameObject*> CraftWeapon::LikeFragments(const Inventory& bag, const GameObject& fragment) {
    std::vector<GameObject*> out;
    for (GameObject* o : bag.GetInventoryItems())
        if (o->name == fragment.name) out.push_back(o);
    return out;
}

std::string CraftWeapon::InfoText(int32_t required, int32_t owned) {
    return "Combine to craft a weapon.\n \nRequired: " + std::to_string(required) + "\nOwned: " + std::to_string(owned);
}

void CraftWeapon::Awake() {
    if (GameObject* s = world().FindWithTag("Shop")) shop = s->GetComponent<Shop>();
    if (GameObject* i = world().FindWithTag("Inventory")) inventory = i->GetComponent<Inventory>();
    button = GetComponent<Button>();
}

// Looks for the CraftingTooltip on the button's own object, its parent and its grandparent. When
// none has one, the object three levels up is closed instead, and a shorter chain closes nothing.
// The button goes with the tooltip, so callers touch no member after this call.
void CraftWeapon::CloseTooltip() {
    GameObject* tip = gameObject();
    for (int up = 0; up < 3 && tip; ++up) {
        if (tip->GetComponent<CraftingTooltip>()) break;
        tip = tip->parent();
    }
    if (!tip) return;
    if (Inventory* bag = inventory.get(); bag && bag->toolTip.get() == tip) bag->toolTip = {};
    tip->SetParent(nullptr);
    world().Destroy(tip);
}

void CraftWeapon::CraftWeaponOnClick() {
    Inventory* bag = inventory.get();
    Shop* s = shop.get();
    GameObject* fragment = selectedObj.get();
    if (!bag || !s || !fragment) return;
    // Only fragments the player holds in the bag count (not a copy on show elsewhere).
    std::vector<GameObject*> pieces = LikeFragments(*bag, *fragment);
    // A count of zero or less is refused too, or a weapon would cost no fragments. Passing this
    // test also keeps the index in the removal loop below the size of pieces.
    if (requiredPieces <= 0 || static_cast<int32_t>(pieces.size()) < requiredPieces) {
        menubox::Notice("Not Enough Pieces.");
        CloseTooltip();
        return;
    }
    // The weapon goes in before the fragments come out, so it needs a free slot of its own.
    if (bag->count() > Inventory::kBagSize - 1) {
        menubox::Notice("Inventory is full.");
        return;
    }
    // The weapon must exist before any fragment goes.
    if (!s->ItemTemplate(craftedItemID)) {
        world().services().Log("CraftWeaponOnClick: the fragments name Item ID " + std::to_string(craftedItemID) +
                               ", which the registry does not have; nothing was crafted");
        menubox::Notice("This weapon can not be crafted.");
        return;
    }
    s->BuyItemByID(craftedItemID, 0);
    // With 5 fragments held and 3 required, the first 3 go and 2 stay. Each one leaves the bag's
    // list before it is destroyed, so the save below does not find it there.
    for (int32_t k = 0; k < requiredPieces; ++k) {
        GameObject* piece = pieces[static_cast<size_t>(k)];
        std::erase_if(bag->items, [piece](const Ref<GameObject>& r) { return r.get() == piece; });
        piece->SetParent(nullptr);
        world().Destroy(piece);
    }
    if (AchievementManager* am = AchievementManager::am.get()) am->EarnAchievement("Legendary");
    // The fragments spent and the weapon crafted reach the record in one save.
    Inventory::SaveAll(world());
    CloseTooltip();
}
