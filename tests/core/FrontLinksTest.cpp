// The links and hooks through which the battle and the units reach the story, the tutorial, the
// achievements and a unit's sounds: each world reaches its own, and a world without them (no
// front end loaded) reaches nothing and goes on.
#include <gtest/gtest.h>

#include "core/EarnedTitles.hpp"
#include "core/StoryLink.hpp"
#include "core/TutorialLink.hpp"
#include "core/UnitSound.hpp"
#include "frontend/AudioHandler.hpp"
#include "frontend/achievements/AchievementManager.hpp"
#include "frontend/story/StoryManager.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "platform/engine/Looks.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/TitleWorld.hpp"

namespace {
// Reads a per-world field as the given world sees it. The field's value depends on the world in
// scope, so with several worlds alive a plain get() could answer for another one.
template <class T>
T* Published(World& w, WorldLocal<Ref<T>>& field) {
    World::Scope scope(w);
    return field.get();
}
}  // namespace

TEST(FrontLinks, TwoWorldsEachReachTheirOwnStoryTutorialAndTitlesAndABareWorldNone) {
    test_support::TitleWorld a(1);
    test_support::TitleWorld b(2);
    GameWorld bare(3);
    World& wa = *a.w.world;
    World& wb = *b.w.world;
    StoryManager* storyA = Published(wa, StoryManager::sm);
    StoryManager* storyB = Published(wb, StoryManager::sm);
    ASSERT_TRUE(storyA && storyB && storyA != storyB);
    // The cast makes both sides pointers to the link type, so the comparison asks whether the link
    // is the very manager this world published.
    EXPECT_EQ(StoryLink::Of(wa), static_cast<StoryLink*>(storyA));
    EXPECT_EQ(StoryLink::Of(wb), static_cast<StoryLink*>(storyB));
    EXPECT_EQ(StoryLink::Of(*bare.world), nullptr);

    TutorialLink* tutorialA = TutorialLink::Of(wa);
    ASSERT_NE(tutorialA, nullptr);
    // Written through the link and read back through the manager, which shows that both names
    // reach one object.
    tutorialA->tutorialMode = true;
    EXPECT_TRUE(Published(wa, TutorialManager::tm)->tutorialMode);
    EXPECT_FALSE(Published(wb, TutorialManager::tm)->tutorialMode) << "the other world's tutorial is its own";
    EXPECT_EQ(TutorialLink::Of(*bare.world), nullptr);

    AchievementManager* listA = Published(wa, AchievementManager::am);
    AchievementManager* listB = Published(wb, AchievementManager::am);
    ASSERT_TRUE(listA && listB);
    earned_titles::Earn(wa, "Level 10");
    earned_titles::Earn(*bare.world, "Level 10");  // nowhere to go: nothing happens
    EXPECT_TRUE(listA->IsEarned("Level 10"));
    EXPECT_FALSE(listB->IsEarned("Level 10"));
}

TEST(FrontLinks, AUnitsClipPlaysOnItsOwnChannelAndAUnitWithoutASoundSetIsLeftAlone) {
    GameWorld g(1);
    World& w = *g.world;
    World::Scope scope(w);
    GameObject* unit = w.CreateObject("Unit");
    auto* sounds = unit->AddComponent<AudioHandler>();
    sounds->voiceSound1 = "hey";
    sounds->deathSound = "argh";
    sounds->attackSound2 = "swish";
    auto* voice = w.CreateObject("Voice", unit)->AddComponent<AudioSource>();
    // Only this source starts with a clip, the same text as voiceSound1; the effects source below
    // has none. Each must end up with its own single sound.
    voice->clip = "hey";
    auto* effects = w.CreateObject("Effects", unit)->AddComponent<AudioSource>();

    unit_sound::PlayVoice(*unit, UnitClip::deathSound);
    // Attack(2) selects attackSound2, hence the "swish" expected below.
    unit_sound::PlayEffect(*unit, unit_sound::Attack(2));
    EXPECT_EQ(voice->played(), std::vector<std::string>{"argh"});
    EXPECT_EQ(effects->played(), std::vector<std::string>{"swish"});

    // This unit has a source to play on but no AudioHandler, so the silence comes from the absent
    // sound set and not from an absent channel.
    GameObject* mute = w.CreateObject("Mute");
    auto* source = w.CreateObject("Source", mute)->AddComponent<AudioSource>();
    unit_sound::PlayVoice(*mute, UnitClip::voiceSound1);
    EXPECT_TRUE(source->played().empty());
}
