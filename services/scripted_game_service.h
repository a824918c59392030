#pragma once
// A game service for headless runs and tests: sign-in answers signInSucceeds; screens are counted.

#include "services/game_service.h"

namespace qv {

class ScriptedGameService : public GameService {
public:
    bool signInSucceeds = true;
    int signInRequests = 0;
    int achievementScreens = 0;
    int leaderboardScreens = 0;

    void SignIn(SignInDone done) override;
    void ShowAchievements() override { ++achievementScreens; }
    void ShowLeaderboards() override { ++leaderboardScreens; }
};

}  // namespace qv
