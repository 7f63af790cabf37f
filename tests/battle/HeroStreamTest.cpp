// The hero state stream that keeps a hero's numbers equal on both peers of an online battle.
#include <gtest/gtest.h>

#include <variant>

#include "heroes/Berserker.hpp"
#include "heroes/Character1.hpp"
#include "heroes/Healer.hpp"
#include "heroes/Mage.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/heroes/HeroFixture.hpp"

using namespace hero_test;

namespace {

// The statistics the stream carries, with the distinct number Fill writes into each.
struct StatField {
    const char* name;
    // A pointer to member lets one table serve both ways: Fill writes through it, and the reading
    // test compares through it and reports a mismatch by the field's name.
    int32_t Character1Stats::*field;
    int32_t value;
};
// The rows stand in stream order, behind the target ID, the swing timer and the two health values:
// 7 is sent at index 4 and 104 at index 10. The numbers differ from each other, so two swapped
// fields show up as a mismatch.
const StatField kStreamedStats[] = {
    {"currentLevel", &Character1Stats::currentLevel, 7}, {"damage", &Character1Stats::damage, 31},
    {"attackPower", &Character1Stats::attackPower, 17},  {"healing", &Character1Stats::healing, 25},
    {"armor", &Character1Stats::armor, 12},              {"resistance", &Character1Stats::resistance, 9},
    {"speed", &Character1Stats::speed, 104},
};

// Distinct numbers in every streamed field of a hero.
void Fill(GameObject* hero) {
    // The components are used without a null check, so the hero must carry a BaseCharacterClass,
    // PlayerCharHealth and Character1Stats.
    auto* unit = HeroBattle::Unit(hero);
    unit->photonIDOfTarget = 1003;
    // Fill has to come after the hero's first frame, because that frame scatters the swing timer
    // and would replace this number.
    unit->swingTimer = 1.75f;
    auto* health = hero->GetComponent<PlayerCharHealth>();
    health->currentHealth = 321;
    health->startingHealth = 456;
    auto* s = hero->GetComponent<Character1Stats>();
    for (const StatField& f : kStreamedStats) s->*f.field = f.value;
}

// Runs the hero's own serializer and hands back what it wrote, so a test can index the values, cut
// them short or feed them to another hero.
std::vector<StreamValue> Write(GameObject* hero) {
    ViewStream out;
    // The flag picks the direction: true writes the hero into the stream, false reads the stream
    // into the hero.
    HeroBattle::Unit(hero)->OnSerializeView(out, true);
    return out.values();
}

}  // namespace

