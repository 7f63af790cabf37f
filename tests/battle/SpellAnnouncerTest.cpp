// The spell banner: it shows the latest name for 4 s of scaled time, on its own timer.
#include <gtest/gtest.h>

#include "battle/SpellAnnouncer.hpp"
#include "tests/battle/UnitFixture.hpp"

using units_test::UnitWorld;

namespace {
struct BannerTest : ::testing::Test {
    UnitWorld u;
    Component* casterA = nullptr;
    Component* casterB = nullptr;
    void SetUp() override {
        casterA = u.w.CreateObject("CasterA")->AddComponent<EnemyController>();
        casterB = u.w.CreateObject("CasterB")->AddComponent<EnemyController>();
    }
    bool shown() const { return u.banner->panel->activeSelf(); }
    const std::string& text() const { return u.banner->spellText->text; }
};
}  // namespace

TEST_F(BannerTest, TheLatestNameShowsAndTheBannerHidesFourSecondsAfterTheLatestAnnouncement) {
    casterA->StartRoutine(u.banner->AnnounceSpell("Howl"));
    EXPECT_TRUE(shown());
    EXPECT_EQ(text(), "Howl");
    u.Seconds(1.0f);
    casterB->StartRoutine(u.banner->AnnounceSpell("Ice Cleave"));
    EXPECT_EQ(text(), "Ice Cleave");
    u.Seconds(3.1f);  // the first announcement's time is over: the second keeps its full 4 s
    EXPECT_TRUE(shown());
    u.Seconds(0.8f);
    EXPECT_TRUE(shown());
    u.Seconds(0.2f);  // 4 s after the second
    EXPECT_FALSE(shown());
    EXPECT_EQ(text(), "Ice Cleave");
}

TEST_F(BannerTest, AtSpeedTenTheBannerShowsForFourTenthsOfASecond) {
    u.w.timeScale = 10;
    casterA->StartRoutine(u.banner->AnnounceSpell("Pounce"));
    u.Frames(23);
    EXPECT_TRUE(shown());
    u.Frames(2);
    EXPECT_FALSE(shown());
}

TEST_F(BannerTest, APauseHoldsTheBanner) {
    casterA->StartRoutine(u.banner->AnnounceSpell("Howl"));
    u.w.timeScale = 0;
    u.Frames(600);
    EXPECT_TRUE(shown());
}

TEST_F(BannerTest, ACasterRemovedMidAnnouncementStillHasItsBannerHidden) {
    casterA->StartRoutine(u.banner->AnnounceSpell("Howl"));
    u.w.Destroy(casterA->gameObject());
    u.Seconds(3.9f);
    EXPECT_TRUE(shown());
    u.Seconds(0.2f);
    EXPECT_FALSE(shown());
    casterB->StartRoutine(u.banner->AnnounceSpell("Pack Hunter"));
    EXPECT_TRUE(shown());
    u.Seconds(4.1f);
    EXPECT_FALSE(shown());
}

TEST_F(BannerTest, TheBannerIsFoundByItsTag) {
    EXPECT_EQ(SpellAnnouncer::Find(u.w), u.banner);
    u.banner->gameObject()->tag = "Untagged";
    EXPECT_EQ(SpellAnnouncer::Find(u.w), nullptr);
}
