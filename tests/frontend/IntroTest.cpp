// The intro crawl: typing, scrolling, the fade into the title screen, the skip control and the
// frame rate.
#include <gtest/gtest.h>

#include "frontend/TellMeAStory.hpp"
#include "platform/engine/Application.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/support/GameWorld.hpp"

namespace {
// Steps are a fixed 0.125 s, which binary floats hold exactly, so the clock does not drift. The
// constructor already takes one step, so each test runs 0.125 s ahead of the seconds it asks for.
struct Intro {
    GameWorld w;
    TellMeAStory* story = nullptr;
    explicit Intro(const std::string* text = nullptr) {
        w->LoadSceneNow("Intro");
        story = w->FindObjectOfType<TellMeAStory>();
        // The text is replaced before the first step, when the story takes its copy and empties
        // the label.
        if (text) story->text->text = *text;
        w->Step(0.125f);
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 8.0f + 0.5f); ++i) w->Step(0.125f);
    }
};
}  // namespace

TEST(IntroCrawl, TypesTheTextThenFadesIntoTheTitleScreen) {
    const std::string text = "Long ago.";
    Intro i(&text);
    EXPECT_EQ(i.story->allText, text);
    EXPECT_EQ(Application::targetFrameRate, 30);
    EXPECT_EQ(i.story->text->text, "") << "a second's pause first";
    i.Seconds(1.0f);
    i.Seconds(0.25f);
    EXPECT_GT(i.story->text->text.size(), 0u);
    EXPECT_LT(i.story->text->text.size(), text.size()) << "letters that fell due come one per step";
    i.Seconds(1.0f);
    EXPECT_EQ(i.story->text->text, text);
    // These 4 s bring the clock to 6.375 s, within the hold; 9.375 s falls mid-fade, 13.875 s on
    // black, and 14.875 s past the load.
    i.Seconds(4.0f);
    EXPECT_EQ(i.story->blocker->alpha, 0.0f) << "the text holds for 5 s";
    i.Seconds(3.0f);
    EXPECT_GT(i.story->blocker->alpha, 0.3f);
    EXPECT_LT(i.story->blocker->alpha, 0.6f);
    i.Seconds(4.5f);
    EXPECT_EQ(i.w->activeSceneName(), "Intro") << "2 s on black before the title";
    i.Seconds(1.0f);
    EXPECT_EQ(i.w->activeSceneName(), "TitleScreen");
    EXPECT_EQ(Application::targetFrameRate, 30) << "the frame rate outlives the intro";
}

TEST(IntroCrawl, AnEmptyCrawlGoesStraightToTheHoldAndTheFade) {
    const std::string empty;
    Intro i(&empty);
    // The first pause and the hold end at 6 s; the clock reads 6.125 after this call with alpha
    // still 0, and 6.625 after the next.
    i.Seconds(6.0f);
    EXPECT_EQ(i.story->blocker->alpha, 0.0f);
    i.Seconds(0.5f);
    EXPECT_GT(i.story->blocker->alpha, 0.0f);
}

TEST(IntroCrawl, TheBlockRisesOverSixtyFourSecondsThenStays) {
    EXPECT_EQ(TellMeAStory::ScrollHeight(0), 0.0f);
    EXPECT_EQ(TellMeAStory::ScrollHeight(32), 1875.0f);
    EXPECT_EQ(TellMeAStory::ScrollHeight(64), 3750.0f);
    EXPECT_EQ(TellMeAStory::ScrollHeight(200), 3750.0f);
    Intro i;
    i.Seconds(16.0f);
    // 16.125 counts the constructor's step: 3750 x 16.125 / 64 is about 944.8. One step moves the
    // block about 7.3, so a tolerance of 1 catches a step too many or too few.
    EXPECT_NEAR(i.story->textObject->anchoredPosition.y, 3750.0f * 16.125f / 64.0f, 1.0f);
}

TEST(IntroCrawl, TheSkipControlAppearsOnATapAndLoadsTheTitleAtOnce) {
    Intro i;
    EXPECT_FALSE(i.w->Find("Canvas/SkipButton")->activeSelf());
    ASSERT_TRUE(ui::ClickPath(*i.w, "Canvas/Background"));
    EXPECT_TRUE(i.w->Find("Canvas/SkipButton")->activeSelf());
    i.Seconds(3.0f);
    ASSERT_TRUE(ui::ClickPath(*i.w, "Canvas/SkipButton"));
    // One step is all the skip gets, so it cannot go through the fade, which takes several
    // seconds.
    i.w->Step(0.125f);
    EXPECT_EQ(i.w->activeSceneName(), "TitleScreen");
}
