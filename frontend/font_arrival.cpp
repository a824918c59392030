#include "frontend/font_arrival.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "frontend/font_choice.h"
#endif

namespace qv {

#ifdef __EMSCRIPTEN__
// The page fetches the font (once at a time) and writes it at path in the game's file system.
EM_JS(void, QvWantFont, (const char* name, const char* path), {
    if (Module.qvWantFont) Module.qvWantFont(UTF8ToString(name), UTF8ToString(path));
});
#endif

void AskForCjkFont() {
#ifdef __EMSCRIPTEN__
    QvWantFont("cjk", kWebCjkFontPath);
#endif
}

FontArrival::FontArrival(std::function<bool()> present, std::function<void()> ask)
    : present_(std::move(present)), ask_(std::move(ask)) {}

void FontArrival::DrawnWithout() {
    if (waiting_) return;
    waiting_ = true;
    askedAt_ = frame_;
    ask_();
}

bool FontArrival::Arrived() {
    ++frame_;
    if (!waiting_ || (frame_ - askedAt_) % kCheckFrames != 0) return false;
    if (present_()) {
        waiting_ = false;
        return true;
    }
    if (frame_ - askedAt_ >= kAskAgainFrames) {
        askedAt_ = frame_;
        ask_();
    }
    return false;
}

}  // namespace qv
