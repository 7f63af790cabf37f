/*
 * Turns a hero's stored level, experience, spell points and gear into its battle numbers.
 * GainExperience adds to the running total, climbs one level per pass through the threshold table
 * and calls SetStats at each step. SetStats derives every value afresh from base values, level and
 * equipment, writes maximum health into the health component and sets the class's spell
 * multipliers, so repeated calls do not add up. The table has to be filled before experience is
 * counted: Awake does that, and Start then recounts the stored experience. Titles and spell
 * announcements follow a gain, except on another peer's hero in an online battle.
 */
#include "battle/Character1Stats.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "battle/BattleManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/ScrollingBattleText.hpp"
#include "core/CharacterEquipment.hpp"
#include "core/EarnedTitles.hpp"
#include "core/GameController.hpp"
#include "core/HeroClasses.hpp"
#include "core/PlayerRecordChecks.hpp"
#include "core/SceneIndex.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "battle/ClassSpells.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/NetworkView.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Ui.hpp"

// The bounds for level and experience come from the same constants that size the level table and
// clamp the total in GainExperience, so the three stay in step.
REGISTER_COMPONENT(Character1Stats) {
    using S = Character1Stats;
    t.Field("uniqueName", &S::uniqueName)
        .Doc("The hero's own name, shown on its frames and kept in the roster.")
        .Field("characterName", &S::characterName)
        .Doc("The hero's class as players read it (\"Knight\", \"Priest\", ..., \"Frost Mage\"); it names "
             "the class's third and passive spells.")
        .Field("currentLevel", &S::currentLevel, {0, S::kMaxLevel})
        .Doc("The hero's level, 1 to 40; in its first frame it rises to the level its experience has earned.")
        .Field("currentExp", &S::currentExp, {0, record_range::kMaxExperience})
        .Doc("The hero's experience, counted from the start and never reset at a level-up.")
        .Field("spell1Points", &S::spell1Points)
        .Doc("Upgrade points bought for the hero's first spell; each makes it stronger.")
        .Field("spell2Points", &S::spell2Points)
        .Doc("Upgrade points bought for the hero's second spell; each makes it stronger.")
        .Field("spell3Points", &S::spell3Points)
        .Doc("Upgrade points bought for the hero's third spell; each makes it stronger.")
        .Field("levelRequirements", &S::levelRequirements)
        .Doc("Experience needed to leave each level, by level; rebuilt from the level formula when the hero "
             "is made, so values given here are replaced.")
        .Field("baseSpeed", &S::baseSpeed)
        .Doc("The class's speed before gear; 100 swings every 4 seconds, each point more shortens the swing "
             "by 0.02 seconds.")
        .Field("baseArmor", &S::baseArmor)
        .Doc("Armour before gear and levels; it lowers the physical damage the hero takes.")
        .Field("baseResistance", &S::baseResistance)
        .Doc("Magic resistance before gear; it lowers the magic damage the hero takes.")
        .Field("attackPowerOnLevelUp", &S::attackPowerOnLevelUp)
        .Doc("Attack power gained per level above 1, on top of the 10 every hero starts with.")
        .Field("baseHealth", &S::baseHealth)
        .Doc("Maximum health at level 1, before gear.")
        .Field("healthOnLevelUp", &S::healthOnLevelUp)
        .Doc("Maximum health gained per level above 1.")
        .Field("armorOnLevelUp", &S::armorOnLevelUp)
        .Doc("Armour gained per level above 1.")
        .Field("baseCritChance", &S::baseCritChance)
        .Doc("Chance of a critical hit before gear, in crit points.")
        .Field("xpTrinket", &S::xpTrinket)
        .Doc("Set by an equipped experience trinket: every experience the hero gains counts twice.")
        .Method("GainExperience", &S::GainExperience)
        .Method("SetStats", &S::SetStats)
        .Method("Victory", &S::Victory);
}

