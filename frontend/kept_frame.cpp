/*
 * Owns a framebuffer with a colour and a depth renderbuffer, and switches drawing between it and
 * the window. Until Make has succeeded, the drawing and copying calls do nothing, so draws land in
 * whatever framebuffer is bound. The order within a frame is BeginDrawing, EndDrawing,
 * CopyToWindow.
 */
#include "frontend/kept_frame.h"

namespace qv {

KeptFrame::~KeptFrame() { Release(); }

void KeptFrame::Release() {
    if (!gl_) return;
    if (framebuffer_) gl_->DeleteFramebuffers(1, &framebuffer_);
    if (colour_) gl_->DeleteRenderbuffers(1, &colour_);
    if (depth_) gl_->DeleteRenderbuffers(1, &depth_);
    framebuffer_ = colour_ = depth_ = 0;
}

void KeptFrame::Make(GlApi& gl, int width, int height) {
    gl_ = &gl;
    // refused_ outlives Release, so one refusal ends the attempts for other sizes too. A picture
    // that already has this size is left with its contents.
    if (refused_ || Holds(width, height)) return;
    Release();
    width_ = width;
    height_ = height;
    gl.GenRenderbuffers(1, &colour_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, colour_);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.GenRenderbuffers(1, &depth_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, depth_);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.GenFramebuffers(1, &framebuffer_);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Release();
        refused_ = true;
    }
}

void KeptFrame::BeginDrawing(const PixelArea& area) {
    if (!framebuffer_) return;
    gl_->BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_->Enable(GL_SCISSOR_TEST);
    gl_->Scissor(area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0);
}

void KeptFrame::EndDrawing() {
    if (!framebuffer_) return;
    gl_->Disable(GL_SCISSOR_TEST);
    gl_->BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void KeptFrame::CopyToWindow() {
    if (!framebuffer_) return;
    gl_->BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    gl_->BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor test clips blits as well, so EndDrawing has to run first or only the changed
    // area would reach the window. Depth is not copied.
    gl_->BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl_->BindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace qv
