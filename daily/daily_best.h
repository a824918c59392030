#pragma once
// The day's best daily run, kept as the session's replay up to that run's game over, in the
// save folder's replays/ as daily-<date>.qvreplay. Its header names the frame the daily run
// started at ("daily_best": date, start_frame), from which its ghost is re-simulated.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace qv {

class World;
class InputRecorder;
struct RunFigures;

// The file of a day's best in a save folder.
std::filesystem::path DailyBestFile(const std::filesystem::path& saveDir, const std::string& date);
// The shown score the kept best of date has, or -1 when there is none (or it cannot be read).
int KeptDailyBestScore(const std::filesystem::path& saveDir, const std::string& date);

// A daily run of date, started at startFrame, ended now with shownScore: kept as the day's
// best when it beats the kept one (or there is none); other days' files are removed then.
// True when it was kept; false with error empty when not beaten, or with the reason.
bool KeepDailyBestIfBeaten(World& world, const RunFigures& figures, const InputRecorder& recorder,
                           nlohmann::json header, const std::filesystem::path& saveDir, const std::string& date,
                           int64_t startFrame, std::string& error);

}  // namespace qv
