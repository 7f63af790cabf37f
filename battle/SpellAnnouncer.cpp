#include "battle/SpellAnnouncer.hpp"

#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(SpellAnnouncer) {
    t.Field("spellText", &SpellAnnouncer::spellText).Doc("Label for the name of the spell being cast.")
        .Field("panel", &SpellAnnouncer::panel)
            .Doc("The banner shown with each announcement and hidden 4 s after the latest.");
}

SpellAnnouncer* SpellAnnouncer::Find(World& world) {
    GameObject* o = world.FindWithTag("SpellAnnouncer");
    return o ? o->GetComponent<SpellAnnouncer>() : nullptr;
}

Routine SpellAnnouncer::AnnounceSpell(std::string spellName) {
    Show(spellName);
    co_return;
}

void SpellAnnouncer::Show(const std::string& spellName) {
    if (Text* t = spellText.get()) t->text = spellName;
    if (GameObject* p = panel.get()) p->SetActive(true);
    // The hide belongs to the banner, not to the caster: it comes even when the caster is gone,
    // and only for the latest announcement.
    ++announcement_;
    StartRoutine(HideAfter(announcement_));
}

Routine SpellAnnouncer::HideAfter(uint64_t announcement) {
    co_await Wait(kShowSeconds);
    if (announcement != announcement_) co_return;  // a later announcement owns the banner now
    if (GameObject* p = panel.get()) p->SetActive(false);
}
