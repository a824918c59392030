#pragma once
// The home screen's bottom bar: its panels (home, top scores, missions, settings, character
// selection, store), the settings pop-ups (privacy policy, support, music selection), the two
// store pages and the menu song. Panels are addressed by their object names, so the objects of
// one group carry distinct names. One in the menu scene.

#include <string>
#include <string_view>
#include <vector>

#include "platform/instances.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace qv {

class BottomModified : public Behaviour {
public:
    Ref<GameObject> homePanel;
    Ref<GameObject> topScorePanel;
    Ref<GameObject> missionsPanel;
    Ref<GameObject> settingsPanel;
    Ref<GameObject> characterSelectionPanel;
    Ref<GameObject> storePanel;
    Ref<GameObject> supportPanel;
    Ref<GameObject> privacyPolicyPanel;
    Ref<GameObject> musicSelectionPanel;
    Ref<Text> musicStateText;
    Ref<Text> musicTopStateText;
    Ref<GameObject> iapPanel;
    Ref<GameObject> inGameStorePanel;
    Ref<GameObject> warningCoins;
    Ref<GameObject> MissionBtn_HomeS;
    Ref<GameObject> CharacterPanel_S;
    int musicState = 0;
    // The maker's pages; settings of the content, opened only as http(s) addresses.
    std::string privacyPolicyUrl;
    std::string supportUrl;

    // Creation: hides the low-coins warning; the saved "musicNumber" (0 when missing).
    void OnCreate() override;
    // Start-up: hides the pop-ups and the home panel, then starts the saved song (0 to 4 only).
    void OnStart() override;

    // Bottom bar (each plays "ButtonSound" first)
    void OnHomePanelClicked();
    void OnTopScorePanelClicked();
    void OnMissionsPanelClicked();
    void OnIAPPanelButtonClicked();
    void OnInGameStoreButtonClicked();
    void OnCharacterSelectionButtonClicked();
    // The bar's settings button: the settings panel alone.
    void OnSettingsPanelClicked();
    // What the home button shows, without its sound: the home panel with its missions button
    // and character panel (the bar hides the home panel at start-up; the splash's end brings it).
    void ShowHomePanel();

    // Settings pop-ups (each plays "ButtonSound" first)
    void OnPrivacyPolicyButtonClicked();
    void OnPrivacyPolicyPopupCloseClicked();
    void OnPrivacyPolicyStayButtonClicked();
    void OnSupportButtonClicked();
    void OnSupportPopupCloseClicked();
    void OnSupportStayButtonClicked();
    void OnMusicSelectionClicked();
    void OnMusicPopupCloseButtonClicked();

    // Songs (no button sound): plays song k from its start, stops the other four, saves
    // "musicNumber" and shows the song's name.
    void OnSong0Clicked() { PlaySong(0); }
    void OnSong1Clicked() { PlaySong(1); }
    void OnSong2Clicked() { PlaySong(2); }
    void OnSong3Clicked() { PlaySong(3); }
    void OnSong4Clicked() { PlaySong(4); }
    void PlaySong(int song);

    // Does nothing: the reward chest has its own button.
    void OnRewardedVideoButtonClicked() {}
    // No sound: hides the low-coins warning and opens the store's coin-pack page.
    void OnGoShopButtonClicked();

    // The main panels in the order ActivatePanel walks them.
    std::vector<Ref<GameObject>> MainPanels() const;
    // The open settings pop-up, or nullptr.
    GameObject* OpenPopup() const;

private:
    void ActivatePanel(std::string_view panelNameToBeActivated);
    void ActivateInSettingsPanels(std::string_view panelNameToBeActivated);
    void ActivateInStorePanels(std::string_view panelNameToBeActivated);
    void ShowSongName(int song);
};

// The bottom bar's buttons, by position.
class BottomBarButtons : public Behaviour {
public:
    static const Ref<BottomBarButtons>& instance(const World& world) { return InstancesOf(world).Get<BottomBarButtons>(); }
    std::vector<Ref<GameObject>> buttons;
    void OnCreate() override { InstancesOf(world()).Set<BottomBarButtons>(this); }
};

}  // namespace qv
