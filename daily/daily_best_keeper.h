#pragma once
// Keeps the day's best daily run (daily_best.h): notices each daily run's first frame and, at
// its game over, keeps the session's recording as the day's best when it beat the kept one.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "session/session_observer.h"

namespace qv {

class DailyBestKeeper : public SessionObserver {
public:
    // session: a recorded session whose front end is open (its start record has the screen).
    DailyBestKeeper(Session& session, std::filesystem::path saveDir);

    void AfterFrame(Session& session) override;

private:
    std::filesystem::path saveDir_;
    nlohmann::json startHeader_;
    int dailyRunsSeen_ = 0;
    int64_t dailyStartFrame_ = 0;
    size_t gameOversSeen_ = 0;
};

}  // namespace qv
