// The title screen's continue prompt: dead until sign-in or offline play has finished, then
// "Tap to Continue", flashing between nearly white and grey.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/GameController.hpp"
#include "frontend/TitleScreenController.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/support/GameWorld.hpp"

TEST(TitleScreen, TheContinuePromptComesOnceAndFlashes) {
    GameWorld w;
    World::Scope scope(*w);
    w->LoadSceneNow("TitleScreen");
    w.Frames(1);
    TitleScreenController* title = TitleScreenController::titleScreen.get();
    ASSERT_NE(title, nullptr);
    title->waitTime = 0;
    EXPECT_FALSE(title->continueButton->gameObject()->activeSelf());
    EXPECT_FALSE(ui::ClickPath(*w, "Canvas/ContinueButton"));
    title->EnableContinue();
    w.Frames(1);  // with no wait, the first frame after
    ASSERT_TRUE(title->continueShown());
    EXPECT_EQ(title->continueText->text, "Tap to Continue");
    // The login panel goes, even when it was opened again meanwhile.
    GameObject* panel = GameController::gameController->loginPanel.get();
    EXPECT_FALSE(panel->activeSelf());
    title->EnableContinue();  // a second sign-in changes nothing
    EXPECT_EQ(title->continueText->color, Color::white());  // the first flash frames
    w.Frames(130);  // then it swings, no longer reaching white
    float lightest = 0, darkest = 1;
    for (int i = 0; i < 240; ++i) {
        w.Frames(1);
        lightest = std::max(lightest, title->continueText->color.r);
        darkest = std::min(darkest, title->continueText->color.r);
    }
    EXPECT_NEAR(lightest, 0.95f, 0.01f);
    EXPECT_NEAR(darkest, 0.5f, 0.01f);
    EXPECT_EQ(title->continueText->color.g, title->continueText->color.r);
}
