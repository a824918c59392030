#pragma once
// The menu's music choice over the sound library: song numbers 0 to 4, the sound each plays and
// the title the menu shows. A number outside 0 to 4 (an old or damaged save) names no song.

#include <optional>
#include <string_view>

namespace qv {

class AudioManager;

inline constexpr int kMenuSongCount = 5;

// The sound name and the title of song number, or nothing outside 0 to 4.
std::optional<std::string_view> MenuSongSound(int number);
std::optional<std::string_view> MenuSongTitle(int number);
// Plays song number from its start and stops the other four; false (nothing changed) for a
// number that is no song.
bool PlayMenuSong(AudioManager& library, int number);

}  // namespace qv
