/*
 * Gives the rest of the program stateless helpers for reading numbers from text, splitting lists,
 * turning millisecond stamps into calendar text and counting days. Calendar work takes one path: a
 * stamp is shifted by the zone offset if a local reading is wanted, wrapped in a DateTime, split
 * into fields by ToCivil and written out by DateTime::Format. Division of stamps goes through
 * FloorDiv so that times before 1970 land on the right day. Malformed numbers read as 0 instead of
 * raising an error.
 */
#include "shell/Utils.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <ctime>
#include <limits>
#include <random>

#include "platform/DeviceClock.h"
#include "platform/NumberText.h"

namespace {

constexpr int64_t kMsPerDay = 86400000;

// Rounds towards negative infinity, where plain division rounds towards zero. One millisecond
// before 1970, FloorDiv(-1, kMsPerDay) is -1 (the day before), while -1 / kMsPerDay would be 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Parses a text that IsNumeric accepted; lone signs and points read as 0.
double ParseNumeric(std::string_view text) {
    bool negative = false;
    // The sign is taken off by hand, so FromChars is given only digits and a point.
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text == ".") return 0.0;
    double value = 0.0;
    auto [end, ec] = platform::FromChars(text.data(), text.data() + text.size(), value);
    // Infinity passes through the truncation in IntParseByString and is then clamped there to the
    // int32_t limit.
    if (ec == std::errc::result_out_of_range) value = std::numeric_limits<double>::infinity();
    else if (ec != std::errc()) return 0.0;
    return negative ? -value : value;
}

struct CivilTime {
    int year, month, day, hour, minute, second, millisecond;
};

// Years are counted from 1 March here, which puts the leap day at the end of a year and keeps the
// month lengths regular. For clockMs 0, z is 719468, era 4, yoe 369, doy 306 and mp 10, which
// gives 1 January 1970.
CivilTime ToCivil(int64_t clockMs) {
    int64_t days = FloorDiv(clockMs, kMsPerDay);
    int64_t msOfDay = clockMs - days * kMsPerDay;
    // Days since 1970-01-01 to a proleptic Gregorian date.
    int64_t z = days + 719468;
    // The Gregorian calendar repeats every 400 years, or 146097 days; flooring keeps doe within 0
    // to 146096 for early dates too.
    int64_t era = FloorDiv(z, 146097);
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March: 0 is March, 9 is December, 10 is January and 11 is February.
    int64_t mp = (5 * doy + 2) / 153;
    int64_t d = doy - (153 * mp + 2) / 5 + 1;
    int64_t m = mp < 10 ? mp + 3 : mp - 9;
    CivilTime civil;
    // January and February close the March-based year, so they belong to the next calendar year.
    civil.year = static_cast<int>(y + (m <= 2));
    civil.month = static_cast<int>(m);
    civil.day = static_cast<int>(d);
    civil.hour = static_cast<int>(msOfDay / 3600000);
    civil.minute = static_cast<int>(msOfDay / 60000 % 60);
    civil.second = static_cast<int>(msOfDay / 1000 % 60);
    civil.millisecond = static_cast<int>(msOfDay % 1000);
    return civil;
}

// Pads with leading zeros but never cuts: 7 at width 2 gives "07", 2024 at width 3 stays "2024".
void AppendPadded(std::string& out, int value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) out.append(static_cast<size_t>(width) - digits.size(), '0');
    out += digits;
}

}  // namespace

