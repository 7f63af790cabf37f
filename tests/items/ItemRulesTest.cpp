// The item record's rules and the shop's time stamp, by their own numbers.
#include <gtest/gtest.h>

#include <chrono>

#include "core/CharacterEquipment.hpp"
#include "items/Equipment.hpp"
#include "items/Shop.hpp"
#include "items/ShopStamp.hpp"

namespace {

// Checks calculations and texts that need no game world, each against fixed numbers. The first
// tests cover an item's value at a level, its sale price and its tooltip lines. The rest follow
// the shop's time stamp: an instant becomes text through Encode, DecodeTicks turns the text back
// into ticks, and Due and SecondsLeft compare such ticks with the current ones and a refill time
// in minutes. CountdownText finally formats the seconds left.
struct LevelCase {
    int32_t max, level, expected;
};

// Single precision in the written order: a fused multiply-add would give 59, 215 and 501 for
// the first three.
TEST(ItemStats, ValueAtLevelFollowsTheSinglePrecisionTable) {
    // The expected values fit max * (0.3 + 0.07 * level), with halves going to the even number: 15
    // at +0 is 4.5 and gives 4, 45 at +0 is 13.5 and gives 14.
    const LevelCase cases[] = {{90, 5, 58}, {330, 5, 214}, {770, 5, 500}, {25, 3, 13}, {50, 5, 32},
                               {10, 10, 10}, {10, 0, 3},   {10, 1, 4},    {15, 0, 4},  {45, 0, 14}};
    for (const LevelCase& c : cases) {
        EXPECT_EQ(Equipment::ValueAtLevel(c.max, c.level), c.expected) << c.max << " at +" << c.level;
        // Two functions compute this value, so a change to one has to be made in the other too.
        EXPECT_EQ(CharacterEquipment::UpgradedValue(c.max, c.level), c.expected) << c.max << " at +" << c.level;
    }
}

TEST(ItemStats, SalePriceIsTheValueOverTwoAndAHalfRounded) {
    EXPECT_EQ(Shop::SalePrice(50), 20);
    EXPECT_EQ(Shop::SalePrice(7), 3);  // 2.8
    EXPECT_EQ(Shop::SalePrice(5), 2);
    EXPECT_EQ(Shop::SalePrice(0), 0);
}

TEST(ItemTexts, SlotAndArmourLines) {
    EXPECT_EQ(Equipment::GetSlotName(1), "\n<color=cyan>Weapon Slot</color>");
    EXPECT_EQ(Equipment::GetSlotName(4), "\n<color=cyan>Accessory Slot</color>");
    // A number without a slot name gives an empty text, without even the leading line break, so it
    // adds no blank line.
    EXPECT_EQ(Equipment::GetSlotName(7), "");
    EXPECT_EQ(Equipment::GetArmorClassString(1), "\n<color=green>Light Armor</color>");
    EXPECT_EQ(Equipment::GetArmorClassString(2), "\n<color=green>Heavy Armor</color>");
    EXPECT_EQ(Equipment::GetArmorClassString(0), "");
    EXPECT_EQ(Equipment::HexOf({1, 1, 1, 1}), "FFFFFFFF");
    // The order is red, green, blue, alpha, two digits each: 112 is 70, 221 is DD and full alpha
    // is FF.
    EXPECT_EQ(Equipment::HexOf({0, 112.0f / 255, 221.0f / 255, 1}), "0070DDFF");
}

using namespace std::chrono;
// sys_days counts in UTC, so the results do not depend on the time zone of the machine running the
// tests.
WallClock::TimePoint Utc(int y, unsigned m, unsigned d, int h = 0, int min = 0) {
    return sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min};
}

TEST(ShopStamp, NewYear2020IsTheKnownText) {
    // The text is a signed decimal, so a leading minus is valid and must lead back to the same
    // ticks.
    EXPECT_EQ(shopstamp::Encode(Utc(2020, 1, 1)), "-8586237700854775808");
    EXPECT_EQ(shopstamp::DecodeTicks("-8586237700854775808"), shopstamp::TicksOf(Utc(2020, 1, 1)));
}

TEST(ShopStamp, RoundTripsAndRefusesWhatIsNoNumber) {
    for (WallClock::TimePoint t : {Utc(2001, 3, 4, 5, 6), Utc(2026, 12, 29, 13, 0), Utc(2099, 7, 1, 23, 59)}) {
        const std::optional<int64_t> back = shopstamp::DecodeTicks(shopstamp::Encode(t));
        ASSERT_TRUE(back);
        EXPECT_EQ(shopstamp::TimeOf(*back), t);
    }
    // Zero is a valid stamp and differs from the empty result for unreadable text.
    EXPECT_EQ(shopstamp::DecodeTicks("0"), 0);
    // The whole text must be a number: trailing letters and a leading space are refused, and so
    // are twenty digits that exceed 64 bits.
    for (const char* bad : {"", "abc", "12x", " 5", "99999999999999999999"})
        EXPECT_FALSE(shopstamp::DecodeTicks(bad)) << bad;
}

TEST(ShopStamp, ZeroIsDueAtOnceAndAFutureStampIsDueNow) {
    const int64_t now = shopstamp::TicksOf(Utc(2026, 6, 1, 12));
    EXPECT_TRUE(shopstamp::Due(0, now, 90));
    const int64_t drawn = shopstamp::TicksOf(Utc(2026, 6, 1, 11));
    // The stock is 60 minutes old: not yet due with a refill time of 90, overdue with 59.
    EXPECT_FALSE(shopstamp::Due(drawn, now, 90));
    EXPECT_TRUE(shopstamp::Due(drawn, now, 59));
    // A clock moved back a day must not hold the stock for a day.
    EXPECT_TRUE(shopstamp::Due(shopstamp::TicksOf(Utc(2026, 6, 2, 12)), now, 90));
}

TEST(ShopStamp, CountdownShowsHoursAndStopsAtZero) {
    const int64_t drawn = shopstamp::TicksOf(Utc(2026, 6, 1, 12));
    // Seconds are added as ticks because Utc takes only hours and minutes.
    auto at = [&](int h, int m, int s) {
        return shopstamp::TicksOf(Utc(2026, 6, 1, h, m)) + s * shopstamp::kTicksPerSecond;
    };
    // 90 minutes of refill, 75 minutes before it: the hour is shown, not dropped.
    EXPECT_EQ(shopstamp::CountdownText(shopstamp::SecondsLeft(drawn, at(12, 15, 0), 90)), "New Items: 1:15:00");
    // 75 of the 90 minutes have passed. Below one hour the hour part is left out, so it reads
    // 15:00 and not 0:15:00.
    EXPECT_EQ(shopstamp::CountdownText(shopstamp::SecondsLeft(drawn, at(13, 15, 0), 90)), "New Items: 15:00");
    // 90:00 less 55:53 leaves 34:07, which also shows that seconds keep their leading zero.
    EXPECT_EQ(shopstamp::CountdownText(shopstamp::SecondsLeft(drawn, at(12, 55, 53), 90)), "New Items: 34:07");
    // Three hours of refill, 10 minutes in: the hours are shown.
    EXPECT_EQ(shopstamp::CountdownText(shopstamp::SecondsLeft(drawn, at(12, 10, 0), 180)), "New Items: 2:50:00");
    // Past due: 0:00, never negative.
    EXPECT_EQ(shopstamp::CountdownText(shopstamp::SecondsLeft(drawn, at(15, 0, 0), 90)), "New Items: 0:00");
}

}  // namespace
