#pragma once
// The banner of the battle screen that names the spell being cast. Casters find it by the tag
// "SpellAnnouncer" and start AnnounceSpell on themselves. Every announcement runs on its own:
// the text shows the latest name and each announcement hides the banner 4 s of scaled time
// after it began, so the banner goes when the earliest running one ends. The routine belongs to
// its caster: a caster removed meanwhile leaves the banner up until a later announcement ends.
#include <string>

#include "platform/engine/GameObject.hpp"

class Text;

class SpellAnnouncer : public Component {
public:
    static constexpr float kShowSeconds = 4.0f;

    Ref<Text> spellText;
    Ref<GameObject> panel;

    // Shows the name, waits 4 s, hides the banner. Start it on the caster:
    //   StartRoutine(spellAnnouncer->AnnounceSpell("Howl"));
    Routine AnnounceSpell(std::string spellName);

    // Takes the banner down at once (the fight is over); a later announcement shows it again.
    void Hide();

    // The announcer of the object tagged "SpellAnnouncer", or nullptr.
    static SpellAnnouncer* Find(World& world);
};
