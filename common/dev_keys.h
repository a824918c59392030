#pragma once
// Development shortcuts on the keyboard (lower-case key names of the input model).

#include <string_view>

namespace qv::dev_key {

inline constexpr std::string_view kChangeLevel = "b";  // the next city at once
inline constexpr std::string_view kCoinAlert = "m";    // a coin banner now

}  // namespace qv::dev_key
