/*
 * Plays a recorded session in an SDL window by letting recorded frames through to the game's loop
 * as they fall due and drawing the latest one above the control strip. ShowOneFrame drives it: it
 * runs due frames through runFrame, whose BeginFrame spends a one-frame permission, then shows the
 * picture and reads the player's commands. Commands change shared state (pause, speed, seek
 * target, stop reason) that later passes act on. A seek the attached world cannot serve ends the
 * loop with Stop::Rebuild, and the next Attach finishes it. Open has to succeed and Attach has to
 * run before anything is shown.
 */
#include "frontend/replay_viewer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iostream>

#include "frontend/audio_output.h"
#include "frontend/gl_window.h"
#include "frontend/playback_pace.h"
#include "frontend/replay_controls.h"
#include "frontend/screenshot.h"
#include "platform/log.h"
#include "platform/ui_layout.h"
#include "platform/world.h"

namespace qv {

namespace {

// A paused or ended replay shows a still picture and the strip: this many frames a second serve it.
constexpr double kStillFps = 30;
// A seek that runs longer than this shows its progress, and listens for the window's close, this often.
constexpr double kSeekShowEvery = 0.25;

// CommandForKey expects lower-case names, while SDL writes "Space" or "Left". The cast to unsigned
// char keeps tolower defined for bytes above 127, which names of non-English keys contain.
std::string KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Three things steer the viewer: stop_ ends the loop, seekTarget_ is 0 or more from BeginSeek to
// EndSeek, and paused_ with speed_ set the pace. Pause and speed outlive a change of world, so a
// replay goes on as the player left it after a seek backwards.
class Viewer : public ReplayViewer {
public:
    explicit Viewer(const ReplayViewerOptions& options) : options_(options) { log_.SetEchoFrom(LogLevel::Warning); }

    // The window comes before the drawing, whose GL objects need a context to live in. Failing at
    // either is fatal, but a missing sound device costs only a warning.
    bool Open(std::string& error) {
        if (options_.fitToDisplay) FitToDisplay();
        if (!window_.Open(options_.title, options_.width, options_.height, options_.vsync, error)) return false;
        drawing_ = std::make_unique<Drawing>();
        if (!drawing_->Init(error)) return false;
        if (options_.audio) {
            audio_ = std::make_unique<AudioOutput>();
            if (!audio_->isOpen()) log_.Warning("Audio: no sound device, playing silent (" + audio_->failure() + ")");
        }
        // The clock's zero is set last, so the time spent opening the window does not eat into the
        // times of scripted events.
        ticksPerSecond_ = static_cast<double>(SDL_GetPerformanceFrequency());
        opened_ = SDL_GetPerformanceCounter();
        return true;
    }

    void Attach(World& world, ReplayFeed& feed, int64_t startFrame) override {
        world_ = &world;
        feed_ = &feed;
        stop_ = Stop::None;
        ended_ = false;
        // A new world's voices start again from the first id: the old world's must not sound on.
        if (audio_) {
            audio_->StopAll();
            // HoldOneFrame may have paused the sound at the end of the old world, so the device is
            // set again from the player's own pause.
            audio_->SetPaused(paused_);
        }
        if (startFrame > 0) {
            // The new feed must be in place by now, because the seek counts from the frames it has
            // already started. A kept world standing at frame 900 with startFrame 1000 has 100
            // frames to run.
            BeginSeek(startFrame);
        } else if (seekIssued_ >= 0) {  // a seek to the start: the new world is all it takes
            // With both at 0 EndSeek reports 0 frames run, not a count left over from an earlier
            // seek.
            seekTarget_ = seekFrom_ = 0;
            EndSeek();
        }
        pace_.Restart(Now());
    }

    void SetSeekHelp(SeekHelp help) override { help_ = std::move(help); }

    Stop stop() const override { return stop_; }
    int64_t rebuildFrame() const override { return rebuildFrame_; }

    // The loop over the attached world calls this only from inside ShowOneFrame, once for each
    // frame it let through.
    bool BeginFrame(double& realSeconds) override {
        if (!frameLetThrough_) return false;
        // The permission is spent before the feed is asked, so a second BeginFrame in the same run
        // is refused.
        frameLetThrough_ = false;
        return feed_->NextFrame(realSeconds);
    }

