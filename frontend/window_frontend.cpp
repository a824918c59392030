#include "frontend/window_frontend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <future>
#include <iostream>
#include <memory>

#include "frontend/audio_opening.h"
#include "frontend/frame_stats.h"
#include "frontend/gl_window.h"
#include "frontend/open_url.h"
#include "frontend/scene_renderer.h"
#include "frontend/screenshot.h"
#include "frontend/sdl_input.h"
#include "frontend/text_cache.h"
#include "frontend/ui_renderer.h"
#include "platform/screen_capture.h"
#include "platform/ui_layout.h"
#include "platform/world.h"

namespace qv {

namespace {

// How long past the asked time a screenshot may wait for game time that a
// pause holds still, in real seconds, before the frame is taken anyway.
constexpr double kScreenshotGrace = 30;
// A paused game shows a still picture with a few widgets: this many frames a second serve it.
constexpr double kPausedFps = 15;

bool HasDisplayVariable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

void DrawFpsOverlay(UiRenderer& ui, const FrameStats& stats, const SceneRenderer::Stats& scene, bool autoplay,
                    int width, int height) {
    char line[160];
    std::snprintf(line, sizeof line, "%.0f fps  %.1f ms  %d meshes  %d calls%s", stats.fps(), stats.frameMs(),
                  scene.meshes, scene.drawCalls, autoplay ? "  autoplay" : "");
    // Top left under the hearts, clear of them, the meters and the score; sized with the
    // window's shorter side (720: 18 px text).
    const float scale = std::max(0.5f, static_cast<float>(std::min(width, height)) / 720.0f);
    const float rowHeight = 30 * scale, margin = 8 * scale;
    const float top = static_cast<float>(height) - 78 * scale;
    ui.DrawShape({margin, top - rowHeight, 420 * scale, rowHeight}, {0, 0, 0, 0.55f}, SpriteShape::Rounded);
    ui.DrawLabel(line, {margin + 8 * scale, top - 4 * scale}, static_cast<int>(18 * scale), {1, 1, 0.6f, 1});
}

// The finished frame as the game asks for it at the end of a frame: the back buffer, before the swap.
class BackBufferCapture : public ScreenCapture {
public:
    BackBufferCapture(GlApi& gl, const int& width, const int& height) : gl_(gl), width_(width), height_(height) {}
    bool CapturePng(std::vector<unsigned char>& png, std::string& error) override {
        return EncodePng(ReadBackBuffer(gl_, width_, height_), width_, height_, png, error);
    }

private:
    GlApi& gl_;
    const int& width_;
    const int& height_;
};

void DrawNotice(UiRenderer& ui, const std::string& notice, int width, int height) {
    constexpr int kPixels = 18;
    constexpr float kCharWidth = 0.55f * kPixels;  // DejaVu Sans averages about this
    const float boxWidth = std::min(static_cast<float>(width) - 16, kCharWidth * static_cast<float>(notice.size()) + 24);
    const float top = static_cast<float>(height) - 46;
    ui.DrawShape({8, top - 30, boxWidth, 30}, {0.45f, 0.05f, 0.05f, 0.85f}, SpriteShape::Rounded);
    ui.DrawLabel(notice, {20, top - 4}, kPixels, {1, 1, 1, 1});
}

// The window as the outer loop's front end: real frame times, SDL's events,
// the sound device, and the drawing at the world's render phase.
class WindowFrontEnd : public FrontEnd {
public:
    WindowFrontEnd(World& world, const WindowOptions& options)
        : world_(world), options_(options), showFps_(options.showFps) {
        stats_.SetKeepAll(!options.frameTimesFile.empty());
        drawableWidth_ = options.width;
        drawableHeight_ = options.height;
    }
    ~WindowFrontEnd() override {
        world_.SetRenderHook(nullptr);
        world_.SetUrlOpener(nullptr);
    }
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    bool Open(std::string& error) {
        const auto mark = [this](const char* phase) { Mark(phase); };
        if (!window_.Open(options_.title, options_.width, options_.height, options_.vsync, error, mark)) return false;
        drawing_ = std::make_unique<Drawing>();
        if (!drawing_->Init(error, mark)) return false;
        world_.SetRenderHook([this] { Draw(); });
        // What the window draws is kept for the loss replay.
        world_.flightRecorder().Enable();
        world_.SetUrlOpener([](const std::string& url) { return OpenUrl(url); });
        capture_ = std::make_unique<BackBufferCapture>(drawing_->gl, drawableWidth_, drawableHeight_);
        InstancesOf(world_).Set<ScreenCapture>(capture_.get());
        ticksPerSecond_ = static_cast<double>(SDL_GetPerformanceFrequency());
        previous_ = SDL_GetPerformanceCounter();
        return true;
    }

