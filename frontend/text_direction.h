#pragma once
// Which way a run of text reads, for shaping: Hebrew and Arabic letters make a
// run right-to-left; Chinese, Japanese and Korean letters make a run that needs
// a CJK font. Plain UTF-8 scanning, no SDL.

#include <string>
#include <vector>

namespace qv {

enum class TextScript { Latin, Hebrew, Arabic, Cjk };

// The script of the first strong letter of a UTF-8 run (Latin when none is found).
TextScript DetectScript(const std::string& utf8);
inline bool IsRightToLeft(TextScript script) { return script == TextScript::Hebrew || script == TextScript::Arabic; }
struct ScriptRun {
    std::string text;
    TextScript script;
};
// Splits text where the script of its letters changes; spaces, digits and
// punctuation stay with the run they follow (or the first run, at the start).
std::vector<ScriptRun> SplitByScript(const std::string& utf8);

// The ISO 15924 tag HarfBuzz wants ("Latn", "Hebr", "Arab", "Hani"; kana and
// Hangul syllables shape alike with the Han tag).
const char* ScriptTag(TextScript script);

}  // namespace qv