namespace {

// Main menu and world map: heroes stand there for show, so a level-up floats no text.

float SpellMultiplier(int32_t points, float perPoint) { return 1.0f + perPoint * static_cast<float>(points); }

}  // namespace

// ---------------------------------------------------------------- level table

int32_t Character1Stats::LevelThreshold(int32_t level) {
    // All steps stay in float, because another precision or order could move a rounded threshold.
    // Level 1 gives 150, level 2 gives 424 (2.828 x 150) and level 4 gives 1200 (8 x 150).
    float threshold = std::pow(static_cast<float>(level), 1.5f);
    threshold = threshold * 100.0f;
    threshold = threshold * 1.5f;
    return RoundToInt(threshold);
}

// Overwrites entries 0 to 40 whatever they held, so calling it again is harmless. Entries beyond
// 40 in a longer table stay as they are.
void Character1Stats::FillLevelTable() {
    if (levelRequirements.size() < kLevelTableSize) {
        // A template that brings a table brings all 41 entries; a shorter one is extended
        // rather than read past its end. Without a table the component builds its own.
        if (!levelRequirements.empty() && gameObject())
            world().services().Log("levelRequirements of " + gameObject()->name + " holds " +
                                   std::to_string(levelRequirements.size()) + " entries; extended to " +
                                   std::to_string(kLevelTableSize));
        levelRequirements.resize(kLevelTableSize, 0);
    }
    // Experience is never below 0, so -1 lets a hero at level 0 pass the first test at once and
    // become level 1.
    levelRequirements[0] = -1;
    for (int32_t k = 1; k <= kMaxLevel; ++k) levelRequirements[static_cast<size_t>(k)] = LevelThreshold(k);
}

// ---------------------------------------------------------------- hooks

void Character1Stats::Awake() {
    playerCharHealth = GetComponent<PlayerCharHealth>();
    anim = GetComponent<Animator>();
    FillLevelTable();
}

// A gain of 0 runs the ordinary climb on the stored total. A hero stored at level 1 with 500
// experience passes 150 and 424, stops below 779 and ends at level 3. The flag must stay set until
// the call returns, since the nested calls read it too.
void Character1Stats::Start() {
    recounting_ = true;
    GainExperience(0);
    recounting_ = false;
}

// ---------------------------------------------------------------- experience

void Character1Stats::GainExperience(int32_t experience) {
    // A level below 0 is not a level; it counts as 0, which the table raises to 1 at once.
    if (currentLevel < 0) currentLevel = 0;
    // The table is a public field and may still be short here; the lookup below indexes it by
    // level without a check of its own.
    if (levelRequirements.size() < kLevelTableSize) FillLevelTable();

    // Whole amounts only, and never past what the player record takes: a hero above the
    // bound would be saved and then refused, with the whole roster, at the next start.
    int64_t gained = static_cast<int64_t>(experience) * (xpTrinket ? 2 : 1);
    // The sum is made in 64 bits, so neither the doubling nor the addition can overflow before the
    // clamp. The trinket doubles losses as well: -50 counts as -100, and a total below 0 ends at
    // 0.
    int64_t total = static_cast<int64_t>(currentExp) + gained;
    total = std::clamp<int64_t>(total, 0, record_range::kMaxExperience);
    currentExp = static_cast<int32_t>(total);

    // The level test comes first, so the index is at most 39 and level 40 never advances. Reaching
    // a threshold exactly is enough: 150 experience leaves level 1.
    auto reachesNextLevel = [this] {
        return currentLevel <= kMaxLevel - 1 && currentExp >= levelRequirements[static_cast<size_t>(currentLevel)];
    };
    if (reachesNextLevel()) {
        currentLevel += 1;
        // Recalculated before the text and before the next climb, so the values match the new
        // level at every step.
        SetStats();
        if (!recounting_) ShowLevelUpText();
        // One large award climbs several levels, each with its own recalculation and text.
        if (reachesNextLevel()) GainExperience(0);
    } else if (currentLevel == 0) {
        // Even a negative total leaves a hero at level 1 at least.
        currentLevel = 1;
        SetStats();
    }

    // Such a copy has still gained its level and statistics above; only titles and spell
    // announcements are left out.
    if (IsRemoteCopyInOnlineBattle()) return;

    // In a climb of several levels the innermost call gets here first, already at the final level,
    // and each outer call then repeats the checks.
    CheckForAchievements();
    const int scene = world().activeSceneIndex();
    if (scene != scenes::kMainMenu && scene != scenes::kWorldMap) CheckForNewSpells();
}

