/*
 * Plays the intro story and then opens the title screen. Start saves the label's text and launches
 * AutoTyping, which types it back, fades in the blocker and loads the scene. Update raises the
 * text block independently, but both follow world().time(), so typing and scrolling keep pace with
 * each other. OnClickSkipStory goes to the title screen without waiting for the routine.
 */
#include "frontend/TellMeAStory.hpp"

#include <algorithm>

#include "platform/engine/Application.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(TellMeAStory) {
    using T = TellMeAStory;
    t.Field("textObject", &T::textObject)
        .Doc("The rect of the text block that rises while the story is typed.")
        .Field("text", &T::text)
        .Doc("The label the intro story is typed into.")
        .Field("textThrottle", &T::textThrottle)
        .Doc("Seconds between two typed letters of the intro.")
        .Field("blocker", &T::blocker)
        .Doc("The overlay that fades in before the title screen loads.")
        .Field("skipBtn", &T::skipBtn)
        .Doc("The control that skips the intro.")
        .Field("scrollSpeed", &T::scrollSpeed)
        .Doc("Kept for the scenes that name it; the text block rises at a fixed pace.")
        .Method("ShowSkipButton", &T::ShowSkipButton)
        .Method("OnClickSkipStory", &T::OnClickSkipStory);
}

namespace {
const char* const kTitleScene = "TitleScreen";
}

// The clamp holds the block at its end position: 32 s gives 1875 units, 64 s and anything later
// give 3750.
float TellMeAStory::ScrollHeight(float runningTime) { return 3750.0f * std::clamp(runningTime / 64.0f, 0.0f, 1.0f); }

void TellMeAStory::Start() {
    // Must come before the routine starts, because AutoTyping clears the label and this copy is
    // then the only source of the story.
    if (Text* t = text.get()) allText = t->text;
    StartRoutine(AutoTyping());
    Application::targetFrameRate = 30;
}

void TellMeAStory::Update() {
    timer = static_cast<float>(world().time());
    if (RectTransform* r = textObject.get()) r->anchoredPosition = {0, ScrollHeight(timer)};
}

void TellMeAStory::ShowSkipButton() {
    if (GameObject* b = skipBtn.get()) b->SetActive(true);
}

void TellMeAStory::OnClickSkipStory() { world().LoadScene(kTitleScene); }

Routine TellMeAStory::AutoTyping() {
    size_t count = 0;
    if (Text* t = text.get()) t->text.clear();
    co_await Wait(1.0);
    // Letters that fell due during a wait come one per step until the typing has caught up.
    while (count < allText.size()) {
        // Letter n falls due at n times textThrottle on the world clock, not after the letter
        // before it. At 0.05 s, letter 100 is due just after 5 s. The opening one-second wait
        // therefore leaves a backlog of about twenty letters.
        if (static_cast<float>(world().time()) > textThrottle * static_cast<float>(count)) {
            // The label is looked up again for each letter, as it may be gone after a wait; the
            // count advances regardless, so the routine still reaches the title screen.
            if (Text* t = text.get()) t->text += allText[count];
            ++count;
        }
        co_await Wait(0.01);
    }
    co_await Wait(5.0);
    float progress = 0;
    while (progress < 1.0f) {
        if (CanvasGroup* g = blocker.get()) g->alpha = progress;
        // At 0.2 per second the fade takes about 5 s, whatever the frame rate.
        progress += 0.2f * world().deltaTime();
        co_await NextFrame();
    }
    // The loop ends before it writes a value of 1 or more, so full opacity is set here.
    if (CanvasGroup* g = blocker.get()) g->alpha = 1.0f;
    co_await Wait(2.0);
    world().LoadScene(kTitleScene);
}
