// The per-hero result frames of the post-battle panel: the values before the award and the
// gains after it.
#include <gtest/gtest.h>

#include "battle/PostGameStats.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/heroes/HeroFixture.hpp"

using namespace hero_test;

namespace {

// A Knight and a result frame bound to it, with all the labels the frame writes to. The raw
// pointers refer to objects of the world inside b, so they are valid only as long as this struct
// lives.
struct ResultFrame {
    HeroBattle b;
    GameObject* hero = nullptr;
    PostGameStats* frame = nullptr;
    Character1Stats* stats = nullptr;

    ResultFrame() {
        // This scope ends with the constructor, so each test opens its own before it works on the
        // frame.
        World::Scope scope(*b.world);
        hero = b.world->Instantiate("Knight");
        b.Frames(1);
        stats = hero->GetComponent<Character1Stats>();
        frame = b.world->CreateObject("Frame")->AddComponent<PostGameStats>();
        frame->character = hero;
        // Listing the addresses of the label references lets one loop give each of them its own
        // Text, as a child of the frame.
        for (Ref<Text>* label : {&frame->name, &frame->level, &frame->health, &frame->damage, &frame->speed,
                                 &frame->armor, &frame->newLevel, &frame->expToNext, &frame->newHealth,
                                 &frame->newDamage, &frame->newSpeed, &frame->newArmor})
            *label = b.world->CreateObject("Label", frame->gameObject())->AddComponent<Text>();
    }
    static std::string T(const Ref<Text>& t) { return t->text; }
};

}  // namespace

TEST(LootResults, AFrameShowsTheValuesBeforeAndTheGainsOfALevelUp) {
    ResultFrame r;
    World::Scope scope(*r.b.world);
    r.stats->uniqueName = "Aldric";
    auto* health = r.hero->GetComponent<PlayerCharHealth>();
    // Taken before the award, because a level-up raises the hero's values and the gain lines are
    // checked against these.
    const int32_t hp = health->startingHealth, atk = r.stats->attackPower, def = r.stats->armor;
    // The order matters: SetStatsText runs before the experience is granted and SetNewStats after
    // it, so that the gains are the difference between the two moments.
    r.frame->SetStatsText();
    EXPECT_EQ(ResultFrame::T(r.frame->name), "Aldric");
    EXPECT_EQ(ResultFrame::T(r.frame->level), "Lvl: ");
    EXPECT_EQ(ResultFrame::T(r.frame->health), "HP " + std::to_string(hp));
    EXPECT_EQ(ResultFrame::T(r.frame->damage), "ATK " + std::to_string(atk));
    EXPECT_EQ(ResultFrame::T(r.frame->armor), "DEF " + std::to_string(def));
    const int32_t level = r.stats->currentLevel;
    // Grants one point more than the level still needs. With a requirement of 100 and 30 already
    // held, that is 100 - 30 + 1 = 71.
    r.stats->GainExperience(r.stats->levelRequirements[static_cast<size_t>(level)] - r.stats->currentExp + 1);
    // The indexes and gains below assume exactly one level was gained.
    ASSERT_EQ(r.stats->currentLevel, level + 1);
    r.frame->SetNewStats();
    EXPECT_EQ(ResultFrame::T(r.frame->newLevel), std::to_string(level + 1));
    EXPECT_EQ(r.frame->newLevel->color, Color::green());
    EXPECT_EQ(ResultFrame::T(r.frame->expToNext),
              "To Next: " + std::to_string(r.stats->levelRequirements[static_cast<size_t>(level + 1)] -
                                           r.stats->currentExp));
    EXPECT_EQ(ResultFrame::T(r.frame->newHealth), " +" + std::to_string(health->startingHealth - hp));
    // Makes sure the health line above was checked against a real gain and not " +0".
    EXPECT_GT(health->startingHealth, hp);
}

TEST(LootResults, AHeroWithoutALevelShowsNoGainLines) {
    ResultFrame r;
    World::Scope scope(*r.b.world);
    // The colour is compared with its starting value, since a level-up would turn the label green.
    const Color before = r.frame->newLevel->color;
    r.frame->SetStatsText();
    // One point leaves the hero below its next level, so SetNewStats has no gains to show and the
    // labels keep their empty text.
    r.stats->GainExperience(1);
    r.frame->SetNewStats();
    EXPECT_EQ(r.frame->newLevel->color, before);
    EXPECT_EQ(ResultFrame::T(r.frame->newHealth), "");
    EXPECT_EQ(ResultFrame::T(r.frame->newDamage), "");
    EXPECT_EQ(ResultFrame::T(r.frame->newArmor), "");
    EXPECT_EQ(ResultFrame::T(r.frame->newSpeed), "");
}
