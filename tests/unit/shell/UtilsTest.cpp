/*
 * Pins down the exact results of the shared helpers for numbers, strings, times, clamping, random
 * text and list copies. Most tests are tables of input and expected output, with the odd inputs
 * listed beside the ordinary ones. Results that depend on the local time zone run under a fixture
 * that fixes the zone and restores it, and the one that needs the present moment sets the device
 * clock by hand.
 */
#include "shell/Utils.h"

#include "platform/DeviceClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

TEST(UtilsNumbers, IsNumericAndParsing) {
    struct Case {
        const char* text;
        bool numeric;
        int32_t asInt;
        float asFloat;
    };
    // Empty text and a lone sign or point count as numeric and parse to 0. Fractions are cut
    // toward zero, so -2.5 gives -2, and values beyond 32 bits stop at the nearest limit. Text
    // that is not numeric gives 0 instead of an error.
    const std::vector<Case> cases = {
        {"", true, 0, 0.0f},        {"12", true, 12, 12.0f},     {"-2.5", true, -2, -2.5f},
        {"7.9", true, 7, 7.9f},     {"+3", true, 3, 3.0f},       {".5", true, 0, 0.5f},
        {"5.", true, 5, 5.0f},      {"+", true, 0, 0.0f},        {".", true, 0, 0.0f},
        {"1.2.3", false, 0, 0.0f},  {"abc", false, 0, 0.0f},     {"1e5", false, 0, 0.0f},
        {" 1", false, 0, 0.0f},     {"--1", false, 0, 0.0f},     {"99999999999", true, 2147483647, 1e11f},
        {"-99999999999", true, -2147483647 - 1, -1e11f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utils::IsNumeric(c.text), c.numeric);
        EXPECT_EQ(Utils::IntParseByString(c.text), c.asInt);
        EXPECT_FLOAT_EQ(Utils::FloatParseByString(c.text), c.asFloat);
    }
}

