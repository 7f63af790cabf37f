/*
 * Applies testing shortcuts to the running game: typed codes show hidden objects or set flags on
 * the game controller, and the buttons grant money, experience, items or cleared stages. Each
 * button binds its own tap in Start, and a tap does nothing when the controller, wallet, bag or
 * party manager it works on is absent. The frame-rate counter is separate: Update smooths the
 * frame time and LateUpdate writes the readout.
 */
#include "frontend/DebugMenu.hpp"

#include <algorithm>
#include <cmath>

#include "core/GameController.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "frontend/NetworkConnectionManager.hpp"
#include "frontend/OwnControl.hpp"
#include "battle/Character1Stats.hpp"
#include "items/Inventory.hpp"
#include "items/ItemRegistry.hpp"
#include "items/Shop.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(CheatCodeSystem) {
    using C = CheatCodeSystem;
    t.Field("input", &C::input)
        .Doc("The code box's text field.")
        .Field("debugMenu", &C::debugMenu)
        .Doc("The debug menu, shown by its code.")
        .Field("simulatorButton", &C::simulatorButton)
        .Doc("The damage simulator's button, shown by its code.")
        .Field("exploreButton", &C::exploreButton)
        .Doc("The explore mode's button, shown by its code.")
        .Field("netBattleButton", &C::netBattleButton)
        .Doc("The online battle button, shown by its code.")
        .Field("networkManager", &C::networkManager)
        .Doc("The scene's online connection object, switched on by the online code.")
        .Field("debugMenuCode", &C::debugMenuCode)
        .Doc("The code that shows the debug menu.")
        .Field("simulatorCode", &C::simulatorCode)
        .Doc("The code that shows the damage simulator's button.")
        .Field("testingModeCode", &C::testingModeCode)
        .Doc("The code that allows auto battle and 10x speed and switches the frame-rate display.")
        .Field("exploreCode", &C::exploreCode)
        .Doc("The code that shows the explore mode's button.")
        .Field("netBattleCode", &C::netBattleCode)
        .Doc("The code that shows the online battle button and its connection.")
        .Field("frameRateCode", &C::frameRateCode)
        .Doc("The code that switches the frame-rate display alone.")
        .Method("OnTextInput", &C::OnTextInput);
}
REGISTER_COMPONENT(DebugButton2) {
    t.Field("button", &DebugButton2::button)
        .Doc("The button; empty means the button on this object.")
        .Method("OnButtonClick", &DebugButton2::OnButtonClick);
}
REGISTER_COMPONENT(DebugButton3) {
    t.Field("button", &DebugButton3::button)
        .Doc("The button; empty means the button on this object.")
        .Method("OnButtonClick", &DebugButton3::OnButtonClick);
}
REGISTER_COMPONENT(DebugButton4) {
    t.Field("button", &DebugButton4::button)
        .Doc("The button; empty means the button on this object.")
        .Method("OnButtonClick", &DebugButton4::OnButtonClick);
}
REGISTER_COMPONENT(DebugMode) {
    t.Field("button", &DebugMode::button)
        .Doc("The button; empty means the button on this object.")
        .Method("OnButtonClick", &DebugMode::OnButtonClick);
}
REGISTER_COMPONENT(FPSTestCounter) {
    t.Field("textObject", &FPSTestCounter::textObject).Doc("The text that shows the frames per second.");
}

void CheatCodeSystem::ToggleFrameRateDisplay(GameController& gc) {
    // The display is flipped, not switched on, so entering the same code again hides it.
    if (GameObject* display = gc.fpsDisplay.get()) display->SetActive(!display->activeSelf());
}

void CheatCodeSystem::OnTextInput() {
    const std::string text = input ? input->text : std::string();
    GameController* gc = GameController::gameController.get();
    auto show = [](const Ref<GameObject>& g) {
        if (GameObject* o = g.get()) o->SetActive(true);
    };
    std::string message;
    // An empty code in content never matches: a blank entry is not a code.
    auto is = [&text](const std::string& code) { return !code.empty() && text == code; };
    // The first match wins, so if two entries hold the same code, only the earlier one in this
    // chain takes effect.
    if (is(debugMenuCode)) {
        show(debugMenu);
    } else if (is(simulatorCode)) {
        show(simulatorButton);
        message = "DPS Test Enabled";
    } else if (is(testingModeCode)) {
        if (gc) {
            // The two permissions are only ever switched on here, while the display toggles. A
            // second entry of this code hides the display but leaves auto battle and 10x speed
            // allowed.
            gc->allowAutoBattle = true;
            ToggleFrameRateDisplay(*gc);
            gc->allow10xSpeed = true;
        }
        message = "Testing Mode Enabled";
    } else if (is(exploreCode)) {
        show(exploreButton);
        message = "Explore Mode Enabled";
    } else if (is(netBattleCode)) {
        show(netBattleButton);
        // The manager that went online first keeps its object; the menu's own copy wakes too,
        // so that it hands this menu's widgets over to that manager.
        if (NetworkConnectionManager* manager = NetworkConnectionManager::ncm.get()) manager->gameObject()->SetActive(true);
        show(networkManager);
        message = "Net Battle Enabled";
    } else if (is(frameRateCode)) {
        if (gc) ToggleFrameRateDisplay(*gc);
    } else {
        message = "Invalid Code";
    }
    // The debug menu and frame-rate codes leave the message empty, so they take effect without a
    // message.
    if (!message.empty() && gc) gc->CreateSimpleMessage(message);
    // The code box closes after each entry, whether or not the code matched.
    gameObject()->SetActive(false);
}

