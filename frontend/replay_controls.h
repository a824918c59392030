#pragma once
// The replay viewer's strip of controls under the game's picture: play and pause, the three
// speeds and a seek bar with the elapsed and total time, worked by a pointer (the mouse or a
// scripted touch) and by keys. Laid out from the window's size alone and drawn by the front end:
// none of it is a world object, so watching cannot change what the replay does.
//   Space or K  pause / play (at the end: watch again)     1 2 3  0.25x, 1x, 4x
//   Left Right  five seconds back / on    Home End  the start / the end    Escape  quit

#include <string>
#include <string_view>

#include "frontend/ui_renderer.h"
#include "platform/math.h"
#include "platform/widgets.h"

namespace qv {

inline constexpr double kPlaybackSpeeds[] = {0.25, 1, 4};
inline constexpr int kPlaybackSpeedCount = 3;
inline constexpr double kSeekStepSeconds = 5;

// What the strip shows.
struct PlaybackView {
    bool paused = false;
    double speed = 1;
    double elapsed = 0;  // recorded seconds shown so far
    double total = 0;    // recorded seconds of the whole replay
    bool ended = false;
    std::string status;  // one line beside the buttons ("Seeking... 40%", how the replay ended); "" for none
};

enum class PlaybackAction { None, TogglePause, SetSpeed, SeekTo, SeekBy, Quit };

struct PlaybackCommand {
    PlaybackAction action = PlaybackAction::None;
    double value = 0;  // the speed, or seconds (SeekTo: from the start; SeekBy: from here)
};

// Pixel rectangles of a window of a given size, origin bottom-left.
struct ControlsLayout {
    float scale = 1;
    Rect strip;    // along the bottom, the whole width
    Rect picture;  // the game's picture above the strip
    Rect playButton;
    Rect speedButtons[kPlaybackSpeedCount];
    Rect seekTrack;  // the bar as drawn
    Rect seekBand;   // where a press takes the bar: the track with room above and below
    Vec2 timeAt;     // top-left corner of "elapsed / total"
    Vec2 statusAt;   // top-left corner of the status line
    float statusWidth = 0;  // room for it: beside the buttons, or a row of its own in a narrow window
    int textPixels = 18;
};

ControlsLayout LayOutControls(int width, int height);

// The command a key makes (lower-case names as SDL and input scripts give them: "space", "left",
// "1"); None for other keys.
PlaybackCommand CommandForKey(std::string_view key);

// "m:ss.s" (or "h:mm:ss" from an hour): times on the strip.
std::string PlaybackTimeText(double seconds);

class ReplayControls {
public:
    // A pointer's press, move and release at a pixel position; the command it makes, if any.
    // A press on the seek bar starts a drag that seeks where it is released.
    PlaybackCommand Press(Vec2 at, const ControlsLayout& layout, const PlaybackView& view);
    PlaybackCommand Move(Vec2 at, const ControlsLayout& layout, const PlaybackView& view);
    PlaybackCommand Release(Vec2 at, const ControlsLayout& layout, const PlaybackView& view);
    // While the seek bar is dragged: the recorded seconds under the pointer; < 0 otherwise.
    double draggedSeconds() const { return dragging_ ? dragSeconds_ : -1; }

    void Draw(UiRenderer& ui, const ControlsLayout& layout, const PlaybackView& view) const;

private:
    bool dragging_ = false;
    double dragSeconds_ = 0;
};

}  // namespace qv
