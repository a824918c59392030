#include "app/headless.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/json_fields.h"
#include "app/options.h"
#include "platform/input_script.h"
#include "platform/state_hash.h"
#include "platform/world.h"

#include "app/autopilot.h"
#include "app/report_hazards.h"
#include "app/run_report.h"
#include "runner/play_score.h"
#include "screens/game_over_ui.h"

namespace qv {

namespace {

// One finished run: what the game-over panel showed and whether the run was revived.
struct FinishedRun {
    double score = 0;
    int coins = 0;
    bool revived = false;
};

// A run whose game-over panel appeared since the last look, or none.
class GameOverWatch {
public:
    bool Take(FinishedRun& run) {
        GameOverUI* panel = GameOverUI::instance.get();
        if (!panel || !panel->gameOverShown() || seen_ == panel) return false;
        seen_ = panel;
        const PlayScore* score = PlayScore::instance.get();
        run.score = score ? static_cast<double>(score->score) : 0.0;
        run.coins = score ? score->coinsCollected : 0;
        run.revived = !panel->firstDeath;
        return true;
    }

private:
    Ref<GameOverUI> seen_;
};

std::string RunsJson(const std::vector<FinishedRun>& runs) {
    nlohmann::json list = nlohmann::json::array();
    for (const FinishedRun& run : runs)
        list.push_back({{"score", run.score}, {"coins", run.coins}, {"revived", run.revived}});
    return list.dump();
}

}  // namespace

int RunHeadless(World& world, const Options& options) {
    InputScript script;
    if (!options.inputFile.empty()) {
        std::string error;
        if (!script.Load(options.inputFile, error)) {
            std::cerr << "quorvane: " << error << "\n";
            return 2;
        }
    }
    Autopilot autopilot;
    if (options.autoplay) {
        autopilot.Attach(world, options.seed);
        autopilot.SetLoop({options.loseAfter, options.revive});
    }

    // Whole game loops end at their last game over; --seconds, when given, still ends them sooner,
    // and without it a run that is never lost ends after an hour of game time each.
    constexpr double kLongestRunSeconds = 3600;
    const double seconds =
        options.runs > 0 && !options.secondsGiven ? kLongestRunSeconds * options.runs : options.seconds;
    const double frameSeconds = 1.0 / options.fps;
    // A paused game stops game time; the frame cap keeps such a run finite.
    const long long maxFrames = static_cast<long long>(seconds * options.fps * 4) + 10;
    long long frames = 0;
    GameOverWatch watch;
    std::vector<FinishedRun> runs;
    auto start = std::chrono::steady_clock::now();
    while (world.time().time() + 1e-9 < seconds && frames < maxFrames) {
        FinishedRun finished;
        if (watch.Take(finished)) {
            runs.push_back(finished);
            if (options.runs > 0 && static_cast<int>(runs.size()) >= options.runs) break;
        }
        script.FeedDue(world.time().time(), world.input());
        if (options.autoplay) autopilot.Think();
        world.Frame(frameSeconds);
        ++frames;
    }
    double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    JsonFields report;
    report.Add("frames", frames);
    report.Add("game_seconds", world.time().time());
    report.Add("wall_ms", wallMs);
    report.Add("scene", world.activeScene().name());
    report.Add("seed", static_cast<long long>(options.seed));
    report.Add("fps", options.fps);
    AddRunFields(world, report);
    AddHazardFields(world, report);
    report.AddRaw("runs", RunsJson(runs));
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(HashWorldState(world)));
    report.Add("state_hash", std::string(hash));
    std::cout << report.ToJson() << std::endl;
    return 0;
}

}  // namespace qv
