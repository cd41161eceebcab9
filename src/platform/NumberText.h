#pragma once
// Decimal text of floating-point numbers without the locale, in the forms of std::from_chars and
// std::to_chars. Standard libraries that lack the floating overloads of <charconv> (libc++ 13,
// the browser build's) get a form on strtod/strtof and snprintf with the same results; the
// others use the standard ones. The fallback is compiled everywhere so that tests compare it.
#include <charconv>

namespace platform {

// As std::from_chars (general format): an optional '-', digits with an optional point and
// exponent, or inf/infinity/nan; no leading space or '+'. Out of range leaves value untouched.
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
// As std::to_chars without a format: the shortest text that reads back to the same value.
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value);
// As std::to_chars with a format and a precision: printf's "%.*f", "%.*e" or "%.*g".
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision);

namespace portable {
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value);
}  // namespace portable

}  // namespace platform
