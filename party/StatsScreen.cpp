/*
 * Turns live hero, player and stage values into display text. Static functions build the strings,
 * and the component methods find the values and write them into Text objects, skipping missing
 * ones. The three components differ in timing: StatsScreen writes when UpdateStats is called,
 * PlayerStatsInfo on each Update, and SetBestTimeText once in Start.
 */
#include "party/StatsScreen.hpp"

#include <cmath>
#include <cstdio>

#include "battle/PlayerCharHealth.hpp"
#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "frontend/MapController.hpp"
#include "battle/Character1Stats.hpp"
#include "party/ListFrame.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(StatsScreen) {
    using S = StatsScreen;
    t.Field("nameText", &S::nameText)
        .Doc("Text that shows the selected hero's name.")
        .Field("levelText", &S::levelText)
        .Doc("Kept for content; the level shows in expText.")
        .Field("expText", &S::expText)
        .Doc("Text that shows the selected hero's class, level and experience.")
        .Field("statsText", &S::statsText)
        .Doc("Text that shows the selected hero's statistics, each label left and its value right.")
        .Field("selectedCharacter", &S::selectedCharacter)
        .Doc("The selected hero, set by the hero selection.")
        .Field("selectedFrame", &S::selectedFrame)
        .Doc("The selected roster entry.")
        .Field("charModel", &S::charModel)
        .Doc("Kept for content; the page does not read it.")
        .Method("UpdateStats", &S::UpdateStats);
}

REGISTER_COMPONENT(PlayerStatsInfo) {
    t.Field("timePlayedText", &PlayerStatsInfo::timePlayedText)
        .Doc("Text that shows the player's name, time played and enemies downed.");
}

REGISTER_COMPONENT(SetBestTimeText) {
    t.Field("timeText", &SetBestTimeText::timeText).Doc("Text that shows the best time of the stage button beside it.");
}

namespace {
// Pads to two digits but never cuts: 7 gives "07" and 123 gives "123".
std::string TwoDigits(long long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld", v);
    return buf;
}
}  // namespace

std::string StatsScreen::ExperienceLine(const Character1Stats& s) {
    const int32_t level = s.currentLevel;
    // The highest level has no next threshold to measure against, so the total is shown.
    if (level >= Character1Stats::kMaxLevel) return "Total Exp: " + std::to_string(s.currentExp);
    const auto& table = s.levelRequirements;
    // An index outside the table reads as 0 instead of running past its end.
    auto at = [&](int32_t k) -> int64_t {
        return k >= 0 && static_cast<size_t>(k) < table.size() ? table[static_cast<size_t>(k)] : 0;
    };
    // Level 1 starts from no experience at all; the table's first entry is no threshold.
    const int64_t start = level <= 1 ? 0 : at(level - 1);
    // Entry k is the total experience at which level k ends. At level 3 with table[2] = 300 and
    // table[3] = 574, a total of 350 gives "Exp: 50/ 274". Levels below 1 use the end of level 1.
    const int64_t end = at(level < 1 ? 1 : level);
    return "Exp: " + std::to_string(s.currentExp - start) + "/ " + std::to_string(end - start);
}

std::string StatsScreen::StatsLines(int32_t health, int32_t armor, int32_t resistance, int32_t attack, int32_t speed) {
    // The zero line height makes the break after a label move down by nothing, so the
    // right-aligned value lands on the label's line. The 1em height before the value makes the
    // next break a real one. Both tags are needed for each row.
    return "<line-height=0><align=left>Health \n<line-height=1em><align=right>" + std::to_string(health) +
           " \n<line-height=0><align=left>Defense \n<line-height=1em><align=right>" + std::to_string(armor) +
           " \n<line-height=0><align=left>Resist \n<line-height=1em><align=right>" + std::to_string(resistance) +
           " \n<line-height=0><align=left>Attack \n<line-height=1em><align=right>" + std::to_string(attack) +
           " \n<line-height=0><align=left>Speed \n<line-height=1em><align=right>" + std::to_string(speed);
}

void StatsScreen::UpdateStats() {
    GameObject* hero = selectedCharacter.get();
    Character1Stats* s = hero ? hero->GetComponent<Character1Stats>() : nullptr;
    // Returning here leaves the texts of the previously selected hero in place.
    if (!s) return;  // a pet has no statistics page
    if (Text* t = nameText.get()) t->text = s->uniqueName;
    if (Text* t = expText.get())
        t->text = s->characterName + "\nLevel: " + std::to_string(s->currentLevel) + "\n" + ExperienceLine(*s);
    // The hero is known to exist here, since its statistics were found. The page shows starting
    // health, or 0 for a hero without a health component.
    auto* health = hero->GetComponent<PlayerCharHealth>();
    if (Text* t = statsText.get())
        t->text = StatsLines(health ? health->startingHealth : 0, s->armor, s->resistance, s->attackPower, s->speed);
}

void StatsScreen::HighlightSelected(GameObject* entry) {
    // Only the roster entry changes here. selectedCharacter and the texts stay as they are, so
    // showing another hero also takes a call to UpdateStats.
    HighlightRosterEntry(world(), entry);
    selectedFrame = entry;
}

std::string PlayerStatsInfo::RecordText(const std::string& username, float timePlayed, float enemiesDowned) {
    // Negative time counts as zero. Fractions are dropped at each step: 3725.9 seconds gives
    // 01:02:05. Hours do not wrap at a day, so 360000 seconds reads 100:00:00.
    const double t = timePlayed < 0 ? 0.0 : static_cast<double>(timePlayed);
    const long long hours = static_cast<long long>(std::floor(t / 3600.0));
    const long long minutes = static_cast<long long>(std::floor(std::fmod(t, 3600.0) / 60.0));
    const long long seconds = static_cast<long long>(std::floor(std::fmod(t, 60.0)));
    std::string out;
    // With no user name the whole line is left out, and the text starts at the time played.
    if (!username.empty()) out += "Username: " + username + "\n";
    char downed[64];
    // The general number format: no decimals for whole values, up to seven significant digits.
    std::snprintf(downed, sizeof downed, "%.7g", static_cast<double>(enemiesDowned));
    out += "Time Played: " + TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds) +
           "\nEnemies Downed: " + downed;
    return out;
}

void PlayerStatsInfo::Update() {
    Text* t = timePlayedText.get();
    PartyManager* pm = PartyManager::pm.get();
    if (!t || !pm) return;
    t->text = RecordText(GameController::username, pm->timePlayed, pm->enemiesDowned);
}

std::string SetBestTimeText::BestTimeText(int32_t seconds) {
    // Zero or less means no recorded time. Minutes are not split into hours, so 125 gives "02:05"
    // and 3700 gives "61:40".
    if (seconds <= 0) return "Best Time: -- : -- ";
    return "Best Time: " + TwoDigits(seconds / 60) + ":" + TwoDigits(seconds % 60);
}

void SetBestTimeText::Start() {
    PartyManager* pm = PartyManager::pm.get();
    Text* t = timeText.get();
    if (!pm || !t) return;
    // The stage of the stage button on the same object.
    const StageButton* stage = GetComponent<StageButton>();
    const int32_t stageNumber = stage ? stage->stageNumber : 0;
    // A missing StageButton or a negative number reads entry 0. A stage past the end of the
    // records gets 0 seconds, which BestTimeText shows as dashes.
    const size_t at = static_cast<size_t>(stageNumber < 0 ? 0 : stageNumber);
    t->text = BestTimeText(at < pm->records.size() ? pm->records[at] : 0);
}
