#pragma once
// The statistics readouts: the character menu's statistics page for the selected hero, the
// player's overall record, and a stage button's best time. Every text is rebuilt from the
// live values.
#include <cstdint>
#include <string>

#include "platform/engine/GameObject.hpp"

class Text;
class Character1Stats;

class StatsScreen : public Component {
public:
    Ref<Text> nameText, levelText, expText;
    Ref<Text> statsText;  // rich text: each label left and its value right on one line
    Ref<GameObject> selectedCharacter;  // the selected hero, set by the hero selection
    Ref<GameObject> selectedFrame;      // the selected roster entry
    Ref<GameObject> charModel;

    // Rewrites nameText, expText and statsText for selectedCharacter.
    void UpdateStats();
    // Every roster entry white, the given one grey; it becomes selectedFrame.
    void HighlightSelected(GameObject* entry);

    // "Exp: 50/ 274" within a level, "Total Exp: N" at the highest level.
    static std::string ExperienceLine(const Character1Stats& s);
    static std::string StatsLines(int32_t health, int32_t armor, int32_t resistance, int32_t attack, int32_t speed);
};

// The player's overall record, every frame.
class PlayerStatsInfo : public Component {
public:
    Ref<Text> timePlayedText;
    void Update() override;
    static std::string RecordText(const std::string& username, float timePlayed, float enemiesDowned);
};

// A stage button's best time, written once when the button starts.
class SetBestTimeText : public Component {
public:
    Ref<Text> timeText;
    // Writes the best time of the StageButton on the same object (its stage number indexes
    // PartyManager::records).
    void Start() override;
    static std::string BestTimeText(int32_t seconds);
};
