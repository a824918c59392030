#pragma once
// Numbers read from and written as text the way std::from_chars and std::to_chars do (no locale,
// no leading space, shortest round-trip output), on every standard library: the browser build's
// libc++ has them for integers only, and there the floating-point forms are ours.

#include <charconv>
#include <type_traits>

namespace qv {

// Reads the longest number at first; as std::from_chars.
std::from_chars_result FromChars(const char* first, const char* last, float& value,
                                 std::chars_format format = std::chars_format::general);
std::from_chars_result FromChars(const char* first, const char* last, double& value,
                                 std::chars_format format = std::chars_format::general);
template <class Integer, class = std::enable_if_t<std::is_integral_v<Integer>>>
std::from_chars_result FromChars(const char* first, const char* last, Integer& value) {
    return std::from_chars(first, last, value);
}

// Writes the shortest text that reads back as value; as std::to_chars(first, last, value).
std::to_chars_result ToChars(char* first, char* last, float value);

}  // namespace qv
