// The spell banner: it shows the latest name; each announcement hides it 4 s of scaled time
// after it began, on its caster.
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

TEST_F(BannerTest, TheLatestNameShowsAndTheEarliestRunningAnnouncementHidesTheBanner) {
    casterA->StartRoutine(u.banner->AnnounceSpell("Howl"));
    EXPECT_TRUE(shown());
    EXPECT_EQ(text(), "Howl");
    u.Seconds(1.0f);
    casterB->StartRoutine(u.banner->AnnounceSpell("Ice Cleave"));
    EXPECT_EQ(text(), "Ice Cleave");
    u.Seconds(2.9f);
    EXPECT_TRUE(shown());
    u.Seconds(0.2f);  // 4 s after the first: it hides the banner over the second name
    EXPECT_FALSE(shown());
    EXPECT_EQ(text(), "Ice Cleave");
    casterA->StartRoutine(u.banner->AnnounceSpell("Pounce"));
    u.Seconds(0.95f);  // the second one ends now and hides the third's banner
    EXPECT_FALSE(shown());
    EXPECT_EQ(text(), "Pounce");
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

TEST_F(BannerTest, ACasterRemovedMidAnnouncementLeavesTheBannerUntilALaterOneEnds) {
    casterA->StartRoutine(u.banner->AnnounceSpell("Howl"));
    u.w.Destroy(casterA->gameObject());
    u.Seconds(10.0f);
    EXPECT_TRUE(shown());
    EXPECT_EQ(text(), "Howl");
    casterB->StartRoutine(u.banner->AnnounceSpell("Pack Hunter"));
    EXPECT_TRUE(shown());
    u.Seconds(3.9f);
    EXPECT_TRUE(shown());
    u.Seconds(0.2f);
    EXPECT_FALSE(shown());
}

TEST_F(BannerTest, AnAnnouncementRunningWhenTheBannerGoesEndsWithIt) {
    casterA->StartRoutine(u.banner->AnnounceSpell("Howl"));
    u.w.Destroy(u.banner->gameObject());
    u.Seconds(5.0f);  // no step of it touches the banner that is gone
    EXPECT_TRUE(u.w.Find("CasterA"));
}

TEST_F(BannerTest, TheBannerIsFoundByItsTag) {
    EXPECT_EQ(SpellAnnouncer::Find(u.w), u.banner);
    u.banner->gameObject()->tag = "Untagged";
    EXPECT_EQ(SpellAnnouncer::Find(u.w), nullptr);
}
