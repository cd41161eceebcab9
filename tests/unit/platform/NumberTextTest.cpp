/*
 * Holds the project's number parsing and printing against the standard <charconv> functions, which
 * serve as the reference. Helpers run both on the same input and compare error code, stopping
 * point and value, or the text written. The tests supply edge cases for reading, shortest output
 * and output with a given precision.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/NumberText.h"

namespace {

// The portable forms serve standard libraries without floating <charconv>; here they must give
// what the standard forms give, text for text.
template <typename F>
void ExpectSameParse(const std::string& text) {
    // Both start at -7 because from_chars leaves the value alone on failure: "1e39" is out of
    // range for a float, and both must still hold -7 afterwards.
    F standard = F(-7), portable = F(-7);
    auto a = std::from_chars(text.data(), text.data() + text.size(), standard);
    auto b = platform::portable::FromChars(text.data(), text.data() + text.size(), portable);
    EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
    EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << '"' << text << '"';
    // NaNs may differ in their bits, so only being NaN is compared. Other values are compared byte
    // by byte, which tells -0 from 0 where == would not.
    if (std::isnan(standard)) EXPECT_TRUE(std::isnan(portable)) << '"' << text << '"';
    else EXPECT_EQ(std::memcmp(&standard, &portable, sizeof(F)), 0) << '"' << text << "\" " << standard << " vs " << portable;
}

TEST(NumberText, ReadsAsFromChars) {
    // Some texts are read in part: "1e" gives 1 and stops before the e, "0x1p3" gives 0 and stops
    // at the x. "+1" and " 1" are refused outright. 16777217 is 2^24 + 1, halfway between two
    // floats, and rounds to the even 16777216.
    const std::vector<std::string> texts = {
        "0", "-0", "1", "12.5", ".5", "5.", "-.25", "1e3", "1E-3", "2.5e+10", "1e", "1e+", "3.4028235e38",
        "1e39", "-1e39", "1e-50", "1e-40", "1.17549435e-38", "1e400", "1e-400", "4.9e-324",
        "0.1", "0.30000000000000004", "123456789012345678901234567890", "inf", "-INF", "Infinity",
        "nan", "NaN(123)", "nan(", "infinit", "0x1p3", "+1", " 1", "", "-", ".", "e5", "1.5abc", "12,5",
        "3.14159265358979323846264338327950288", "16777217", "9007199254740993",
    };
    for (const std::string& text : texts) {
        ExpectSameParse<float>(text);
        ExpectSameParse<double>(text);
    }
}

template <typename F>
void ExpectSameShortest(F value) {
    char standard[64], portable[64];
    auto a = std::to_chars(standard, standard + sizeof standard, value);
    auto b = platform::portable::ToChars(portable, portable + sizeof portable, value);
    ASSERT_EQ(b.ec, std::errc());
    EXPECT_EQ(std::string(standard, a.ptr), std::string(portable, b.ptr)) << value;
}

TEST(NumberText, WritesTheShortestTextAsToChars) {
    const std::vector<double> values = {
        0.0, -0.0, 1.0, -1.5, 0.1, 0.3, 1.0 / 3, 2.0 / 3, 100.0, 1e15, 1e16, 1.5e17, 1e21, 1e22, 123456789.0,
        1e-5, 1.25e-7, 0.001, 5e-324, 1.7976931348623157e308, 3.0e10, 12345.678, 1e100, 0.000123,
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
    };
    for (double value : values) {
        ExpectSameShortest(value);
        // Finite values beyond the float range, such as 1e100, are left out because converting
        // them is undefined; infinity converts exactly.
        if (std::isinf(value) || std::fabs(value) < 3.4e38) ExpectSameShortest(static_cast<float>(value));
    }
    // The digits of every float a map's cool-down or a table's factor may hold round-trip too.
    for (float value = 0.001f; value < 1e6f; value *= 1.37f) ExpectSameShortest(value);
}

TEST(NumberText, WritesAFormatWithPrecisionAsToChars) {
    // Rounding must follow the stored binary value: -2.675 is held slightly nearer to zero, so two
    // fixed decimals give -2.67, not -2.68.
    const std::vector<double> values = {0.1f, 1.0 / 3, 12345678.0, 100.0, 1e-5, -2.675, 0.005, 1e300, -0.0};
    for (std::chars_format format : {std::chars_format::general, std::chars_format::fixed, std::chars_format::scientific}) {
        for (int precision : {0, 2, 7}) {
            for (double value : values) {
                // The longest text is 1e300 in fixed form with 7 decimals: 301 digits, a point and
                // 7 more make 309 characters.
                char standard[400], portable[400];
                auto a = std::to_chars(standard, standard + sizeof standard, value, format, precision);
                auto b = platform::ToChars(portable, portable + sizeof portable, value, format, precision);
                ASSERT_EQ(b.ec, std::errc());
                EXPECT_EQ(std::string(standard, a.ptr), std::string(portable, b.ptr)) << value << " " << precision;
            }
        }
    }
    // "12345" needs five characters, so three must give an error rather than a shortened number.
    char small[3];
    EXPECT_EQ(platform::ToChars(small, small + 3, 12345.0, std::chars_format::general, 7).ec, std::errc::value_too_large);
}

}  // namespace
