#pragma once
// A 64-bit value as the sixteen lower-case hex digits the reports, replay headers and save ids
// write it in.

#include <cstdint>
#include <cstdio>
#include <string>

namespace qv {

inline std::string HexText(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace qv
