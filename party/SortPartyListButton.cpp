#include "party/SortPartyListButton.hpp"

#include <array>
#include <locale>

#include "battle/PlayerCharHealth.hpp"
#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "battle/Character1Stats.hpp"
#include "items/Inventory.hpp"
#include "party/ListFrame.hpp"
#include "party/PartyList.hpp"
#include "party/PartySlotButton.hpp"
#include "party/StatsScreen.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(SortPartyListButton) {
    using S = SortPartyListButton;
    t.Field("sortingMode", &S::sortingMode)
        .Doc("Order of the roster list: 0 age, 1 experience, 2 name, 3 attack, 4 health.")
        .Method("ChangeSortingMode", &S::ChangeSortingMode)
        .Method("Sort", &S::Sort);
}

namespace {
constexpr std::array<const char*, 5> kLabels = {"Sorting: Age", "Sorting: Exp", "Sorting: Name", "Sorting: Attack",
                                                "Sorting: Health"};

GameObject* HeroOf(const GameObject* entry) {
    auto* frame = entry ? entry->GetComponent<ListFrame>() : nullptr;
    return frame ? frame->character.get() : nullptr;
}

int32_t UnitID(const GameObject* hero) {
    auto* unit = hero ? hero->GetComponent<BaseCharacterClass>() : nullptr;
    return unit ? unit->unitID : 0;
}

// A pet has no hero statistics: it counts as 0 experience, attack and health and as an empty
// name, so it sorts after the heroes where higher comes first.
const Character1Stats* StatsOf(const GameObject* hero) { return hero ? hero->GetComponent<Character1Stats>() : nullptr; }

int32_t Experience(const GameObject* hero) {
    const Character1Stats* s = StatsOf(hero);
    return s ? s->currentExp : 0;
}
int32_t Attack(const GameObject* hero) {
    const Character1Stats* s = StatsOf(hero);
    return s ? s->attackPower : 0;
}
int32_t Health(const GameObject* hero) {
    auto* h = hero ? hero->GetComponent<PlayerCharHealth>() : nullptr;
    return h ? h->startingHealth : 0;
}
std::string Name(const GameObject* hero) {
    const Character1Stats* s = StatsOf(hero);
    return s ? s->uniqueName : std::string();
}

// The string order of the player's locale; the classic order where the environment names none.
bool NameAfter(const std::string& a, const std::string& b) {
    static const std::locale locale = [] {
        try {
            return std::locale("");
        } catch (const std::runtime_error&) {
            return std::locale::classic();
        }
    }();
    const auto& collate = std::use_facet<std::collate<char>>(locale);
    return collate.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size()) > 0;
}
}  // namespace

std::string SortPartyListButton::Label(int32_t mode) {
    return mode >= 0 && mode < static_cast<int32_t>(kLabels.size()) ? kLabels[static_cast<size_t>(mode)] : "";
}

bool SortPartyListButton::ComesAfter(int32_t mode, const GameObject* a, const GameObject* b) {
    switch (mode) {
        case 0: return UnitID(a) > UnitID(b);
        case 1: return Experience(a) < Experience(b);
        case 2: return NameAfter(Name(a), Name(b));
        case 3: return Attack(a) < Attack(b);
        case 4: return Health(a) < Health(b);
    }
    return false;
}

CHILD_CONTRACT(SortPartyListButton, "0", "Text");

void SortPartyListButton::Start() {
    button = GetComponent<Button>();
    if (Button* b = button.get()) {
        Ref<SortPartyListButton> self(this);
        b->AddListener([self] {
            if (SortPartyListButton* s = self.get(); s && s->enabled()) s->ChangeSortingMode();
        });
    }
    if (GameObject* menu = world().FindWithTag("Menu")) statsScreen = menu->GetComponentInChildren<StatsScreen>(true);
    pList = world().FindObjectOfType<PartyList>(true);
    if (GameObject* label = gameObject()->GetChild(0)) sortText = label->GetComponent<Text>();
    if (PartyManager* pm = PartyManager::pm.get()) sortingMode = pm->sortingMode;
}

void SortPartyListButton::ChangeSortingMode() {
    sortingMode = sortingMode >= 4 ? 0 : sortingMode + 1;
    if (PartyManager* pm = PartyManager::pm.get()) pm->sortingMode = sortingMode;
    Sort();
}

void SortPartyListButton::Sort() {
    // A sort started before this button's first frame (the menu opened at once) reads the
    // saved order itself.
    if (!pList.get()) pList = world().FindObjectOfType<PartyList>(true);
    if (PartyList* list = pList.get()) {
        // Every roster hero must have its entry: the update below rebuilds the roster from the
        // list alone, and a hero without one would leave the roster.
        list->MakeFrames();
    }
    GameObject* listObject = world().FindWithTag("PartyList");
    if (Text* t = sortText.get()) t->text = Label(sortingMode);
    if (listObject) {
        const size_t count = listObject->childCount();
        for (size_t pass = 0; pass + 1 < count; ++pass)
            for (size_t i = 0; i + 1 < count; ++i) {
                GameObject* here = listObject->GetChild(i);
                GameObject* next = listObject->GetChild(i + 1);
                // Equal keys never change places, so each order is stable.
                if (ComesAfter(sortingMode, HeroOf(here), HeroOf(next))) here->SetSiblingIndex(static_cast<int>(i + 1));
            }
    }
    StartRoutine(DelayedPartyUpdate());
}

Routine SortPartyListButton::DelayedPartyUpdate() {
    SetEnabled(false);  // taps are ignored until the roster is rewritten
    co_await Wait(0.01f);
    GameController* gc = GameController::gameController.get();
    PartyList* list = pList.get();
    GameObject* listObject = world().FindWithTag("PartyList");
    if (gc && list && listObject) {
        // Heroes without a list entry keep their roster entries after the listed ones: no
        // hero leaves the roster because the list missed it.
        std::vector<std::pair<Ref<GameObject>, Ref<GameObject>>> order;  // hero, entry
        for (GameObject* entry : listObject->children())
            if (GameObject* hero = HeroOf(entry); hero && !entry->destroyPending()) order.emplace_back(hero, entry);
        for (int n = 1; n <= 10; ++n) {
            GameObject* hero = gc->partySlot(n).get();
            if (!hero) continue;
            bool listed = false;
            for (const auto& row : order) listed = listed || row.first.get() == hero;
            if (!listed) order.emplace_back(hero, Ref<GameObject>());
        }
        for (int k = 1; k <= 10; ++k) {
            const size_t at = static_cast<size_t>(k - 1);
            gc->partySlot(k) = at < order.size() ? order[at].first : Ref<GameObject>();
            list->frameSlot(k) = at < order.size() ? order[at].second : Ref<GameObject>();
        }
        if (GameObject* bag = world().FindWithTag("Inventory"))
            if (auto* inv = bag->GetComponent<Inventory>()) inv->SaveCharacterEquipment();
        if (PartyManager* pm = PartyManager::pm.get()) pm->GetPartyStats();
        if (GameObject* first = listObject->GetChild(0))
            if (auto* pick = first->GetComponent<PartySlotButton>()) pick->AutoPickFirst();
    }
    SetEnabled(true);
}
