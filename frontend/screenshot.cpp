#include "frontend/screenshot.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace {

// A screenshot is mostly broad areas of one colour: zlib's fastest level packs it about as small
// as stb's own deflate at a fraction of the time (a 1280x720 frame in well under 20 ms instead of
// about 100), and the picture is the same. Returns a buffer stb frees with free().
unsigned char* DeflateFast(unsigned char* data, int length, int* outLength, int /*quality*/) {
    uLongf size = compressBound(static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out) return nullptr;
    if (compress2(out, &size, data, static_cast<uLong>(length), Z_BEST_SPEED) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(size);
    return out;
}

}  // namespace

// The library's own code is not held to our warning flags.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STBIW_ZLIB_COMPRESS DeflateFast
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace qv {

std::vector<unsigned char> ReadBackBuffer(GlApi& gl, int width, int height, GLuint framebuffer) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    gl.ReadBuffer(framebuffer ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL counts rows from the bottom; images from the top.
    size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> swap(row);
    for (int y = 0; y < height / 2; ++y) {
        unsigned char* a = pixels.data() + static_cast<size_t>(y) * row;
        unsigned char* b = pixels.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return pixels;
}

namespace {

// Every row filtered by its difference from the row above: trying all five filters on each row
// costs more than the whole deflate, and on these pictures "up" alone packs as small.
constexpr int kPngFilterUp = 2;

// The picture without its alpha: a screenshot is what the player saw, not how it was blended.
// False (with why in error) when there is no whole picture of that size.
bool ToRgb(const std::vector<unsigned char>& rgba, int width, int height, std::vector<unsigned char>& rgb,
           const char* what, std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = std::string("no picture to ") + what;
        return false;
    }
    stbi_write_force_png_filter = kPngFilterUp;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    rgb.resize(pixels * 3);
    // Through plain pointers: bytes written through the vectors' own operator[] may alias their
    // sizes and data pointers, which the compiler then reads again for every byte.
    const unsigned char* in = rgba.data();
    unsigned char* out = rgb.data();
    for (size_t i = 0; i < pixels; ++i, in += 4, out += 3) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
    }
    return true;
}

}  // namespace

bool WritePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height,
              std::string& error) {
    std::vector<unsigned char> rgb;
    if (!ToRgb(rgba, width, height, rgb, "save", error)) return false;
    if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
        error = "could not write " + path;
        return false;
    }
    return true;
}

bool EncodePng(const std::vector<unsigned char>& rgba, int width, int height, std::vector<unsigned char>& png,
               std::string& error) {
    std::vector<unsigned char> rgb;
    if (!ToRgb(rgba, width, height, rgb, "encode", error)) return false;
    png.clear();
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        const auto* bytes = static_cast<const unsigned char*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 3, rgb.data(), width * 3)) {
        error = "could not encode the picture";
        return false;
    }
    return true;
}

}  // namespace qv
