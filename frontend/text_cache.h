#pragma once
// Text as GL textures: SDL2_ttf with HarfBuzz shaping (right-to-left runs of
// Hebrew and Arabic are shaped as such; Chinese, Japanese and Korean runs are
// drawn with a CJK font), inline colour tags, word wrap.
// Each distinct (text, size, colour, wrap width, weight) is laid out once and
// kept while it is drawn; unused ones are freed after a short while.

#include <map>
#include <string>
#include <tuple>

#include <SDL2/SDL_ttf.h>

#include "frontend/font_arrival.h"
#include "frontend/font_choice.h"
#include "frontend/gl_api.h"
#include "platform/math.h"
#include "platform/widgets.h"

namespace qv {

struct TextTexture {
    GLuint texture = 0;
    int width = 0, height = 0;  // pixels; row 0 is the top line
};

class TextCache {
public:
    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Opens SDL_ttf and checks the fonts load; false with a reason in error.
    bool Init(GlApi& gl, std::string& error);
    // The texture of a text (colour tags applied over baseColor), wrapped at
    // wrapWidth pixels (0: no wrap), lines aligned inside the texture.
    // An empty texture (width 0) for empty text.
    const TextTexture& Get(const std::string& text, int pixelSize, bool bold, const Color& baseColor,
                           int wrapWidth, TextAlign align);
    // Frees textures not drawn for a while, and every texture once a font that text waited
    // for has arrived (they are drawn again with it); call once per frame.
    void EndFrame();
    size_t size() const { return entries_.size(); }

private:
    using Key = std::tuple<std::string, int, bool, uint32_t, int, int>;
    struct Entry {
        TextTexture texture;
        long long lastUsed = 0;
    };
    // The font for runs of a script (nullptr when its file does not open).
    TTF_Font* Font(int pixelSize, bool bold, TextScript script = TextScript::Latin);
    TextTexture Render(const std::string& text, int pixelSize, bool bold, const Color& baseColor, int wrapWidth,
                       TextAlign align);
    void ForgetTextures();

    GlApi* gl_ = nullptr;
    bool ttfOpen_ = false;
    // By (pixel size, bold, font file).
    std::map<std::tuple<int, bool, std::string>, TTF_Font*> fonts_;
    std::map<Key, Entry> entries_;
    long long frame_ = 0;
    // The browser's CJK font comes after the first CJK text is drawn.
    FontArrival cjkFont_{HasCjkFont, AskForCjkFont};
};

}  // namespace qv
