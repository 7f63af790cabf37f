// The wallet and the crit tuning.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/MathManager.hpp"
#include "core/MoneyManager.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Members are built in declaration order, so world must stay first: wallet and label are plain
// pointers to components it creates. GoogleTest builds a new fixture for each test, so no balance
// carries over. The label is not connected until a test assigns moneyText.
class WalletTest : public ::testing::Test {
protected:
    World world{WorldOptions{}};
    MoneyManager* wallet = world.CreateObject("Wallet")->AddComponent<MoneyManager>();
    Text* label = world.CreateObject("GoldLabel")->AddComponent<Text>();
};

TEST(GoldLabel, GroupsThousandsWithoutDecimals) {
    struct Case {
        int32_t amount;
        const char* shown;
    };
    // The rows sit on the edges of grouping: 999 and 1000, and the same pair negated, where the
    // minus sign must not count as a digit. The int32_t minimum has no positive counterpart in its
    // type, so simply negating it before formatting would overflow.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {-1, "-1"},
        {-999, "-999"},
        {-1000, "-1,000"},
        {-123456, "-123,456"},
        {std::numeric_limits<int32_t>::max(), "2,147,483,647"},
        {std::numeric_limits<int32_t>::min(), "-2,147,483,648"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatGold(c.amount), c.shown) << c.amount;
}

TEST_F(WalletTest, PublishesItselfWhenCreated) { EXPECT_EQ(MoneyManager::mm.get(), wallet); }

TEST_F(WalletTest, RefreshesTheLabelInItsFirstFrame) {
    wallet->currentGold = 4200;
    wallet->moneyText = label;
    EXPECT_EQ(label->text, "");
    world.Step(kFrame);
    EXPECT_EQ(label->text, "4,200");
}

// The player record takes no debt: a wallet below zero was saved and then refused, with the
// whole record, at the next start. Spending more than is held stops at zero.
TEST_F(WalletTest, SpendingMoreThanHeldStopsAtZeroDeparture) {
    wallet->currentGold = 500;
    wallet->moneyText = label;
    // 500 - 600 would be -100, so the balance is cut to 0. No frame runs here, so AddMoney itself
    // must have rewritten the label.
    wallet->AddMoney(-600);
    EXPECT_EQ(wallet->currentGold, 0);
    EXPECT_EQ(label->text, "0");
    wallet->currentRubies = 2;
    wallet->AddRubies(-3);
    EXPECT_EQ(wallet->currentRubies, 0);
}

TEST_F(WalletTest, RubiesChangeRubiesAndTheLabelStillShowsGold) {
    wallet->currentGold = 1500;
    wallet->currentRubies = 3;
    wallet->moneyText = label;
    wallet->AddRubies(1);
    EXPECT_EQ(wallet->currentRubies, 4);
    EXPECT_EQ(wallet->currentGold, 1500);
    EXPECT_EQ(label->text, "1,500");
}

TEST_F(WalletTest, WithoutALabelBothAddsStillCount) {
    wallet->AddMoney(250);
    wallet->AddRubies(5);
    wallet->AddRubies(-2);
    EXPECT_EQ(wallet->currentGold, 250);
    EXPECT_EQ(wallet->currentRubies, 3);
}

TEST_F(WalletTest, ALabelFromAnEndedSceneIsLeftAlone) {
    wallet->moneyText = label;
    world.Destroy(label->gameObject());
    world.Step(kFrame);
    // moneyText is still assigned although the label's object was destroyed and a frame has
    // passed. The gold has to count without the label being written.
    wallet->AddMoney(10);
    EXPECT_EQ(wallet->currentGold, 10);
}

TEST_F(WalletTest, AmountsStopAtTheEndsOfTheirRangeInsteadOfWrapping) {
    wallet->currentGold = std::numeric_limits<int32_t>::max() - 5;
    // The sum would be 5 past the largest int32_t, and signed overflow is undefined in C++, so the
    // limit has to be applied without first computing the sum in 32 bits.
    wallet->AddMoney(10);
    EXPECT_EQ(wallet->currentGold, std::numeric_limits<int32_t>::max());
    wallet->currentRubies = std::numeric_limits<int32_t>::max() - 1;
    wallet->AddRubies(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(wallet->currentRubies, std::numeric_limits<int32_t>::max());
}

TEST(CritTuning, PublishesItselfAndFollowsTheCritRule) {
    World world{WorldOptions{}};
    auto* math = world.CreateObject("Math")->AddComponent<MathManager>();
    EXPECT_EQ(MathManager::mm.get(), math);
    math->oneHundredPercentCritChancePoints = 250.0f;
    // Crit chance equal to the points: every roll of [0, 1] crits, 1 included.
    EXPECT_TRUE(math->IsCrit(250.0f, 1.0f));
    EXPECT_TRUE(math->IsCrit(250.0f, 0.0f));
    // 50 of 250 points: a fifth; the ratio itself still crits.
    EXPECT_TRUE(math->IsCrit(50.0f, 0.2f));
    EXPECT_FALSE(math->IsCrit(50.0f, 0.2001f));
    EXPECT_FALSE(math->IsCrit(0.0f, 0.0001f));
    math->oneHundredPercentCritChancePoints = 0.0f;
    // With 0 points needed for a full chance the ratio would divide by zero, and an infinite
    // chance would crit on every roll. The rule is no crit at all, even for a roll of 0.
    EXPECT_FALSE(math->IsCrit(50.0f, 0.0f));
}

}  // namespace
