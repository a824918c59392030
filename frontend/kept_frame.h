#pragma once
// The window's picture kept between frames in a framebuffer object: a frame redraws only the part
// of it that changed (scissored) and copies the whole to the window's back buffer, so a screen
// where little moves costs little. The back buffer itself cannot serve: after a swap its contents
// are undefined.

#include "frontend/changed_area.h"
#include "frontend/gl_api.h"

namespace qv {

class KeptFrame {
public:
    KeptFrame() = default;
    ~KeptFrame();
    KeptFrame(const KeptFrame&) = delete;
    KeptFrame& operator=(const KeptFrame&) = delete;

    // Makes the kept picture width x height pixels (colour and depth), its contents undefined.
    // When the driver refuses the framebuffer, framebuffer() stays 0 and refused() holds.
    void Make(GlApi& gl, int width, int height);
    // Whether a kept picture of this size is there.
    bool Holds(int width, int height) const { return framebuffer_ && width == width_ && height == height_; }
    bool refused() const { return refused_; }
    // Gives its memory back; Make makes it again.
    void Release();
    // Draws from here on go into the kept picture, clipped to area.
    void BeginDrawing(const PixelArea& area);
    // Back to the window's framebuffer, no clipping.
    void EndDrawing();
    // Copies the kept picture to the window's back buffer.
    void CopyToWindow();
    // 0 when drawing goes straight to the window.
    GLuint framebuffer() const { return framebuffer_; }

private:
    GlApi* gl_ = nullptr;
    GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool refused_ = false;  // the driver refused it once: not asked again
};

}  // namespace qv
