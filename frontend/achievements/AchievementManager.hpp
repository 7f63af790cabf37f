#pragma once
#include "platform/engine/WorldLocal.hpp"
// The achievements: a table of titles in three categories (the Achievements template in
// content), earned by title from all over the game, each with a reward (gold, or one of three
// unlocks) the player collects on the achievements screen. The first earning shows a banner. The flags belong to the player,
// so they travel in the player record (the roster manager's achievementsEarned and
// achievementsCollected), each achievement's bit keyed by its title in content (recordBits), not
// by its place in the table. Installations that kept the flags in the device's preference store
// (the title = 1 once earned, the title + "Collected" = 1 once collected) have them read into the
// record when it is loaded. The manager lives on the persistent controller object and publishes
// itself in AchievementManager::am.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

// One entry of the table.
struct Achievement {
    std::string category;     // "General", "Challenges" or "Collection": the list it shows in
    std::string name;         // the title, the key everywhere
    std::string description;
    bool completed = false;        // earned
    bool rewardCollected = false;  // reward taken
    // 100 or more: an amount of gold; below: an unlock (see AchievementManager::Unlock).
    int32_t gold = 0;
    // Its row on the achievements screen while that screen exists.
    Ref<GameObject> achievementRef;
    // Titles that must be earned first, and the title earned right after this one (no table
    // entry uses either today; the earn step honours them).
    std::vector<std::string> prerequisites;
    std::string child;

    bool IsUnlock() const { return gold < 100; }
};

class AchievementManager : public Component {
public:
    static WorldLocal<Ref<AchievementManager>> am;

    // The unlock rewards by their value in the table.
    enum Unlock : int32_t { kArchers = 0, kMonks = 1, kXPTalisman = 2 };

    // Seconds of each fade of a banner.
    float fadeTime = 0.5f;
    // A row of the achievements screen, and the banner of a first earning: child 0 an image,
    // 1 the title, 2 the description, 3 the reward picture, 4 the reward text.
    Prefab achievementPrefab;
    Prefab visualAchievement;
    // Shown in place of the reward once it is collected, and in a completed row's child 0.
    std::string checkmarkImg;
    std::string completedSprite;
    // Pictures of the unlock rewards by unlock value; also the game controller's reward banners.
    std::vector<std::string> rewardImages;
    // The canvas that holds the reward and new-spell banners, and the earning banners.
    Ref<GameObject> newSpellLearnedCanvas;
    // The mark that rewards wait for collection (handed over by the achievements screen).
    Ref<GameObject> indicator;
    // The achievements screen whose lists receive the rows (handed over by the screen); the
    // list objects are looked up beneath it, so another screen's lists of the same names
    // (the help screen's "General") are never taken.
    Ref<GameObject> screen;

    // The titles in the order of the player record's bits (content; append only, never
    // reorder: bit i of a saved record is the i-th title here).
    std::vector<std::string> recordBits;
    // The table in its fixed order.
    std::vector<Achievement> achievements;
    // Titles earned in this run, in the order they were earned.
    std::vector<std::string> earned;

    void Awake() override;

    // The record of a title, or none: an unknown title is logged and nothing else happens.
    Achievement* Find(const std::string& title);
    const Achievement* Find(const std::string& title) const;
    bool IsEarned(const std::string& title) const;
    bool IsCollected(const std::string& title) const;

    // Earns the achievement unless it is already earned (or a prerequisite is not): the flags
    // are stored and, outside a battle, the record saved at once (in a battle the battle's own
    // saves carry them), its row (if shown) is marked, its follow-on is earned, and a banner
    // fades in and out.
    void EarnAchievement(const std::string& title);
    // The flags of one achievement, written through to the player record's fields.
    void SaveAchievement(Achievement& a, bool completed, bool collected);
    // The table's flags from the roster manager's record fields (at creation and after every
    // applied record), with the flags an older installation kept in the preference store
    // (which then join the record); the rows shown are marked again.
    void LoadAchievements();
    // Every flag cleared, in the table and the record fields (a fresh player; tests).
    void ForgetAll();

    // Fills a row or banner with the title, description and reward, under the object named
    // parent (beneath the screen when there is one).
    void SetAchievementInfo(const std::string& parent, GameObject* row, const std::string& title);
    // One row per achievement in table order, then the indicator.
    void CreateAchievementList();
    GameObject* InstantiateAchievement(const std::string& parent, const std::string& title);
    void MarkCompleted(GameObject* row);
    void MarkCollected(GameObject* row);
    // Shows the indicator exactly while some earned achievement's reward is not collected.
    void CheckForUnCollected();
    bool AnyUncollected() const;

    // The first object named `name` beneath root, nearest levels first; none when there is none.
    static GameObject* FindBeneath(GameObject* root, const std::string& name);

    // Timed routine: the banner fades in over fadeTime, holds 3 s, fades out over fadeTime,
    // waits 3 s more and is removed. Earning banners take turns: the next of several earned
    // together fades in once the one before has faded out.
    Routine FadeAchievement(Ref<GameObject> banner);

private:
    // An earning's banner, shown once the banners earned before it have faded out.
    Routine ShowInTurn(Ref<GameObject> banner);
    // The earning banners not yet faded out, in the order they were earned.
    std::vector<Ref<GameObject>> bannerTurns_;
    // The table from content (the Achievements template; the game's own for a world without one).
    void BuildTable();
    // The achievement's bit in the record fields; 0 for a title recordBits does not list.
    int32_t Bit(const Achievement& a) const;
    GameObject* FindParent(const std::string& name) const;
};
