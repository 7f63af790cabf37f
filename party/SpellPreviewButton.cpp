/*
 * Shows a spell's name and description in a tooltip when its icon is tapped. Start turns the
 * component off while a battle manager exists; otherwise it finds the image, button and hire
 * button and hooks up the tap. A tap replaces the current tooltip and stores the new one in each
 * preview button found, so whichever is tapped next can remove it. Only the button tapped last
 * counts down, in Update.
 */
#include "party/SpellPreviewButton.hpp"

#include "battle/BattleManager.hpp"
#include "battle/ClassSpells.hpp"
#include "party/HireButton.hpp"
#include "party/SpellPointsManager.hpp"
#include "platform/engine/ChildContracts.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Listeners.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(SpellPreviewButton) {
    t.Field("spellID", &SpellPreviewButton::spellID, {0, 30})
        .Doc("The spell the preview describes, from 0 to 30.")
        .Field("toolTip", &SpellPreviewButton::toolTip)
        .Doc("Template of the tooltip that shows the spell's name and description for 4 seconds.")
        .Method("OnClickShowDescription", &SpellPreviewButton::OnClickShowDescription)
        .Method("OnClickUp", &SpellPreviewButton::OnClickUp);
}

void SpellPreviewButton::Start() {
    // Leaving here keeps icon, btn and hireButton unset, which ShowIcon and the tap handler both
    // accept by returning early.
    if (BattleManager::bm) {
        SetEnabled(false);
        return;
    }
    icon = GetComponent<Image>();
    btn = GetComponent<Button>();
    if (Button* b = btn.get()) {
        b->AddListener(WhileAlive(this, &SpellPreviewButton::OnClickShowDescription));
    }
    hireButton = GetComponentInParent<HireButton>();
    ShowIcon();
}

void SpellPreviewButton::ShowIcon() {
    Image* image = icon.get();
    const HireButton* hire = hireButton.get();
    if (!image) return;
    // A locked class keeps its spells to itself.
    const bool shown = hire && hire->unlocked;
    // A button with no HireButton above it counts as locked.
    image->sprite = shown ? SpellPointsManager::IconSprite(spellID) : "";
    image->color = shown ? Color::white() : Color{1, 1, 1, 0.15f};
}

// The tip: the spell name under its first child's first child, the description second.
FIELD_CHILD_CONTRACT(SpellPreviewButton, "toolTip", "0/0", "Text");
FIELD_CHILD_CONTRACT(SpellPreviewButton, "toolTip", "1", "");

void SpellPreviewButton::OnClickShowDescription() {
    const HireButton* hire = hireButton.get();
    // Start drew the icon once, so drawing it again here picks up a class unlocked since then.
    ShowIcon();
    // This test comes before the removal below, so a tap on a locked class leaves another button's
    // tooltip standing.
    if (!hire || !hire->unlocked || !toolTip) return;
    if (GameObject* old = info.get()) world().Destroy(old);
    GameObject* parent = hire->boxParent.get() ? hire->boxParent.get() : hire->gameObject()->parent();
    GameObject* tip = world().Instantiate(toolTip, parent);
    // Just above the icon: the icon's place on the page, summed up its parents.
    Vector2 at{0, 130};
    // The sum stops below the tooltip's parent, since the tip is placed relative to it. A button
    // at (10, -20) in a row at (200, 50) gives (210, 160).
    for (const GameObject* o = gameObject(); o && o != parent; o = o->parent())
        if (const auto* r = o->GetComponent<RectTransform>()) at = at + r->anchoredPosition;
    if (auto* r = tip->GetComponent<RectTransform>()) r->anchoredPosition = at;
    if (GameObject* title = tip->GetChild(0))
        if (GameObject* name = title->GetChild(0))
            if (Text* t = name->GetComponent<Text>()) t->text = spellbook::Name(spellID);
    if (GameObject* second = tip->GetChild(1))
        if (Text* t = second->GetComponent<Text>()) t->text = spellbook::ShortDescription(spellID);
    // Clearing all countdowns keeps an older one from ending the new tip early: with taps on one
    // button at 0 s and another at 3 s, the first would remove the second's tip after one second.
    for (SpellPreviewButton* other : world().FindObjectsOfType<SpellPreviewButton>()) {
        other->info = tip;
        other->countingDown = false;
        other->timer = 0.0f;
    }
    // Must follow the loop, which clears this button's flag too.
    countingDown = true;
}

void SpellPreviewButton::Update() {
    if (!countingDown) return;
    timer += world().deltaTime();
    if (timer > kShownSeconds) {
        if (GameObject* tip = info.get()) world().Destroy(tip);
        timer = 0.0f;
        countingDown = false;
    }
}

void SpellPreviewButton::OnClickUp() {
    // The countdown is left running, and Update still resets it when the time is up.
    if (GameObject* tip = info.get()) world().Destroy(tip);
}
