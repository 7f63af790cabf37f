#pragma once
// The battle's spell bar, found by the tag "SpellBarManager". It holds the party's global
// cooldown and ultimate points and reveals the ultimate button when they are full, and shows a
// notice on its description panel for 2 s. The hero frames with their spell buttons come with
// the spell buttons themselves; until then the frame operations change nothing.
#include <cstdint>
#include <string>

#include "platform/engine/GameObject.hpp"

class Text;

class SpellBarManager : public Component {
public:
    // The global cooldown is always complete.
    bool noGCD = false;
    // The ultimate is available in this battle.
    bool ultsEnabled = false;
    // Points that fill the ultimate bar.
    int32_t maxUltPoints = 100;
    // Seconds of the global cooldown elapsed, 0 to globalCooldown; complete when equal.
    float globalCDTimer = 1.0f;
    float globalCooldown = 1.0f;
    // Points gathered, 0 to maxUltPoints.
    int32_t ultimatePoints = 0;
    // The ultimate points bar and the ultimate button, shown once the points are full.
    Ref<GameObject> ultBar;
    Ref<GameObject> ultimateButton;
    // The description text; its parent object is the description panel.
    Ref<Text> spellDesText;
    // The description panel is showing and its timer runs.
    bool countingDown = false;
    float hideTimer = 0.0f;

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

    // The spell-button frames of formation slots 1..10 (entries 0..9 of BattleManager::party);
    // heroes that change places exchange their entries.
    Ref<GameObject> frame1, frame2, frame3, frame4, frame5, frame6, frame7, frame8, frame9, frame10;
    // frame1..frame10 by formation entry 0..9.
    Ref<GameObject>& Frame(int entry);

    // Shows a spell's name and description on the panel for 2 s (not in the ten-hero battle).
    void ShowSpellDescription(int32_t /*spellID*/) {}

    // Building and removing the hero frames.
    void SpawnButtons() {}
    // A hero fell: its spell buttons leave the bar. A hero was revived: both bars are rebuilt.
    void CharacterDeath() {}
    void SpawnButtonsBarOne() {}
    void SpawnButtonsBarTwo() {}

private:
    void ShowNotice(const std::string& text);
};