void DebugButton2::Start() { ListenToControl(this, button, &DebugButton2::OnButtonClick); }

void DebugButton2::OnButtonClick() {
    GameObject* holder = world().FindWithTag("GameController");
    MoneyManager* wallet = holder ? holder->GetComponentInChildren<MoneyManager>() : nullptr;
    if (wallet) wallet->AddMoney(10000);
}

void DebugButton3::Start() {
    ListenToControl(this, button, &DebugButton3::OnButtonClick);
    gameController = GameController::gameController.get();
}

void DebugButton3::OnButtonClick() {
    GameController* gc = gameController.get();
    // The controller may not have existed yet when Start stored it, so an empty reference is
    // looked up again.
    if (!gc) gc = GameController::gameController.get();
    if (!gc) return;
    // The list is rebuilt on each tap, so it follows party changes and does not collect
    // duplicates.
    members.clear();
    for (const Ref<GameObject>* slot : {&gc->party1, &gc->party2, &gc->party3, &gc->party4, &gc->party5, &gc->party6,
                                        &gc->party7, &gc->party8, &gc->party9, &gc->party10})
        if (*slot) members.push_back(*slot);
    for (const Ref<GameObject>& member : members) {
        Character1Stats* stats = member ? member->GetComponent<Character1Stats>() : nullptr;
        if (!stats) continue;
        const int32_t level = stats->currentLevel;
        // The target is the requirement ten entries on, capped at entry 40: level 5 uses entry 15,
        // level 30 uses entry 40, and so does any level from 31 up.
        const size_t index = static_cast<size_t>(level < 31 ? level + 10 : 40);
        // A member whose table is too short for that entry is skipped and keeps its experience.
        if (index >= stats->levelRequirements.size()) continue;
        stats->currentExp = stats->levelRequirements[index];
        // Writing currentExp alone runs none of GainExperience's code, so it is called with
        // nothing further to add.
        stats->GainExperience(0);
    }
    // Called once after the loop, so that it runs when the whole party has its new values.
    if (PartyManager* pm = PartyManager::pm.get()) pm->GetPartyStats();
}

const std::vector<int32_t>& DebugButton4::ItemIds() {
    // The numbers are positions in the item list, and repeats are meant literally: 19 stands here
    // four times, so one tap adds four of that item.
    static const std::vector<int32_t> ids = {13, 16, 18, 19, 19, 19, 19, 20, 21, 26, 27, 28, 29, 33, 34, 35, 36};
    return ids;
}

void DebugButton4::Start() {
    ListenToControl(this, button, &DebugButton4::OnButtonClick);
    if (GameObject* bag = world().FindWithTag("Inventory")) inventory = bag->GetComponent<Inventory>();
    if (GameObject* store = world().FindWithTag("Shop")) shop = store->GetComponent<Shop>();
}

void DebugButton4::OnButtonClick() {
    Inventory* bag = inventory.get();
    if (!bag) return;
    const Shop* store = shop.get();
    // The shop's list comes first; the registry's is used when there is no shop or its list is
    // empty. The ids index whichever list is chosen, so both must keep the same order.
    const std::vector<Prefab>& items =
        store && !store->allItems.empty() ? store->allItems : itemregistry::AllItems(world());
    size_t added = 0;
    for (int32_t id : ItemIds())
        if (static_cast<size_t>(id) < items.size()) {
            bag->AddTemplate(items[static_cast<size_t>(id)]);
            // Ids beyond the end of the list are skipped and not counted, so the clean-up below
            // never removes more than this tap added.
            ++added;
        }
    // The refresh's first step places templates at once, in list order; what still waits then
    // found no slot. Loot waits for room, these testing items do not: the last ones go.
    StartRoutine(bag->UpdateItems());
    // With 3 pieces of loot waiting, 17 items added and no free slot, 20 templates wait: the
    // smaller number is 17, so the list shrinks to the 3 older ones. With 5 left in all, all 5 go.
    const size_t unplaced = std::min(added, bag->templateItems.size());
    bag->templateItems.resize(bag->templateItems.size() - unplaced);
}

void DebugMode::Start() { ListenToControl(this, button, &DebugMode::OnButtonClick); }

void DebugMode::OnButtonClick() {
    // The value is assigned outright, whatever progress was there before.
    if (PartyManager* pm = PartyManager::pm.get()) pm->levelsCleared = 40;
}

void FPSTestCounter::Update() {
    previousDeltatime = deltaTime;
    // Each frame moves the value a tenth of the way to the real frame time, which evens out single
    // slow frames. Starting from 0, a frame of 0.02 s gives 0.002 and the next 0.0038. Unscaled
    // time keeps the battle speed out of the readout.
    deltaTime += (world().unscaledDeltaTime() - deltaTime) * 0.1f;
    // A smoothed time of 0 leaves the average as it was, since Readout divides by it.
    if (deltaTime != 0.0f) averageDeltatime = (deltaTime + previousDeltatime) / 2.0f;
}

void FPSTestCounter::LateUpdate() {
    if (Text* t = textObject.get()) t->text = Readout();
}

// The average is seconds per frame, so its inverse is the rate: 0.0167 s gives 59.88, shown as 60.
std::string FPSTestCounter::Readout() const {
    // A readout, not game arithmetic: halves round away from zero.
    return std::to_string(std::lround(1.0f / averageDeltatime));
}