// Reads the pattern as runs of one repeated character; the run's length chooses the width of the
// field.
std::string DateTime::Format(std::string_view pattern) const {
    CivilTime t = ToCivil(clockMs);
    std::string out;
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        if (c == '\'') {
            size_t close = pattern.find('\'', i + 1);
            // Without a closing quote the rest of the pattern is copied as text, and i then passes
            // the end, which stops the loop.
            if (close == std::string_view::npos) close = pattern.size();
            out.append(pattern.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        // Month, day and time fields have at most two digits, however long the run is.
        int width = static_cast<int>(std::min<size_t>(run, 2));
        switch (c) {
            case 'y':
                // For 2005, "yy" gives "05" and "y" gives "5"; three or more letters print the
                // whole year.
                if (run <= 2) AppendPadded(out, t.year % 100, static_cast<int>(run));
                else AppendPadded(out, t.year, static_cast<int>(run));
                break;
            case 'M': AppendPadded(out, t.month, width); break;
            case 'd': AppendPadded(out, t.day, width); break;
            case 'H': AppendPadded(out, t.hour, width); break;
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            case 'h': AppendPadded(out, t.hour % 12 == 0 ? 12 : t.hour % 12, width); break;
            case 'm': AppendPadded(out, t.minute, width); break;
            case 's': AppendPadded(out, t.second, width); break;
            case 'f': {
                std::string ms;
                // Padded to three digits before the cut, so the leading digits are kept: 45 ms is
                // "045", and "ff" prints "04".
                AppendPadded(ms, t.millisecond, 3);
                out += ms.substr(0, std::min<size_t>(run, 3));
                break;
            }
            case 't': out += t.hour < 12 ? "AM" : "PM"; break;
            default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}

namespace Utils {

// Accepts an optional sign, digits and at most one point; spaces and exponents fail. An empty text
// passes too, so both parse functions test for that first.
bool IsNumeric(std::string_view value) {
    size_t i = 0;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) ++i;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9') ++i;
    if (i < value.size() && value[i] == '.') ++i;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9') ++i;
    return i == value.size();
}

int32_t IntParseByString(std::string_view str) {
    if (str.empty() || !IsNumeric(str)) return 0;
    // The fraction is dropped towards zero: "-3.9" gives -3.
    double value = std::trunc(ParseNumeric(str));
    // The limits are checked before the cast, because casting a double that int32_t cannot hold is
    // undefined. "3000000000" gives 2147483647.
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

float FloatParseByString(std::string_view str) {
    if (str.empty() || !IsNumeric(str)) return 0.0f;
    // Parse the text as a float directly so the rounding is the float's own.
    bool negative = !str.empty() && str[0] == '-';
    std::string_view body = str;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) body.remove_prefix(1);
    if (body.empty() || body == ".") return 0.0f;
    float value = 0.0f;
    auto [end, ec] = platform::FromChars(body.data(), body.data() + body.size(), value);
    // Beyond what a float parse can return, the text is read again as a double and narrowed. body
    // has no sign left, so the sign is applied once, at the return.
    if (ec == std::errc::result_out_of_range) value = static_cast<float>(ParseNumeric(body));
    else if (ec != std::errc()) return 0.0f;
    return negative ? -value : value;
}

// Appends to arr without clearing it. Empty fields are kept, so "a;;b;" adds "a", "", "b" and "",
// and positions still match in ForEachPairedNumber; an empty text adds nothing.
void ParseStrings(std::string_view szString, std::vector<std::string>& arr, char split) {
    if (szString.empty()) return;
    size_t start = 0;
    while (true) {
        size_t cut = szString.find(split, start);
        if (cut == std::string_view::npos) {
            arr.emplace_back(szString.substr(start));
            return;
        }
        arr.emplace_back(szString.substr(start, cut - start));
        start = cut + 1;
    }
}

std::string GetCurDateTime(std::string_view strFormat) {
    return StampToLocalDateTime(DateTimeNow()).Format(strFormat);
}

// Takes milliseconds: 3725000 gives "01 : 02 : 05".
std::string GetTime(int32_t t) {
    auto twoDigits = [](int32_t value) {
        std::string out = value < 0 ? "-" : "";
        AppendPadded(out, static_cast<int>(value < 0 ? -static_cast<int64_t>(value) : value), 2);
        return out;
    };
    int32_t hours = t / 3600000;
    int32_t minutes = (t % 3600000) / 60000;
    int32_t seconds = (t % 3600000 % 60000) / 1000;
    return twoDigits(hours) + " : " + twoDigits(minutes) + " : " + twoDigits(seconds);
}

// Any fraction counts as a full second, so 0.2 gives 1; a NaN fails the comparison and gives 0.
int64_t WholeSecondsLeft(float seconds) {
    // The upper bound is far beyond any cool-down, but within what the conversion can hold.
    return seconds > 0 ? static_cast<int64_t>(std::ceil(std::min(seconds, 1e15f))) : 0;
}

std::string FormatSecondsLeft(float seconds) {
    const int64_t s = WholeSecondsLeft(seconds);
    return s > 0 ? FormatWholeSeconds(s) : std::string();
}

std::string FormatWholeSeconds(int64_t seconds) {
    // Hours are not wrapped into days: 90000 seconds read "25时00分00秒".
    auto s = static_cast<long long>(std::max<int64_t>(seconds, 0));
    char text[64];
    if (s < 60) std::snprintf(text, sizeof text, "%02lld秒", s);
    else if (s < 3600) std::snprintf(text, sizeof text, "%02lld分%02lld秒", s / 60, s % 60);
    else std::snprintf(text, sizeof text, "%02lld时%02lld分%02lld秒", s / 3600, s % 3600 / 60, s % 60);
    return text;
}

DateTime StampToUtcDateTime(int64_t timeStamp) { return DateTime{timeStamp}; }

DateTime StampToLocalDateTime(int64_t timeStamp) { return DateTime{timeStamp + LocalZoneOffsetMs(timeStamp)}; }

// Returns the reading as it stands, so only a UTC reading gives back its original stamp; a local
// one still contains the zone offset.
int64_t DateTimeToStamp(const DateTime& time) { return time.clockMs; }

int64_t DateTimeNow() { return platform::DeviceClock::GetInstance().NowUtcMs(); }

// The offset is looked up for the given instant, so daylight saving time is followed. If the
// conversion fails the result is 0, which treats local time as UTC.
int64_t LocalZoneOffsetMs(int64_t timeStamp) {
    std::time_t seconds = static_cast<std::time_t>(FloorDiv(timeStamp, 1000));
    std::tm parts{};
    if (!localtime_r(&seconds, &parts)) return 0;
    return static_cast<int64_t>(parts.tm_gmtoff) * 1000;
}

// Counts midnights crossed, not spans of 24 hours: 00:01 against 23:59 of the evening before gives
// 1. It is negative when time1 falls on the earlier day, and each stamp uses its own zone offset.
int64_t GetLocalDaysInterval(int64_t time1, int64_t time2) {
    return FloorDiv(time1 + LocalZoneOffsetMs(time1), kMsPerDay) - FloorDiv(time2 + LocalZoneOffsetMs(time2), kMsPerDay);
}

int64_t GetUtcDaysInterval(int64_t time1, int64_t time2) {
    return FloorDiv(time1, kMsPerDay) - FloorDiv(time2, kMsPerDay);
}

std::string RandomString(int32_t len) {
    static constexpr std::string_view kAlphabet = "ABCDEFGHJKMNPQRSTWXYZabcdefhijkmnprstwxyz2345678";
    // Seeded from the system's entropy on each call: a clock seed would repeat within a tick.
    std::mt19937 generator(std::random_device{}());
    // The distribution includes its upper bound, hence the size minus one.
    std::uniform_int_distribution<size_t> pick(0, kAlphabet.size() - 1);
    std::string out;
    for (int32_t i = 0; i < len; ++i) out += kAlphabet[pick(generator)];
    return out;
}

// Clamps num to the range; note that the limits come first in the argument order. A NaN num fails
// both tests and is returned unchanged.
float CompareNumber(float min, float max, float num) {
    if (num < min) return min;
    if (num > max) return max;
    return num;
}

int32_t CompareNumber(int32_t min, int32_t max, int32_t num) {
    if (num < min) return min;
    if (num > max) return max;
    return num;
}

}  // namespace Utils
