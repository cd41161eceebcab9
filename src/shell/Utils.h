#pragma once
// Small shared helpers: number parsing, splitting, time stamps, day intervals, clamping.
// Numbers always use "." as the decimal point, whatever the locale.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A date and time as a clock reading: milliseconds from 1970-01-01 00:00:00 of that reading,
// with no zone attached (UTC readings and local readings both fit).
struct DateTime {
    int64_t clockMs = 0;
    // Formats with a .NET-style pattern: yyyy yy MM M dd d HH H hh h mm m ss s fff tt; quoted
    // text in '...' is copied, any other character as it stands.
    std::string Format(std::string_view pattern) const;
    bool operator==(const DateTime&) const = default;
};

namespace Utils {

bool IsNumeric(std::string_view value);
int32_t IntParseByString(std::string_view str);
float FloatParseByString(std::string_view str);
void ParseStrings(std::string_view szString, std::vector<std::string>& arr, char split);
// Each entry of a ";"-separated list with the number at its place in a partner list (0 where that
// list is shorter): a table's list column and its numbers column read together.
template <typename Visit>
void ForEachPairedNumber(std::string_view entries, std::string_view numbers, Visit&& visit) {
    std::vector<std::string> entryList, numberList;
    ParseStrings(entries, entryList, ';');
    ParseStrings(numbers, numberList, ';');
    for (size_t i = 0; i < entryList.size(); ++i) visit(entryList[i], i < numberList.size() ? IntParseByString(numberList[i]) : 0);
}

// The local date and time now, in a .NET-style pattern (see DateTime::Format).
std::string GetCurDateTime(std::string_view strFormat);
std::string GetTime(int32_t t);
// The whole seconds left of a cool-down as shown, rounded up (its last second counts as one);
// 0 when none is left.
int64_t WholeSecondsLeft(float seconds);
// Whole seconds as the map shows a time left: "09秒", "01分05秒", "01时02分05秒" (below 0 as 0).
std::string FormatWholeSeconds(int64_t seconds);
// The time left of a cool-down in WholeSecondsLeft (the last second reads "01秒", not "00秒");
// empty when none is left.
std::string FormatSecondsLeft(float seconds);

DateTime StampToUtcDateTime(int64_t timeStamp);
DateTime StampToLocalDateTime(int64_t timeStamp);
int64_t DateTimeToStamp(const DateTime& time);
int64_t DateTimeNow();
// The local time zone's offset from UTC, in milliseconds, at the instant timeStamp.
int64_t LocalZoneOffsetMs(int64_t timeStamp);

int64_t GetLocalDaysInterval(int64_t time1, int64_t time2);
int64_t GetUtcDaysInterval(int64_t time1, int64_t time2);

std::string RandomString(int32_t len);

float CompareNumber(float min, float max, float num);
int32_t CompareNumber(int32_t min, int32_t max, int32_t num);

template <typename T>
std::optional<std::vector<T>> ListCopy(const std::optional<std::vector<T>>& list) {
    return list;
}

}  // namespace Utils
