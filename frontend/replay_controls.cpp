/*
 * Lays out the strip, turns keys and pointer events into commands, and draws the result. One
 * ControlsLayout serves both the hit tests and the drawing, so both must get one made for the same
 * window size. Nothing here changes the playback: the caller carries out the returned commands and
 * passes the new state back in a PlaybackView. The only state kept is the seek bar's drag, from
 * Press to Release.
 */
#include "frontend/replay_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qv {

namespace {

constexpr Color kStripColor = Color::Hex(0x101820);
constexpr Color kButtonColor = Color::Hex(0x2F6FD0);
constexpr Color kChosenColor = Color::Hex(0x2E9E5B);
constexpr Color kTrackColor = Color::Hex(0x44505F);
constexpr Color kPlayedColor = Color::Hex(0xF2A93B);
constexpr Color kTextColor{1, 1, 1, 1};

double SecondsAt(float x, const ControlsLayout& layout, const PlaybackView& view) {
    const Rect& track = layout.seekTrack;
    // Clamped, so a drag past either end of the bar means the start or the end. On a track from
    // 196, 1060 wide, x = 726 is half way: 40 s of 80.
    const double share = track.width > 0 ? std::clamp((x - track.x) / track.width, 0.0f, 1.0f) : 0.0;
    return share * view.total;
}

const char* PlayLabel(const PlaybackView& view) {
    if (view.ended) return "Replay";
    return view.paused ? "Play" : "Pause";
}

std::string SpeedLabel(double speed) { return speed < 1 ? "0.25x" : speed < 2 ? "1x" : "4x"; }

}  // namespace

ControlsLayout LayOutControls(int width, int height) {
    ControlsLayout layout;
    // Sized with the window's shorter side (720: 1), never so small that the text cannot be read.
    const float s = std::clamp(static_cast<float>(std::min(width, height)) / 720.0f, 0.75f, 2.0f);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    layout.scale = s;
    layout.textPixels = static_cast<int>(std::lround(18 * s));
    // Narrow windows put the status line on a row of its own above the seek bar.
    const bool statusRow = w < 900 * s;
    // A 1280 x 720 window has s = 1 and an 88 pixel strip; 720 x 1280 also has s = 1 but is under
    // 900 wide, so it gets 120. The picture keeps at least half the height.
    const float stripHeight = std::min(std::round((statusRow ? 120 : 88) * s), h / 2);
    layout.strip = {0, 0, w, stripHeight};
    layout.picture = {0, stripHeight, w, h - stripHeight};
    // The seek row on top: the times, then the bar to the right edge.
    const float trackLeft = 196 * s, trackRight = std::max(trackLeft + 1, w - 24 * s);
    layout.seekTrack = {trackLeft, 62 * s, trackRight - trackLeft, 8 * s};
    // Reaches 14 units above and below the thin track, yet starts at 48, clear of the buttons,
    // which end at 42.
    layout.seekBand = {trackLeft - 10 * s, 48 * s, trackRight - trackLeft + 20 * s, 36 * s};
    layout.timeAt = {16 * s, 77 * s};
    // The button row below: play / pause, the speeds, the status line.
    layout.playButton = {16 * s, 8 * s, 100 * s, 34 * s};
    // The buttons start at 128, 206 and 284 units; the last ends at 354, before the status line at
    // 372.
    for (int i = 0; i < kPlaybackSpeedCount; ++i)
        layout.speedButtons[i] = {(128 + 78 * static_cast<float>(i)) * s, 8 * s, 70 * s, 34 * s};
    layout.statusAt = statusRow ? Vec2{16 * s, 113 * s} : Vec2{372 * s, 35 * s};
    layout.statusWidth = w - layout.statusAt.x - 16 * s;
    return layout;
}

PlaybackCommand CommandForKey(std::string_view key) {
    if (key == "space" || key == "k") return {PlaybackAction::TogglePause, 0};
    if (key == "1") return {PlaybackAction::SetSpeed, kPlaybackSpeeds[0]};
    if (key == "2") return {PlaybackAction::SetSpeed, kPlaybackSpeeds[1]};
    if (key == "3") return {PlaybackAction::SetSpeed, kPlaybackSpeeds[2]};
    if (key == "left") return {PlaybackAction::SeekBy, -kSeekStepSeconds};
    if (key == "right") return {PlaybackAction::SeekBy, kSeekStepSeconds};
    if (key == "home") return {PlaybackAction::SeekTo, 0};
    // The length of the replay is not known here, so End asks for an endless time and the receiver
    // has to bound it.
    if (key == "end") return {PlaybackAction::SeekTo, INFINITY};
    if (key == "escape" || key == "q") return {PlaybackAction::Quit, 0};
    return {};
}

