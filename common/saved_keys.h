#pragma once
// Every key the game keeps in the saved progress store, named once. Code reads and writes
// through these names; the table below says each key's kind, what a missing key reads as, and
// the first value its owner writes on a fresh install (empty: nobody writes one).

#include <array>
#include <string>
#include <string_view>

namespace qv::key {

// Wallet and stock, written through on every wallet refresh.
inline constexpr std::string_view kCoins = "cCoins";
inline constexpr std::string_view kPCoins = "pCoins";
inline constexpr std::string_view kRevives = "revives";
inline constexpr std::string_view kShield = "Shield";
inline constexpr std::string_view kMagnet = "Magnet";
inline constexpr std::string_view kJetPack = "JetPack";
// Mixer levels in whole decibels.
inline constexpr std::string_view kMusicVolume = "MusicVolume";
inline constexpr std::string_view kSfxVolume = "SfxVolume";
// Choices.
inline constexpr std::string_view kPlayerCharacter = "PlayerCharacter";
inline constexpr std::string_view kSong = "Song";
inline constexpr std::string_view kMusicNumber = "musicNumber";
inline constexpr std::string_view kLanguage = "LanguageSaveFile";
// The run.
inline constexpr std::string_view kLives = "lives";
inline constexpr std::string_view kTutorial = "Tutorial";
inline constexpr std::string_view kHighScore = "HighScore";
// Missions.
inline constexpr std::string_view kCurrentMissions = "CurrentMissions";
// Statistics: counters that only ever grow.
inline constexpr std::string_view kStatDistanceRun = "Stat_DistanceRun";
inline constexpr std::string_view kStatShieldsGot = "Stat_ShieldsGot";
inline constexpr std::string_view kStatHoversGot = "Stat_HoversGot";
inline constexpr std::string_view kStatMagnetsGot = "Stat_MagnetsGot";
inline constexpr std::string_view kStatObsJumped = "Stat_ObsJumped";
inline constexpr std::string_view kStatObsSlide = "Stat_ObsSlide";
// Reward chest and sign-in.
inline constexpr std::string_view kLastTime = "LastTime";
inline constexpr std::string_view kGoogleLoginPref = "GoogleLoginPref";
// The save's identity (Text, random hex): every replay's header carries it, so a top-score
// entry is verified only by a run of this save. The app's, not the game's: not in kAll.
inline constexpr std::string_view kSaveId = "SaveId";

// Keys built at run time. Ranks run 1..10 with no leading zero, mission slots 0..2.
inline constexpr int kTopScoreRanks = 10;
inline constexpr int kMissionSlots = 3;
inline std::string HighScoreScore(int rank) { return "HighScore" + std::to_string(rank) + "score"; }
inline std::string HighScoreName(int rank) { return "HighScore" + std::to_string(rank) + "name"; }
// The replay file (in the save folder's "replays") of the entry at this rank; Text, "" for none.
inline std::string HighScoreReplay(int rank) { return "HighScore" + std::to_string(rank) + "replay"; }
// A hash of that file's bytes (ContentHash), so the link names the file by content; Text.
inline std::string HighScoreReplayHash(int rank) { return "HighScore" + std::to_string(rank) + "replayHash"; }
inline std::string MissionState(int slot) { return "Mission" + std::to_string(slot) + "State"; }

enum class Kind { Int, Float, Text };

struct SavedKey {
    std::string_view name;
    Kind kind;
    std::string_view missing;   // what a read gives when the key is absent
    std::string_view firstRun;  // written by its owner when absent; empty: never
};

// The fixed keys. Built keys (top scores, mission baselines) follow the rules above:
// "HighScore<n>score" Int, "HighScore<n>name" Text, "HighScore<n>replay" Text,
// "HighScore<n>replayHash" Text,
// "Mission<n>State" Int with first-run "0".
inline constexpr std::array kAll = {
    SavedKey{kCoins, Kind::Int, "0", ""},
    SavedKey{kPCoins, Kind::Int, "0", ""},
    SavedKey{kRevives, Kind::Int, "0", ""},
    SavedKey{kShield, Kind::Int, "0", ""},
    SavedKey{kMagnet, Kind::Int, "0", ""},
    SavedKey{kJetPack, Kind::Int, "0", ""},
    SavedKey{kMusicVolume, Kind::Int, "0", ""},
    SavedKey{kSfxVolume, Kind::Int, "0", ""},
    SavedKey{kPlayerCharacter, Kind::Int, "0", "0"},
    SavedKey{kSong, Kind::Int, "0", ""},
    SavedKey{kMusicNumber, Kind::Int, "0", ""},
    SavedKey{kLives, Kind::Int, "0", ""},
    SavedKey{kTutorial, Kind::Int, "0", ""},
    SavedKey{kHighScore, Kind::Float, "0", ""},
    SavedKey{kCurrentMissions, Kind::Text, "", "123"},
    SavedKey{kStatDistanceRun, Kind::Int, "0", ""},
    SavedKey{kStatShieldsGot, Kind::Int, "0", ""},
    SavedKey{kStatHoversGot, Kind::Int, "0", ""},
    SavedKey{kStatMagnetsGot, Kind::Int, "0", ""},
    SavedKey{kStatObsJumped, Kind::Int, "0", ""},
    SavedKey{kStatObsSlide, Kind::Int, "0", ""},
    SavedKey{kLastTime, Kind::Text, "", ""},
    SavedKey{kLanguage, Kind::Int, "0", "-1"},
    SavedKey{kGoogleLoginPref, Kind::Int, "0", ""},
};

}  // namespace qv::key
