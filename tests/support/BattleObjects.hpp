#pragma once
// Objects of a battle scene that the game code finds by their tag, as a test builds them.
#include <string>

#include "battle/SpellAnnouncer.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

namespace test_support {

// An object of the name, tagged as the game code looks it up, holding a new component C.
template <class C>
C* AddTagged(World& w, const std::string& name, const std::string& tag, GameObject* parent = nullptr) {
    GameObject* o = w.CreateObject(name, parent);
    o->tag = tag;
    return o->AddComponent<C>();
}

// The spell banner: its announcer, the panel (hidden until a name shows) and the name's text.
inline SpellAnnouncer* AddSpellBanner(World& w) {
    auto* banner = AddTagged<SpellAnnouncer>(w, "SpellBanner", "SpellAnnouncer");
    GameObject* panel = w.CreateObject("Panel", banner->gameObject());
    panel->SetActive(false);
    banner->panel = panel;
    banner->spellText = w.CreateObject("Text", banner->gameObject())->AddComponent<Text>();
    return banner;
}

}  // namespace test_support
