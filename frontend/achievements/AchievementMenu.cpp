/*
 * Fills the achievements screen and hands out the reward of a tapped row. On starting, the screen
 * gives the manager its indicator and its own root, has the rows created, opens the first category
 * and then hides itself. A row knows its achievement only by the title text it shows, which is
 * read back on each tap and looked up in the manager's table. The reward is given first, the flag
 * set after it, and everything then goes into one save.
 */
#include "frontend/achievements/AchievementMenu.hpp"

#include "core/GameController.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "frontend/HelpMenu.hpp"
#include "frontend/MenuBoxes.hpp"
#include "frontend/achievements/AchievementManager.hpp"
#include "items/Inventory.hpp"
#include "party/HireButton.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/ui/Widgets.hpp"

REGISTER_COMPONENT(AchievementMenu) {
    using M = AchievementMenu;
    // The tabs are bound in the scene with the pressed tab's path.
    t.Field("scrollRect", &M::scrollRect)
        .Doc("The scroll view that shows the chosen category's list.")
        .Field("indicator", &M::indicator)
        .Doc("The mark shown while an earned reward waits to be collected.")
        .Method("ChangeCategory", &M::ChangeCategoryAt);
}
REGISTER_COMPONENT(AchievementReward) {
    t.Field("theTitle", &AchievementReward::theTitle)
        .Doc("The title of the row's achievement; read from the row when tapped.")
        .Method("CollectReward", &AchievementReward::CollectReward);
}

namespace {

// The unlock rewards: the banner, its picture and what the unlock opens.
struct UnlockReward {
    const char* title;
    const char* banner;
    int32_t picture;
    // The null pointer in the talisman's entry is what sends UnlockNewStuff to the bag instead of
    // the hire buttons.
    bool PartyManager::*flag;  // the class unlock, or none for the talisman
    const char* hireClass;
};
constexpr int32_t kXPTalismanID = 30;
// Entries are matched by title, not by the unlock value in the content. An achievement with an
// unlock reward needs an entry here under its exact title, or its reward cannot be collected.
const UnlockReward kUnlocks[] = {
    {"Alpha Wolf", "Archers are now available to hire!", AchievementManager::kArchers, &PartyManager::archersUnlocked,
     "Archer"},
    {"Garuda", "Monks are now available to hire!", AchievementManager::kMonks, &PartyManager::monksUnlocked, "Monk"},
    {"Final Boss", "You earned the Talisman of the Wise!", AchievementManager::kXPTalisman, nullptr, nullptr},
};
}  // namespace

// ---------------------------------------------------------------- the screen

void AchievementMenu::Start() {
    AchievementManager* am = AchievementManager::am.get();
    if (am) {
        // Both references must be in place before the rows are made, since that call looks for the
        // lists beneath the screen and sets the indicator at its end.
        am->indicator = indicator;
        am->screen = gameObject();
        am->CreateAchievementList();
    }
    if (GameObject* general = AchievementManager::FindBeneath(gameObject(), "GeneralButton"))
        activeButton = general->GetComponent<CategoryButton>();
    HideCategoryLists(gameObject());
    if (CategoryButton* b = activeButton.get()) b->Click();
    gameObject()->SetActive(false);
}

void AchievementMenu::OnDestroy() {
    // The rows go with the scene; the manager keeps no screen of a scene that is gone.
    if (AchievementManager* am = AchievementManager::am.get(); am && am->screen.get() == gameObject()) {
        // Reached only while the manager still points at this screen, so another screen that has
        // registered since keeps its references.
        am->screen = {};
        am->indicator = {};
    }
}

void AchievementMenu::ChangeCategory(GameObject* button) { SwitchCategory(activeButton, scrollRect.get(), button); }

void AchievementMenu::ChangeCategoryAt(const std::string& path) { ChangeCategory(world().Find(path)); }

// ---------------------------------------------------------------- a row

void AchievementReward::Start() {
    if (Button* button = gameObject()->GetComponent<Button>()) button->AddListener([this] { CollectReward(); });
}

CHILD_CONTRACT(AchievementReward, "1", "Text");

void AchievementReward::CollectReward() {
    AchievementManager* am = AchievementManager::am.get();
    GameObject* title = gameObject()->GetChild(1);
    Text* titleText = title ? title->GetComponent<Text>() : nullptr;
    if (!am || !titleText) return;
    // The title is taken from the row at the tap, because the manager fills in the text after
    // creating the row.
    theTitle = titleText->text;
    Achievement* a = am->Find(theTitle);
    if (!a) return;
    if (!a->completed) return menubox::Notice(theTitle + " is not complete");
    if (a->rewardCollected) return menubox::Notice("Reward Already Collected");

    if (a->IsUnlock()) {
        // Nothing is marked collected when the unlock could not be given.
        if (!UnlockNewStuff()) return;
    } else {
        if (MoneyManager* money = MoneyManager::mm.get()) money->AddMoney(a->gold);
        const std::string added = std::to_string(a->gold) + " Coins added";
        world().services().Log(added);
        menubox::Notice(added);
    }
    am->MarkCollected(gameObject());
    // Both flags are written, so completed is passed as true again; false would take the earning
    // back. The indicator is worked out from these flags and has to be updated afterwards.
    am->SaveAchievement(*a, true, true);
    am->CheckForUnCollected();
    // Equipment, bag (the talisman among it), roster and record in one save.
    Inventory::SaveAll(world());
}

// Returns true only when the reward was given. On false the caller stops before marking or saving,
// so the row can be tapped again.
bool AchievementReward::UnlockNewStuff() {
    for (const UnlockReward& u : kUnlocks) {
        if (theTitle != u.title) continue;
        PartyManager* pm = PartyManager::pm.get();
        if (u.flag) {
            if (pm) pm->*u.flag = true;
            // Hire buttons already in the world are unlocked directly, besides the flag set on the
            // party manager. The comparison belongs in this branch because the talisman's entry
            // has no hire class.
            for (HireButton* hire : world().FindObjectsOfType<HireButton>(true))
                if (hire->className == u.hireClass) hire->Unlock();
        } else if (Inventory::BagIsFull(world())) {
            menubox::Notice("Your bag is full. Make room for the talisman, then collect it again.");
            return false;
        } else if (!Inventory::GiveItem(world(), kXPTalismanID)) {
            // Giving the item can still fail after the bag check, and the reward then stays open.
            return false;
        }
        // The banner is only display: without a game controller the unlock still counts as given.
        if (GameController* gc = GameController::gameController.get()) gc->DisplayReward(u.banner, u.picture, false);
        return true;
    }
    world().services().Log("No unlock reward for \"" + theTitle + "\"");
    return false;
}
