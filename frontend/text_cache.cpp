#include "frontend/text_cache.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "frontend/text_direction.h"

namespace qv {

namespace {

constexpr long long kKeepFrames = 90;  // a changing score makes a texture a frame; keep about 1.5 s

uint32_t PackColor(const Color& c) {
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255)); };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

SDL_Color ToSdl(const Color& c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

struct Piece {
    std::string text;
    Color color;
};
struct Line {
    std::vector<Piece> pieces;
    int width = 0;
    bool rightToLeft = false;
};

// Sets the font's shaping for a run of one script; SDL_ttf without HarfBuzz ignores it.
void ShapeFor(TTF_Font* font, TextScript script) {
    TTF_SetFontDirection(font, IsRightToLeft(script) ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, ScriptTag(script));
}

// The faces of one size and weight: CJK runs are drawn with their own font.
struct FontSet {
    TTF_Font* main = nullptr;
    TTF_Font* cjk = nullptr;
    TTF_Font* For(TextScript script) const { return script == TextScript::Cjk && cjk ? cjk : main; }
};

int RunWidth(const FontSet& fonts, const ScriptRun& run) {
    TTF_Font* font = fonts.For(run.script);
    ShapeFor(font, run.script);
    int w = 0, h = 0;
    TTF_SizeUTF8(font, run.text.c_str(), &w, &h);
    return w;
}

// Width of text that may mix scripts, each run shaped on its own.
int Measure(const FontSet& font, const std::string& text) {
    int width = 0;
    for (const ScriptRun& run : SplitByScript(text)) width += RunWidth(font, run);
    return width;
}

// The soft hyphen (U+00AD): where a long word ("Einstel-lungen") may break. It shows as a
// hyphen at the end of a line broken there and as nothing elsewhere.
constexpr std::string_view kSoftHyphen = "\xC2\xAD";

// Splits spans into words (each keeping its trailing spaces), the parts of words between soft
// hyphens, and hard breaks.
std::vector<Line> LayOut(const FontSet& font, const std::vector<TextSpan>& spans, int wrapWidth) {
    std::vector<Line> lines(1);
    bool atSoftHyphen = false;  // the last part added ended at a soft hyphen
    auto addWord = [&](const std::string& word, const Color& color, bool endsAtSoftHyphen) {
        Line* line = &lines.back();
        int width = Measure(font, word);
        if (wrapWidth > 0 && line->width > 0 && line->width + width > wrapWidth) {
            if (atSoftHyphen && !line->pieces.empty()) line->pieces.back().text += '-';
            lines.emplace_back();
            line = &lines.back();
        }
        if (!line->pieces.empty() && line->pieces.back().color == color) line->pieces.back().text += word;
        else line->pieces.push_back({word, color});
        line->width += width;
        atSoftHyphen = endsAtSoftHyphen;
    };
    for (const TextSpan& span : spans) {
        std::string word;
        for (char c : span.text) {
            if (c == '\n') {
                if (!word.empty()) addWord(word, span.color, false);
                word.clear();
                lines.emplace_back();
                atSoftHyphen = false;
                continue;
            }
            word += c;
            if (word.ends_with(kSoftHyphen)) {
                word.resize(word.size() - kSoftHyphen.size());
                addWord(word, span.color, true);
                word.clear();
            } else if (c == ' ') {
                addWord(word, span.color, false);
                word.clear();
            }
        }
        if (!word.empty()) addWord(word, span.color, false);
    }
    for (Line& line : lines) {
        // A space where a line wraps would push centred text off centre.
        while (!line.pieces.empty()) {
            std::string& last = line.pieces.back().text;
            while (!last.empty() && last.back() == ' ') last.pop_back();
            if (!last.empty()) break;
            line.pieces.pop_back();
        }
        // Widths of merged pieces differ from the sum of their words (kerning, joining).
        line.width = 0;
        std::string all;
        for (const Piece& p : line.pieces) {
            line.width += Measure(font, p.text);
            all += p.text;
        }
        line.rightToLeft = IsRightToLeft(DetectScript(all));
    }
    return lines;
}

}  // namespace

TextCache::~TextCache() {
    for (auto& [key, entry] : entries_)
        if (gl_ && entry.texture.texture) gl_->DeleteTextures(1, &entry.texture.texture);
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    if (ttfOpen_) TTF_Quit();
}

bool TextCache::Init(GlApi& gl, std::string& error) {
    gl_ = &gl;
    if (TTF_Init() != 0) {
        error = std::string("SDL_ttf: ") + TTF_GetError();
        return false;
    }
    ttfOpen_ = true;
    if (!Font(24, false) || !Font(24, true)) {
        error = std::string("font: ") + TTF_GetError();
        return false;
    }
    return true;
}

TTF_Font* TextCache::Font(int pixelSize, bool bold, TextScript script) {
    std::string file = FontFileFor(script, bold);
    auto key = std::make_tuple(pixelSize, bold, std::move(file));
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(std::get<2>(key).c_str(), pixelSize);
    // A synthetic bold where the CJK font has no bold face of its own.
    if (font && bold && script == TextScript::Cjk) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (font) fonts_.emplace(std::move(key), font);
    return font;
}

