#pragma once
// The "Why did I lose?" view over the run: a strip on top with the title and the gesture's
// caption, a strip below with the timeline, its marks and the playhead, the colours' key, and
// Replay and Close. Object names are given here for tests and the autopilot.

namespace qv {

class GameObject;
class GameOverUI;

inline constexpr const char* kWhyButtonPath = "RunScreens/GameOverPanel/Box/WhyDidILose";
inline constexpr const char* kLossReplayPath = "RunScreens/LossReplay";
inline constexpr const char* kLossReplayCloseButtonPath = "RunScreens/LossReplay/Bottom/Close";
inline constexpr const char* kLossReplayReplayButtonPath = "RunScreens/LossReplay/Bottom/Ending/Replay";
inline constexpr const char* kLossReplayCaptionPath = "RunScreens/LossReplay/Top/Caption";

// Adds the view under the run screens' root, hidden, and its button to the game-over panel's box.
void AddLossReplayView(GameObject& runScreens, GameObject& gameOverBox, GameObject& gameOverPanel, GameObject* hud);

}  // namespace qv
