/*
 * Re-simulates recorded sessions and reports what they came to, either one with the headless
 * report or all kept ones as a verification list. A file goes through reading, the header check,
 * the simulation and, when verifying, the comparison with its recorded results. The check has to
 * come before the simulation, because later code reads header fields such as the seed without
 * testing them again. Each simulation builds its own world, so one replay's state does not carry
 * over into the next.
 */
#include "app/replay_playback.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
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
    // Both references come from the ReplayWorld, so that session must outlive this front end;
    // SimulateReplay declares it first for that reason.
    ReplayFrontEnd(World& world, ReplayFeed& feed) : world_(world), feed_(feed) {}

    // The feed supplies the frame's length as well as its input, and its false at the end of the
    // recording is what stops the loop.
    bool BeginFrame(double& realSeconds) override { return feed_.NextFrame(realSeconds); }
    void GatherInput(Input&, PointerRouter& pointers) override { feed_.FeedInput(world_, pointers); }
    void PlayAudio(AudioSystem&) override {}
    // No window can be closed here, so the end of a frame does not ask the loop to stop.
    bool EndFrame() override { return true; }
    int Finish() override { return 0; }

private:
    World& world_;
    ReplayFeed& feed_;
};

// Returns false so that a failed check can set its message and leave in one statement.
bool Fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

}  // namespace

// Checks run in order and the first failure gives the message. The helper asks for presence before
// it indexes, because reading an absent key of a const JSON object is undefined. A header that is
// not an object contains nothing and so fails at the game version.
bool CheckReplayHeader(const ReplayData& replay, std::string& error) {
    const nlohmann::json& h = replay.header;
    auto has = [&](const char* name, auto test) { return h.contains(name) && test(h[name]); };
    if (!has("game_version", [](const nlohmann::json& v) { return v.is_string(); }))
        return Fail(error, "replay has no game version");
    // The whole version string must be equal. It is compared before the other fields, so a replay
    // from another simulation is reported as that and not as a damaged header.
    if (h["game_version"] != kReplayGameVersion)
        return Fail(error, "replay was recorded by " + h["game_version"].get<std::string>() + ", this is " +
                               std::string(kReplayGameVersion));
    // The JSON parser keeps non-negative integers as unsigned and negative ones as signed, so 1
    // passes while -1 and 1.0 are refused.
    if (!has("seed", [](const nlohmann::json& v) { return v.is_number_unsigned(); }))
        return Fail(error, "replay has no seed");
    if (!has("scene", [](const nlohmann::json& v) { return v.is_string(); })) return Fail(error, "replay has no scene");
    if (!has("store", [](const nlohmann::json& v) { return v.is_object(); }))
        return Fail(error, "replay has no saved values");
    if (!has("services", [](const nlohmann::json& v) { return v == "scripted" || v == "desktop"; }))
        return Fail(error, "replay has no service form");
    // ReplayStartHeader writes both answers as the integer values of their enums; 3 or 1.0 is
    // refused here.
    auto inRange = [](const nlohmann::json& v) { return v.is_number_integer() && v >= 0 && v <= 2; };
    if (!has("ads", inRange) || !has("purchases", inRange)) return Fail(error, "replay has bad service answers");
    // Needs exactly two numbers from 1 to 16384: [1280, 720] passes, [1280, 0] does not. The range
    // is tested in the positive and then negated so that a NaN, for which every comparison is
    // false, is refused too.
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
    // The offset is optional, but one that is present must be whole seconds within a day either
    // way: 7200 passes, 90000 does not.
    if (h.contains("clock_utc_offset") &&
        !(h["clock_utc_offset"].is_number_integer() && h["clock_utc_offset"].get<int64_t>() >= -kLargestUtcOffset &&
          h["clock_utc_offset"].get<int64_t>() <= kLargestUtcOffset))
        return Fail(error, "replay has a bad UTC offset");
    if (h.contains("daily") && !h["daily"].is_string()) return Fail(error, "replay has a bad daily date");
    // Without a fixed frame length each frame needs its recorded time. A recording of zero frames
    // passes, as there is nothing to time.
    if (replay.fixedFrameSeconds <= 0 && replay.frames > 0 && replay.frameMicros.empty())
        return Fail(error, "replay has no frame times");
    return true;
}

