/*
 * Reads a stored value as an integer, float or text, whichever kind it holds, by switching on the
 * variant's index. Text without a leading number reads as zero, and integers outside 32 bits are
 * clamped.
 */
#include "platform/store_value.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/number_text.h"

namespace qv {

namespace {

constexpr auto kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr auto kIntMax = std::numeric_limits<std::int32_t>::max();

// For example, -2.9 gives -2 and 3e9 gives 2147483647.
std::int32_t TruncateToInteger(float value) {
    // NaN compares false with both limits and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    // Compared in double: the int32 limits are exact there but not in float.
    const double truncated = std::trunc(static_cast<double>(value));
    // The limits are tested before the cast because converting an out-of-range floating value to
    // an integer is undefined.
    if (truncated <= kIntMin) return kIntMin;
    if (truncated >= kIntMax) return kIntMax;
    return static_cast<std::int32_t>(truncated);
}

// The game writes "Song" as the digits of a whole number and reads it back as an integer,
// so a text that starts with a number must give that number.
std::int32_t LeadingInteger(const std::string& text) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;  // from_chars refuses a plus sign
    // Parsed in 64 bits so that "3000000000" succeeds and is clamped below; only numbers too large
    // for 64 bits take the range-error branch.
    std::int64_t parsed = 0;
    const auto [end, error] = std::from_chars(first, last, parsed);
    if (error == std::errc::result_out_of_range) {
        // A range error leaves parsed at 0, so the sign has to come from the text itself.
        const bool negative = first != last && *first == '-';
        return negative ? kIntMin : kIntMax;
    }
    if (error != std::errc() || end == first) return 0;
    if (parsed < kIntMin) return kIntMin;
    if (parsed > kIntMax) return kIntMax;
    return static_cast<std::int32_t>(parsed);
}

float LeadingFloat(const std::string& text) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;
    float parsed = 0.0f;
    const auto [end, error] = FromChars(first, last, parsed, std::chars_format::general);
    if (error != std::errc() || end == first) return 0.0f;
    return parsed;
}

}  // namespace

// The cast holds only while ValueKind numbers its kinds in the order of StoredValue's
// alternatives; change both together.
ValueKind KindOf(const StoredValue& value) { return static_cast<ValueKind>(value.index()); }

std::int32_t AsInteger(const StoredValue& value) {
    switch (KindOf(value)) {
        case ValueKind::Integer: return std::get<std::int32_t>(value);
        case ValueKind::Float: return TruncateToInteger(std::get<float>(value));
        case ValueKind::Text: return LeadingInteger(std::get<std::string>(value));
    }
    return 0;
}

float AsFloat(const StoredValue& value) {
    switch (KindOf(value)) {
        case ValueKind::Integer: return static_cast<float>(std::get<std::int32_t>(value));
        case ValueKind::Float: return std::get<float>(value);
        case ValueKind::Text: return LeadingFloat(std::get<std::string>(value));
    }
    return 0.0f;
}

std::string AsText(const StoredValue& value) {
    switch (KindOf(value)) {
        case ValueKind::Integer: return std::to_string(std::get<std::int32_t>(value));
        case ValueKind::Float: {
            char buffer[32];
            const auto [end, error] = ToChars(buffer, buffer + sizeof buffer, std::get<float>(value));
            return error == std::errc() ? std::string(buffer, end) : std::string();
        }
        case ValueKind::Text: return std::get<std::string>(value);
    }
    return {};
}

}  // namespace qv
