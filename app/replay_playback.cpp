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
#include "common/saved_keys.h"
#include "content/progress/product_list_file.h"
#include "content/scenes/scenes.h"
#include "platform/front_end.h"
#include "platform/store.h"
#include "platform/world.h"
#include "services/install_services.h"
#include "services/product_list.h"

namespace qv {

namespace {

// Feeds the recorded frames and input instead of a device's.
class ReplayFrontEnd : public FrontEnd {
public:
    ReplayFrontEnd(World& world, const ReplayData& replay) : world_(world), replay_(replay) {}

    bool BeginFrame(double& realSeconds) override {
        if (frame_ >= replay_.frames) return false;
        realSeconds = replay_.FrameSeconds(frame_);
        if (replay_.fixedFrameSeconds <= 0) elapsedMicros_ += replay_.frameMicros[static_cast<size_t>(frame_)];
        return true;
    }
    void GatherInput(Input& input, PointerRouter& pointers) override {
        while (next_ < replay_.events.size() && replay_.events[next_].frame == frame_)
            ApplyRecordedInput(replay_.events[next_++], pointers, input);
    }
    void PlayAudio(AudioSystem&) override {}
    bool EndFrame() override {
        ++frame_;
        return true;
    }
    int Finish() override { return 0; }
    const uint64_t* elapsedMicros() const { return &elapsedMicros_; }

private:
    World& world_;
    const ReplayData& replay_;
    int64_t frame_ = 0;
    size_t next_ = 0;
    uint64_t elapsedMicros_ = 0;
};

int FindScene(World& world, const std::string& name) {
    for (int i = 0; i < world.sceneCount(); ++i)
        if (world.SceneName(i) == name) return i;
    return -1;
}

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
    // A day away from UTC is no time zone: such a header never came from a clock.
    constexpr int64_t kLargestUtcOffset = 24 * 3600;
    if (h.contains("clock_utc_offset") &&
        !(h["clock_utc_offset"].is_number_integer() && h["clock_utc_offset"].get<int64_t>() >= -kLargestUtcOffset &&
          h["clock_utc_offset"].get<int64_t>() <= kLargestUtcOffset))
        return Fail(error, "replay has a bad UTC offset");
    if (h.contains("daily") && !h["daily"].is_string()) return Fail(error, "replay has a bad daily date");
    if (replay.fixedFrameSeconds <= 0 && replay.frames > 0 && replay.frameMicros.empty())
        return Fail(error, "replay has no frame times");
    return true;
}

ReplayOutcome SimulateReplay(const ReplayData& replay, bool printReport,
                             const std::function<void(World&, int64_t frame)>& afterFrame) {
    const nlohmann::json& h = replay.header;
    Options options;
    options.headless = true;
    options.seed = h["seed"].get<uint64_t>();
    options.fps = replay.fixedFrameSeconds > 0 ? 1.0 / replay.fixedFrameSeconds : 60;

    World world(options.seed);
    world.log().SetEchoFrom(LogLevel::Warning);
    SetUpGame(world);
    const int scene = FindScene(world, h["scene"].get<std::string>());
    RestoreStoredValues(world, h["store"]);
    ServiceSetup services;
    services.form = h["services"] == "desktop" ? ServiceForm::Desktop : ServiceForm::Scripted;
    services.ads = static_cast<AdScript>(h["ads"].get<int>());
    services.purchases = static_cast<PurchaseScript>(h["purchases"].get<int>());
    if (!LoadProductList(ProductListFile(), services.products, services.productListError))
        world.log().Error(services.productListError);
    InstallServices(world, services);
    world.input().SetScreenSize({h["screen"][0].get<float>(), h["screen"][1].get<float>()});

    ReplayFrontEnd frontEnd(world, replay);
    InstallReplayClock(world, h["clock_start_ticks"].get<uint64_t>(), replay.fixedFrameSeconds > 0,
                       frontEnd.elapsedMicros());
    RestoreDailyStart(world, h);
    if (scene >= 0) world.LoadSceneNow(scene);

    LoopSettings loop;
    RunFigures figures;
    int64_t frame = 0;
    loop.afterFrame = [&] {
        WatchFrame(world, figures);
        if (afterFrame) afterFrame(world, frame);
        ++frame;
        return false;  // the recording ends the loop when its frames run out
    };
    ReplayOutcome outcome;
    const auto start = std::chrono::steady_clock::now();
    outcome.frames = RunGameLoop(world, frontEnd, loop);
    outcome.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    outcome.results = ReplayResults(world, figures);
    if (printReport) PrintHeadlessReport(world, options, outcome.frames, outcome.wallMs, figures);
    world.clock().SetSource(nullptr);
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