ReplayOutcome SimulateReplay(const ReplayData& replay, bool printReport,
                             const std::function<void(World&, int64_t frame)>& afterFrame) {
    ReplayWorld session(replay);
    World& world = session.world();
    ReplayFrontEnd frontEnd(world, session.feed());
    LoopSettings loop;
    int64_t frame = 0;
    // The figures take in each frame before the caller's callback sees the world. The frame number
    // goes up last, so the first call gets 0.
    loop.afterFrame = [&] {
        WatchFrame(world, session.figures());
        if (afterFrame) afterFrame(world, frame);
        ++frame;
        return false;  // the recording ends the loop when its frames run out
    };
    ReplayOutcome outcome;
    // The time covers the loop alone, not the building of the world or the report. A steady clock
    // is used because the system clock can be set while the loop runs.
    const auto start = std::chrono::steady_clock::now();
    outcome.frames = RunGameLoop(world, frontEnd, loop);
    outcome.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    outcome.results = session.Results();
    // The report expects the options of a run, so those it needs are rebuilt from the recording: a
    // fixed frame of 0.02 s gives 50 fps, and recorded frame times, which have no single rate,
    // give 60.
    if (printReport) {
        Options options;
        options.headless = true;
        options.seed = replay.header["seed"].get<uint64_t>();
        options.fps = replay.fixedFrameSeconds > 0 ? 1.0 / replay.fixedFrameSeconds : 60;
        PrintHeadlessReport(world, options, outcome.frames, outcome.wallMs, session.figures());
    }
    return outcome;
}

// Values must be exactly equal, with no tolerance: a score of 120.5 against 120.25 fails. Coins,
// shown score and game seconds are not compared. A field absent from the recorded side counts as a
// mismatch, while the re-simulated side must hold all four.
bool ResultsMatch(const nlohmann::json& recorded, const nlohmann::json& resimulated) {
    for (const char* field : {"score", "distance", "state_hash", "path_hash"})
        if (!recorded.contains(field) || recorded[field] != resimulated[field]) return false;
    return true;
}

// The results are not compared with the recorded ones here, so exit code 0 says that the replay
// ran, not that it ended the same way.
int RunReplayCommand(const std::filesystem::path& file) {
    ReplayData replay;
    std::string error;
    if (!ReadReplayFile(file, replay, error) || !CheckReplayHeader(replay, error)) {
        std::cerr << "quorvane: bad replay: " << error << "\n";
        return 2;
    }
    SimulateReplay(replay, true);
    return 0;
}

