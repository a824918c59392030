#pragma once
// The replay file: a recorded session's header and its input, written and read
// back exactly. Layout (docs/replay-format.md says why):
//   "QVREPLAY"               8 bytes
//   header length            4 bytes, little-endian, at most kMaxHeaderBytes
//   header                   a JSON object (the game's fields, plus "format", "frames",
//                            "frame_seconds" and "events", which this file owns)
//   frame times              frames zigzag varints of each frame's microseconds minus the
//                            previous frame's; absent when "frame_seconds" > 0
//   events                   "events" records: kind byte, varint frames since the previous
//                            event, then the kind's fields (see replay_file.cpp)
// Nothing may follow the last event. Reading checks every field and every count; a file that
// is short, long, garbled or of another format gives false and one line saying what is wrong.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_calls.h"
#include "platform/input_recording.h"

namespace qv {

struct ReplayData {
    // 2 added the widget actions; a file of format 1 is refused like any other format.
    static constexpr int kFormat = 2;
    static constexpr uint32_t kMaxHeaderBytes = 1 << 20;
    // More frames than a month of play at 60 frames a second is not a recording.
    static constexpr int64_t kMaxFrames = int64_t{60} * 3600 * 24 * 31;

    nlohmann::json header = nlohmann::json::object();
    double fixedFrameSeconds = 0;  // > 0: every frame this long; 0: frameMicros holds each one
    int64_t frames = 0;
    std::vector<uint32_t> frameMicros;
    std::vector<RecordedInput> events;

    // A frame's length in seconds, as the recorded frame ran with it.
    double FrameSeconds(int64_t frame) const {
        return fixedFrameSeconds > 0 ? fixedFrameSeconds : frameMicros[static_cast<size_t>(frame)] / 1e6;
    }
};

// Takes the frames, frame times and events of a recorder; the header is the caller's.
ReplayData ReplayFromRecorder(const InputRecorder& recorder, nlohmann::json header);

std::string EncodeReplay(const ReplayData& replay);
// The same bytes as EncodeReplay(ReplayFromRecorder(recorder, header)), made from the recorder's
// encoded events without a list of them.
std::string EncodeRecordedReplay(const InputRecorder& recorder, nlohmann::json header);
// False with a one-line reason in error when bytes are not a replay of this format.
bool DecodeReplay(std::string_view bytes, ReplayData& replay, std::string& error);
// A replay file's bytes, undecoded (at most a few hundred MB); false with the reason.
bool ReadReplayBytes(const std::filesystem::path& path, std::string& bytes, std::string& error);
// Reads at most a few hundred MB; false with the reason.
bool ReadReplayFile(const std::filesystem::path& path, ReplayData& replay, std::string& error);

// Makes folder (and its parents) if missing; the folder itself is the player's own, as the save
// folder is: mode 0700, tightened to it if it was made wider. False with the reason.
bool MakePrivateFolder(const std::filesystem::path& folder, std::string& error);

// Writes bytes to path (mode 0600) so that a crash leaves the old file or the new one, never half of
// either: a temporary file beside it, flushed to disk, then renamed over it.
// The calls go through calls (a test's power cut or full disk; the system's by default).
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error,
                         FileCalls& calls = SystemFileCalls());

}  // namespace qv
