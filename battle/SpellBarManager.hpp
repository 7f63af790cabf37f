#pragma once
// The battle's spell bar, found by the tag "SpellBarManager". For every occupied formation slot
// it builds a frame from the button-set template of the hero's class, with the hero's two spell
// buttons, and removes the frame when the hero falls. It holds the party's global cooldown and
// ultimate points, reveals the ultimate button when the points are full, and shows a spell's
// name and description (or a notice) on its description panel for 2 s.
//
// Bar one serves formation slots 1 to 5; in the ten-hero battle bar two (barTwo set, barOne
// pointing at bar one) builds the frames of slots 6 to 10 and hands them to bar one.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class BattleManager;
class GameController;
class Image;
class Slider;
class Text;

class SpellBarManager : public Component {
public:
    // The global cooldown is always complete.
    bool noGCD = false;
    // The ultimate is available in this battle; never switched off once on.
    bool ultsEnabled = false;
    // Points that fill the ultimate bar.
    int32_t maxUltPoints = 100;
    // This bar is bar two (formation slots 6 to 10).
    bool barTwo = false;
    // Seconds of the global cooldown elapsed, 0 to globalCooldown; complete when equal.
    float globalCDTimer = 1.0f;
    float globalCooldown = 1.0f;
    Ref<Slider> ultimateSlider;
    // Points gathered, 0 to maxUltPoints.
    int32_t ultimatePoints = 0;
    // The icon of every spell by spell ID: sprite names, and the colour of the button's "Icon".
    std::vector<std::string> icons;
    std::vector<Color> iconColors;
    // The ultimate points bar and the ultimate button, shown once the points are full.
    Ref<GameObject> ultBar;
    Ref<GameObject> ultimateButton;
    // The button-set template of each class group.
    Prefab tankButtons, healerButtons, berserkerButtons, mageButtons, archerButtons, supportButtons;
    // The spell-button frames of formation slots 1..10 (entries 0..9 of BattleManager::party);
    // heroes that change places exchange their entries. A removed frame counts as empty.
    Ref<GameObject> frame1, frame2, frame3, frame4, frame5, frame6, frame7, frame8, frame9, frame10;
    Ref<GameController> gameController;
    // Radial display of the global cooldown.
    Ref<Image> cooldownSpiral;
    // On bar two: bar one, which receives frames 6 to 10.
    Ref<SpellBarManager> barOne;
    // The description text; its parent object is the description panel.
    Ref<Text> spellDesText;
    Ref<BattleManager> bm;
    // The description panel is showing and its timer runs.
    bool countingDown = false;
    float hideTimer = 0.0f;
    // Where the frames go: slot k of a row (k = entry % 5) stands k x frameSpacing to the right
    // of the template's place, the second row (entries 5 to 9) rowSpacing above it.
    float frameSpacing = 320.0f;
    float rowSpacing = 190.0f;

    void Awake() override;
    // Takes the global cooldown's length (complete at the start), decides whether this battle
    // has the ultimate and brings back the points carried from the last battle.
    void Start() override;
    void Update() override;

    // +1 per hero auto-attack hit, +3 per spell cast. Points beyond the cap are dropped; full
    // points show the ultimate button once ultimates are enabled and the tutorial has reached
    // stage 30 (the next gain tests again when they have not).
    void GainUltimatePoints(int32_t pointsGained);
    // The global cooldown starts.
    void ResetGCD() { globalCDTimer = 0.0f; }
    void ResetULtimatePoints() { ultimatePoints = 0; }
    // The refusal of a target swap that the front line blocks.
    void CannotChangeTarget();
    // Shows a spell's name and description on the panel for 2 s (not in the ten-hero battle).
    void ShowSpellDescription(int32_t spellID);

    // frame1..frame10 by formation entry 0..9.
    Ref<GameObject>& Frame(int entry);

    // Builds the missing frames: bar two those of slots 6 to 10, any other bar those of 1 to 5.
    void SpawnButtons();
    void SpawnButtonsBarOne();
    // Slots 6 to 10, only in the ten-hero battle.
    void SpawnButtonsBarTwo();
    // The button-set template of a hero's class; empty for a member of no hero class.
    Prefab FindClass(const GameObject* partyMember) const;
    // Removes the frames of fallen heroes; a cast they had granted gives the global cooldown back.
    void CharacterDeath();

private:
    void ShowNotice(const std::string& text);
    void BuildFrames(int first, int last);
};
