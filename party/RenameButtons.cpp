/*
 * Lets the player rename the hero selected on the statistics page. Both buttons climb to that
 * page, take its selected hero and work through a shared input field: one writes a suggestion into
 * it, the other reads it. Accepting stores the name first, then refreshes the roster list and
 * repeats the entry's selection so that the pages redraw.
 */
#include "party/RenameButtons.hpp"

#include "core/PartyManager.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "battle/Character1Stats.hpp"
#include "party/PartyList.hpp"
#include "party/PartySlotButton.hpp"
#include "party/StatsScreen.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Listeners.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(RandomNameButton) {
    t.Field("input", &RandomNameButton::input)
        .Doc("The name box the random name is written into.")
        .Method("PutRandomNameInTextBox", &RandomNameButton::PutRandomNameInTextBox);
}

REGISTER_COMPONENT(ChooseNewNameButton) {
    t.Field("input", &ChooseNewNameButton::input)
        .Doc("The name box whose text becomes the hero's new name.")
        .Field("partyList", &ChooseNewNameButton::partyList)
        .Doc("The roster list that shows the new name.")
        .Method("Accept", &ChooseNewNameButton::Accept);
}

// Depends on the depth of the box in the scene: exactly three parents up. The result is null when
// the chain ends early or the object there has no StatsScreen, so moving a button to another depth
// breaks the lookup.
StatsScreen* RenameBoxPage(const Component& button) {
    GameObject* g = button.gameObject();
    for (int up = 0; up < 3 && g; ++up) g = g->parent();
    return g ? g->GetComponent<StatsScreen>() : nullptr;
}

namespace {
// A button object without a Button component is simply left unbound.
template <class T>
void Bind(T* self, void (T::*handler)()) {
    if (auto* b = self->template GetComponent<Button>()) {
        b->AddListener(WhileAlive(self, handler));
    }
}
}  // namespace

void RandomNameButton::Start() {
    if (StatsScreen* page = RenameBoxPage(*this)) selectedCharacter = page->selectedCharacter;
    Bind(this, &RandomNameButton::PutRandomNameInTextBox);
}

void RandomNameButton::PutRandomNameInTextBox() {
    // The hero is read again at each tap because the selection can change after Start. If the page
    // is not found, the hero remembered earlier is used.
    if (StatsScreen* page = RenameBoxPage(*this)) selectedCharacter = page->selectedCharacter;
    GameObject* hero = selectedCharacter.get();
    auto* stats = hero ? hero->GetComponent<Character1Stats>() : nullptr;
    PartyManager* pm = PartyManager::pm.get();
    InputField* field = input.get();
    if (!stats || !pm || !field) return;
    field->SetText(pm->ChooseRandomName(stats->characterName));
}

void ChooseNewNameButton::Start() {
    if (StatsScreen* page = RenameBoxPage(*this)) selectedCharacter = page->selectedCharacter;
    Bind(this, &ChooseNewNameButton::Accept);
}

void ChooseNewNameButton::Accept() {
    StatsScreen* page = RenameBoxPage(*this);
    if (page) selectedCharacter = page->selectedCharacter;
    InputField* field = input.get();
    // An empty box changes nothing, so a hero cannot lose its name this way. Other text is taken
    // as typed, spaces included.
    if (!field || field->text.empty()) return;
    GameObject* hero = selectedCharacter.get();
    auto* stats = hero ? hero->GetComponent<Character1Stats>() : nullptr;
    if (!stats) return;
    const std::string name = field->text;
    stats->uniqueName = name;
    if (PartyManager* pm = PartyManager::pm.get())
        if (auto* unit = hero->GetComponent<BaseCharacterClass>())
            for (int n = 1; n <= 10; ++n)
                if (RosterEntry e = pm->entry(n); e.unitID == unit->unitID) e.name = name;
    // The list is refreshed after the name has been stored, not before, so its texts do not lag
    // one rename behind.
    if (PartyList* list = partyList.get()) list->Refresh();
    // Swap runs the whole selection again for the same hero, and its UpdateStats call redraws the
    // statistics page.
    if (page)
        if (GameObject* frame = page->selectedFrame.get())
            if (auto* pick = frame->GetComponent<PartySlotButton>()) pick->Swap();
}
