#pragma once
// Which font file draws a run of text: DejaVu for Latin, Greek, Cyrillic, Hebrew
// and Arabic; a CJK font from Debian's packages for Chinese, Japanese and Korean.

#include <string>
#include <vector>

#include "frontend/text_direction.h"

namespace qv {

// Where the fonts live (Debian's fonts-dejavu-core).
inline constexpr const char* kRegularFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Where the browser's page writes the CJK font it fetches when such text is first drawn (a
// cut of fonts-wqy-microhei holding the letters of the game's texts).
inline constexpr const char* kWebCjkFontPath = "/fonts/quorvane-cjk.ttf";

// CJK fonts in the order tried: fonts-wqy-microhei (the scripts install it), then
// fonts-noto-cjk and fonts-wqy-zenhei where a player has them instead; in the browser only
// the page's.
const std::vector<std::string>& CjkFontCandidates();

// The file for a run of script, bold or not, taking the first CJK candidate for
// which exists() is true; with none, DejaVu (CJK letters then show as boxes).
// A CJK font has no bold face of its own here: bold CJK uses the regular file.
template <class Exists>
std::string FontFileFor(TextScript script, bool bold, Exists exists) {
    if (script == TextScript::Cjk)
        for (const std::string& file : CjkFontCandidates())
            if (exists(file)) return file;
    return bold ? kBoldFontPath : kRegularFontPath;
}
// The same, looking at the files on this machine.
std::string FontFileFor(TextScript script, bool bold);
// A CJK font is there now (in the browser: once the page has fetched it).
bool HasCjkFont();

}  // namespace qv