namespace {

// One kept replay's verification, for the table or a JSON line.
struct Verification {
    std::string file;
    int rank = 0;  // the top-score rank that links to it, 0 for none
    bool verified = false;
    // NaN stands for a score that is not known, which 0 could not do because a run can really
    // score 0.
    double recordedScore = std::nan("");
    double resimulatedScore = std::nan("");
    double wallMs = 0;
    // Game time, not the time the re-simulation took.
    double minutes = 0;
    std::string error;  // why it could not be re-simulated
};

// A file that cannot be read or fails the header check returns early with error set and verified
// still false; both printers choose their form by whether error is empty.
Verification Verify(const std::filesystem::path& path, int rank) {
    Verification v;
    v.file = path.filename().string();
    v.rank = rank;
    ReplayData replay;
    if (!ReadReplayFile(path, replay, v.error) || !CheckReplayHeader(replay, v.error)) return v;
    // A replay without results (or with a damaged record of them) simply does not verify.
    nlohmann::json recorded = replay.header.contains("results") ? replay.header["results"] : nlohmann::json();
    // An empty object lets the lookups below work on a damaged record and makes ResultsMatch fail.
    // The replay is still simulated, so its new score can be shown.
    if (!recorded.is_object()) recorded = nlohmann::json::object();
    if (recorded.contains("score") && recorded["score"].is_number()) v.recordedScore = recorded["score"].get<double>();
    const ReplayOutcome outcome = SimulateReplay(replay, false);
    v.verified = ResultsMatch(recorded, outcome.results);
    v.resimulatedScore = outcome.results["score"].get<double>();
    v.wallMs = outcome.wallMs;
    v.minutes = outcome.results["game_seconds"].get<double>() / 60;
    return v;
}

// The column widths here must stay those of the heading in VerifyScoresCommand, or the table goes
// out of line.
void PrintTableLine(const Verification& v) {
    const std::string rank = v.rank > 0 ? std::to_string(v.rank) : "-";
    if (!v.error.empty()) {
        std::printf("%-48s %5s %12s %12s %9s %9s %8s  (%s)\n", v.file.c_str(), rank.c_str(), "-", "-", "no", "-",
                    "-", v.error.c_str());
        return;
    }
    std::printf("%-48s %5s %12.2f %12.2f %9s %9.1f %8.2f\n", v.file.c_str(), rank.c_str(), v.recordedScore,
                v.resimulatedScore, v.verified ? "yes" : "no", v.wallMs, v.minutes);
}

void PrintJsonLine(const Verification& v) {
    nlohmann::json line = {{"file", v.file}, {"verified", v.verified}};
    // A replay without a rank gets null, not 0, so a reader need not know that 0 means none.
    line["rank"] = v.rank > 0 ? nlohmann::json(v.rank) : nlohmann::json();
    if (!v.error.empty()) {
        line["error"] = v.error;
    } else {
        line["recorded_score"] = std::isfinite(v.recordedScore) ? nlohmann::json(v.recordedScore) : nlohmann::json();
        line["resimulated_score"] = v.resimulatedScore;
        line["ms"] = v.wallMs;
        line["minutes"] = v.minutes;
    }
    // One line per replay, flushed at once: the game reads each answer as it comes.
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
}

}  // namespace

// Files are picked by extension alone, so the daily ones that ListReplays leaves out are verified
// as well. A folder that is absent or empty counts as all verified and returns 0.
int VerifyScoresCommand(const std::filesystem::path& saveDir, bool json) {
    const std::filesystem::path folder = saveDir / kReplayFolder;
    std::vector<std::filesystem::path> files;
    std::error_code status;
    for (const auto& entry : std::filesystem::directory_iterator(folder, status))
        if (entry.path().extension() == kReplayExtension) files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    // Which top-score rank links to each file, read without writing to the save (a running
    // game may hold it).
    Log log;
    const Store store = Store::ReadSnapshot(saveDir / Store::kFileName, log);
    // Gives the best rank linking to the file, or 0 for none.
    auto rankOf = [&](const std::filesystem::path& file) {
        for (int rank = 1; rank <= key::kTopScoreRanks; ++rank)
            if (store.GetString(key::HighScoreReplay(rank)) == file.filename().string()) return rank;
        return 0;
    };
    // The game's panel waits for the linked ones: they come first, by rank.
    if (json) {
        // Rank 0 has to sort after the real ranks although it is the smallest number: ranks 0, 3,
        // 1, 0 become 1, 3, 0, 0. The sort is stable, so files without a rank stay in name order.
        std::stable_sort(files.begin(), files.end(), [&](const auto& a, const auto& b) {
            const int ra = rankOf(a), rb = rankOf(b);
            return ra != 0 && (rb == 0 || ra < rb);
        });
    } else {
        std::printf("%-48s %5s %12s %12s %9s %9s %8s\n", "file", "rank", "recorded", "resimulated", "verified",
                    "ms", "minutes");
    }
    bool allVerified = true;
    for (const auto& path : files) {
        const Verification v = Verify(path, rankOf(path));
        // Verify has already run by this point, so one failure does not keep later files from
        // being checked.
        allVerified = allVerified && v.verified;
        if (json) PrintJsonLine(v);
        else PrintTableLine(v);
    }
    if (files.empty() && !json) std::printf("no replays in %s\n", folder.string().c_str());
    return allVerified ? 0 : 1;
}

}  // namespace qv
