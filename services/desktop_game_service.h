#pragma once
// Desktop stand-in for the game service: sign-in succeeds with a local profile; the achievements
// screen lists the seven achievements with their progress, the leaderboards screen the local
// top scores. Both are overlays with a close button, filled afresh each time they open.

#include <vector>

#include "services/game_service.h"

namespace qv {

class Text;

class DesktopGameService : public GameService {
public:
    static constexpr int kRows = 10;

    void OnCreate() override;

    void SignIn(SignInDone done) override;
    void ShowAchievements() override;
    void ShowLeaderboards() override;

    void Close();
    bool screenOpen() const;
    // The rows' texts as last filled, for tests.
    std::vector<std::string> RowTexts() const;

private:
    void Open(const std::string& title, const std::vector<std::string>& rows);

    Ref<GameObject> overlay_;
    Ref<Text> title_;
    std::vector<Ref<Text>> rows_;
};

}  // namespace qv
