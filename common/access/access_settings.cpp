/*
 * Turns the player's options into store entries and back, and derives the values the game uses
 * from them. Loading and saving share the same small validity checks and go through one reader and
 * one writer, so a damaged entry falls back to its default alone, without affecting the other
 * options. The stepping functions only compute the next choice; nothing is kept until Save runs.
 * Display options are read from the store again when applied, not taken from a settings object in
 * memory.
 */
#include "common/access/access_settings.h"

#include <algorithm>

#include "platform/drawables.h"
#include "platform/store.h"
#include "platform/world.h"

namespace qv {

namespace {

bool IsSpeedChoice(int percent) {
    return std::find(kSpeedAssistChoices.begin(), kSpeedAssistChoices.end(), percent) != kSpeedAssistChoices.end();
}

// Accepts only whole steps from 0 to 100: 70 passes, while 75 and 110 do not.
bool IsLevel(int percent) { return percent >= 0 && percent <= kFullLevel && percent % kLevelStep == 0; }

// An absent key and a stored value that fails the check both give the fallback. The store is only
// read here, so a rejected value stays in it until a later save.
int ReadInt(const Store& store, std::string_view name, int fallback, bool (*valid)(int)) {
    if (!store.HasKey(name)) return fallback;
    const int value = store.GetInt(name);
    return valid(value) ? value : fallback;
}

bool IsFlag(int value) { return value == 0 || value == 1; }

template <size_t N>
bool IsOneOf(const std::array<int, N>& choices, int value) {
    return std::find(choices.begin(), choices.end(), value) != choices.end();
}
bool IsSwipeDistance(int value) { return IsOneOf(kSwipeDistanceChoices, value); }
bool IsSwipeTime(int value) { return IsOneOf(kSwipeTimeChoices, value); }
bool IsTextSize(int value) { return IsOneOf(kTextSizeChoices, value); }
// Checked on the plain number, before it is cast to the enum, so an unknown palette number never
// becomes a ColourPalette.
bool IsPalette(int value) { return value >= 0 && value < static_cast<int>(kPaletteCount); }

// A value equal to the default goes as a removed key, so the store holds only real choices.
void WriteInt(Store& store, std::string_view name, int value, int fallback) {
    if (value == fallback) {
        if (store.HasKey(name)) store.DeleteKey(name);
        return;
    }
    // An unchanged value is not written again. HasKey is asked first, so an absent key gets its
    // value whatever GetInt returns for it.
    if (!store.HasKey(name) || store.GetInt(name) != value) store.SetInt(name, value);
}

}  // namespace

// The fallbacks come from a default-constructed object, so the member initialisers in the header
// decide them. The switches and the palette pass 0 instead, which has to stay in step with those
// initialisers and with the 0 that Save treats as default.
AccessSettings AccessSettings::Load(const Store& store) {
    const AccessSettings defaults;
    AccessSettings s;
    s.speedAssist = ReadInt(store, key::kAccessSpeedAssist, defaults.speedAssist, IsSpeedChoice);
    s.musicLevel = ReadInt(store, key::kAccessMusicLevel, defaults.musicLevel, IsLevel);
    s.effectsLevel = ReadInt(store, key::kAccessEffectsLevel, defaults.effectsLevel, IsLevel);
    s.reducedMotion = ReadInt(store, key::kAccessReducedMotion, 0, IsFlag) == 1;
    s.tapMode = ReadInt(store, key::kAccessTapMode, 0, IsFlag) == 1;
    s.captions = ReadInt(store, key::kAccessCaptions, 0, IsFlag) == 1;
    s.textSize = ReadInt(store, key::kAccessTextSize, defaults.textSize, IsTextSize);
    s.highContrast = ReadInt(store, key::kAccessHighContrast, 0, IsFlag) == 1;
    s.monoSound = ReadInt(store, key::kAccessMonoSound, 0, IsFlag) == 1;
    s.palette = static_cast<ColourPalette>(ReadInt(store, key::kAccessPalette, 0, IsPalette));
    s.swipeDistance = ReadInt(store, key::kAccessSwipeDistance, defaults.swipeDistance, IsSwipeDistance);
    s.swipeTime = ReadInt(store, key::kAccessSwipeTime, defaults.swipeTime, IsSwipeTime);
    return s;
}

void AccessSettings::Save(Store& store) const {
    const AccessSettings defaults;
    WriteInt(store, key::kAccessSpeedAssist, IsSpeedChoice(speedAssist) ? speedAssist : defaults.speedAssist,
             defaults.speedAssist);
    // Levels are clamped into range, where the options picked from a list go back to their default
    // when the value is not in it.
    WriteInt(store, key::kAccessMusicLevel, std::clamp(musicLevel, 0, kFullLevel), defaults.musicLevel);
    WriteInt(store, key::kAccessEffectsLevel, std::clamp(effectsLevel, 0, kFullLevel), defaults.effectsLevel);
    WriteInt(store, key::kAccessReducedMotion, reducedMotion ? 1 : 0, 0);
    WriteInt(store, key::kAccessTapMode, tapMode ? 1 : 0, 0);
    WriteInt(store, key::kAccessCaptions, captions ? 1 : 0, 0);
    WriteInt(store, key::kAccessTextSize, IsTextSize(textSize) ? textSize : defaults.textSize, defaults.textSize);
    WriteInt(store, key::kAccessHighContrast, highContrast ? 1 : 0, 0);
    WriteInt(store, key::kAccessMonoSound, monoSound ? 1 : 0, 0);
    const int paletteIndex = static_cast<int>(palette);
    WriteInt(store, key::kAccessPalette, IsPalette(paletteIndex) ? paletteIndex : 0, 0);
    WriteInt(store, key::kAccessSwipeDistance, IsSwipeDistance(swipeDistance) ? swipeDistance : defaults.swipeDistance,
             defaults.swipeDistance);
    WriteInt(store, key::kAccessSwipeTime, IsSwipeTime(swipeTime) ? swipeTime : defaults.swipeTime, defaults.swipeTime);
}

// Works from what is stored, so a changed option has to be saved before this call to show. A text
// size of 125 becomes a scale of 1.25.
void ApplyDisplayOptions(World& world) {
    const AccessSettings settings = AccessSettings::Load(world.store());
    RenderSettings& drawing = world.renderSettings();
    drawing.textScale = static_cast<float>(settings.textSize) / 100;
    drawing.textPlates = settings.highContrast;
    drawing.colourSwaps = PaletteSwaps(settings.palette);
}

// Any value other than the three slower choices, 100 included, gives full speed.
float AccessSettings::SpeedFactor() const {
    switch (speedAssist) {
        case 60: return 0.6f;
        case 75: return 0.75f;
        case 90: return 0.9f;
        default: return 1.0f;
    }
}

std::vector<std::string> AccessSettings::Assists() const {
    std::vector<std::string> names;
    if (speedAssist != 100) names.push_back("speed_assist_" + std::to_string(speedAssist));
    return names;
}

int NextSpeedAssist(int percent, int step) {
    const auto at = std::find(kSpeedAssistChoices.begin(), kSpeedAssistChoices.end(), percent);
    const int count = static_cast<int>(kSpeedAssistChoices.size());
    // A percent outside the list counts as the last choice, 100, so a step of 1 from it lands on
    // 60.
    const int index = at == kSpeedAssistChoices.end() ? count - 1 : static_cast<int>(at - kSpeedAssistChoices.begin());
    // The remainder of a negative number is negative in C++, so count is added before the second
    // remainder. From 60 with step -1: -1 % 4 is -1, plus 4 is 3, which is 100.
    return kSpeedAssistChoices[static_cast<size_t>(((index + step) % count + count) % count)];
}

// The enum's number serves directly as the index, so palettes must be numbered from 0 without
// gaps. Step -1 from 0 wraps to the last one.
ColourPalette NextPalette(ColourPalette palette, int step) {
    const int count = static_cast<int>(kPaletteCount);
    return static_cast<ColourPalette>(((static_cast<int>(palette) + step) % count + count) % count);
}

// Stops at the ends instead of wrapping: 100 plus 10 stays 100.
int SteppedLevel(int level, int step) { return std::clamp(level + step, 0, kFullLevel); }

float LevelDecibels(int percent) {
    // 20 log10(percent / 100), tabled so that no platform maths library enters the mixer's levels.
    constexpr std::array<float, 11> kDecibels = {-80.0f, -20.0f, -13.98f, -10.46f, -7.96f, -6.02f,
                                                 -4.44f, -3.10f, -1.94f,  -0.92f,  0.0f};
    // The clamp keeps the index within 0 to 10, and the division rounds down: 70 and 75 both read
    // entry 7, -3.10 dB.
    return kDecibels[static_cast<size_t>(std::clamp(percent, 0, kFullLevel) / kLevelStep)];
}

}  // namespace qv
