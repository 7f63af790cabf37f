/*
 * Shows a spell's name on a banner for a fixed time through a routine run by the caster;
 * overlapping announcements share one label and one panel and keep no count of each other.
 */
#include "battle/SpellAnnouncer.hpp"

#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(SpellAnnouncer) {
    t.Field("spellText", &SpellAnnouncer::spellText).Doc("Label for the name of the spell being cast.")
        .Field("panel", &SpellAnnouncer::panel)
            .Doc("The banner shown with each announcement and hidden when the earliest running one ends.");
}

SpellAnnouncer* SpellAnnouncer::Find(World& world) {
    GameObject* o = world.FindWithTag("SpellAnnouncer");
    return o ? o->GetComponent<SpellAnnouncer>() : nullptr;
}

Routine SpellAnnouncer::AnnounceSpell(std::string spellName) {
    co_await TieTo(gameObject());  // the caster runs it; it ends with the banner too
    if (Text* t = spellText.get()) t->text = spellName;
    if (GameObject* p = panel.get()) p->SetActive(true);
    co_await Wait(kShowSeconds);
    // The panel is fetched again because it may have been removed during the wait.
    if (GameObject* p = panel.get()) p->SetActive(false);
}

void SpellAnnouncer::Hide() {
    if (GameObject* p = panel.get()) p->SetActive(false);
}
