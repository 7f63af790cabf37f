#include "battle/SpellAnnouncer.hpp"

#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(SpellAnnouncer) {
    t.Field("spellText", &SpellAnnouncer::spellText).Field("panel", &SpellAnnouncer::panel);
}

SpellAnnouncer* SpellAnnouncer::Find(World& world) {
    GameObject* o = world.FindWithTag("SpellAnnouncer");
    return o ? o->GetComponent<SpellAnnouncer>() : nullptr;
}

Routine SpellAnnouncer::AnnounceSpell(std::string spellName) {
    // The routine runs on the caster; the banner may be gone (scene change) by the time it resumes.
    Ref<SpellAnnouncer> self = this;
    if (Text* t = spellText.get()) t->text = spellName;
    if (GameObject* p = panel.get()) p->SetActive(true);
    co_await Wait(4.0);
    if (!self) co_return;
    if (GameObject* p = self->panel.get()) p->SetActive(false);
}
