#include "items/ItemChest.hpp"

#include <cmath>

#include "core/GameController.hpp"
#include "frontend/MenuBoxes.hpp"
#include "items/Inventory.hpp"
#include "items/ItemRegistry.hpp"
#include "items/Shop.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Listeners.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(TimeScaleHold) {}
REGISTER_COMPONENT(ItemChest) {
    t.Field("unlocked", &ItemChest::unlocked)
        .Doc("Kept for content; the chest does not read it.")
        .Field("lockColor", &ItemChest::lockColor)
        .Doc("Kept for content; the chest does not read it.")
        .Field("animating", &ItemChest::animating)
        .Doc("Whether the chest spins, 5 degrees a frame; set once the explorer touches it.")
        .Field("itemPool", &ItemChest::itemPool)
        .Doc("Item IDs the chest may hold, one draw ticket per entry; empty for any item of the registry.")
        .Method("GiveItem", &ItemChest::GiveItem)
        .Method("KillMessage", &ItemChest::KillMessage);
}

// ---------------------------------------------------------------- the hold

void TimeScaleHold::Hold() {
    if (holding) return;
    before = world().timeScale;
    holding = true;
    world().timeScale = 0.0f;
}

void TimeScaleHold::Release() {
    if (!holding) return;
    holding = false;
    world().timeScale = before;
}

void TimeScaleHold::OnDestroy() { Release(); }

// ---------------------------------------------------------------- the chest

int32_t ItemChest::Draw(World& world, const std::vector<int32_t>& pool) {
    // From the dungeon's stream: chests are made with the dungeon, and never shift a battle's rolls.
    Random& rng = world.dungeonRandom();
    if (!pool.empty()) return pool[static_cast<size_t>(rng.Range(0, static_cast<int32_t>(pool.size())))];
    const auto count = static_cast<int32_t>(itemregistry::AllItems(world).size());
    return count > 1 ? rng.Range(1, count) : 0;
}

void ItemChest::Awake() {
    if (GameObject* s = world().FindWithTag("Shop")) shop = s->GetComponent<Shop>();
    if (GameObject* i = world().FindWithTag("Inventory")) inventory = i->GetComponent<Inventory>();
    itemID = Draw(world(), itemPool);
}

void ItemChest::Update() {
    if (!animating) return;
    // Turns towards its rotation composed with 45 degrees about each axis, 5 degrees a frame.
    static const Quaternion kTurn = Quaternion::Euler(45, 45, 45);
    const float half = std::acos(std::fmin(1.0f, std::fabs(kTurn.w)));
    const float s = std::sin(half);
    if (s <= 0.0f) return;
    const float step = 5.0f * 3.14159265f / 180.0f / 2.0f;
    const float k = std::sin(step) / s;
    const Quaternion by{kTurn.x * k, kTurn.y * k, kTurn.z * k, std::cos(step)};
    Transform& t = gameObject()->transform;
    t.localRotation = t.localRotation * by;
}

void ItemChest::OnTriggerEnter(GameObject* other) {
    if (!other || other == gameObject()) return;
    if (!hasBeenLooted) GiveItem();
    animating = true;
}

TAG_CHILD_CONTRACT("TutorialManager", "0", "");
// The confirm box: the message at child 1, the two buttons at 2/0 and 2/1.
FIELD_CHILD_CONTRACT(GameController, "confirmBoxPrefab", "1", "Text");
FIELD_CHILD_CONTRACT(GameController, "confirmBoxPrefab", "2/1", "");

void ItemChest::ShowMessage(const std::string& message) {
    GameController* gc = GameController::gameController.get();
    GameObject* tm = world().FindWithTag("TutorialManager");
    GameObject* parent = tm && tm->GetChild(0) ? tm->GetChild(0) : world().FindWithTag("Menu");
    if (!gc || !gc->confirmBoxPrefab || !parent) {
        if (gc) gc->CreateSimpleMessage(message);
        return;
    }
    // One box at a time: a second touch while it shows replaces the text only.
    GameObject* b = confBox.get();
    if (!b || b->destroyPending()) {
        b = world().Instantiate(gc->confirmBoxPrefab, parent);
        confBox = b;
        b->AddComponent<TimeScaleHold>()->Hold();
        if (Button* second = menubox::ButtonOf(b, 1)) second->gameObject()->SetActive(false);
        if (Button* ok = menubox::ButtonOf(b, 0)) {
            ok->AddListener(WhileAlive(this, &ItemChest::KillMessage));
            // The one button closes a notice: it says so, not the question box's "Yes", and
            // stands in the middle where the pair stood.
            if (Text* label = ok->gameObject()->GetComponentInChildren<Text>(true)) label->text = "OK";
            if (auto* r = ok->GetComponent<RectTransform>()) r->anchoredPosition.x = 0;
        }
    }
    if (Text* text = menubox::MessageOf(b)) text->text = message;
}

void ItemChest::GiveItem() {
    Shop* s = shop.get();
    Prefab t = s ? s->ItemTemplate(itemID) : itemregistry::Template(world(), itemID);
    const std::string name = t ? t.name() : "####";
    if (Inventory::BagIsFull(world())) {
        ShowMessage(name + " was found. Inventory is full.");
        return;
    }
    // Into the scene's bag, or the record's in a scene without one (the dungeon).
    if (!Inventory::GiveItem(world(), itemID, 0)) return;  // the chest keeps its item
    hasBeenLooted = true;
    // The item found is in the record at once.
    Inventory::SaveAll(world());
    ShowMessage(name + " was found.");
    animating = true;
}

void ItemChest::OnDestroy() { KillMessage(); }

void ItemChest::KillMessage() {
    if (GameObject* b = confBox.get()) {
        if (auto* hold = b->GetComponent<TimeScaleHold>()) hold->Release();
        if (!b->destroyPending()) {
            b->SetParent(nullptr);
            world().Destroy(b);
        }
    }
    confBox = {};
}