    bool BeginFrame(double& realSeconds) override {
        if (!running_) return false;
        Uint64 now = SDL_GetPerformanceCounter();
        const std::clock_t cpuNow = std::clock();
        realSeconds = firstFrame_ ? 1.0 / 60 : static_cast<double>(now - previous_) / ticksPerSecond_;
        previous_ = now;
        frameStart_ = now;
        if (!firstFrame_) stats_.Add(realSeconds, static_cast<double>(cpuNow - previousCpu_) / CLOCKS_PER_SEC);
        previousCpu_ = cpuNow;
        firstFrame_ = false;
        return true;
    }

    void GatherInput(Input& input, PointerRouter& pointers) override {
        // Sizes first: the UI's hit tests and the touches use this frame's layout.
        int windowWidth = 0, windowHeight = 0;
        SDL_GetWindowSize(window_.window(), &windowWidth, &windowHeight);
        SDL_GL_GetDrawableSize(window_.window(), &drawableWidth_, &drawableHeight_);
        sdlInput_.SetSizes(drawableWidth_, drawableHeight_, windowWidth, windowHeight);
        input.SetScreenSize({static_cast<float>(drawableWidth_), static_cast<float>(drawableHeight_)});

        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) running_ = false;
            sdlInput_.Handle(event, input, pointers);
        }
        if (sdlInput_.TakeFpsToggle()) showFps_ = !showFps_;
        sdlInput_.FeedTilt(input);
    }

    void PlayAudio(AudioSystem& audio) override { audio_.Pump(audio, world_.log()); }

    bool EndFrame() override {
        // The picture is read before the swap (the back buffer is undefined after it) and
        // written beside it: the frame is on screen without waiting for the PNG.
        std::future<std::string> screenshotWritten;
        if (options_.screenshotAt >= 0 || options_.screenshotWhen) screenshotWritten = TakeScreenshotWhenDue();
        SDL_GL_SwapWindow(window_.window());
        if (!firstFramePresented_) {
            firstFramePresented_ = true;
            Mark("first frame presented");
            if (options_.startupTrace) options_.startupTrace->MarkClock("first frame presented");
            // Finding a sound device takes a core for up to a hundred milliseconds: on two cores
            // that slowed the first frame's drawing. Sounds asked for before it is in wait queued.
            if (options_.audio) audio_.Start();
        }
        if (screenshotWritten.valid()) FinishScreenshot(screenshotWritten.get());
        SleepOffTheFrame();
        return running_;
    }

    int Finish() override {
        if (!options_.frameTimesFile.empty() && !stats_.WriteAll(options_.frameTimesFile))
            Fail("could not write " + options_.frameTimesFile);
        // A screenshot asked for and never taken is a failure, not a quiet success: what it waited
        // for never showed, or the game ended first.
        const bool screenshotAsked = options_.screenshotAt >= 0 || options_.screenshotWhen;
        if (screenshotAsked && !screenshotTaken_)
            Fail("the game ended before its screenshot was due; " + options_.screenshotPath + " was not written");
        return exitCode_;
    }

private:
    void Draw() {
        if (!firstFramePresented_) Mark("first frame's game phases");
        FlightRecorder& recorder = world_.flightRecorder();
        if (recorder.showing()) {
            recorder.Picture(recorder.shownSecondsBeforeHit(), drawing_->film);
            drawing_->scene.DrawFilm(drawing_->film, drawableWidth_, drawableHeight_);
        } else {
            drawing_->scene.Draw(world_.drawList(), drawableWidth_, drawableHeight_);
        }
        BuildUiLayout(world_, {static_cast<float>(drawableWidth_), static_cast<float>(drawableHeight_)},
                      drawing_->layout);
        drawing_->ui.Begin(drawableWidth_, drawableHeight_);
        drawing_->ui.SetDisplayOptions(world_.renderSettings());
        drawing_->ui.DrawTree(drawing_->layout);
        if (showFps_)
            DrawFpsOverlay(drawing_->ui, stats_, drawing_->scene.stats(), options_.autoplay, drawableWidth_,
                           drawableHeight_);
        if (!options_.notice.empty() && world_.time().unscaledTime() < options_.noticeSeconds)
            DrawNotice(drawing_->ui, options_.notice, drawableWidth_, drawableHeight_);
        drawing_->ui.End();
        drawing_->text.EndFrame();
        if (!firstFramePresented_) Mark("first frame's draw calls");
    }

