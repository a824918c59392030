/*
 * Brings up SDL's video, the window and its GL context in turn, reporting each finished step to
 * the caller's mark. Each result goes into a member as soon as it exists. A failed Open therefore
 * just returns, and the destructor undoes whatever was reached.
 */
#include "frontend/gl_window.h"

namespace qv {

// Runs in reverse of Open, since the context needs its window and both need SDL video; the checks
// skip steps Open never reached.
GlWindow::~GlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (initialized_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

bool GlWindow::Open(const std::string& title, int width, int height, bool vsync, std::string& error,
                    const StartupMark& mark) {
    const auto done = [&](const char* step) {
        if (mark) mark(step);
    };
    // Fingers arrive as finger events; their synthetic mouse copies would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    initialized_ = true;
    done("SDL video and game controllers");
#ifdef __EMSCRIPTEN__
    // WebGL 2: OpenGL ES 3.0, the subset the renderer keeps to.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    // SDL reads the attributes when it makes the window and context, so all are set before; 24
    // depth bits are a minimum.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // With high DPI allowed, the drawable may have more pixels than width x height.
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("window: ") + SDL_GetError();
        return false;
    }
    done("window");
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    done("GL context");
    return true;
}

}  // namespace qv
