#pragma once
// The menu scene "Home": the splash, the home canvas with its bottom bar and panels, the
// settings pop-ups, the store pages, character selection, and the 3D stage where the chosen
// character stands in front of its camera. Object paths are given for tests and scripts.

#include <string>

namespace qv {

class World;

namespace home_path {
inline const std::string kSplash = "SplashCanvas";
inline const std::string kHome = "HomeCanvas";
inline const std::string kBar = kHome + "/BottomBar";
inline const std::string kPanels = kHome + "/Panels";
inline const std::string kHomePanel = kPanels + "/HomePanel";
inline const std::string kPlay = kHomePanel + "/Play";
inline const std::string kDailyRun = kHomePanel + "/DailyRun";
inline const std::string kTopScorePanel = kPanels + "/TopScorePanel";
inline const std::string kMissionsPanel = kPanels + "/MissionsPanel";
inline const std::string kSettingsPanel = kPanels + "/SettingsPanel";
inline const std::string kCharacterPanel = kPanels + "/CharacterSelectionPanel";
inline const std::string kStorePanel = kPanels + "/StorePanel";
inline const std::string kSupportPopup = kSettingsPanel + "/SupportPanel";
inline const std::string kPrivacyPopup = kSettingsPanel + "/PrivacyPolicyPanel";
inline const std::string kMusicPopup = kSettingsPanel + "/MusicSelectionPanel";
inline const std::string kTopBar = kHome + "/TopBar";
inline const std::string kCharacterCamera = "CharacterCamera";
inline const std::string kCharacterHolder = "CharacterStage/Holder";
// The bottom bar's buttons, left to right.
inline const std::string kBarButtons[] = {kBar + "/Home",  kBar + "/Scores",     kBar + "/Missions",
                                          kBar + "/Store", kBar + "/Characters", kBar + "/Settings"};
}  // namespace home_path

// The maker's pages, opened from the settings pop-ups.
inline constexpr const char* kPrivacyPolicyUrl = "https://quorvane.example.org/privacy";
inline constexpr const char* kSupportUrl = "https://quorvane.example.org/support";

// launch: the first menu since the game started, which opens behind the splash.
void BuildHomeScene(World& world, bool launch);

}  // namespace qv
