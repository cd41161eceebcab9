// The address and date texts of HttpClient, shared by its desktop and browser forms.
#include "platform/HttpClient.h"

namespace platform {

std::string HttpClient::FileUrl(const std::string& path) {
    static const char digits[] = "0123456789ABCDEF";
    std::string url = "file://";
    // Read as unsigned so that bytes above 127 give digit indices from 0 to 15 below. A space (32)
    // becomes "%20", and a two-byte UTF-8 letter becomes two escapes.
    for (unsigned char c : path) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
                     c == '_' || c == '.' || c == '~';
        if (plain) {
            url.push_back(static_cast<char>(c));
        } else {
            url.push_back('%');
            url.push_back(digits[c >> 4]);
            url.push_back(digits[c & 15]);
        }
    }
    return url;
}

// The reverse of FileUrl, accepting hex digits in either case. The scheme itself must be lower
// case.
std::optional<std::string> HttpClient::FilePath(const std::string& url) {
    if (url.rfind("file://", 0) != 0) return std::nullopt;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string path;
    for (size_t i = 7; i < url.size(); ++i) {
        // A percent sign without two hex digits after it is kept as it stands: "50%" stays "50%",
        // while "a%20b" becomes "a b".
        if (url[i] == '%' && i + 2 < url.size() && hex(url[i + 1]) >= 0 && hex(url[i + 2]) >= 0) {
            path.push_back(static_cast<char>(hex(url[i + 1]) * 16 + hex(url[i + 2])));
            i += 2;
        } else {
            path.push_back(url[i]);
        }
    }
    return path;
}

// The returned view points into line and is valid only as long as that text. A header with a blank
// value counts as none.
std::optional<std::string_view> HttpClient::DateHeaderValue(std::string_view line) {
    constexpr std::string_view kName = "date:";
    if (line.size() < kName.size()) return std::nullopt;
    for (size_t i = 0; i < kName.size(); ++i) {
        char c = line[i] >= 'A' && line[i] <= 'Z' ? static_cast<char>(line[i] - 'A' + 'a') : line[i];
        if (c != kName[i]) return std::nullopt;  // header names are matched in any case
    }
    line.remove_prefix(kName.size());
    size_t first = line.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::nullopt;
    return line.substr(first, line.find_last_not_of(" \t\r\n") + 1 - first);
}

std::optional<int64_t> HttpClient::ParseHttpDate(std::string_view text) {
    // The one form servers send (IMF-fixdate): "Sun, 06 Nov 1994 08:49:37 GMT".
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The length is tested first, so the fixed positions after it can be read without further
    // checks. The weekday's letters are not compared with the date.
    if (text.size() != 29 || text[3] != ',' || text[4] != ' ' || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' ||
        text[19] != ':' || text[22] != ':' || text.substr(25) != " GMT")
        return std::nullopt;
    auto number = [&text](size_t at, size_t digits, int& out) {
        out = 0;
        for (size_t i = at; i < at + digits; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int day = 0, year = 0, hour = 0, minute = 0, second = 0, month = -1;
    for (int m = 0; m < 12; ++m)
        if (text.substr(8, 3) == kMonths[m]) month = m;
    if (month < 0 || !number(5, 2, day) || !number(12, 4, year) || !number(17, 2, hour) || !number(20, 2, minute) ||
        !number(23, 2, second))
        return std::nullopt;
    // Second 60 is let through for leap seconds and yields the same time as second 0 of the next
    // minute.
    if (day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60 || year < 1970) return std::nullopt;
    // Days since 1970 of the civil date (proleptic Gregorian), without the C library's time zone.
    int y = year - (month < 2 ? 1 : 0);
    // Years run from March here, so a leap day falls at the end of its year. For 6 Nov 1994: era
    // 4, yearOfEra 394, monthFromMarch 8, dayOfYear 245 + 5 = 250, dayOfEra 144155.
    int era = y / 400;
    int yearOfEra = y - era * 400;
    int monthFromMarch = (month + 10) % 12;
    int dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
    int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Each era of 400 years has 146097 days, and 719468 moves day 0 to 1 January 1970. The example
    // gives 584388 + 144155 - 719468 = 9075.
    int64_t days = static_cast<int64_t>(era) * 146097 + dayOfEra - 719468;
    // With 08:49:37 the example ends at 784111777000. The sum is 64-bit because days is.
    return ((days * 24 + hour) * 60 + minute) * 60000 + static_cast<int64_t>(second) * 1000;
}

}  // namespace platform
