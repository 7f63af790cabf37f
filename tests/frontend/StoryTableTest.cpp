// The story table in content: its shape (line counts, speakers, placements, camera modes and
// breaks) and the lines the game relies on.
#include <gtest/gtest.h>

#include "tests/frontend/StoryFixture.hpp"

namespace {
// Checks the built story table through s.sm, which a new StoryWorld supplies to each test.
// SceneShape is one row of expected data: a scene's number, its line count and the indices of its
// break lines. The first test walks whole scenes, the next two sample single lines for speaker,
// side, camera and portrait, and the last rebuilds the table with another hero name. Scenes are
// indexed by their own number, so entry 0 exists but holds nothing.
struct SceneShape {
    int scene;
    size_t lines;
    std::vector<size_t> breaks;
};
}  // namespace

TEST(StoryTable, ThirteenScenesOfTheirLengthsWithTheirBreaks) {
    StoryWorld s;
    const SceneShape shapes[] = {
        {1, 15, {14}},          {2, 4, {3}},          {3, 9, {5, 8}},           {4, 9, {8}},
        {5, 3, {2}},            {6, 14, {13}},        {7, 13, {7, 12}},         {8, 3, {2}},
        {9, 20, {6, 9, 19}},    {10, 5, {4}},         {11, 8, {7}},             {12, 15, {3, 7, 10, 12, 14}},
        {13, 3, {2}},
    };
    ASSERT_EQ(s.sm->scenes.size(), 14u);
    EXPECT_TRUE(s.sm->scenes[0].empty());
    size_t total = 0;
    for (const SceneShape& shape : shapes) {
        SCOPED_TRACE(shape.scene);
        const auto& lines = s.sm->scenes[static_cast<size_t>(shape.scene)];
        ASSERT_EQ(lines.size(), shape.lines);
        total += lines.size();
        std::vector<size_t> breaks;
        // Breaks are gathered in ascending order, so one vector comparison checks both their
        // number and their places: scene 9 must yield exactly 6, 9 and 19.
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].isBreak()) {
                breaks.push_back(i);
                EXPECT_TRUE(lines[i].dialogue.empty());
            } else {
                EXPECT_FALSE(lines[i].dialogue.empty()) << "line " << i;
            }
        EXPECT_EQ(breaks, shape.breaks);
    }
    // Guards the expected rows themselves: a scene left out of shapes would pass the loop
    // unnoticed but leave this sum short of 121.
    EXPECT_EQ(total, 121u);
}

TEST(StoryTable, SpeakersPlacementsAndCamerasWhereTheGameRelyOnThem) {
    StoryWorld s;
    struct Row {
        int scene;
        size_t line;
        std::string speaker;
        int side;
        CameraModes camera;
    } rows[] = {
        {1, 0, "King Randolin III", 0, CameraModes::Nullish},
        {1, 7, "Lydia", 1, CameraModes::Nullish},
        {1, 8, "Falker", 1, CameraModes::Nullish},
        {3, 1, "???", 1, CameraModes::Nullish},
        {3, 4, "Tozoku", 1, CameraModes::Nullish},
        {7, 0, "???", 1, CameraModes::ActorTalking},
        {7, 2, "Caira Maeve", 1, CameraModes::Swing},
        {7, 7, "", 0, CameraModes::Manual},
        {7, 12, "", 0, CameraModes::Revolve},
        {8, 2, "", 0, CameraModes::Manual},
        {9, 4, "Shinreaku", 1, CameraModes::dynamicActorFocus},
        {9, 6, "", 0, CameraModes::SpellView},
        {9, 7, "Shinreaku", 0, CameraModes::Focus},
        {9, 15, "Lydia", 0, CameraModes::Still},
        {9, 19, "", 0, CameraModes::Still},
        {10, 3, "Lydia", 1, CameraModes::Nullish},
        {11, 2, "Tozoku", 0, CameraModes::Nullish},
        {12, 4, "Falker", 2, CameraModes::Focus},
        {12, 10, "", 0, CameraModes::Manual},
        {12, 11, "Falker", 2, CameraModes::Focus},
        {12, 13, "Lydia", 0, CameraModes::Nullish},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.scene) + ":" + std::to_string(r.line));
        const StoryDialogue& l = s.sm->scenes[static_cast<size_t>(r.scene)][r.line];
        EXPECT_EQ(l.speaker, r.speaker);
        EXPECT_EQ(l.showOnRightBinaryBool, r.side);
        EXPECT_EQ(l.cameraAngle, r.camera);
    }
    EXPECT_EQ(s.sm->scenes[1][0].dialogue, "Im glad you got my letter. Well need every commander we can get.");
    EXPECT_EQ(s.sm->scenes[1][13].dialogue, "We're on it your majesty");
}

TEST(StoryTable, PortraitsComeFromTheSpeaker) {
    StoryWorld s;
    const auto& sprites = s.sm->allSprites;
    ASSERT_EQ(sprites.size(), 5u);
    // A portrait is identified by its position in allSprites, so reordering that list changes who
    // is shown: 0 is King Randolin III, 1 Lydia, 2 Falker and 4 Caira Maeve.
    EXPECT_EQ(s.sm->scenes[1][0].portraitSprite, sprites[0]);
    EXPECT_EQ(s.sm->scenes[1][7].portraitSprite, sprites[1]);
    EXPECT_EQ(s.sm->scenes[1][8].portraitSprite, sprites[2]);
    EXPECT_EQ(s.sm->scenes[9][1].portraitSprite, sprites[3]);
    EXPECT_EQ(s.sm->scenes[7][2].portraitSprite, sprites[4]);
    EXPECT_EQ(s.sm->scenes[3][1].portraitSprite, "") << "??? has no portrait";
    EXPECT_EQ(s.sm->scenes[3][4].portraitSprite, "") << "Tozoku has no portrait";
    EXPECT_EQ(s.sm->scenes[1][14].portraitSprite, "");
}

TEST(StoryTable, TheKnightLineNamesTheFirstHeroAndTheStartingKnightRewritesIt) {
    StoryWorld s;
    PartyManager* pm = PartyManager::pm.get();
    pm->char1Name = "Aldric";
    // The hero's name goes into the text while the table is built, so a changed char1Name needs a
    // new build to show.
    s.sm->BuildTable();
    EXPECT_EQ(s.sm->scenes[1][5].dialogue, "Ive assigned Aldric the knight to your squad to fight in combat.");
    pm->char1class.clear();
    pm->GiveFreeKnight();
    // The expected text reads char1Name after the gift, so it holds whatever the knight is called.
    // "unit" in place of "squad" proves the line was rewritten without another BuildTable call.
    EXPECT_EQ(s.sm->scenes[1][5].dialogue,
              "Ive assigned " + pm->char1Name + " the knight to your unit to fight in combat.");
    EXPECT_EQ(s.sm->scenes[1][5].speaker, "King Randolin III");
}