const TextTexture& TextCache::Get(const std::string& text, int pixelSize, bool bold, const Color& baseColor,
                                  int wrapWidth, TextAlign align) {
    pixelSize = std::clamp(pixelSize, 4, 400);
    Key key{text, pixelSize, bold, PackColor(baseColor), std::max(wrapWidth, 0), static_cast<int>(align)};
    auto found = entries_.find(key);
    if (found == entries_.end())
        found = entries_.emplace(key, Entry{Render(text, pixelSize, bold, baseColor, wrapWidth, align), 0}).first;
    found->second.lastUsed = frame_;
    return found->second.texture;
}

TextTexture TextCache::Render(const std::string& text, int pixelSize, bool bold, const Color& baseColor,
                              int wrapWidth, TextAlign align) {
    TextTexture out;
    FontSet fonts;
    fonts.main = Font(pixelSize, bold);
    if (!fonts.main || text.empty()) return out;
    bool anyCjk = false;
    for (const ScriptRun& run : SplitByScript(text)) anyCjk = anyCjk || run.script == TextScript::Cjk;
    if (anyCjk) {
        fonts.cjk = Font(pixelSize, bold, TextScript::Cjk);
        if (!HasCjkFont()) cjkFont_.DrawnWithout();
    }
    std::vector<Line> lines = LayOut(fonts, ParseColorTags(text, baseColor), wrapWidth);
    // Lines tall enough for every face used, all runs of a line on one baseline.
    int ascent = TTF_FontAscent(fonts.main);
    int descent = -TTF_FontDescent(fonts.main);
    int lineSkip = TTF_FontLineSkip(fonts.main);
    if (fonts.cjk) {
        ascent = std::max(ascent, TTF_FontAscent(fonts.cjk));
        descent = std::max(descent, -TTF_FontDescent(fonts.cjk));
        lineSkip = std::max(lineSkip, TTF_FontLineSkip(fonts.cjk));
    }
    lineSkip = std::max(lineSkip, ascent + descent);
    int width = 0;
    for (const Line& line : lines) width = std::max(width, line.width);
    int height = lineSkip * static_cast<int>(lines.size());
    if (width <= 0 || height <= 0) return out;

    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!canvas) return out;
    SDL_FillRect(canvas, nullptr, 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        int x = align == TextAlign::Left ? 0 : align == TextAlign::Right ? width - line.width : (width - line.width) / 2;
        // A right-to-left line places its first piece at the right end.
        int cursor = line.rightToLeft ? x + line.width : x;
        // Runs of one colour and script are shaped whole; a right-to-left
        // line lays its runs from the right, each run shaped in its own direction.
        for (const Piece& piece : line.pieces) {
            for (const ScriptRun& run : SplitByScript(piece.text)) {
                TTF_Font* font = fonts.For(run.script);
                int runWidth = RunWidth(fonts, run);
                // A left-to-right word inside a right-to-left line keeps its trailing space on
                // its left, between it and the next word the reader meets.
                ScriptRun drawn = run;
                if (line.rightToLeft && !IsRightToLeft(run.script))
                    while (!drawn.text.empty() && drawn.text.back() == ' ') drawn.text.pop_back();
                const int gap = drawn.text.size() == run.text.size() ? 0 : runWidth - RunWidth(fonts, drawn);
                ShapeFor(font, drawn.script);
                SDL_Surface* glyphs = drawn.text.empty()
                                          ? nullptr
                                          : TTF_RenderUTF8_Blended(font, drawn.text.c_str(), ToSdl(piece.color));
                if (line.rightToLeft) cursor -= runWidth;
                if (glyphs) {
                    // Runs do not overlap: copying keeps the glyphs' own alpha.
                    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
                    SDL_Rect at{cursor + gap, static_cast<int>(i) * lineSkip + ascent - TTF_FontAscent(font), glyphs->w,
                                glyphs->h};
                    SDL_BlitSurface(glyphs, nullptr, canvas, &at);
                    SDL_FreeSurface(glyphs);
                }
                if (!line.rightToLeft) cursor += runWidth;
            }
        }
    }

    gl_->GenTextures(1, &out.texture);
    gl_->BindTexture(GL_TEXTURE_2D, out.texture);
    gl_->PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Text is drawn texel for pixel at whole-pixel positions, where filtering would return the
    // texel itself: nearest gives the same picture for a quarter of the reads.
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_LockSurface(canvas);
    // Rows are tightly packed in the 32-bit surface (pitch = 4 * width).
    gl_->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, canvas->pixels);
    SDL_UnlockSurface(canvas);
    SDL_FreeSurface(canvas);
    out.width = width;
    out.height = height;
    return out;
}

void TextCache::EndFrame() {
    if (cjkFont_.Arrived()) ForgetTextures();
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture.texture) gl_->DeleteTextures(1, &it->second.texture.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

void TextCache::ForgetTextures() {
    for (auto& [key, entry] : entries_)
        if (entry.texture.texture) gl_->DeleteTextures(1, &entry.texture.texture);
    entries_.clear();
}

}  // namespace qv
