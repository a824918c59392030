#pragma once
// Which way a run of text reads, for shaping: Hebrew and Arabic letters make a
// run right-to-left. Plain UTF-8 scanning, no SDL.

#include <string>

namespace qv {

enum class TextScript { Latin, Hebrew, Arabic };

// The script of the first strong letter of a UTF-8 run (Latin when none is found).
TextScript DetectScript(const std::string& utf8);
inline bool IsRightToLeft(TextScript script) { return script != TextScript::Latin; }
// The ISO 15924 tag HarfBuzz wants ("Latn", "Hebr", "Arab").
const char* ScriptTag(TextScript script);

}  // namespace qv
