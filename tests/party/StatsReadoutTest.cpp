// The statistics readouts: the character menu's statistics page, the player's overall record
// and a stage's best time, with the rule's own numbers.
#include "party/StatsScreen.hpp"

#include "battle/Character1Stats.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/support/GameWorld.hpp"

namespace {
// Compares the text of the statistics readouts as whole strings, so spacing, zero padding and
// layout tags count as much as the numbers. The fixture gives a test a fresh world with one hero,
// whose statistics the test fills in before it asks StatsScreen for the experience line or for a
// whole page. The player record and best time tests use no world, because their functions work
// from the values passed in.
struct OneHero : ::testing::Test {
    World world;
    Character1Stats* stats = nullptr;
    void SetUp() override {
        GameObject* hero = world.CreateObject("Hero");
        stats = hero->AddComponent<Character1Stats>();
        stats->characterName = "Knight";
    }
};
}  // namespace

TEST_F(OneHero, TheExperienceLineCountsWithinTheLevel) {
    struct Row {
        int32_t level, exp;
        const char* line;
    } rows[] = {
        {1, 0, "Exp: 0/ 150"},  // level 1 starts from nothing
        {1, 149, "Exp: 149/ 150"},
        {2, 200, "Exp: 50/ 274"},
        {39, Character1Stats::LevelThreshold(38) + 5, nullptr},
        {40, 123456, "Total Exp: 123456"},
    };
    for (const Row& r : rows) {
        // currentExp is a running total, and the line takes off what the earlier levels needed:
        // 200 at level 2 is 150 + 50, so it reads 50 of 274.
        stats->currentLevel = r.level;
        stats->currentExp = r.exp;
        if (r.line) {
            EXPECT_EQ(StatsScreen::ExperienceLine(*stats), r.line) << "level " << r.level;
        } else {
            // The row without a text gets its expectation from the threshold table: level 39 runs
            // from LevelThreshold(38) to LevelThreshold(39), and its total lies 5 past the start.
            // Level 40 shows the bare total instead.
            const int32_t span = Character1Stats::LevelThreshold(39) - Character1Stats::LevelThreshold(38);
            EXPECT_EQ(StatsScreen::ExperienceLine(*stats), "Exp: 5/ " + std::to_string(span));
        }
    }
}

TEST_F(OneHero, ThePageShowsNameClassLevelAndFiveStatistics) {
    GameObject* page = world.CreateObject("Page");
    auto* screen = page->AddComponent<StatsScreen>();
    for (const char* label : {"Name", "Exp", "Stats"}) {
        GameObject* t = world.CreateObject(label, page);
        Text* text = t->AddComponent<Text>();
        if (std::string(label) == "Name") screen->nameText = text;
        if (std::string(label) == "Exp") screen->expText = text;
        if (std::string(label) == "Stats") screen->statsText = text;
    }
    stats->uniqueName = "Arthur";
    stats->currentLevel = 2;
    stats->currentExp = 200;
    stats->armor = 18;
    stats->resistance = 7;
    stats->attackPower = 31;
    stats->speed = 100;
    screen->selectedCharacter = stats->gameObject();
    screen->UpdateStats();
    EXPECT_EQ(screen->nameText->text, "Arthur");
    EXPECT_EQ(screen->expText->text, "Knight\nLevel: 2\nExp: 50/ 274");
    // The test sets no health, hence the 0. A line height of 0 keeps the value on its label's row,
    // and 1em then moves on to the next statistic.
    EXPECT_EQ(screen->statsText->text,
              "<line-height=0><align=left>Health \n<line-height=1em><align=right>0 \n<line-height=0><align=left>Defense "
              "\n<line-height=1em><align=right>18 \n<line-height=0><align=left>Resist \n<line-height=1em><align=right>7 "
              "\n<line-height=0><align=left>Attack \n<line-height=1em><align=right>31 \n<line-height=0><align=left>Speed "
              "\n<line-height=1em><align=right>100");
}

TEST(PlayerRecordReadout, TimePlayedAndEnemiesDowned) {
    struct Row {
        const char* user;
        float seconds, downed;
        const char* text;
    } rows[] = {
        {"", 3725.0f, 12.0f, "Time Played: 01:02:05\nEnemies Downed: 12"},
        {"", 5.0f, 0.0f, "Time Played: 00:00:05\nEnemies Downed: 0"},
        {"", 360000.0f + 123.0f, 1234567.0f, "Time Played: 100:02:03\nEnemies Downed: 1234567"},
        {"sam", 59.9f, 2.5f, "Username: sam\nTime Played: 00:00:59\nEnemies Downed: 2.5"},
    };
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. Hours run on past 99, 59.9 is cut to 59
    // rather than rounded up, and an empty user leaves out the name line.
    for (const Row& r : rows) EXPECT_EQ(PlayerStatsInfo::RecordText(r.user, r.seconds, r.downed), r.text);
}

TEST(BestTimeReadout, MinutesAndSecondsOrNone) {
    // Zero seconds stands for no time yet. Minutes do not roll over into hours, so 6000 reads
    // 100:00.
    EXPECT_EQ(SetBestTimeText::BestTimeText(0), "Best Time: -- : -- ");
    EXPECT_EQ(SetBestTimeText::BestTimeText(59), "Best Time: 00:59");
    EXPECT_EQ(SetBestTimeText::BestTimeText(125), "Best Time: 02:05");
    EXPECT_EQ(SetBestTimeText::BestTimeText(6000), "Best Time: 100:00");
}
