// Arbitrary UTF-8 (valid or not) through the text path the window draws with: colour tags,
// script runs, HarfBuzz shaping, wrapping and rendering to a surface. The GL upload at the end
// is a table of stand-ins that read every byte handed to it, so a short buffer shows up.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "frontend/gl_api.h"
#include "frontend/text_cache.h"
#include "frontend/text_direction.h"

namespace {

volatile unsigned gSink = 0;

void GenTextures(GLsizei count, GLuint* names) {
    for (GLsizei i = 0; i < count; ++i) names[i] = 1;
}
void BindTexture(GLenum, GLuint) {}
void PixelStorei(GLenum, GLint) {}
void TexParameteri(GLenum, GLenum, GLint) {}
void DeleteTextures(GLsizei, const GLuint*) {}
void TexImage2D(GLenum, GLint, GLint, GLsizei width, GLsizei height, GLint, GLenum, GLenum, const void* pixels) {
    const auto* bytes = static_cast<const unsigned char*>(pixels);
    unsigned sum = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4; ++i)
        sum += bytes[i];
    gSink = sum;
}

qv::TextCache& Cache() {
    static qv::GlApi gl = [] {
        qv::GlApi api;
        api.GenTextures = GenTextures;
        api.BindTexture = BindTexture;
        api.PixelStorei = PixelStorei;
        api.TexParameteri = TexParameteri;
        api.DeleteTextures = DeleteTextures;
        api.TexImage2D = TexImage2D;
        return api;
    }();
    static qv::TextCache* cache = [] {
        auto* made = new qv::TextCache;
        std::string error;
        if (!made->Init(gl, error)) std::abort();
        return made;
    }();
    return *cache;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    // The first bytes choose size, weight, wrap and alignment; the rest is the text.
    const int pixelSize = 8 + data[0] % 40;
    const bool bold = data[1] & 1;
    const int wrapWidth = (data[1] >> 1) * 8;
    const auto align = static_cast<qv::TextAlign>(data[2] % 3);
    const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
    (void)qv::SplitByScript(text);
    (void)qv::DetectScript(text);
    qv::TextCache& cache = Cache();
    const qv::TextTexture& texture = cache.Get(text, pixelSize, bold, qv::Color{1, 1, 1, 1}, wrapWidth, align);
    if (texture.width < 0 || texture.height < 0) __builtin_trap();
    // Let the entry age out so the cache does not grow over a long run.
    for (int frame = 0; frame < 100; ++frame) cache.EndFrame();
    return 0;
}