TEST(HeroStream, TheOwnerWritesElevenValuesAndTheClassValuesOfFourClasses) {
    struct Case {
        const char* cls;
        // Eleven common values, plus two multipliers for the Knight, Priest, Berserker and Mage.
        size_t count;
    };
    const Case cases[] = {{"Knight", 13}, {"Priest", 13}, {"Berserker", 13}, {"Mage", 13},
                          {"Archer", 11}, {"Monk", 11},   {"FrostMage", 11}, {"Paladin", 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        HeroBattle b;
        GameObject* hero = b.Hero(c.cls);
        b.Frames(1);
        Fill(hero);
        std::vector<StreamValue> values = Write(hero);
        // This must stop the test on a mismatch, since the loop below indexes the values without a
        // bounds check.
        ASSERT_EQ(values.size(), c.count);
        // The types are spelled out because they are part of the format: a reader refuses a float
        // 321 where the int32_t 321 belongs.
        const std::vector<StreamValue> common = {int32_t{1003}, 1.75f,       int32_t{321}, int32_t{456},
                                                 int32_t{7},    int32_t{31}, int32_t{17},  int32_t{25},
                                                 int32_t{12},   int32_t{9},  int32_t{104}};
        // Only the common part is compared here. The class values at indexes 11 and 12 have their
        // own test. The message counts from 1.
        for (size_t i = 0; i < common.size(); ++i) EXPECT_EQ(values[i], common[i]) << "value " << i + 1;
    }
}

TEST(HeroStream, TheClassValuesComeInTheirClassOrder) {
    HeroBattle b;
    GameObject* knight = b.Hero("Knight");
    GameObject* priest = b.Hero("Priest");
    GameObject* berserker = b.Hero("Berserker");
    GameObject* mage = b.Hero("Mage");
    b.Frames(1);
    knight->GetComponent<Character1>()->stunMultiplier = 1.1f;
    knight->GetComponent<Character1>()->defendMultiplier = 1.2f;
    priest->GetComponent<Healer>()->singleHealMultiplier = 1.3f;
    priest->GetComponent<Healer>()->groupHealMultiplier = 1.05f;
    berserker->GetComponent<Berserker>()->berserkMultiplier = 1.4f;
    berserker->GetComponent<Berserker>()->cleaveMultiplier = 1.5f;
    // The Mage's fireball multiplier goes before its shock multiplier.
    mage->GetComponent<Mage>()->shockMultiplier = 1.6f;
    mage->GetComponent<Mage>()->fireballMultiplier = 1.7f;
    const std::pair<GameObject*, std::pair<float, float>> cases[] = {
        {knight, {1.1f, 1.2f}}, {priest, {1.3f, 1.05f}}, {berserker, {1.4f, 1.5f}}, {mage, {1.7f, 1.6f}}};
    for (auto [hero, expected] : cases) {
        std::vector<StreamValue> values = Write(hero);
        // Guards the reads of indexes 11 and 12, the two places behind the eleven common values.
        ASSERT_EQ(values.size(), 13u);
        EXPECT_EQ(values[11], StreamValue(expected.first)) << hero->name;
        EXPECT_EQ(values[12], StreamValue(expected.second)) << hero->name;
    }
}

TEST(HeroStream, AReadingPeerTakesEveryValueAndShowsTheLevel) {
    HeroBattle b;
    // Two heroes of one class in the same world stand in for the two peers. Only the owner is
    // filled, so the numbers found on the copy must have come through the stream.
    GameObject* owner = b.Hero("Mage", {0, 0, -4});
    GameObject* copy = b.Hero("Mage", {2, 0, -4});
    b.Frames(1);
    Fill(owner);
    owner->GetComponent<Mage>()->fireballMultiplier = 1.3f;
    owner->GetComponent<Mage>()->shockMultiplier = 1.2f;
    ViewStream in(Write(owner), 1);
    HeroBattle::Unit(copy)->OnSerializeView(in, false);
    EXPECT_TRUE(in.ok());
    // The reader must use up exactly what the writer produced, 13 values for a Mage. A leftover
    // would mean the two directions disagree about the layout.
    EXPECT_EQ(in.remaining(), 0u);
    auto* unit = HeroBattle::Unit(copy);
    EXPECT_EQ(unit->photonIDOfTarget, 1003);
    EXPECT_EQ(unit->swingTimer, 1.75f);
    EXPECT_EQ(copy->GetComponent<PlayerCharHealth>()->currentHealth, 321);
    EXPECT_EQ(copy->GetComponent<PlayerCharHealth>()->startingHealth, 456);
    auto* s = copy->GetComponent<Character1Stats>();
    for (const StatField& f : kStreamedStats) EXPECT_EQ(s->*f.field, f.value) << f.name;
    EXPECT_EQ(copy->GetComponent<Mage>()->fireballMultiplier, 1.3f);
    EXPECT_EQ(copy->GetComponent<Mage>()->shockMultiplier, 1.2f);
    ASSERT_TRUE(unit->levelText);
    // Reading also refreshes the visible label: the streamed currentLevel of 7 becomes the text
    // "7".
    EXPECT_EQ(unit->levelText->text, "7");
}

TEST(HeroStream, AShortOrMistypedSendChangesNothing) {
    HeroBattle b;
    GameObject* owner = b.Hero("Monk");
    GameObject* copy = b.Hero("Monk");
    b.Frames(1);
    Fill(owner);
    std::vector<StreamValue> values = Write(owner);
    // The six values reach as far as damage, so the timer and damage checked below are both
    // present in the short send and must still not be applied.
    std::vector<StreamValue> shortSend(values.begin(), values.begin() + 6);
    std::vector<StreamValue> mistyped = values;
    // Index 2 is the current health. The valid timer stands before it at index 1, so a reader that
    // assigned values as it went would already have changed the timer to 1.75.
    mistyped[2] = 321.0f;
    for (const auto& send : {shortSend, mistyped}) {
        // Both fields are set again for each send, to numbers other than the streamed 1.75 and 31,
        // so a partial read cannot pass unnoticed.
        HeroBattle::Unit(copy)->swingTimer = 0.5f;
        copy->GetComponent<Character1Stats>()->damage = 20;
        ViewStream in(send, 1);
        HeroBattle::Unit(copy)->OnSerializeView(in, false);
        EXPECT_FALSE(in.ok());
        EXPECT_EQ(HeroBattle::Unit(copy)->swingTimer, 0.5f);
        EXPECT_EQ(copy->GetComponent<Character1Stats>()->damage, 20);
    }
}
