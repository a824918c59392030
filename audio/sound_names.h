#pragma once
// Names of the sound library's entries that code asks for, named once.

#include <array>
#include <string_view>

namespace qv::sound {

inline constexpr std::string_view kButtonSound = "ButtonSound";

// The five menu songs by number, as the music choice plays them.
inline constexpr std::array<std::string_view, 5> kMenuSongs = {"Default", "RockAndRoll", "AwayAndRun", "DarkGateways",
                                                              "TheInvisible"};
// And as the player reads them.
inline constexpr std::array<std::string_view, 5> kMenuSongTitles = {"Assassins", "Rock And Roll", "Away And Run",
                                                                   "Dark Gateways", "The Invisible"};
inline constexpr std::string_view kHappyAndFun = "HappyAndFun";

// What the music switch mutes and unmutes, in this order. "DarkGateways" is not among them; its
// source plays through the music group, whose level the switch sets, so it is silenced too.
inline constexpr std::array<std::string_view, 5> kMusicSwitchSongs = {"Default", "RockAndRoll", "AwayAndRun",
                                                                     "HappyAndFun", "TheInvisible"};

// The mixer's exposed levels, in decibels.
inline constexpr const char* kMusicLevel = "musicVolume";
inline constexpr const char* kSfxLevel = "sfxVolume";
inline constexpr float kMutedDb = -80.0f;
inline constexpr float kMusicOnDb = -14.0f;
inline constexpr float kSfxOnDb = 0.0f;
// A saved level below this means the switch is off.
inline constexpr float kSwitchedOffBelowDb = -20.0f;

}  // namespace qv::sound
