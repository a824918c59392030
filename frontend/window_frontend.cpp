#include "frontend/window_frontend.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "frontend/audio_output.h"
#include "frontend/frame_stats.h"
#include "frontend/gl_api.h"
#include "frontend/open_url.h"
#include "frontend/scene_renderer.h"
#include "frontend/script_replay.h"
#include "frontend/screenshot.h"
#include "frontend/sdl_input.h"
#include "frontend/text_cache.h"
#include "frontend/ui_interaction.h"
#include "frontend/ui_layout.h"
#include "frontend/ui_renderer.h"
#include "platform/input_script.h"
#include "platform/world.h"

namespace qv {

namespace {

// How long past the asked time a screenshot may wait for game time that a
// pause holds still, in real seconds, before the frame is taken anyway.
constexpr double kScreenshotGrace = 30;

bool HasDisplayVariable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// The SDL window and its GL context, released in the right order.
class GlWindow {
public:
    ~GlWindow() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (initialized_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    }

    bool Open(const WindowOptions& options, std::string& error) {
        // Fingers arrive as finger events; their synthetic mouse copies would count twice.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
            error = std::string("SDL video: ") + SDL_GetError();
            return false;
        }
        initialized_ = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            error = std::string("window: ") + SDL_GetError();
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
            return false;
        }
        SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
        return true;
    }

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

    bool Init(std::string& error) {
        return gl.Load(error) && scene.Init(gl, error) && text.Init(gl, error) && ui.Init(gl, text, error);
    }
};

void DrawFpsOverlay(UiRenderer& ui, const FrameStats& stats, const SceneRenderer::Stats& scene, bool autoplay,
                    int height) {
    char line[160];
    std::snprintf(line, sizeof line, "%.0f fps  %.1f ms  %d meshes  %d calls%s", stats.fps(), stats.frameMs(),
                  scene.meshes, scene.drawCalls, autoplay ? "  autoplay" : "");
    float top = static_cast<float>(height) - 8;
    ui.DrawShape({8, top - 30, 420, 30}, {0, 0, 0, 0.55f}, SpriteShape::Rounded);
    ui.DrawLabel(line, {16, top - 4}, 18, {1, 1, 0.6f, 1});
}

}  // namespace

bool DisplayAvailable(std::string& error) {
    if (!HasDisplayVariable()) {
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

int RunWindow(World& world, const WindowOptions& options) {
    std::string error;
    auto fail = [&](const std::string& what) {
        world.log().Error("window mode: " + what);
        std::cerr << "quorvane: " << what << "\n";
        return 1;
    };

    InputScript script;
    if (!options.inputScript.empty() && !script.Load(options.inputScript, error)) return fail(error);

    GlWindow window;
    if (!window.Open(options, error)) return fail(error);
    auto drawing = std::make_unique<Drawing>();
    if (!drawing->Init(error)) return fail(error);

    std::optional<AudioOutput> audio;
    if (options.audio) audio.emplace(world.log());

    SdlInput input;
    UiInteraction ui(world);
    ScriptReplay replay(script);
    FrameStats stats;
    stats.SetKeepAll(!options.frameTimesFile.empty());
    bool showFps = options.showFps;
    int drawableWidth = options.width, drawableHeight = options.height;

    world.SetUrlOpener([](const std::string& url) { return OpenUrl(url); });
    world.SetRenderHook([&] {
        drawing->scene.Draw(world, drawableWidth, drawableHeight);
        BuildUiLayout(world, {static_cast<float>(drawableWidth), static_cast<float>(drawableHeight)},
                      drawing->layout);
        drawing->ui.Begin(drawableWidth, drawableHeight);
        drawing->ui.DrawTree(drawing->layout);
        if (showFps) DrawFpsOverlay(drawing->ui, stats, drawing->scene.stats(), options.autoplay, drawableHeight);
        drawing->ui.End();
        drawing->text.EndFrame();
    });

    int exitCode = 0;
    bool running = true;
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 previous = SDL_GetPerformanceCounter();
    bool firstFrame = true;
    while (running) {
        Uint64 now = SDL_GetPerformanceCounter();
        double frameSeconds = firstFrame ? 1.0 / 60 : static_cast<double>(now - previous) / ticksPerSecond;
        previous = now;
        if (!firstFrame) stats.Add(frameSeconds);
        firstFrame = false;

        // Sizes first: the UI's hit tests and the touches use this frame's layout.
        int windowWidth = 0, windowHeight = 0;
        SDL_GetWindowSize(window.window(), &windowWidth, &windowHeight);
        SDL_GL_GetDrawableSize(window.window(), &drawableWidth, &drawableHeight);
        input.SetSizes(drawableWidth, drawableHeight, windowWidth, windowHeight);
        Vec2 screen{static_cast<float>(drawableWidth), static_cast<float>(drawableHeight)};
        world.input().SetScreenSize(screen);
        ui.SetScreen(screen);

        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) running = false;
            input.Handle(event, world.input(), ui);
        }
        if (input.TakeFpsToggle()) showFps = !showFps;
        replay.ApplyDue(world.time().time(), input, ui, world.input());
        input.FeedFrame(world.input());
        if (options.beforeFrame) options.beforeFrame();
        if (audio) audio->Pump(world.audio());

        world.Frame(frameSeconds);

        double gameTime = world.time().time();
        if (options.screenshotAt >= 0) {
            bool due = gameTime >= options.screenshotAt;
            if (!due && world.time().unscaledTime() >= options.screenshotAt + kScreenshotGrace) {
                world.log().Warning("screenshot: game time stood still; taking the frame anyway");
                due = true;
            }
            if (due) {
                std::vector<unsigned char> pixels = ReadBackBuffer(drawing->gl, drawableWidth, drawableHeight);
                if (!WritePng(options.screenshotPath, pixels, drawableWidth, drawableHeight, error)) {
                    exitCode = fail(error);
                } else {
                    world.log().Line("screenshot saved: " + options.screenshotPath);
                }
                running = false;
            }
        }
        if (options.quitAfterSeconds >= 0 && gameTime >= options.quitAfterSeconds) running = false;
        if (world.quitRequested()) running = false;
        SDL_GL_SwapWindow(window.window());
    }

    world.SetRenderHook(nullptr);
    world.SetUrlOpener(nullptr);
    if (!options.frameTimesFile.empty() && !stats.WriteAll(options.frameTimesFile))
        exitCode = fail("could not write " + options.frameTimesFile);
    return exitCode;
}

}  // namespace qv