    // Each pass runs at most one recorded frame and starts over, until none is due and the picture
    // is shown. At 4x a shown frame of 1/60 s is worth 4/60 s of recording, so about four recorded
    // frames of 1/60 s run for one picture; at 0.25x one recorded frame stays up for about four.
    bool ShowOneFrame(const std::function<bool()>& runFrame) override {
        for (;;) {
            // A stop asked for between shown frames, by Quit for instance, takes effect here
            // before more of the recording runs.
            if (stop_ != Stop::None) return false;
            if (seekTarget_ >= 0) {
                // BeginSeek starts this interval, so a seek shorter than a quarter of a second
                // goes straight to its result. Returning after the picture gives control back to
                // the caller while the seek is still under way.
                if (Now() - lastSeekShown_ >= kSeekShowEvery) {
                    lastSeekShown_ = Now();
                    Tend();
                    HandleControls();
                    Show(SeekStatus());
                    return stop_ == Stop::None;
                }
                if (Seeking()) {
                    if (!RunOneFrame(runFrame)) return false;
                    continue;
                }
                // The target is reached. Control falls on to the test for the end, so a seek to
                // the last frame can end the replay in this same call.
                EndSeek();
            }
            if (feed_->finished()) {
                stop_ = Stop::Ended;
                return false;
            }
            // The first frame runs at once: before it the world has not placed its camera.
            const bool first = feed_->framesStarted() == 0;
            // The first frame does not ask the pace, so it runs even while paused.
            if (first || (!paused_ && pace_.Take(feed_->nextFrameSeconds()))) {
                if (!RunOneFrame(runFrame)) return false;
                continue;
            }
            // The shown frame is full: show it and take the player's commands.
            Show(options_.caption);
            Tend();
            HandleControls();
            // Ticking after the commands makes a pause or speed chosen just now count at once. At
            // rate 0 a paused replay gathers no playback time, so it does not leap ahead when it
            // goes on.
            pace_.Tick(Now(), paused_ ? 0 : speed_);
            return stop_ == Stop::None;
        }
    }

    void GatherInput(Input&, PointerRouter& pointers) override { feed_->FeedInput(*world_, pointers); }

    void PlayAudio(AudioSystem& audio) override {
        // Sound started while seeking would all start at once at the end of the seek.
        if (Seeking() || !audio_) {
            // A viewer without a sound device takes this way too, so events nobody will hear do
            // not pile up.
            audio.DrainEvents();
            return;
        }
        audio_->Pump(audio);
    }

    bool EndFrame() override { return true; }

    // This is 0 unless the screenshot could not be written.
    int Finish() override { return exitCode_; }

    // The first call after the replay ends clears the loop's stop reason and silences the sound;
    // from then on stop_ stays None until a command, the screenshot or quitAtEnd sets it.
    Stop HoldOneFrame(const std::string& status) override {
        if (!ended_) {
            ended_ = true;
            stop_ = Stop::None;
            if (audio_) audio_->SetPaused(true);
        }
        // Show may take the screenshot and set Stop::Quit, which is why stop_ is tested again
        // after it.
        Show(status);
        // Without a script this quits after the first held picture; with one it waits until the
        // last scripted event has been carried out.
        if (stop_ == Stop::None && options_.quitAtEnd && ScriptDone()) stop_ = Stop::Quit;
        if (stop_ == Stop::None) {
            Tend();
            HandleControls();
        }
        // Cleared here as well as in Attach, so view() no longer reports the end while another
        // world is made ready.
        if (stop_ == Stop::Rebuild) ended_ = false;
        return stop_;
    }

    void WaitForNextFrame() override {
        if (seekTarget_ >= 0) return;  // a seek shows its progress between runs of frames, no sleep
        const double fps = paused_ || ended_ ? std::min(kStillFps, options_.maxFps) : options_.maxFps;
        // The rest is counted from the end of the last Show. At 60 frames a second with 5 ms gone,
        // 11.67 ms remain and SDL_Delay gets 11: cutting to whole milliseconds errs on the short
        // side.
        const double rest = 1.0 / fps - (Now() - frameStart_);
        if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000));
    }

    void Quit() override { stop_ = Stop::Quit; }

