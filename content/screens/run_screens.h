#pragma once
// The run scene's end-of-run and pause screens: the lose message, the revive offer, the revive
// store, the game-over panel, the pause canvas with its sound switches, and the HUD's pause
// button and score captions. Object names are given here for tests and the autopilot.

namespace qv {

class World;
class GameObject;

inline constexpr const char* kRunScreensName = "RunScreens";
inline constexpr const char* kRevivePanelPath = "RunScreens/RevivePanel";
inline constexpr const char* kUseReviveButtonPath = "RunScreens/RevivePanel/Box/UseRevive";
inline constexpr const char* kWatchVideoButtonPath = "RunScreens/RevivePanel/Box/WatchVideo";
inline constexpr const char* kNoThanksButtonPath = "RunScreens/RevivePanel/Box/NoThanks";
inline constexpr const char* kReviveStorePath = "RunScreens/ReviveStore";
inline constexpr const char* kGameOverPanelPath = "RunScreens/GameOverPanel";
inline constexpr const char* kPlayAgainButtonPath = "RunScreens/GameOverPanel/Box/PlayAgain";
inline constexpr const char* kHomeButtonPath = "RunScreens/GameOverPanel/Box/Home";
inline constexpr const char* kPauseCanvasName = "PauseCanvas";
inline constexpr const char* kResumeButtonPath = "PauseCanvas/Box/Resume";
inline constexpr const char* kQuitToMenuButtonPath = "PauseCanvas/Box/QuitToMenu";

// Adds the screens to the run scene being built; the HUD and the wallet's managers must exist.
void AddRunScreens(World& world);

}  // namespace qv
