/*
 * Turns taps on the spell page into calls on the SpellPointsManager above each control. The
 * manager writes back into these controls: UpdateSpellInfo passes the upgrade button its spell and
 * price through Offer and gives the combat-slot buttons the shown spell's ID. A tap on those
 * buttons therefore acts on the spell shown last.
 */
#include "party/SpellPageButtons.hpp"

#include "core/GameController.hpp"
#include "core/MoneyManager.hpp"
#include "frontend/MenuBoxes.hpp"
#include "frontend/OwnControl.hpp"
#include "party/PartySlotButton.hpp"
#include "party/SpellPointsManager.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(SpellIcon) {
    t.Field("spellID", &SpellIcon::spellID)
        .Doc("The spell the icon stands for and a tap shows on the spell page.")
        .Method("ButtonClicked", &SpellIcon::ButtonClicked);
}
REGISTER_COMPONENT(SpendSpellPointsButton) {
    t.Field("spellID", &SpendSpellPointsButton::spellID)
        .Doc("The spell whose level the button raises.")
        .Field("upgradeCost", &SpendSpellPointsButton::upgradeCost)
        .Doc("Gold the spell's next level costs.")
        .Method("ButtonClicked", &SpendSpellPointsButton::ButtonClicked);
}
REGISTER_COMPONENT(SetCombatSpellButton) {
    t.Field("buttonNumber", &SetCombatSpellButton::buttonNumber, {1, 2})
        .Doc("Combat slot the button fills with the shown spell: 1 or 2.")
        .Method("SetAsSpell1", &SetCombatSpellButton::SetAsSpell1);
}

namespace {
// The colour of an offered upgrade; a fully transparent one means none is offered.
constexpr Color kOfferColour{251 / 255.0f, 232 / 255.0f, 135 / 255.0f, 1.0f};
}  // namespace

void SpellIcon::Start() { ListenToControl(this, button, &SpellIcon::ButtonClicked); }

// An icon made from its own template must already carry the right spellID, since MakeIcon writes
// the ID only on the generic one.
void SpellIcon::ButtonClicked() {
    SpellPointsManager* spm = GetComponentInParent<SpellPointsManager>();
    if (!spm) return;
    spm->MoveHighlight(gameObject());
    spm->UpdateSpellInfo(spellID);
}

void SpendSpellPointsButton::Start() {
    if (!buttonText) buttonText = gameObject()->GetComponentInChildren<Text>(true);
    if (Offered())
        if (Text* t = buttonText.get()) t->text = "Upgrade: " + std::to_string(upgradeCost) + "g";
    ListenToControl(this, button, &SpendSpellPointsButton::ButtonClicked);
}

void SpendSpellPointsButton::Offer(int32_t spell, bool offered, int32_t cost) {
    spellID = spell;
    upgradeCost = cost;
    // Looked up here as well as in Start, so the label is found whichever of the two runs first.
    if (!buttonText) buttonText = gameObject()->GetComponentInChildren<Text>(true);
    if (Image* image = GetComponent<Image>()) image->color = offered ? kOfferColour : Color{1, 1, 1, 0};
    if (Text* t = buttonText.get()) t->text = offered ? "Upgrade: " + std::to_string(cost) + "g" : "";
}

// The image's alpha is the record of the offer: Offer writes 1 or 0 and the tap handler reads it
// back. A button without an Image counts as offering.
bool SpendSpellPointsButton::Offered() const {
    const Image* image = GetComponent<Image>();
    return !image || image->color.a != 0.0f;
}

void SpendSpellPointsButton::ButtonClicked() {
    if (!Offered()) return;
    MoneyManager* wallet = MoneyManager::mm.get();
    if (!wallet) return;
    // Compared here so that too little gold brings a notice; LevelUp repeats the test silently.
    if (wallet->currentGold < upgradeCost) {
        menubox::Notice("Not enough gold");
        return;
    }
    SpellPointsManager* spm = GetComponentInParent<SpellPointsManager>();
    if (!spm) return;
    spm->SpendSpellPoints(spellID);
    // LevelUp returns without a redraw when the hero has no multiplier for this spell, so the page
    // is refreshed here too.
    spm->UpdateSpellInfo(spellID);
    // UpdateSpellInfo leaves the gold label alone, so it is rewritten after the payment.
    if (Text* t = spm->pointsText.get()) t->text = "Gold: " + std::to_string(wallet->currentGold);
}

void SetCombatSpellButton::Start() {
    const GameController* gc = GameController::gameController.get();
    if (gc && !gc->enableAdvancedSpells) {
        if (GameObject* parent = gameObject()->parent()) parent->SetActive(false);
        gameObject()->SetActive(false);
    }
    ListenToControl(this, button, &SetCombatSpellButton::SetAsSpell1);
}

void SetCombatSpellButton::SetAsSpell1() {
    SpellPointsManager* spm = GetComponentInParent<SpellPointsManager>();
    if (!spm) return;
    // The handler serves both slots, whatever its name says: 1 fills the first, any other number
    // the second.
    if (buttonNumber == 1)
        spm->SetSpell1(spellID);
    else
        spm->SetSpell2(spellID);
    // The hero's pages are drawn again for the new choice.
    if (GameObject* frame = spm->selectedFrame.get())
        if (auto* entry = frame->GetComponent<PartySlotButton>()) entry->Swap();
}
