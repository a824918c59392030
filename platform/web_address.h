#pragma once
// What counts as a web page the game may open: http:// or https:// with something after it and
// no spaces or control characters (so no opener can read it as an option or a second argument).

#include <string_view>

namespace qv {

inline bool IsWebAddress(std::string_view url) {
    const size_t scheme = url.starts_with("https://") ? 8 : url.starts_with("http://") ? 7 : 0;
    if (scheme == 0 || url.size() == scheme) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace qv
