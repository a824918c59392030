/*
 * Looks for the CJK candidates on disk anew at each call, so a font written later is found.
 */
#include "frontend/font_choice.h"

#include <filesystem>
#include <system_error>

namespace qv {

const std::vector<std::string>& CjkFontCandidates() {
#ifdef __EMSCRIPTEN__
    static const std::vector<std::string> candidates = {kWebCjkFontPath};
#else
    static const std::vector<std::string> candidates = {
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    };
#endif
    return candidates;
}

std::string FontFileFor(TextScript script, bool bold) {
    return FontFileFor(script, bold, [](const std::string& file) {
        // With an error_code, a missing or unreadable path gives false instead of throwing.
        std::error_code error;
        return std::filesystem::is_regular_file(file, error);
    });
}

// Asked for not bold, so the fallback is exactly the regular path.
bool HasCjkFont() { return FontFileFor(TextScript::Cjk, false) != kRegularFontPath; }

}  // namespace qv
