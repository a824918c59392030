#pragma once
// An SDL window with an OpenGL 3.3 core context, and everything that draws in it: the pieces
// the game's window and the replay viewer share.

#include <SDL2/SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/gl_api.h"
#include "frontend/kept_frame.h"
#include "frontend/scene_renderer.h"
#include "frontend/text_cache.h"
#include "frontend/ui_renderer.h"
#include "platform/flight_recorder.h"
#include "platform/ui_layout.h"

namespace qv {

// Called with the name of each start-up step as it is done (the start-up trace); may be empty.
using StartupMark = std::function<void(const char*)>;

// The SDL window and its GL context, released in the right order.
class GlWindow {
public:
    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Opens a resizable window of width x height screen points with a current GL context;
    // false with the reason in error.
    bool Open(const std::string& title, int width, int height, bool vsync, std::string& error,
              const StartupMark& mark = {});
    SDL_Window* window() const { return window_; }

private:
    bool initialized_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

// Everything that draws, built once the GL context is current.
struct Drawing {
    GlApi gl;
    SceneRenderer scene;
    TextCache text;
    UiRenderer ui;
    std::vector<UiNode> layout;
    FilmPicture film;  // the loss replay's frame, its lists reused
    KeptFrame kept;    // the window's picture between frames (window mode; the replay viewer draws straight)

    bool Init(std::string& error, const StartupMark& mark = {}) {
        const auto done = [&](const char* step) {
            if (mark) mark(step);
            return true;
        };
        return gl.Load(error) && done("GL functions") && scene.Init(gl, error) && done("scene shaders and meshes") &&
               text.Init(gl, error) && done("fonts") && ui.Init(gl, text, error) && done("UI shaders");
    }
};

}  // namespace qv
