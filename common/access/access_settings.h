#pragma once
// The player's accessibility options, kept in the saved progress store under the keys below.
// Every option reads as its default while its key is absent, and a default is never written
// back: a save that nobody changed stays as it was, and so do its runs. A recorded session
// carries these keys in its header's stored values, so a replay re-simulates with them; an
// older replay, which has none, plays with the defaults.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/access/colour_palette.h"

namespace qv {

class Store;

namespace key {
// Percent of the run's speed ramp: 60, 75, 90 or 100.
inline constexpr std::string_view kAccessSpeedAssist = "AccessSpeedAssist";
// Percent of the music and effects groups' "on" levels, in steps of 10.
inline constexpr std::string_view kAccessMusicLevel = "AccessMusicLevel";
inline constexpr std::string_view kAccessEffectsLevel = "AccessEffectsLevel";
// 1: no camera shake, no screen flashes or full-screen hit effects, menus fade instead of sliding.
inline constexpr std::string_view kAccessReducedMotion = "AccessReducedMotion";
// 1: a tap on the left or right third changes lane, on the middle's top half jumps, on its
// bottom half slides (and at a crossing the side taps turn).
inline constexpr std::string_view kAccessTapMode = "AccessTapMode";
// The shortest finger travel, in screen pixels, that counts as a swipe (0: any travel).
inline constexpr std::string_view kAccessSwipeDistance = "AccessSwipeDistance";
// The longest touch, in milliseconds, that still counts as a gesture.
inline constexpr std::string_view kAccessSwipeTime = "AccessSwipeTime";
// 1: a caption at the bottom centre for every cue that is heard (missile, enemy, boss, ...).
inline constexpr std::string_view kAccessCaptions = "AccessCaptions";
// Percent of every text's size: 100, 125, 150 or 200.
inline constexpr std::string_view kAccessTextSize = "AccessTextSize";
// 1: a solid plate behind every text over the world.
inline constexpr std::string_view kAccessHighContrast = "AccessHighContrast";
// 1: both speakers carry the same sound (the sides of panned sounds folded together).
inline constexpr std::string_view kAccessMonoSound = "AccessMonoSound";
// The colour palette (ColourPalette): 0 the game's own, 1 protanopia, 2 deuteranopia, 3 tritanopia.
inline constexpr std::string_view kAccessPalette = "AccessPalette";

// Every accessibility key (all Int), for the replay header and for tests.
inline constexpr std::array kAccessKeys = {kAccessSpeedAssist, kAccessMusicLevel,    kAccessEffectsLevel,
                                           kAccessReducedMotion, kAccessTapMode,       kAccessSwipeDistance,
                                           kAccessSwipeTime,     kAccessCaptions,      kAccessTextSize,
                                           kAccessHighContrast,  kAccessPalette,       kAccessMonoSound};
}  // namespace key

// The choices the speed assist offers, slowest first; the last is no assist.
inline constexpr std::array kSpeedAssistChoices = {60, 75, 90, 100};
// Swipe distances (pixels, 0 first: any travel) and times (milliseconds, the game's own first).
inline constexpr std::array kSwipeDistanceChoices = {0, 40, 80, 120};
inline constexpr std::array kSwipeTimeChoices = {600, 900, 1200, 1500};
inline constexpr std::array kTextSizeChoices = {100, 125, 150, 200};
inline constexpr int kFullLevel = 100;
inline constexpr int kLevelStep = 10;

struct AccessSettings {
    int speedAssist = 100;
    int musicLevel = kFullLevel;
    int effectsLevel = kFullLevel;
    bool reducedMotion = false;
    bool tapMode = false;
    int swipeDistance = 0;
    int swipeTime = 600;  // the run's tuned gesture time
    bool captions = false;
    int textSize = 100;
    bool highContrast = false;
    bool monoSound = false;
    ColourPalette palette = ColourPalette::Normal;

    // The options as saved; a key that is absent or holds a value out of range reads as its default.
    static AccessSettings Load(const Store& store);
    // Writes the options that differ from what the store reads as, and removes the keys of the
    // options put back to their defaults.
    void Save(Store& store) const;

    // The run's speed ramp is scaled by this: 1 exactly without the assist.
    float SpeedFactor() const;
    // The assists that make a run easier than the game made it, by name ("speed_assist_75");
    // empty without any. A run played with one is marked on the top-score table.
    std::vector<std::string> Assists() const;
    bool AnyAssist() const { return !Assists().empty(); }
};

// The next speed assist choice after percent, wrapping from 100 to 60 (and the one before it).
int NextSpeedAssist(int percent, int step);
class World;
// Hands the text size, the high-contrast plates and the colour palette to the world's drawing
// (RenderSettings).
void ApplyDisplayOptions(World& world);

// The next of a list of choices after value (the first for a value not in the list).
template <size_t N>
int NextChoice(const std::array<int, N>& choices, int value, int step) {
    int index = 0;
    for (size_t i = 0; i < N; ++i)
        if (choices[i] == value) index = static_cast<int>(i);
    const int count = static_cast<int>(N);
    return choices[static_cast<size_t>(((index + step) % count + count) % count)];
}
// The next colour palette after palette, wrapping round (and the one before it for step -1).
ColourPalette NextPalette(ColourPalette palette, int step);
// A level in 0..100 moved by step (+-kLevelStep), kept in range.
int SteppedLevel(int level, int step);
// The decibels a group's level adds to its "on" level: 0 at 100 %, silence (-80) at 0 %.
float LevelDecibels(int percent);

}  // namespace qv
