/*
 * Plays recorded sessions back with no live input or sound and judges whether they end as their
 * recordings say. A replay has to pass CheckReplayHeader first, because SimulateReplay reads
 * header fields without testing them again. SimulateReplay then builds a ReplayWorld and drives
 * RunGameLoop with a front end fed from the recording. RunReplayCommand does this for one file and
 * prints its report, while VerifyScoresCommand runs ExamineReplay over the kept files and weighs
 * the findings against the top-score entries. One verification examines a file at most once, and
 * entries that name the same file share the result.
 */
#include "app/replay_playback.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <vector>

#include "app/game_loop.h"
#include "app/headless.h"
#include "app/options.h"
#include "app/replay_recording.h"
#include "app/replay_world.h"
#include "common/saved_keys.h"
#include "platform/front_end.h"
#include "platform/replay_feed.h"
#include "platform/store.h"
#include "platform/world.h"

namespace qv {

namespace {

// Feeds the recorded frames and input instead of a device's.
class ReplayFrontEnd : public FrontEnd {
public:
    ReplayFrontEnd(World& world, ReplayFeed& feed) : world_(world), feed_(feed) {}

    // The feed supplies the frame's length, and its false, once the frames run out, is what ends
    // the loop.
    bool BeginFrame(double& realSeconds) override { return feed_.NextFrame(realSeconds); }
    void GatherInput(Input&, PointerRouter& pointers) override { feed_.FeedInput(world_, pointers); }
    void PlayAudio(AudioSystem&) override {}
    bool EndFrame() override { return true; }
    int Finish() override { return 0; }

private:
    // Both are borrowed from the ReplayWorld in SimulateReplay, which must outlive this front end.
    World& world_;
    ReplayFeed& feed_;
};

// Returns false so that a failed check can set its reason and leave in one statement.
bool Fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

}  // namespace

// Tests run in order and the first failure gives the message. Each field is tested for presence
// and type before it is read, so a damaged header yields a reason instead of a JSON exception.
bool CheckReplayHeader(const ReplayData& replay, std::string& error) {
    const nlohmann::json& h = replay.header;
    // The contains test must come first: indexing a const JSON object by a missing name is
    // undefined.
    auto has = [&](const char* name, auto test) { return h.contains(name) && test(h[name]); };
    if (!has("game_version", [](const nlohmann::json& v) { return v.is_string(); }))
        return Fail(error, "replay has no game version");
    // The version must match exactly and is compared before the other fields, so a replay from
    // another simulation is reported as such and not as lacking some field.
    if (h["game_version"] != kReplayGameVersion)
        return Fail(error, "replay was recorded by " + h["game_version"].get<std::string>() + ", this is " +
                               std::string(kReplayGameVersion));
    // A negative seed such as -1 parses as a signed number and 5.0 as a float, so both are refused
    // here.
    if (!has("seed", [](const nlohmann::json& v) { return v.is_number_unsigned(); }))
        return Fail(error, "replay has no seed");
    if (!has("scene", [](const nlohmann::json& v) { return v.is_string(); })) return Fail(error, "replay has no scene");
    if (!has("store", [](const nlohmann::json& v) { return v.is_object(); }))
        return Fail(error, "replay has no saved values");
    // Comparing JSON of another type with a string is simply false, so no separate type test is
    // needed.
    if (!has("services", [](const nlohmann::json& v) { return v == "scripted" || v == "desktop"; }))
        return Fail(error, "replay has no service form");
    auto inRange = [](const nlohmann::json& v) { return v.is_number_integer() && v >= 0 && v <= 2; };
    if (!has("ads", inRange) || !has("purchases", inRange)) return Fail(error, "replay has bad service answers");
    // Exactly two sides, each from 1 to 16384: [1920, 1080] passes, [0, 1080] does not. The range
    // is written as a negated "inside" test so that a NaN would fail as well.
    auto screen = [](const nlohmann::json& v) {
        if (!v.is_array() || v.size() != 2) return false;
        for (const auto& side : v)
            if (!side.is_number() || !(side.get<double>() >= 1 && side.get<double>() <= 16384)) return false;
        return true;
    };
    if (!has("screen", screen)) return Fail(error, "replay has a bad screen size");
    if (!has("clock_start_ticks", [](const nlohmann::json& v) { return v.is_number_unsigned(); }))
        return Fail(error, "replay has no clock start");
    // A day away from UTC is no time zone: such a header never came from a clock.
    constexpr int64_t kLargestUtcOffset = 24 * 3600;
    // The offset is optional, but one that is present must be a whole number of seconds: 86400
    // passes, 86401 fails.
    if (h.contains("clock_utc_offset") &&
        !(h["clock_utc_offset"].is_number_integer() && h["clock_utc_offset"].get<int64_t>() >= -kLargestUtcOffset &&
          h["clock_utc_offset"].get<int64_t>() <= kLargestUtcOffset))
        return Fail(error, "replay has a bad UTC offset");
    if (h.contains("daily") && !h["daily"].is_string()) return Fail(error, "replay has a bad daily date");
    // Without a fixed frame length the recorded frame times are the only source of timing. A
    // recording of zero frames needs none and passes.
    if (replay.fixedFrameSeconds <= 0 && replay.frames > 0 && replay.frameMicros.empty())
        return Fail(error, "replay has no frame times");
    return true;
}

// Needs a header that CheckReplayHeader has accepted. The session, and the world in it, live only
// for this call, so whatever the caller needs must be in the outcome or be taken in afterFrame.
ReplayOutcome SimulateReplay(const ReplayData& replay, bool printReport,
                             const std::function<void(World&, int64_t frame)>& afterFrame) {
    ReplayWorld session(replay);
    World& world = session.world();
    ReplayFrontEnd frontEnd(world, session.feed());
    LoopSettings loop;
    int64_t frame = 0;
    ReplayOutcome outcome;
    loop.afterFrame = [&] {
        // The flag is overwritten on each frame, so after the loop it tells about the last one
        // alone. If the run count goes from 2 to 3 on the final frame it is true; if one more
        // frame follows with the count still 3, it is false again.
        const size_t gameOvers = session.figures().runs.size();
        WatchFrame(world, session.figures());
        outcome.endsInGameOver = session.figures().runs.size() > gameOvers;
        if (afterFrame) afterFrame(world, frame);
        ++frame;
        return false;  // the recording ends the loop when its frames run out
    };
    // A steady clock cannot jump when the system time is changed. Only the loop is timed, not
    // building the world or gathering the results.
    const auto start = std::chrono::steady_clock::now();
    outcome.frames = RunGameLoop(world, frontEnd, loop);
    outcome.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    outcome.results = session.Results();
    if (printReport) {
        Options options;
        options.headless = true;
        options.seed = replay.header["seed"].get<uint64_t>();
        // The report takes a rate, so a fixed frame of 0.02 s becomes 50; recordings with varying
        // frame times are given 60.
        options.fps = replay.fixedFrameSeconds > 0 ? 1.0 / replay.fixedFrameSeconds : 60;
        PrintHeadlessReport(world, options, outcome.frames, outcome.wallMs, session.figures());
    }
    return outcome;
}

// Only these four fields decide; coins and game seconds may differ unnoticed. A field absent from
// the recording counts as a mismatch, so an empty record never matches. The re-simulated side must
// hold all four.
bool ResultsMatch(const nlohmann::json& recorded, const nlohmann::json& resimulated) {
    for (const char* field : {"score", "distance", "state_hash", "path_hash"})
        if (!recorded.contains(field) || recorded[field] != resimulated[field]) return false;
    return true;
}

int RunReplayCommand(const std::filesystem::path& file) {
    ReplayData replay;
    std::string error;
    // The header is checked only if the file could be read, so error holds the reason of whichever
    // step failed.
    if (!ReadReplayFile(file, replay, error) || !CheckReplayHeader(replay, error)) {
        std::cerr << "quorvane: bad replay: " << error << "\n";
        return 2;
    }
    SimulateReplay(replay, true);
    return 0;
}

// Works in stages and returns at the first that fails, leaving later figures at their defaults:
// NaN scores and zero times. Callers therefore have to look at plainFile and unreadable before
// they trust matchesRecording.
ExaminedReplay ExamineReplay(const std::filesystem::path& path) {
    ExaminedReplay examined;
    ReplayFindings& found = examined.findings;
    std::error_code status;
    // A link in the folder could name any file, or a file another entry names.
    found.plainFile = std::filesystem::symlink_status(path, status).type() == std::filesystem::file_type::regular;
    // A missing file also ends here, since its type is not regular; the error_code form keeps that
    // from throwing.
    if (!found.plainFile) return examined;
    std::string bytes;
    ReplayData replay;
    // The reason goes straight into the findings, where a non-empty unreadable marks a file that
    // was never simulated.
    if (!ReadReplayBytes(path, bytes, found.unreadable)) return examined;
    // Hashed before decoding, so a file that turns out to be damaged still has its hash.
    found.contentHash = ContentHash(bytes);
    if (!DecodeReplay(bytes, replay, found.unreadable) || !CheckReplayHeader(replay, found.unreadable))
        return examined;
    // Lets go of the file's bytes before the long simulation; clear() would usually keep the
    // memory.
    bytes = std::string();
    const auto saveId = replay.header.find("save_id");
    if (saveId != replay.header.end() && saveId->is_string()) found.saveId = saveId->get<std::string>();
    // A replay without results (or with a damaged record of them) simply does not match them.
    nlohmann::json recorded = replay.header.contains("results") ? replay.header["results"] : nlohmann::json();
    // ResultsMatch looks fields up by name, so anything but an object is replaced by an empty one.
    if (!recorded.is_object()) recorded = nlohmann::json::object();
    if (recorded.contains("score") && recorded["score"].is_number())
        examined.recordedScore = recorded["score"].get<double>();
    const ReplayOutcome outcome = SimulateReplay(replay, false);
    found.matchesRecording = ResultsMatch(recorded, outcome.results);
    found.endsInGameOver = outcome.endsInGameOver;
    found.resimulatedShownScore = outcome.results["shown_score"].get<int>();
    examined.resimulatedScore = outcome.results["score"].get<double>();
    examined.wallMs = outcome.wallMs;
    examined.minutes = outcome.results["game_seconds"].get<double>() / 60;
    return examined;
}

namespace {

// One line of the verification table: a top-score entry (rank > 0) or another kept replay.
struct Verification {
    std::string file;
    // Stays 0 for a replay that no entry names; the printers then leave out the entry's score.
    int rank = 0;
    int score = 0;  // the entry's
    bool verified = false;
    std::string reason;  // why not
    const ExaminedReplay* examined = nullptr;  // nullptr when there was no file to re-simulate
};

// Turns NaN, the mark of a score that was never obtained, into a dash; 12.5 with "%.2f" gives
// "12.50".
std::string Figure(double value, const char* format) {
    if (!std::isfinite(value)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void PrintTableLine(const Verification& v) {
    const ExaminedReplay* e = v.examined;
    // Time and minutes default to 0, not NaN, so Figure alone could not tell that nothing ran;
    // this flag makes them dashes.
    const bool ran = e && e->findings.unreadable.empty() && e->findings.plainFile;
    std::printf("%-48s %5s %8s %12s %12s %9s %9s %8s%s%s\n", v.file.empty() ? "-" : v.file.c_str(),
                v.rank > 0 ? std::to_string(v.rank).c_str() : "-", v.rank > 0 ? std::to_string(v.score).c_str() : "-",
                e ? Figure(e->recordedScore, "%.2f").c_str() : "-",
                ran ? Figure(e->resimulatedScore, "%.2f").c_str() : "-", v.verified ? "yes" : "no",
                ran ? Figure(e->wallMs, "%.1f").c_str() : "-", ran ? Figure(e->minutes, "%.2f").c_str() : "-",
                v.reason.empty() ? "" : "  ", v.reason.c_str());
}

void PrintJsonLine(const Verification& v) {
    nlohmann::json line = {{"file", v.file}, {"verified", v.verified}};
    // Rank is null for a replay without an entry, while its score is left out altogether.
    line["rank"] = v.rank > 0 ? nlohmann::json(v.rank) : nlohmann::json();
    if (v.rank > 0) line["score"] = v.score;
    if (!v.reason.empty()) line["reason"] = v.reason;
    if (const ExaminedReplay* e = v.examined) {
        line["hash"] = e->findings.contentHash;
        line["recorded_score"] = std::isfinite(e->recordedScore) ? nlohmann::json(e->recordedScore) : nlohmann::json();
        // The re-simulated score is finite only after a simulation, so it also decides whether the
        // timings mean anything.
        if (std::isfinite(e->resimulatedScore)) {
            line["resimulated_score"] = e->resimulatedScore;
            line["ms"] = e->wallMs;
            line["minutes"] = e->minutes;
        }
    }
    // One line per replay, flushed at once: the game reads each answer as it comes.
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
}

}  // namespace

// Lists the folder, reads the entries from a snapshot of the store, then prints entries before
// leftover files. One unverified line is enough to make the exit code 1.
int VerifyScoresCommand(const std::filesystem::path& saveDir, bool json) {
    const std::filesystem::path folder = saveDir / kReplayFolder;
    std::vector<std::string> files;
    std::error_code status;
    // With the error_code, a missing folder gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, status))
        if (entry.path().extension() == kReplayExtension) files.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting keeps the output the same from run to run.
    std::sort(files.begin(), files.end());

    // The entries and their links, read without writing to the save (a running game may hold it).
    Log log;
    const Store store = Store::ReadSnapshot(saveDir / Store::kFileName, log);
    const std::vector<TopScoreEntry> entries = ReadTopScoreEntries(store);
    const std::string saveId = SaveIdOf(store);
    if (!json)
        std::printf("%-48s %5s %8s %12s %12s %9s %9s %8s\n", "file", "rank", "entry", "recorded", "resimulated",
                    "verified", "ms", "minutes");

    // The entries first, by rank (the game's panel waits for them), each judged once its file is in.
    std::map<std::string, ExaminedReplay> examined;
    std::map<std::string, ReplayFindings> findings;
    bool allVerified = true;
    auto print = [&](const Verification& v) {
        allVerified = allVerified && v.verified;
        if (json) PrintJsonLine(v);
        else PrintTableLine(v);
    };
    // A link names a file in the folder, never a path elsewhere.
    auto inFolder = [&](const std::string& name) { return std::find(files.begin(), files.end(), name) != files.end(); };
    for (size_t i = 0; i < entries.size(); ++i) {
        const TopScoreEntry& entry = entries[i];
        // Two entries may name one file; the second reuses the first's result instead of
        // simulating again.
        if (!entry.file.empty() && inFolder(entry.file) && !examined.contains(entry.file)) {
            examined[entry.file] = ExamineReplay(folder / entry.file);
            findings[entry.file] = examined[entry.file].findings;
        }
        // Later entries have no findings yet, so only those up to this one are judged, and the
        // last verdict is this entry's. For i = 2 the copy holds three entries.
        const std::vector<TopScoreEntry> upToHere(entries.begin(), entries.begin() + static_cast<long>(i) + 1);
        const ScoreVerdict verdict = JudgeTopScores(upToHere, saveId, findings).back();
        // An entry without a usable file is not in the map and is printed with no examined
        // figures.
        const auto e = examined.find(entry.file);
        print({entry.file, entry.rank, entry.score, verdict.verified, verdict.reason,
               e == examined.end() ? nullptr : &e->second});
    }
    // The other kept replays: each verifies when it re-simulates as it recorded.
    for (const std::string& file : files) {
        if (examined.contains(file)) continue;
        // A std::map does not move its elements on insertion, so this reference and the pointers
        // passed to print stay valid.
        const ExaminedReplay& e = examined[file] = ExamineReplay(folder / file);
        std::string reason;
        // Tested in the order ExamineReplay works, because a file that failed early also has
        // matchesRecording unset.
        if (!e.findings.plainFile) reason = "not a plain file";
        else if (!e.findings.unreadable.empty()) reason = "cannot be re-simulated: " + e.findings.unreadable;
        else if (!e.findings.matchesRecording) reason = "does not re-simulate as recorded";
        print({file, 0, 0, reason.empty(), reason, &e});
    }
    if (files.empty() && entries.empty() && !json) std::printf("no replays in %s\n", folder.string().c_str());
    return allVerified ? 0 : 1;
}

}  // namespace qv
