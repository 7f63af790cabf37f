// The rich-text tags our texts use, read into lines of styled runs.
#include <gtest/gtest.h>

#include "platform/ui/RichText.hpp"

using ui::LineAlign;
using ui::ParseRichText;

TEST(RichText, TheHeroFramesNameAndHealthShareOneLine) {
    // A tag after the line break belongs to the second line, so the first keeps advance 0 and
    // Left, while the second takes 1em = 20 and Right.
    auto lines = ParseRichText("<line-height=0><align=left>Sir Ann\n<line-height=1em><align=right>321/500", Color::white(), 20);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].align, LineAlign::Left);
    EXPECT_FLOAT_EQ(lines[0].advance, 0) << "the second line is drawn on the first";
    ASSERT_EQ(lines[0].runs.size(), 1u);
    EXPECT_EQ(lines[0].runs[0].text, "Sir Ann");
    EXPECT_EQ(lines[1].align, LineAlign::Right);
    EXPECT_FLOAT_EQ(lines[1].advance, 20) << "1em is one font size";
    EXPECT_EQ(lines[1].runs[0].text, "321/500");
}

TEST(RichText, ColoursSizesAndStylesNestAndClose) {
    // Six runs come out, one for each change of style. 150% of the base size 20 gives 30. The
    // closing size tag returns to 20 before +4 is added, so f is 24 and not 34.
    auto lines = ParseRichText("a<color=#FF000080>b<b>c</b><size=150%>d</size></color><i>e</i><size=+4>f", Color::white(), 20);
    ASSERT_EQ(lines.size(), 1u);
    const auto& r = lines[0].runs;
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0].color, Color::white());
    EXPECT_EQ(r[1].text, "b");
    EXPECT_FLOAT_EQ(r[1].color.r, 1);
    EXPECT_FLOAT_EQ(r[1].color.g, 0);
    // The last two hex digits are the alpha: 80 is 128 of 255.
    EXPECT_NEAR(r[1].color.a, 128 / 255.0f, 1e-6f);
    EXPECT_TRUE(r[2].bold);
    EXPECT_EQ(r[2].color, r[1].color);
    EXPECT_FLOAT_EQ(r[3].size, 30);
    EXPECT_FALSE(r[3].bold);
    EXPECT_EQ(r[4].color, Color::white()) << "the colour closed";
    EXPECT_TRUE(r[4].italic);
    EXPECT_FLOAT_EQ(r[5].size, 24);
}

// The item boxes name their colours: the slot line in cyan, bonus stacks in lime, the value in
// olive. A name the reader did not know was shown to the player as the tag itself.
TEST(RichText, TheColourNamesOfTheItemBoxesAreColours) {
    struct Case {
        const char* name;
        Color color;
    };
    for (const Case& c : {Case{"cyan", {0, 1, 1, 1}}, Case{"lime", {0, 1, 0, 1}}, Case{"olive", {0.5f, 0.5f, 0, 1}},
                          Case{"yellow", {1, 0.92f, 0.016f, 1}}, Case{"white", {1, 1, 1, 1}}}) {
        SCOPED_TRACE(c.name);
        // The base colour is black, which no case expects, so a name that is not read cannot pass
        // by falling back to it.
        auto lines = ParseRichText(std::string("<color=") + c.name + ">Value: 50g</color>", Color{0, 0, 0, 1}, 10);
        ASSERT_EQ(lines.size(), 1u);
        ASSERT_EQ(lines[0].runs.size(), 1u);
        EXPECT_EQ(lines[0].runs[0].text, "Value: 50g");
        EXPECT_EQ(lines[0].runs[0].color, c.color);
    }
}

TEST(RichText, UnknownOrBrokenTagsStayText) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // A closing tag with nothing open is the exception here: it is dropped, while the other broken
    // tags are shown as written.
    for (const Case& c : {Case{"<sprite=3>x", "<sprite=3>x"}, Case{"a < b", "a < b"}, Case{"<color=#12>x", "<color=#12>x"},
                          Case{"</color>x", "x"}, Case{"<size=big>x", "<size=big>x"}}) {
        SCOPED_TRACE(c.text);
        auto lines = ParseRichText(c.text, Color::white(), 10);
        std::string shown;
        // Runs are joined first, so the check holds however the reader splits the text.
        for (const auto& run : lines[0].runs) shown += run.text;
        EXPECT_EQ(shown, c.shown);
    }
    // Without rich text every tag is text.
    auto plain = ParseRichText("<b>x</b>", Color::white(), 10, 1.0f, false);
    EXPECT_EQ(plain[0].runs[0].text, "<b>x</b>");
    EXPECT_FALSE(plain[0].runs[0].bold);
}

TEST(RichText, LinesAdvanceByTheSpacingAndAlignmentCarriesOn) {
    auto lines = ParseRichText("<align=center>one\ntwo\n<line-height=50%>three\nfour", Color::white(), 20, 1.5f);
    ASSERT_EQ(lines.size(), 4u);
    // Without a line-height tag a line advances 1.2 font sizes times the spacing: 20 * 1.2 * 1.5 =
    // 36.
    EXPECT_FLOAT_EQ(lines[0].advance, 20 * 1.2f * 1.5f);
    EXPECT_EQ(lines[1].align, LineAlign::Center);
    // A percentage is taken of the font size and replaces the 1.2 factor, but the spacing still
    // applies: 50% of 20 is 10, times 1.5 is 15.
    EXPECT_FLOAT_EQ(lines[2].advance, 10 * 1.5f);
}