    PlaybackView view() const override { return View(""); }

private:
    // A portrait phone-sized recording must not open a window taller than the desktop.
    void FitToDisplay() {
        // Video is started just to measure the display, before the window exists, and closed again
        // below. If it cannot start, the asked size stands.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            // The 1.0 keeps a small window from being enlarged. A 1000x1800 recording on a usable
            // 1920x1000 gets min(1, 1.728, 0.5) = 0.5 and opens at 500x900.
            const double fit = std::min({1.0, 0.9 * usable.w / options_.width, 0.9 * usable.h / options_.height});
            options_.width = std::max(64, static_cast<int>(options_.width * fit));
            options_.height = std::max(64, static_cast<int>(options_.height * fit));
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Seconds since Open finished. The counters are subtracted as integers first, so a large
    // counter value loses no precision in the conversion to double.
    double Now() const { return static_cast<double>(SDL_GetPerformanceCounter() - opened_) / ticksPerSecond_; }

    // Turns false once the feed has started as many frames as were sought, which can be before
    // EndSeek clears seekTarget_.
    bool Seeking() const { return seekTarget_ >= 0 && feed_->framesStarted() < seekTarget_; }

    void Tend() {
        if (help_.tend) help_.tend();
    }

    // Lets one recorded frame through to the loop and runs it; false when the loop ended.
    bool RunOneFrame(const std::function<bool()>& runFrame) {
        frameLetThrough_ = true;
        const bool goesOn = runFrame();
        // Taken back in case runFrame returned without reaching BeginFrame, so no permission is
        // left lying for later.
        frameLetThrough_ = false;
        return goesOn;
    }

    bool ScriptDone() const { return !options_.script || nextScripted_ >= options_.script->events().size(); }

    PlaybackView View(const std::string& status) const {
        PlaybackView view;
        view.paused = paused_;
        view.speed = speed_;
        view.elapsed = feed_->secondsStarted();
        view.total = feed_->totalSeconds();
        view.ended = ended_;
        view.status = status;
        return view;
    }

    std::string SeekStatus() const {
        const double done = static_cast<double>(feed_->framesStarted() - seekFrom_);
        // Progress is measured from where the seek began: from 900 to 1000 with 950 started it
        // reads 50%. At least 1 here keeps a seek of no length from dividing by zero.
        const double all = static_cast<double>(std::max<int64_t>(seekTarget_ - seekFrom_, 1));
        char text[64];
        std::snprintf(text, sizeof text, "Seeking... %d%%", static_cast<int>(std::clamp(done / all, 0.0, 1.0) * 100));
        return text;
    }

    // Draws the world above the strip and the strip, and shows them.
    void Show(const std::string& status) {
        // The size is read anew for each picture, since the window may have been resized or moved
        // to a display of another pixel density.
        SDL_GL_GetDrawableSize(window_.window(), &drawableWidth_, &drawableHeight_);
        const ControlsLayout layout = LayOutControls(drawableWidth_, drawableHeight_);
        const int pictureWidth = static_cast<int>(layout.picture.width);
        const int pictureHeight = std::max(1, static_cast<int>(layout.picture.height));
        const int bottom = static_cast<int>(layout.picture.y);
        drawing_->scene.Draw(world_->TakeDrawList(), pictureWidth, pictureHeight, bottom);
        // The world's own interface is laid out for the picture's size alone; the second Begin
        // below covers the whole drawable, the space the strip's layout is given in.
        BuildUiLayout(*world_, {static_cast<float>(pictureWidth), static_cast<float>(pictureHeight)},
                      drawing_->layout);
        drawing_->ui.Begin(pictureWidth, pictureHeight, bottom);
        drawing_->ui.SetDisplayOptions(world_->renderSettings());
        drawing_->ui.DrawTree(drawing_->layout);
        drawing_->ui.End();
        drawing_->ui.Begin(drawableWidth_, drawableHeight_);
        controls_.Draw(drawing_->ui, layout, View(status));
        drawing_->ui.End();
        drawing_->text.EndFrame();
        // The picture is read before the swap, because the back buffer's content is undefined
        // after it. A replay that ends before screenshotAt still gets its screenshot, of the held
        // last frame.
        if (!options_.screenshotPath.empty() && !screenshotTaken_ &&
            (feed_->secondsStarted() >= options_.screenshotAt || ended_) && !Seeking())
            TakeScreenshot();
        SDL_GL_SwapWindow(window_.window());
        frameStart_ = Now();
    }

    void TakeScreenshot() {
        // Set before the attempt, so a failed write is not tried again; either way the viewer
        // quits.
        screenshotTaken_ = true;
        std::string error;
        const std::vector<unsigned char> pixels = ReadBackBuffer(drawing_->gl, drawableWidth_, drawableHeight_);
        if (!WritePng(options_.screenshotPath, pixels, drawableWidth_, drawableHeight_, error)) {
            std::cerr << "quorvane: " << error << "\n";
            exitCode_ = 1;
        } else {
            log_.Line("screenshot saved: " + options_.screenshotPath);
        }
        stop_ = Stop::Quit;
    }

    // The window's events and the script's, due by now, made into commands and carried out.
    void HandleControls() {
        int windowWidth = 1, windowHeight = 1;
        SDL_GetWindowSize(window_.window(), &windowWidth, &windowHeight);
        SDL_GL_GetDrawableSize(window_.window(), &drawableWidth_, &drawableHeight_);
        const ControlsLayout layout = LayOutControls(drawableWidth_, drawableHeight_);
        // One copy of the state serves the events of this call, while Carry changes the live
        // members, so a later event here is still judged by the view at the start.
        const PlaybackView view = View("");
        // The mouse comes in window points from the top left, the layout is in drawable pixels
        // from the bottom left. With a 1280x720 window and a 2560x1440 drawable, a click at (100,
        // 700) becomes (200, 40).
        auto fromWindow = [&](int x, int y) {
            const float px = static_cast<float>(x) * static_cast<float>(drawableWidth_) / std::max(windowWidth, 1);
            const float py = static_cast<float>(y) * static_cast<float>(drawableHeight_) / std::max(windowHeight, 1);
            return Vec2{px, static_cast<float>(drawableHeight_) - py};
        };
        // Fingers are given from 0 to 1 across the window.
        auto fromFinger = [&](float x, float y) {
            return Vec2{x * static_cast<float>(drawableWidth_), (1 - y) * static_cast<float>(drawableHeight_)};
        };
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_QUIT: Carry({PlaybackAction::Quit, 0}); break;
                case SDL_KEYDOWN: Carry(CommandForKey(KeyName(event.key.keysym.sym))); break;
                case SDL_MOUSEBUTTONDOWN:
                    if (event.button.button == SDL_BUTTON_LEFT)
                        Carry(controls_.Press(fromWindow(event.button.x, event.button.y), layout, view));
                    break;
                case SDL_MOUSEMOTION: Carry(controls_.Move(fromWindow(event.motion.x, event.motion.y), layout, view)); break;
                case SDL_MOUSEBUTTONUP:
                    if (event.button.button == SDL_BUTTON_LEFT)
                        Carry(controls_.Release(fromWindow(event.button.x, event.button.y), layout, view));
                    break;
                // A finger works the strip as the mouse does (the window asks for no mouse copies
                // of touches); only the first finger down counts, so a second cannot tear a drag.
                case SDL_FINGERDOWN:
                    if (finger_ < 0) {
                        finger_ = event.tfinger.fingerId;
                        Carry(controls_.Press(fromFinger(event.tfinger.x, event.tfinger.y), layout, view));
                    }
                    break;
                case SDL_FINGERMOTION:
                    if (event.tfinger.fingerId == finger_)
                        Carry(controls_.Move(fromFinger(event.tfinger.x, event.tfinger.y), layout, view));
                    break;
                case SDL_FINGERUP:
                    if (event.tfinger.fingerId == finger_) {
                        finger_ = -1;
                        Carry(controls_.Release(fromFinger(event.tfinger.x, event.tfinger.y), layout, view));
                    }
                    break;
                default: break;
            }
        }
        if (!options_.script) return;
        const double now = Now();
        const auto& events = options_.script->events();
        // The first event not yet due holds back those after it, so the script must be in order of
        // time. The index is kept when another world is attached, so no event is played twice.
        for (; nextScripted_ < events.size() && events[nextScripted_].at <= now; ++nextScripted_) {
            const ScriptedInput& scripted = events[nextScripted_];
            if (scripted.kind == ScriptedInput::Kind::Key) {
                Carry(CommandForKey(scripted.name));
            } else if (scripted.kind == ScriptedInput::Kind::Touch) {
                // Scripted touches are passed on as they are, so they must already be in drawable
                // pixels from the bottom left.
                const Vec2 at = scripted.touch.position;
                switch (scripted.touch.phase) {
                    case TouchPhase::Began: Carry(controls_.Press(at, layout, view)); break;
                    case TouchPhase::Moved:
                    case TouchPhase::Stationary: Carry(controls_.Move(at, layout, view)); break;
                    case TouchPhase::Ended:
                    case TouchPhase::Canceled: Carry(controls_.Release(at, layout, view)); break;
                }
            }
        }
    }

    void Carry(const PlaybackCommand& command) {
        switch (command.action) {
            case PlaybackAction::None: return;
            case PlaybackAction::Quit: stop_ = Stop::Quit; return;
            case PlaybackAction::SetSpeed:
                speed_ = command.value;
                pace_.Restart(Now());
                return;
            case PlaybackAction::TogglePause:
                if (ended_) {  // at the end the button watches again
                    paused_ = false;
                    // Frame 0 lies behind the frames already run, so this asks for another world
                    // through Stop::Rebuild.
                    SeekToFrame(0);
                } else {
                    paused_ = !paused_;
                    pace_.Restart(Now());
                }
                if (audio_) audio_->SetPaused(paused_);
                return;
            case PlaybackAction::SeekTo: SeekToFrame(feed_->FrameAt(command.value)); return;
            // Five seconds back from 2 s asks for -3 s; SeekToFrame holds the resulting frame
            // within the recording.
            case PlaybackAction::SeekBy: SeekToFrame(feed_->FrameAt(feed_->secondsStarted() + command.value)); return;
        }
    }

    // Chooses between running on and changing worlds. At frame 500, a seek to 800 runs 300 frames
    // here, unless a kept world stands past 500, say at 600, from which 200 are enough. A seek to
    // 300 needs another world in any case.
    void SeekToFrame(int64_t frame) {
        frame = std::clamp<int64_t>(frame, 0, feed_->frameCount());
        seekIssued_ = Now();
        const int64_t here = feed_->framesStarted();
        const bool keptNearer = help_.keptAtOrBefore && help_.keptAtOrBefore(frame) > here;
        if (frame >= here && !keptNearer) {
            if (frame > here) BeginSeek(frame);
            return;
        }
        // What was run cannot be taken back, and a kept world is nearer: the app attaches
        // another world and runs it up to frame.
        stop_ = Stop::Rebuild;
        rebuildFrame_ = frame;
        // This and seekIssued_ last until EndSeek in the next world, so the reported time includes
        // the change of worlds.
        rebuilt_ = true;
    }

    void BeginSeek(int64_t frame) {
        seekTarget_ = frame;
        seekFrom_ = feed_->framesStarted();
        lastSeekShown_ = Now();
        // A seek carried over from the last world keeps the moment the player asked for it; a
        // start frame given from outside has none, so it counts from now.
        if (seekIssued_ < 0) seekIssued_ = Now();
    }

    void EndSeek() {
        char line[160];
        std::snprintf(line, sizeof line, "replay: seek to %.1f s took %.0f ms (%lld frames run%s)",
                      feed_->secondsStarted(), (Now() - seekIssued_) * 1000,
                      static_cast<long long>(seekTarget_ - seekFrom_), rebuilt_ ? ", another world" : "");
        std::cerr << line << "\n";
        seekTarget_ = -1;
        seekIssued_ = -1;
        rebuilt_ = false;
        // The real time the seek took must not count as playback time already owed.
        pace_.Restart(Now());
    }

    ReplayViewerOptions options_;
    Log log_;
    GlWindow window_;
    // Declared after window_ and therefore destroyed before it, while the GL context its objects
    // belong to can still exist.
    std::unique_ptr<Drawing> drawing_;
    std::unique_ptr<AudioOutput> audio_;
    ReplayControls controls_;
    PlaybackPace pace_;
    // The world and the feed are borrowed from Attach, not owned, and both are replaced together.
    World* world_ = nullptr;
    ReplayFeed* feed_ = nullptr;
    SeekHelp help_;
    Stop stop_ = Stop::None;
    bool paused_ = false;
    bool ended_ = false;
    double speed_ = 1;
    int64_t seekTarget_ = -1;  // the frame a seek runs up to; < 0 when none
    int64_t seekFrom_ = 0;
    // Meaningful while stop_ is Rebuild.
    int64_t rebuildFrame_ = 0;
    // In seconds of Now(), when the current seek was asked for; below 0 for none.
    double seekIssued_ = -1;
    bool rebuilt_ = false;
    bool frameLetThrough_ = false;  // ShowOneFrame's permission for the next BeginFrame
    double lastSeekShown_ = 0;
    size_t nextScripted_ = 0;
    SDL_FingerID finger_ = -1;  // the finger on the strip; < 0 for none
    bool screenshotTaken_ = false;
    int exitCode_ = 0;
    int drawableWidth_ = 1, drawableHeight_ = 1;
    double ticksPerSecond_ = 1;
    Uint64 opened_ = 0;
    double frameStart_ = 0;
};

}  // namespace

std::unique_ptr<ReplayViewer> OpenReplayViewer(const ReplayViewerOptions& options, std::string& error) {
    auto viewer = std::make_unique<Viewer>(options);
    // On failure the half-opened viewer is destroyed here and the reason stays in error.
    if (!viewer->Open(error)) return nullptr;
    return viewer;
}

}  // namespace qv