TEST(UtilsStrings, ParseStringsKeepsEmptyPieces) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    const std::vector<Case> cases = {
        {"", {}}, {"a", {"a"}}, {"a;b", {"a", "b"}}, {";a;;", {"", "a", "", ""}}, {";", {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with an entry to show that pieces are appended and the caller's list is not
        // cleared. Three separators, as in ";a;;", give four pieces, while empty text gives none.
        std::vector<std::string> out = {"kept"};
        Utils::ParseStrings(c.text, out, ';');
        std::vector<std::string> expected = {"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(out, expected);
    }
}

// A list column and its numbers column: paired by place, a missing or unreadable number is 0,
// numbers past the list's end are left out.
TEST(UtilsStrings, PairedNumbersFollowTheirListByPlace) {
    std::vector<std::pair<std::string, int32_t>> pairs;
    auto collect = [&](const std::string& entry, int32_t number) { pairs.emplace_back(entry, number); };
    // 3 takes 10, prop_a meets the unreadable x, and 5 has no number left.
    Utils::ForEachPairedNumber("3;prop_a;5", "10;x", collect);
    EXPECT_EQ(pairs, (std::vector<std::pair<std::string, int32_t>>{{"3", 10}, {"prop_a", 0}, {"5", 0}}));
    pairs.clear();
    // An empty list calls back for nothing, whatever numbers come with it.
    Utils::ForEachPairedNumber("", "1;2", collect);
    Utils::ForEachPairedNumber("7", "4;9", collect);
    EXPECT_EQ(pairs, (std::vector<std::pair<std::string, int32_t>>{{"7", 4}}));
}

TEST(UtilsTime, GetTimeFormatsHoursMinutesSeconds) {
    // The input is in milliseconds: 3723000 is 1 h, 2 min and 3 s. Hours run past 24 without
    // turning into days, and a started second is dropped, so 59999 shows 59.
    EXPECT_EQ(Utils::GetTime(3723000), "01 : 02 : 03");
    EXPECT_EQ(Utils::GetTime(0), "00 : 00 : 00");
    EXPECT_EQ(Utils::GetTime(360000000), "100 : 00 : 00");
    EXPECT_EQ(Utils::GetTime(59999), "00 : 00 : 59");
}

TEST(UtilsTime, SecondsLeftAreWholeSecondsRoundedUpInTheLargestUnitsNeeded) {
    // Rounding up comes before the split into units: 59.99 becomes 60 and so reads one minute, not
    // 60 seconds. Zero, negative and NaN inputs give empty text.
    struct Case {
        float seconds;
        const char* expected;
    } cases[] = {{0, ""},           {-3, ""},          {NAN, ""},           {0.4f, "01秒"},     {9.7f, "10秒"},
                 {9, "09秒"},        {59.99f, "01分00秒"}, {60, "01分00秒"},      {65, "01分05秒"},   {3599, "59分59秒"},
                 {3600, "01时00分00秒"}, {3725, "01时02分05秒"}, {450000, "125时00分00秒"}};
    for (const Case& c : cases) EXPECT_EQ(Utils::FormatSecondsLeft(c.seconds), c.expected) << c.seconds;
    for (auto [seconds, whole] : {std::pair{0.0f, 0}, {-3.0f, 0}, {NAN, 0}, {0.01f, 1}, {59.99f, 60}, {60.0f, 60}})
        EXPECT_EQ(Utils::WholeSecondsLeft(seconds), whole) << seconds;
    // Unlike FormatSecondsLeft, this one shows zero and negative values as 00 seconds.
    EXPECT_EQ(Utils::FormatWholeSeconds(0), "00秒");
    EXPECT_EQ(Utils::FormatWholeSeconds(-5), "00秒");
}

TEST(UtilsTime, DateTimeFormatting) {
    DateTime t = Utils::StampToUtcDateTime(1704067200000 + 3723004);  // 2024-01-01 01:02:03.004
    EXPECT_EQ(t.Format("yyyy-MM-dd HH:mm:ss.fff"), "2024-01-01 01:02:03.004");
    EXPECT_EQ(t.Format("yy/M/d h:m:s tt"), "24/1/1 1:2:3 AM");
    // Text in single quotes is copied as it stands, so the quoted h is a letter and not the hour.
    EXPECT_EQ(t.Format("'at' HH'h'"), "at 01h");
    EXPECT_EQ(Utils::DateTimeToStamp(t), 1704067200000 + 3723004);
    // One millisecond before the epoch must round down to the previous second, not toward zero
    // into 1970.
    EXPECT_EQ(Utils::StampToUtcDateTime(-1).Format("yyyy-MM-dd HH:mm:ss"), "1969-12-31 23:59:59");
}

// Runs the body with a fixed local zone (UTC+8, no daylight saving) and restores the old one.
class LocalZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("TZ");
        mHadTz = old != nullptr;
        // Copied, because the setenv below may invalidate the pointer from getenv.
        if (old) mOldTz = old;
        // POSIX zone strings count the offset westward, so CST-8 is eight hours ahead of UTC.
        // tzset makes the C library read the new value.
        setenv("TZ", "CST-8", 1);
        tzset();
    }
    void TearDown() override {
        // A variable that was unset is removed again, not left behind as an empty one.
        if (mHadTz) setenv("TZ", mOldTz.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    bool mHadTz = false;
    std::string mOldTz;
};

TEST_F(LocalZoneTest, DayIntervals) {
    // 2024-01-01 00:00 local (UTC+8) is 2023-12-31 16:00 UTC.
    const int64_t localMidnight = 1704067200000 - 8 * 3600000;
    struct Case {
        const char* name;
        int64_t time1, time2;
        int64_t local, utc;
    };
    // The result is the day of time1 minus the day of time2, counted by calendar date and not by
    // elapsed hours. One minute across local midnight is a day locally, but both moments fall on
    // 31 December in UTC; for the 23 hour span it is the other way round.
    const std::vector<Case> cases = {
        {"one minute across local midnight", localMidnight + 30000, localMidnight - 30000, 1, 0},
        {"swapped", localMidnight - 30000, localMidnight + 30000, -1, 0},
        {"23 hours on one local date", localMidnight + 23 * 3600000, localMidnight + 1000, 0, 1},
        {"23 hours swapped", localMidnight + 1000, localMidnight + 23 * 3600000, 0, -1},
        {"ten days", localMidnight + 10 * 86400000LL, localMidnight, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utils::GetLocalDaysInterval(c.time1, c.time2), c.local);
        EXPECT_EQ(Utils::GetUtcDaysInterval(c.time1, c.time2), c.utc);
    }
    EXPECT_EQ(Utils::StampToLocalDateTime(localMidnight).Format("yyyy-MM-dd HH:mm"), "2024-01-01 00:00");
}

TEST_F(LocalZoneTest, CurrentDateTimeIsTheLocalReadingOfTheDeviceClock) {
    auto& clock = platform::DeviceClock::GetInstance();
    clock.UseManualClock(1704067200000 - 8 * 3600000 + 61000);  // 00:01:01 local on 2024-01-01
    EXPECT_EQ(Utils::GetCurDateTime("yyyy/MM/dd HH:mm:ss"), "2024/01/01 00:01:01");
    // The clock is shared by the whole process, so it goes back to system time for later tests.
    clock.UseSystemClock(0);
}

TEST(UtilsClamp, CompareNumber) {
    // The arguments are lower limit, upper limit and value.
    EXPECT_EQ(Utils::CompareNumber(0, 10, 11), 10);
    EXPECT_EQ(Utils::CompareNumber(0, 10, -1), 0);
    EXPECT_EQ(Utils::CompareNumber(0, 10, 5), 5);
    EXPECT_FLOAT_EQ(Utils::CompareNumber(0.0f, 1.0f, 1.5f), 1.0f);
    EXPECT_FLOAT_EQ(Utils::CompareNumber(0.0f, 1.0f, -0.5f), 0.0f);
}

TEST(UtilsRandom, RandomStringUsesTheAlphabetAndDiffers) {
    const std::string alphabet = "ABCDEFGHJKMNPQRSTWXYZabcdefhijkmnprstwxyz2345678";
    std::string first = Utils::RandomString(32);
    std::string second = Utils::RandomString(32);
    ASSERT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of(alphabet), std::string::npos);
    // With 48 characters in 32 places a chance repeat is out of the question, so equal strings
    // would mean a repeated seed.
    EXPECT_NE(first, second);  // two calls in the same instant must not repeat
    EXPECT_EQ(Utils::RandomString(0), "");
}

TEST(UtilsList, ListCopyCopiesOrKeepsNothing) {
    std::optional<std::vector<int>> list = std::vector<int>{3, 1, 2};
    auto copy = Utils::ListCopy(list);
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, *list);
    // An absent list stays absent and does not become an empty one.
    EXPECT_FALSE(Utils::ListCopy(std::optional<std::vector<int>>{}));
}

}  // namespace
