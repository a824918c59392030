/*
 * Replaces colours by exact match, both a single colour and the colour tags inside a text. Tags go
 * through the same single-colour lookup, so text and shapes follow one rule, and text is rewritten
 * only where the result differs.
 */
#include "platform/colour_swaps.h"

#include <cstdio>

namespace qv {

namespace {

bool SameRgb(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The six hex digits at text[at..at+6) as 0xRRGGBB, or -1.
long ReadRgb(std::string_view text, size_t at) {
    if (at + 6 > text.size()) return -1;
    long rgb = 0;
    for (size_t i = at; i < at + 6; ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0) return -1;
        rgb = rgb * 16 + digit;
    }
    return rgb;
}

// Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128. Channels of 0 to 1 stay within two hex
// digits.
int Byte(float channel) { return static_cast<int>(channel * 255.0f + 0.5f); }

}  // namespace

// A result is not looked up again: with swaps A to B and B to C, A is drawn as B.
Color SwappedColour(const ColourSwaps* swaps, const Color& colour) {
    if (!swaps) return colour;
    for (const ColourSwap& swap : *swaps)
        if (SameRgb(swap.from, colour)) return {swap.to.r, swap.to.g, swap.to.b, colour.a};
    return colour;
}

std::string SwappedColourTags(const ColourSwaps* swaps, std::string_view text) {
    std::string out(text);
    if (!swaps || swaps->empty()) return out;
    constexpr std::string_view kTag = "<color=#";
    for (size_t at = out.find(kTag); at != std::string::npos; at = out.find(kTag, at + 1)) {
        const size_t digits = at + kTag.size();
        const long rgb = ReadRgb(out, digits);
        if (rgb < 0) continue;
        const Color tagged = Color::Hex(static_cast<unsigned>(rgb));
        const Color drawn = SwappedColour(swaps, tagged);
        if (SameRgb(drawn, tagged)) continue;
        char hex[7];
        std::snprintf(hex, sizeof hex, "%02X%02X%02X", Byte(drawn.r), Byte(drawn.g), Byte(drawn.b));
        // Six digits replace six, so the string keeps its length and the search can go on from the
        // same position.
        out.replace(digits, 6, hex);
    }
    return out;
}

}  // namespace qv
