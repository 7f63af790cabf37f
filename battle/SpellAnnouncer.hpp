#pragma once
// The banner of the battle screen that names the spell being cast. Casters find it by the tag
// "SpellAnnouncer" and start AnnounceSpell on themselves. The text shows the latest name and
// the banner hides 4 s of scaled time after the latest announcement; the banner keeps that
// timer itself, so a caster that is removed meanwhile leaves no banner behind and an earlier
// announcement never cuts a later one short.
#include <cstdint>
#include <string>

#include "platform/engine/GameObject.hpp"

class Text;

class SpellAnnouncer : public Component {
public:
    static constexpr float kShowSeconds = 4.0f;

    Ref<Text> spellText;
    Ref<GameObject> panel;

    // Shows the name and (re)starts the banner's 4 s. Start it on the caster:
    //   StartRoutine(spellAnnouncer->AnnounceSpell("Howl"));
    Routine AnnounceSpell(std::string spellName);
    // The same, as a plain call.
    void Show(const std::string& spellName);

    // The announcer of the object tagged "SpellAnnouncer", or nullptr.
    static SpellAnnouncer* Find(World& world);

private:
    Routine HideAfter(uint64_t announcement);
    uint64_t announcement_ = 0;
};
