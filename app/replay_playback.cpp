#include "app/replay_playback.h"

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
    explicit ReplayFrontEnd(ReplayFeed& feed) : feed_(feed) {}

    bool BeginFrame(double& realSeconds) override { return feed_.NextFrame(realSeconds); }
    void GatherInput(Input& input, PointerRouter& pointers) override { feed_.FeedInput(pointers, input); }
    void PlayAudio(AudioSystem&) override {}
    bool EndFrame() override { return true; }
    int Finish() override { return 0; }

private:
    ReplayFeed& feed_;
};

bool Fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

}  // namespace

bool CheckReplayHeader(const ReplayData& replay, std::string& error) {
    const nlohmann::json& h = replay.header;
    auto has = [&](const char* name, auto test) { return h.contains(name) && test(h[name]); };
    if (!has("game_version", [](const nlohmann::json& v) { return v.is_string(); }))
        return Fail(error, "replay has no game version");
    if (h["game_version"] != kReplayGameVersion)
        return Fail(error, "replay was recorded by " + h["game_version"].get<std::string>() + ", this is " +
                               std::string(kReplayGameVersion));
    if (!has("seed", [](const nlohmann::json& v) { return v.is_number_unsigned(); }))
        return Fail(error, "replay has no seed");
    if (!has("scene", [](const nlohmann::json& v) { return v.is_string(); })) return Fail(error, "replay has no scene");
    if (!has("store", [](const nlohmann::json& v) { return v.is_object(); }))
        return Fail(error, "replay has no saved values");
    if (!has("services", [](const nlohmann::json& v) { return v == "scripted" || v == "desktop"; }))
        return Fail(error, "replay has no service form");
    auto inRange = [](const nlohmann::json& v) { return v.is_number_integer() && v >= 0 && v <= 2; };
    if (!has("ads", inRange) || !has("purchases", inRange)) return Fail(error, "replay has bad service answers");
    auto screen = [](const nlohmann::json& v) {
        if (!v.is_array() || v.size() != 2) return false;
        for (const auto& side : v)
            if (!side.is_number() || !(side.get<double>() >= 1 && side.get<double>() <= 16384)) return false;
        return true;
    };
    if (!has("screen", screen)) return Fail(error, "replay has a bad screen size");
    if (!has("clock_start_ticks", [](const nlohmann::json& v) { return v.is_number_unsigned(); }))
        return Fail(error, "replay has no clock start");
    if (replay.fixedFrameSeconds <= 0 && replay.frames > 0 && replay.frameMicros.empty())
        return Fail(error, "replay has no frame times");
    return true;
}

ReplayOutcome SimulateReplay(const ReplayData& replay, bool printReport) {
    ReplayWorld session(replay);
    World& world = session.world();
    ReplayFrontEnd frontEnd(session.feed());
    LoopSettings loop;
    loop.afterFrame = [&] {
        WatchFrame(world, session.figures());
        return false;  // the recording ends the loop when its frames run out
    };
    ReplayOutcome outcome;
    const auto start = std::chrono::steady_clock::now();
    outcome.frames = RunGameLoop(world, frontEnd, loop);
    outcome.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    outcome.results = session.Results();
    if (printReport) {
        Options options;
        options.headless = true;
        options.seed = replay.header["seed"].get<uint64_t>();
        options.fps = replay.fixedFrameSeconds > 0 ? 1.0 / replay.fixedFrameSeconds : 60;
        PrintHeadlessReport(world, options, outcome.frames, outcome.wallMs, session.figures());
    }
    return outcome;
}

bool ResultsMatch(const nlohmann::json& recorded, const nlohmann::json& resimulated) {
    for (const char* field : {"score", "distance", "state_hash", "path_hash"})
        if (!recorded.contains(field) || recorded[field] != resimulated[field]) return false;
    return true;
}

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

int VerifyScoresCommand(const std::filesystem::path& saveDir) {
    const std::filesystem::path folder = saveDir / kReplayFolder;
    std::vector<std::filesystem::path> files;
    std::error_code status;
    for (const auto& entry : std::filesystem::directory_iterator(folder, status))
        if (entry.path().extension() == kReplayExtension) files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    // Which top-score rank links to each file, read without touching the save.
    Log log;
    Store store(saveDir / Store::kFileName, log);
    auto rankOf = [&](const std::string& name) {
        for (int rank = 1; rank <= key::kTopScoreRanks; ++rank)
            if (store.GetString(key::HighScoreReplay(rank)) == name) return std::to_string(rank);
        return std::string("-");
    };

    std::printf("%-44s %5s %12s %12s %9s %9s %8s\n", "file", "rank", "recorded", "resimulated", "verified",
                "ms", "minutes");
    bool allVerified = true;
    for (const auto& path : files) {
        ReplayData replay;
        std::string error;
        const std::string name = path.filename().string();
        if (!ReadReplayFile(path, replay, error) || !CheckReplayHeader(replay, error)) {
            std::printf("%-44s %5s %12s %12s %9s %9s %8s  (%s)\n", name.c_str(), rankOf(name).c_str(), "-", "-", "no",
                        "-", "-", error.c_str());
            allVerified = false;
            continue;
        }
        // A replay without results (or with a damaged record of them) simply does not verify.
        nlohmann::json recorded = replay.header.contains("results") ? replay.header["results"] : nlohmann::json();
        if (!recorded.is_object()) recorded = nlohmann::json::object();
        const double recordedScore = recorded.contains("score") && recorded["score"].is_number()
                                         ? recorded["score"].get<double>()
                                         : std::nan("");
        const ReplayOutcome outcome = SimulateReplay(replay, false);
        const bool verified = ResultsMatch(recorded, outcome.results);
        allVerified = allVerified && verified;
        const double minutes = outcome.results["game_seconds"].get<double>() / 60;
        std::printf("%-44s %5s %12.2f %12.2f %9s %9.1f %8.2f\n", name.c_str(), rankOf(name).c_str(),
                    recordedScore, outcome.results["score"].get<double>(), verified ? "yes" : "no",
                    outcome.wallMs, minutes);
    }
    if (files.empty()) std::printf("no replays in %s\n", folder.string().c_str());
    return allVerified ? 0 : 1;
}

}  // namespace qv
