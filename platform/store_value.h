#pragma once
// A stored value and the rules for reading it as another kind than it was written.

#include <cstdint>
#include <string>
#include <variant>

namespace qv {

// The value a key holds; the alternative is the kind it was last written as.
using StoredValue = std::variant<std::int32_t, float, std::string>;

enum class ValueKind : int { Integer = 0, Float = 1, Text = 2 };

ValueKind KindOf(const StoredValue& value);

// Integer view: a float is truncated toward zero and clamped to the int32 range (NaN gives 0);
// a text gives its leading decimal number (optional sign, then digits, clamped) or 0 when it has none.
std::int32_t AsInteger(const StoredValue& value);
// Float view: an integer converts; a text gives its leading decimal number or 0.0 when it has none.
float AsFloat(const StoredValue& value);
// Text view: an integer or float written in decimal, shortest form that reads back the same.
std::string AsText(const StoredValue& value);

}  // namespace qv