// Does nothing without a health component, a text template or a scene other than the menu and the
// map. The lookup covers a call made before the cached reference is set.
void Character1Stats::ShowLevelUpText() {
    PlayerCharHealth* health = playerCharHealth.get();
    if (!health) health = GetComponent<PlayerCharHealth>();
    if (!health || !health->battleText) return;
    if (health->scene == scenes::kMainMenu || health->scene == scenes::kWorldMap) return;
    if (ScrollingBattleText* floating = ScrollingBattleText::Spawn(health->battleText, *gameObject()))
        floating->levelUp = true;
}

// Needs a network view, a running battle manager, a foreign owner and a versus or cooperative
// battle together. If one is missing, the hero counts as local and its checks run.
bool Character1Stats::IsRemoteCopyInOnlineBattle() const {
    auto* view = GetComponent<NetworkView>();
    BattleManager* bm = BattleManager::bm.get();
    return view && bm && !view->IsMine() && (bm->pvpBattle || bm->coopBattle);
}

void Character1Stats::CheckForAchievements() {
    static const struct {
        int32_t level;
        const char* title;
    } kLevelTitles[] = {{10, "Level 10"}, {20, "Level 20"}, {30, "Level 30"}, {40, "Level 40"}};
    // Every title up to the current level is passed on each time, not just the newest: at level 25
    // both "Level 10" and "Level 20" go to Earn.
    for (const auto& t : kLevelTitles)
        if (currentLevel >= t.level) earned_titles::Earn(world(), t.title);
}

void Character1Stats::CheckForNewSpells() {
    world().services().Log("Checking for new spells");
    GameController* gc = GameController::gameController.get();
    auto* unit = GetComponent<BaseCharacterClass>();
    if (!gc || !unit) return;
    auto announce = [&](int32_t spellID) {
        const std::string message = "Your " + characterName + " has learned " + SpellName(spellID) + ".";
        gc->DisplayReward(message, spellID, true);
    };
    // The comparison is "at least", so a jump past the learn level still announces the spell. The
    // flag on the hero's class component then stops the later checks from announcing it again.
    // Both spells can be announced in one call.
    if (currentLevel >= gc->passiveLearnLevel && !unit->passiveSpellLearned) {
        announce(PassiveSpellID());
        unit->passiveSpellLearned = true;
    }
    if (currentLevel >= gc->thirdSpellLearnLevel && !unit->spell3Learned) {
        announce(ThirdSpellID());
        unit->spell3Learned = true;
    }
}

// ---------------------------------------------------------------- statistics

float Character1Stats::SwingTimeForSpeed(int32_t speedValue) {
    // Beyond 200 the remainder counts, not the excess: 400 swings like 200 again.
    const float extra = speedValue <= 200 ? 0.0f : static_cast<float>(speedValue % 200) * 0.01f;
    const float clamped = static_cast<float>(std::clamp(speedValue, 0, 200));
    // Speed 150 gives 4 - 1 = 3 s. Speed 250 is clamped to 200 and has a remainder of 50, so it
    // gives 4 - (0.5 + 2) = 1.5 s. The largest remainder, 199, still leaves 0.01 s, so the result
    // stays above zero.
    return 4.0f - (extra + (clamped - 100.0f) * 0.02f);
}

float Character1Stats::DefaultSwingTime() const { return 4.0f - 0.02f * static_cast<float>(baseSpeed - 100); }

