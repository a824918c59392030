/*
 * Reads and writes floating-point numbers through the standard library where it has the functions,
 * and otherwise through strtof, strtod and snprintf. In the second case NumberEnd first finds how
 * far the number reaches, since the C functions accept more than from_chars does, and ReadNumber
 * converts just that stretch. ToChars goes the other way: it tries growing precisions until strtof
 * gives the same float back, then copies out the shorter form.
 */
#include "platform/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <version>

namespace qv {

#if defined(__cpp_lib_to_chars)

std::from_chars_result FromChars(const char* first, const char* last, float& value, std::chars_format format) {
    return std::from_chars(first, last, value, format);
}

std::from_chars_result FromChars(const char* first, const char* last, double& value, std::chars_format format) {
    return std::from_chars(first, last, value, format);
}

std::to_chars_result ToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }

#else

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The word must be in lower case: 0x20 turns a capital letter of the text into a small one, so INF
// matches inf.
bool StartsWithWord(const char* at, const char* last, const char* word) {
    const size_t length = std::strlen(word);
    if (static_cast<size_t>(last - at) < length) return false;
    for (size_t i = 0; i < length; ++i)
        if ((at[i] | 0x20) != word[i]) return false;
    return true;
}

// The end of the number that from_chars would read at first, or first when there is none.
const char* NumberEnd(const char* first, const char* last, std::chars_format format) {
    const char* at = first;
    if (at != last && *at == '-') ++at;
    if (format == std::chars_format::general || format == std::chars_format::scientific) {
        // The longer word goes first, or infinity would end after its first three letters.
        if (StartsWithWord(at, last, "infinity")) return at + 8;
        if (StartsWithWord(at, last, "inf") || StartsWithWord(at, last, "nan")) return at + 3;
    }
    const char* digits = at;
    while (at != last && IsDigit(*at)) ++at;
    // Digits on one side of the point are enough: 5. and .5 are numbers, a lone point or minus is
    // not.
    bool any = at != digits;
    if (at != last && *at == '.') {
        const char* fraction = ++at;
        while (at != last && IsDigit(*at)) ++at;
        any = any || at != fraction;
        if (!any) return first;
    }
    if (!any) return first;
    if (format != std::chars_format::fixed && at != last && (*at == 'e' || *at == 'E')) {
        // An exponent counts if it has digits: 2e+ ends after the 2, but is no number at all in
        // the scientific format.
        const char* exponent = at + 1;
        if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
        const char* exponentDigits = exponent;
        while (exponent != last && IsDigit(*exponent)) ++exponent;
        if (exponent != exponentDigits) at = exponent;
        else if (format == std::chars_format::scientific) return first;
    } else if (format == std::chars_format::scientific) {
        return first;
    }
    return at;
}

template <class Number>
std::from_chars_result ReadNumber(const char* first, const char* last, Number& value, std::chars_format format) {
    const char* end = NumberEnd(first, last, format);
    if (end == first) return {first, std::errc::invalid_argument};
    // The copy ends where the number does, so strtof cannot run on: of 0x10 it sees just the 0.
    const std::string text(first, end);
    // strtof and strtod set errno on a range error but do not clear it.
    errno = 0;
    char* stop = nullptr;
    Number parsed;
    if constexpr (std::is_same_v<Number, float>) parsed = std::strtof(text.c_str(), &stop);
    else parsed = std::strtod(text.c_str(), &stop);
    // The end is still reported, and value is left as it was.
    if (errno == ERANGE) return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc()};
}

bool ReadsBack(const char* text, float value) { return std::strtof(text, nullptr) == value; }

}  // namespace

std::from_chars_result FromChars(const char* first, const char* last, float& value, std::chars_format format) {
    return ReadNumber(first, last, value, format);
}

std::from_chars_result FromChars(const char* first, const char* last, double& value, std::chars_format format) {
    return ReadNumber(first, last, value, format);
}

std::to_chars_result ToChars(char* first, char* last, float value) {
    char text[64];
    if (std::isnan(value)) std::snprintf(text, sizeof text, "%snan", std::signbit(value) ? "-" : "");
    else if (std::isinf(value)) std::snprintf(text, sizeof text, "%sinf", value < 0 ? "-" : "");
    else {
        // The shortest of the exponent and the plain form that reads back, the plain one on a tie.
        char scientific[64] = {}, plain[64] = {};
        // 0.1 comes out as 1e-01 here and as 0.1 below, which is shorter; 1e10 gives 1e+10 against
        // eleven plain digits.
        for (int precision = 0; precision <= 9; ++precision) {
            std::snprintf(scientific, sizeof scientific, "%.*e", precision, static_cast<double>(value));
            if (ReadsBack(scientific, value)) break;
        }
        // Sixty places with a sign, a zero and the point fill the 64 bytes, terminator included;
        // the smallest float reads back at 45.
        for (int precision = 0; precision <= 60; ++precision) {
            std::snprintf(plain, sizeof plain, "%.*f", precision, static_cast<double>(value));
            if (ReadsBack(plain, value)) break;
        }
        std::strcpy(text, std::strlen(plain) <= std::strlen(scientific) ? plain : scientific);
    }
    const size_t length = std::strlen(text);
    // Nothing is written when the text does not fit; when it does, no terminator follows it.
    if (static_cast<size_t>(last - first) < length) return {last, std::errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, std::errc()};
}

#endif

}  // namespace qv