    void Mark(const char* phase) {
        if (options_.startupTrace) options_.startupTrace->Mark(phase);
    }

    // Sleeps off what is left of the frame's share of a second. In a browser the page's
    // animation frames pace the loop, and a sleep there would only spin.
    void SleepOffTheFrame() {
#ifdef __EMSCRIPTEN__
        return;
#endif
        const double fps = world_.time().timeScale() == 0 ? std::min(kPausedFps, options_.maxFps) : options_.maxFps;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) / ticksPerSecond_;
        const double rest = 1.0 / fps - spent;
        if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000));
    }

    // Reads the frame back when the screenshot is due and starts writing it; the future holds
    // the error, empty once written. Invalid when no screenshot is due.
    std::future<std::string> TakeScreenshotWhenDue() {
        if (screenshotTaken_) return {};
        bool due = false;
        if (options_.screenshotWhen) {
            due = options_.screenshotWhen();
        } else {
            due = world_.time().time() >= options_.screenshotAt;
            if (!due && world_.time().unscaledTime() >= options_.screenshotAt + kScreenshotGrace) {
                world_.log().Warning("screenshot: game time stood still; taking the frame anyway");
                due = true;
            }
        }
        if (!due) return {};
        std::vector<unsigned char> pixels = ReadBackBuffer(drawing_->gl, drawableWidth_, drawableHeight_);
        Mark("screenshot read back");
        screenshotTaken_ = true;
        return std::async(std::launch::async, [path = options_.screenshotPath, pixels = std::move(pixels),
                                               width = drawableWidth_, height = drawableHeight_] {
            std::string error;
            if (!WritePng(path, pixels, width, height, error) && error.empty()) error = "could not write " + path;
            return error;
        });
    }

    void FinishScreenshot(const std::string& error) {
        if (!error.empty())
            Fail(error);
        else
            world_.log().Line("screenshot saved: " + options_.screenshotPath);
        Mark("screenshot written");
        if (exitCode_ != 0 || !options_.runOnAfterScreenshot) running_ = false;
    }

    void Fail(const std::string& what) {
        world_.log().Error("window mode: " + what);
        std::cerr << "quorvane: " << what << "\n";
        exitCode_ = 1;
    }

    World& world_;
    WindowOptions options_;
    GlWindow window_;
    std::unique_ptr<Drawing> drawing_;
    std::unique_ptr<BackBufferCapture> capture_;  // after drawing_: it reads drawing_'s GL
    AudioOpening audio_;  // after window_: the device goes before SDL's video
    SdlInput sdlInput_;
    FrameStats stats_;
    bool showFps_ = false;
    bool running_ = true;
    bool firstFrame_ = true;
    int exitCode_ = 0;
    int drawableWidth_ = 1, drawableHeight_ = 1;
    double ticksPerSecond_ = 1;
    Uint64 previous_ = 0;
    Uint64 frameStart_ = 0;
    std::clock_t previousCpu_ = 0;
    bool screenshotTaken_ = false;
    bool firstFramePresented_ = false;
};

}  // namespace

DisplayConnection::~DisplayConnection() {
    if (held_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool DisplayConnection::Open(std::string& error) {
    if (held_) return true;
    if (!HasDisplayVariable()) {
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    // With a display named that answers not, SDL falls back to drawing nowhere: the game would
    // run unseen at full speed.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (name.empty() || name == "offscreen" || name == "dummy" || name == "evdev") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        const char* x11 = std::getenv("DISPLAY");
        error = "the display " + std::string(x11 && *x11 ? x11 : "set") + " cannot be reached";
        return false;
    }
    held_ = true;
    return true;
}

void ShowStartError(const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Quorvane", text.c_str(), nullptr);
}

std::unique_ptr<FrontEnd> OpenWindow(World& world, const WindowOptions& options, std::string& error) {
    auto frontEnd = std::make_unique<WindowFrontEnd>(world, options);
    if (!frontEnd->Open(error)) {
        world.log().Error("window mode: " + error);
        return nullptr;
    }
    return frontEnd;
}

}  // namespace qv
