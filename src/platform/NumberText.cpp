/*
 * Reads and writes floating-point text, either through the standard charconv overloads or through
 * a fallback on strtod, strtof and snprintf. The fallback reads by scanning for the accepted
 * prefix and parsing a copy of just that part. It writes by searching for the fewest digits that
 * read back to the value, then laying them out in plain or scientific notation, whichever is
 * shorter. The feature macro picks the path of the public functions, while those in portable use
 * the fallback in either case.
 */
#include "platform/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace platform {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Ignores case in the text only, so word must be given in lower case.
bool StartsWithWord(const char* at, const char* last, const char* word) {
    for (; *word; ++word, ++at)
        if (at == last || Lower(*at) != *word) return false;
    return true;
}

// The end of the longest prefix in from_chars' general form, or first when there is none.
const char* ScanNumber(const char* first, const char* last) {
    const char* at = first;
    if (at != last && *at == '-') ++at;
    // The longer word is tried first, or "infinity" would end after "inf" and leave "inity"
    // unread.
    if (StartsWithWord(at, last, "infinity")) return at + 8;
    if (StartsWithWord(at, last, "inf")) return at + 3;
    if (StartsWithWord(at, last, "nan")) {
        at += 3;
        // nan(chars): the parenthesised part counts only when it is closed.
        if (at != last && *at == '(') {
            const char* inner = at + 1;
            while (inner != last && (IsDigit(*inner) || (Lower(*inner) >= 'a' && Lower(*inner) <= 'z') || *inner == '_'))
                ++inner;
            if (inner != last && *inner == ')') return inner + 1;
        }
        return at;
    }
    const char* digits = at;
    while (at != last && IsDigit(*at)) ++at;
    bool any = at != digits;
    if (at != last && *at == '.') {
        const char* fraction = ++at;
        while (at != last && IsDigit(*at)) ++at;
        any = any || at != fraction;
    }
    // At least one digit is required on either side of the point: "5." and ".5" pass, "-." does
    // not.
    if (!any) return first;
    if (at != last && (*at == 'e' || *at == 'E')) {
        const char* exponent = at + 1;
        if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
        const char* exponentDigits = exponent;
        while (exponent != last && IsDigit(*exponent)) ++exponent;
        // An exponent counts only with digits: "2e+" ends after the 2, with the "e+" left to the
        // caller.
        if (exponent != exponentDigits) at = exponent;
    }
    return at;
}

template <typename F>
F ParseText(const char* text, char** end);
template <>
float ParseText<float>(const char* text, char** end) { return std::strtof(text, end); }
template <>
double ParseText<double>(const char* text, char** end) { return std::strtod(text, end); }

template <typename F>
std::from_chars_result PortableFromChars(const char* first, const char* last, F& value) {
    // Scanning first keeps strtod from forms it would take on its own: of "0x10" only "0" is read,
    // not 16.
    const char* end = ScanNumber(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    // strtod needs a terminated copy; the scan has already fixed the form it may read.
    std::string text(first, end);
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE must
    // not linger.
    errno = 0;
    F parsed = ParseText<F>(text.c_str(), nullptr);
    // ERANGE can also come with a subnormal result, such as 1e-310 as a double; that is kept, and
    // only overflow to infinity or underflow to zero is refused.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc()};
}

std::to_chars_result CopyText(char* first, char* last, const char* text, size_t length) {
    // No terminator is written, so a buffer of exactly length characters is enough.
    if (static_cast<size_t>(last - first) < length) return {last, std::errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, std::errc()};
}

template <typename F>
std::to_chars_result PortableToChars(char* first, char* last, F value) {
    if (std::isnan(value)) return CopyText(first, last, std::signbit(value) ? "-nan" : "nan", std::signbit(value) ? 4 : 3);
    if (std::isinf(value)) return CopyText(first, last, value < 0 ? "-inf" : "inf", value < 0 ? 4 : 3);
    // The fewest significant digits that read back to the value; printf rounds each correctly.
    constexpr int kMaxDigits = std::is_same_v<F, float> ? 9 : 17;
    char scientific[64];
    int digits = 1;
    // 0.25 prints as 2e-01 with one digit, which reads back as 0.2, then as 2.5e-01 with two,
    // which matches. The last count needs no test, since 9 digits identify any float and 17 any
    // double.
    for (; digits < kMaxDigits; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
        if (ParseText<F>(scientific, nullptr) == value) break;
    }
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
    // The same digits in plain notation, and the shorter of the two (plain on a tie).
    const char* e = std::strchr(scientific, 'e');
    int exponent = std::atoi(e + 1);
    std::string mantissa;
    // Keeps the digits alone: 2.5e-01 gives "25". The sign is added to plain separately, from the
    // sign bit, so that -0.0 keeps it.
    for (const char* c = scientific; c != e; ++c)
        if (IsDigit(*c)) mantissa += *c;
    std::string plain = std::signbit(value) ? "-" : "";
    if (exponent >= static_cast<int>(mantissa.size()) - 1) {
        // A whole number: of the texts of this length the exact one is the closest.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
        plain += whole;
    } else if (exponent >= 0) {
        // 12.5 is 1.25e+01: "125" is cut after exponent + 1 = 2 digits into "12" and "5".
        plain += mantissa.substr(0, static_cast<size_t>(exponent) + 1) + "." + mantissa.substr(static_cast<size_t>(exponent) + 1);
    } else {
        // 0.0015 is 1.5e-03: two zeros go between the point and "15".
        plain += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
    }
    size_t scientificLength = std::strlen(scientific);
    // 10000 ties with 1e+04 at five characters and stays plain; 100000 is longer than 1e+05 and
    // does not.
    if (plain.size() <= scientificLength) return CopyText(first, last, plain.data(), plain.size());
    return CopyText(first, last, scientific, scientificLength);
}

}  // namespace

namespace portable {
std::from_chars_result FromChars(const char* first, const char* last, float& value) { return PortableFromChars(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, double& value) { return PortableFromChars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, float value) { return PortableToChars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value) { return PortableToChars(first, last, value); }
}  // namespace portable

#if defined(__cpp_lib_to_chars)
std::from_chars_result FromChars(const char* first, const char* last, float& value) { return std::from_chars(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, double& value) { return std::from_chars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
#else
std::from_chars_result FromChars(const char* first, const char* last, float& value) { return portable::FromChars(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, double& value) { return portable::FromChars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, float value) { return portable::ToChars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value) { return portable::ToChars(first, last, value); }
#endif

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    const char* form = format == std::chars_format::fixed ? "%.*f" : format == std::chars_format::scientific ? "%.*e" : "%.*g";
    char text[400];  // the widest: every digit of DBL_MAX in fixed form
    int length = std::snprintf(text, sizeof text, form, precision, value);
    // A length of 400 is refused too, because snprintf needs one more place for the terminator.
    if (length < 0 || length >= static_cast<int>(sizeof text)) return {last, std::errc::value_too_large};
    return CopyText(first, last, text, static_cast<size_t>(length));
}

}  // namespace platform
