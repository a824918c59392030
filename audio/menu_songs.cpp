/*
 * Checks a menu song number against the list, then turns it into a sound name, a title or playback
 * through the library.
 */
#include "audio/menu_songs.h"

#include "audio/audio_manager.h"
#include "audio/sound_names.h"

namespace qv {

namespace {

bool IsMenuSong(int number) { return number >= 0 && number < kMenuSongCount; }

}  // namespace

std::optional<std::string_view> MenuSongSound(int number) {
    if (!IsMenuSong(number)) return std::nullopt;
    return sound::kMenuSongs[static_cast<size_t>(number)];
}

std::optional<std::string_view> MenuSongTitle(int number) {
    if (!IsMenuSong(number)) return std::nullopt;
    return sound::kMenuSongTitles[static_cast<size_t>(number)];
}

bool PlayMenuSong(AudioManager& library, int number) {
    if (!IsMenuSong(number)) return false;
    // The others stop before the chosen song starts: number 2 stops 0, 1, 3 and 4, then plays.
    // Number 2 itself gets no stop call.
    for (int other = 0; other < kMenuSongCount; ++other)
        if (other != number) library.DontPlay(sound::kMenuSongs[static_cast<size_t>(other)]);
    library.Play(sound::kMenuSongs[static_cast<size_t>(number)]);
    return true;
}

}  // namespace qv