std::string PlaybackTimeText(double seconds) {
    const double clamped = std::max(0.0, seconds);
    // Cut to whole tenths once, before splitting, so the parts cannot disagree: 59.96 s is 599
    // tenths and reads "0:59.9", never "0:60.0". 3725 s reads "1:02:05".
    const auto tenths = static_cast<long long>(clamped * 10);
    const long long whole = tenths / 10;
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld.%lld", whole / 60, whole % 60, tenths % 10);
    return text;
}

// Buttons act on the press itself. The seek bar only starts a drag and returns no command yet;
// with no total time there is nothing to seek in.
PlaybackCommand ReplayControls::Press(Vec2 at, const ControlsLayout& layout, const PlaybackView& view) {
    if (layout.playButton.Contains(at)) return {PlaybackAction::TogglePause, 0};
    for (int i = 0; i < kPlaybackSpeedCount; ++i)
        if (layout.speedButtons[i].Contains(at)) return {PlaybackAction::SetSpeed, kPlaybackSpeeds[i]};
    if (layout.seekBand.Contains(at) && view.total > 0) {
        dragging_ = true;
        dragSeconds_ = SecondsAt(at.x, layout, view);
    }
    return {};
}

// Only the time shown follows the pointer. The seek waits for Release, so dragging to and fro
// costs one seek, not one per move.
PlaybackCommand ReplayControls::Move(Vec2 at, const ControlsLayout& layout, const PlaybackView& view) {
    if (dragging_) dragSeconds_ = SecondsAt(at.x, layout, view);
    return {};
}

PlaybackCommand ReplayControls::Release(Vec2 at, const ControlsLayout& layout, const PlaybackView& view) {
    // A release that ends no drag, such as after a button press, must not seek. One that does
    // counts wherever the pointer is, even off the bar.
    if (!dragging_) return {};
    dragging_ = false;
    return {PlaybackAction::SeekTo, SecondsAt(at.x, layout, view)};
}

void ReplayControls::Draw(UiRenderer& ui, const ControlsLayout& layout, const PlaybackView& view) const {
    const float s = layout.scale;
    const int text = layout.textPixels;
    ui.DrawShape(layout.strip, kStripColor, SpriteShape::Rect);

    // Seek row: the times, the track, what has been played, the knob.
    const double shown = dragging_ ? dragSeconds_ : view.elapsed;
    ui.DrawLabel(PlaybackTimeText(shown) + " / " + PlaybackTimeText(view.total), layout.timeAt, text, kTextColor);
    const Rect& track = layout.seekTrack;
    ui.DrawShape(track, kTrackColor, SpriteShape::Rounded);
    // A replay with no length would divide by zero; its knob rests at the left end.
    const float share = view.total > 0 ? static_cast<float>(std::clamp(shown / view.total, 0.0, 1.0)) : 0.0f;
    if (share > 0) ui.DrawShape({track.x, track.y, track.width * share, track.height}, kPlayedColor, SpriteShape::Rounded);
    const float knob = 22 * s;
    ui.DrawShape({track.x + track.width * share - knob / 2, track.y + track.height / 2 - knob / 2, knob, knob},
                 kTextColor, SpriteShape::Round);

    // Button row: play / pause, the speeds (the chosen one green), the status line.
    auto button = [&](const Rect& r, const std::string& label, const Color& colour) {
        ui.DrawShape(r, colour, SpriteShape::Rounded);
        // DejaVu Sans averages about 0.55 of the size per character: centred closely enough.
        const float labelWidth = 0.55f * static_cast<float>(text * label.size());
        ui.DrawLabel(label, {r.x + (r.width - labelWidth) / 2, r.y + r.height - 7 * s}, text, kTextColor);
    };
    button(layout.playButton, PlayLabel(view), kButtonColor);
    // Comparing doubles exactly works because the speeds set by keys and buttons are copied from
    // this same table.
    for (int i = 0; i < kPlaybackSpeedCount; ++i)
        button(layout.speedButtons[i], SpeedLabel(kPlaybackSpeeds[i]),
               view.speed == kPlaybackSpeeds[i] ? kChosenColor : kButtonColor);
    if (view.status.empty()) return;
    // A line too long for its room is drawn smaller rather than cut off.
    const float wanted = 0.55f * static_cast<float>(text * view.status.size());
    // Sixty characters at 18 pixels want about 594; with room for 320 the size becomes 18 * 320 /
    // 594, cut to 9. Below 8 it shrinks no further, so a very long line can still overrun.
    const int pixels = wanted > layout.statusWidth && wanted > 0
                           ? std::max(8, static_cast<int>(static_cast<float>(text) * layout.statusWidth / wanted))
                           : text;
    ui.DrawLabel(view.status, layout.statusAt, pixels, kTextColor);
}

}  // namespace qv
