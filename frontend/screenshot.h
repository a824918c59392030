#pragma once
// Saving the picture: the back buffer read after a frame is drawn and before
// it is shown, rows flipped to top-first, written as PNG.

#include <string>
#include <vector>

#include "frontend/gl_api.h"

namespace qv {

// Reads the back buffer (RGBA, top row first). Valid between drawing and the buffer swap.
// With a framebuffer object, reads its colour instead (valid whenever it holds a frame).
std::vector<unsigned char> ReadBackBuffer(GlApi& gl, int width, int height, GLuint framebuffer = 0);
// Writes RGBA pixels (top row first) as an RGB PNG; false with a reason in error.
bool WritePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height,
              std::string& error);
// Encodes RGBA pixels (top row first) as an RGB PNG in memory; false with a reason in error.
bool EncodePng(const std::vector<unsigned char>& rgba, int width, int height, std::vector<unsigned char>& png,
               std::string& error);

}  // namespace qv
