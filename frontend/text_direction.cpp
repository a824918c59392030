#include "frontend/text_direction.h"

namespace qv {

namespace {

// Decodes one code point at i and advances i; malformed bytes read as U+FFFD.
char32_t NextCodePoint(const std::string& s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i);
    // The lead byte's high bits give the number of bytes that follow; a stray continuation byte
    // such as 0xA9 matches no pattern and gives -1.
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask drops the length bits: C3 A9 gives 0x03 from the lead, then 0x03 << 6 | 0x29 =
    // U+00E9.
    char32_t cp = extra == 0 ? lead : (lead & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        unsigned char next = byte(i + static_cast<size_t>(k));
        if ((next & 0xC0) != 0x80) {
            // Skipping one byte, not the whole sequence, keeps a valid character after a broken
            // lead: C3 41 reads as U+FFFD, then 'A'.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}


// The script of a letter, or nothing for spaces, digits and punctuation.
bool StrongScript(char32_t cp, TextScript& script) {
    // The invisible direction marks: a text that starts with a Latin word can still be an
    // Arabic label ("<RLM>Bytes مجانية" reads right to left with "Bytes" on the right).
    if (cp == 0x200F) {
        script = TextScript::Arabic;
        return true;
    }
    if (cp == 0x200E) {
        script = TextScript::Latin;
        return true;
    }
    if ((cp >= 0x0590 && cp <= 0x05FF) || (cp >= 0xFB1D && cp <= 0xFB4F)) {
        script = TextScript::Hebrew;
        return true;
    }
    if ((cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) || (cp >= 0xFB50 && cp <= 0xFDFF) ||
        (cp >= 0xFE70 && cp <= 0xFEFF)) {
        // Arabic-Indic digits are neutral like ASCII digits.
        if (cp >= 0x0660 && cp <= 0x0669) return false;
        script = TextScript::Arabic;
        return true;
    }
    // Hangul jamo, CJK punctuation, kana, Hangul compatibility jamo, Han, Hangul syllables,
    // compatibility ideographs, full-width forms.
    if ((cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3000 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
        (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF)) {
        script = TextScript::Cjk;
        return true;
    }
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || (cp >= 0x00C0 && cp <= 0x024F) ||
        (cp >= 0x0370 && cp <= 0x04FF)) {
        script = TextScript::Latin;
        return true;
    }
    return false;
}

}  // namespace

TextScript DetectScript(const std::string& utf8) {
    TextScript script = TextScript::Latin;
    for (size_t i = 0; i < utf8.size();)
        if (StrongScript(NextCodePoint(utf8, i), script)) return script;
    return TextScript::Latin;
}

std::vector<ScriptRun> SplitByScript(const std::string& utf8) {
    std::vector<ScriptRun> runs;
    TextScript current = DetectScript(utf8);
    // A number inside right-to-left text is a run of its own, read left to right: "10", not "01".
    TextScript aroundNumber = current;
    bool inNumber = false;
    std::string text;
    for (size_t i = 0; i < utf8.size();) {
        size_t start = i;
        const char32_t cp = NextCodePoint(utf8, i);
        const bool digit = cp >= '0' && cp <= '9';
        TextScript script = current;
        if (digit && !inNumber && IsRightToLeft(current)) {
            aroundNumber = current;
            script = TextScript::Latin;
            inNumber = true;
        } else if (inNumber && !digit) {
            script = aroundNumber;
            StrongScript(cp, script);
            inNumber = false;
        } else {
            StrongScript(cp, script);
        }
        if (script != current) {
            if (!text.empty()) runs.push_back({text, current});
            text.clear();
            current = script;
        }
        text.append(utf8, start, i - start);
    }
    if (!text.empty()) runs.push_back({text, current});
    return runs;
}


const char* ScriptTag(TextScript script) {
    switch (script) {
        case TextScript::Hebrew: return "Hebr";
        case TextScript::Arabic: return "Arab";
        case TextScript::Cjk: return "Hani";
        default: return "Latn";
    }
}

}  // namespace qv