void Character1Stats::SetStats() {
    auto* gear = GetComponent<CharacterEquipment>();
    // This call comes before the gear totals are read, and its counterpart with true comes after
    // all results are written. Keep the whole calculation between the two.
    if (gear) gear->StartEquipmentEffects(false);

    // A stored level of 0 or below is computed as level 1.
    const int32_t level = std::max(currentLevel, 1);
    const float levelsGained = static_cast<float>(level - 1);
    const int32_t gearDamage = gear ? gear->damage : 0;
    const int32_t gearSpeed = gear ? gear->speed : 0;
    const int32_t gearCrit = gear ? gear->critPoints : 0;
    const int32_t gearArmor = gear ? gear->armor : 0;
    const int32_t gearResist = gear ? gear->resist : 0;
    const int32_t gearHealth = gear ? gear->health : 0;

    attackPower = RoundToInt(attackPowerOnLevelUp * levelsGained) + gearDamage + 10;
    // The hit follows the base speed: equipment speed shortens the swing, not the hit.
    const float speedFactor = 4.0f + static_cast<float>(baseSpeed - 100) * -0.02f;
    // The halving is an integer division, so an odd point of attack power adds no damage: at base
    // speed 100, attack power 24 and 25 both give 4 x 12 = 48. Attack power must be set first, as
    // healing uses it too.
    damage = RoundToInt(speedFactor * static_cast<float>(attackPower / 2));
    healing = RoundToInt(static_cast<float>(attackPower) * 1.5f);
    speed = baseSpeed + gearSpeed;
    swingTime = SwingTimeForSpeed(speed);
    critChance = static_cast<float>(RoundToInt(baseCritChance + static_cast<float>(gearCrit)));
    armor = baseArmor + gearArmor + RoundToInt(armorOnLevelUp * levelsGained);
    resistance = baseResistance + gearResist;

    GameController* gc = GameController::gameController.get();
    const bool inCombat = gc && gc->inCombat;
    const float healthFactor = gc ? gc->multiplyPlayerHealthBy : 1.0f;
    if (!playerCharHealth) playerCharHealth = GetComponent<PlayerCharHealth>();
    if (PlayerCharHealth* health = playerCharHealth.get()) {
        const float levelHealth = healthOnLevelUp * levelsGained + static_cast<float>(baseHealth);
        // With base health 100, 12.5 per level, level 5, 30 from gear and a factor of 1, this is
        // 50 + 100 + 30 = 180. Only the maximum changes; current health is not touched here.
        health->startingHealth = RoundToInt(healthFactor * (levelHealth + static_cast<float>(gearHealth)));
        if (inCombat)
            if (Slider* bar = health->healthSlider.get()) bar->maxValue = static_cast<float>(health->startingHealth);
    }

    SetSpellMultipliers();
    // inCombat is true only when the controller exists, so the pointer needs no second test.
    if (inCombat) gc->UpdateUI();

    if (gear) gear->StartEquipmentEffects(true);
}

void Character1Stats::SetSpellMultipliers() {
    const heroclass::Row* row = heroclass::Of(gameObject());
    if (!row) return;
    BaseCharacterClass* hero = row->find(*gameObject());
    const std::array<int32_t, 3> points{spell1Points, spell2Points, spell3Points};
    for (size_t k = 0; k < points.size(); ++k)
        hero->*row->multipliers[k] = SpellMultiplier(points[k], row->multiplierPerPoint[k]);
}

// ---------------------------------------------------------------- class spells and looks

int32_t Character1Stats::PassiveSpellID() const { return ClassSpellsOf(characterName).passiveSpell; }

// Looked up by the class string rather than the hero component, so an unknown string yields spell
// ID 0.
int32_t Character1Stats::ThirdSpellID() const { return ClassSpellsOf(characterName).thirdSpell; }

// A hero without a health component still poses; only one known to be dead is held back.
void Character1Stats::Victory() {
    PlayerCharHealth* health = playerCharHealth.get();
    if (health && health->dead) return;
    if (Animator* a = anim.get()) a->SetTrigger("Victory");
}
