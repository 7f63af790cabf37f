#pragma once
// The banner of the battle screen that names the spell being cast. Casters find it by the tag
// "SpellAnnouncer" and start AnnounceSpell on themselves, so an announcement ends with its
// caster; each one runs on its own, the text always shows the latest name and the banner hides
// when the earliest running announcement ends.
#include <string>

#include "platform/engine/GameObject.hpp"

class Text;

class SpellAnnouncer : public Component {
public:
    Ref<Text> spellText;
    Ref<GameObject> panel;

    // Shows the name, waits 4 s of scaled time, hides the banner. Start it on the caster:
    //   StartRoutine(spellAnnouncer->AnnounceSpell("Howl"));
    Routine AnnounceSpell(std::string spellName);

    // The announcer of the object tagged "SpellAnnouncer", or nullptr.
    static SpellAnnouncer* Find(World& world);
};
