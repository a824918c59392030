/*
 * Keeps one panel of a group on show by comparing object names. A click handler passes the wanted
 * object's name to the function for its group, which switches the matching object on and the
 * others off. The main panels, the two store pages and the settings pop-ups are separate groups,
 * and changing one leaves the others alone. OnCreate reads the saved song number that OnStart then
 * plays, so they must run in that order. A later choice goes through PlaySong, which also saves it
 * for the next creation.
 */
#include "screens/bottom_modified.h"

#include "audio/menu_songs.h"
#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/world.h"
#include "screens/menu_audio.h"
#include "progress/store_confirmation.h"

namespace qv {

namespace {

void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Works both ways: a matching object is switched on and any other off, so running it over a group
// leaves just the named one showing.
void ActiveWhenNamed(const Ref<GameObject>& object, std::string_view name) {
    if (object) object->SetActive(object->name() == name);
}

// An unset reference yields an empty name, which matches no named object, so asking for it hides
// the whole group.
std::string NameOf(const Ref<GameObject>& object) { return object ? object->name() : std::string(); }

}  // namespace

void BottomModified::OnCreate() {
    SetActive(warningCoins, false);
    const Store& store = world().store();
    musicState = store.HasKey(key::kMusicNumber) ? store.GetInt(key::kMusicNumber) : 0;
}

void BottomModified::OnStart() {
    SetActive(supportPanel, false);
    SetActive(privacyPolicyPanel, false);
    SetActive(musicSelectionPanel, false);
    SetActive(homePanel, false);
    // Any other saved number starts no song and leaves the texts as the scene set them.
    if (const auto sound = MenuSongSound(musicState)) {
        // Played directly and not through PlaySong: the number came from the store and needs no
        // saving again.
        PlayNamedSound(world(), *sound);
        ShowSongName(musicState);
    }
}

std::vector<Ref<GameObject>> BottomModified::MainPanels() const {
    return {homePanel, topScorePanel, missionsPanel, storePanel, settingsPanel, characterSelectionPanel};
}

// Looks at each pop-up's own active flag, not at its parents, and returns the first one on in the
// order support, privacy policy, music.
GameObject* BottomModified::OpenPopup() const {
    for (const Ref<GameObject>& popup : {supportPanel, privacyPolicyPanel, musicSelectionPanel})
        if (popup && popup->activeSelf()) return popup.get();
    return nullptr;
}

void BottomModified::ActivatePanel(std::string_view name) {
    // The character panel is switched on together with the home panel; moving to another panel
    // does not switch it off.
    if (homePanel && homePanel->name() == name) SetActive(CharacterPanel_S, true);
    for (const Ref<GameObject>& panel : MainPanels()) ActiveWhenNamed(panel, name);
}

void BottomModified::ActivateInStorePanels(std::string_view name) {
    ActiveWhenNamed(inGameStorePanel, name);
    ActiveWhenNamed(iapPanel, name);
    // The dialog's page switch follows the page shown, so its caption is never stale.
    if (StoreConfirmation* store = StoreConfirmation::instance(world()).get(); store && inGameStorePanel)
        store->ShowPage(inGameStorePanel->activeSelf());
}

void BottomModified::ActivateInSettingsPanels(std::string_view name) {
    ActiveWhenNamed(supportPanel, name);
    ActiveWhenNamed(privacyPolicyPanel, name);
    ActiveWhenNamed(musicSelectionPanel, name);
}

void BottomModified::OnHomePanelClicked() {
    PlayButtonSound(world());
    ShowHomePanel();
}

void BottomModified::ShowHomePanel() {
    // The character selection hides this button, so it has to come back with the home panel.
    SetActive(MissionBtn_HomeS, true);
    ActivatePanel(NameOf(homePanel));
}

void BottomModified::OnSettingsPanelClicked() {
    PlayButtonSound(world());
    ActivatePanel(NameOf(settingsPanel));
}

void BottomModified::OnTopScorePanelClicked() {
    PlayButtonSound(world());
    ActivatePanel(NameOf(topScorePanel));
}

void BottomModified::OnMissionsPanelClicked() {
    PlayButtonSound(world());
    ActivatePanel(NameOf(missionsPanel));
}

void BottomModified::OnIAPPanelButtonClicked() {
    PlayButtonSound(world());
    ActivatePanel(NameOf(storePanel));
    // The page needs its own call, because ActivatePanel switches the store panel but not the
    // pages.
    ActivateInStorePanels(NameOf(iapPanel));
}

void BottomModified::OnInGameStoreButtonClicked() {
    PlayButtonSound(world());
    ActivatePanel(NameOf(storePanel));
    ActivateInStorePanels(NameOf(inGameStorePanel));
    SetActive(warningCoins, false);
}

void BottomModified::OnCharacterSelectionButtonClicked() {
    PlayButtonSound(world());
    SetActive(MissionBtn_HomeS, false);
    ActivatePanel(NameOf(characterSelectionPanel));
    // The selection shows over the home panel.
    SetActive(homePanel, true);
}

void BottomModified::OnPrivacyPolicyButtonClicked() {
    PlayButtonSound(world());
    ActivateInSettingsPanels(NameOf(privacyPolicyPanel));
}

void BottomModified::OnSupportButtonClicked() {
    PlayButtonSound(world());
    ActivateInSettingsPanels(NameOf(supportPanel));
}

void BottomModified::OnMusicSelectionClicked() {
    PlayButtonSound(world());
    ActivateInSettingsPanels(NameOf(musicSelectionPanel));
}

void BottomModified::OnPrivacyPolicyPopupCloseClicked() {
    PlayButtonSound(world());
    SetActive(privacyPolicyPanel, false);
}

void BottomModified::OnSupportPopupCloseClicked() {
    PlayButtonSound(world());
    SetActive(supportPanel, false);
}

void BottomModified::OnMusicPopupCloseButtonClicked() {
    PlayButtonSound(world());
    SetActive(musicSelectionPanel, false);
}

void BottomModified::OnPrivacyPolicyStayButtonClicked() {
    PlayButtonSound(world());
    world().OpenURL(privacyPolicyUrl);
    SetActive(privacyPolicyPanel, false);
}

void BottomModified::OnSupportStayButtonClicked() {
    PlayButtonSound(world());
    world().OpenURL(supportUrl);
    SetActive(supportPanel, false);
}

void BottomModified::OnGoShopButtonClicked() {
    SetActive(warningCoins, false);
    ActivateInStorePanels(NameOf(iapPanel));
}

// An unknown number returns before anything is played, stopped or saved. With song 2, its sound
// starts, every other index below kMenuSongCount is stopped, 2 is saved and its title is shown.
void BottomModified::PlaySong(int song) {
    if (!MenuSongSound(song)) return;
    PlayNamedSound(world(), *MenuSongSound(song));
    // Each index below kMenuSongCount must have a sound, because the result is dereferenced
    // without a test.
    for (int other = 0; other < kMenuSongCount; ++other)
        if (other != song) StopNamedSound(world(), *MenuSongSound(other));
    world().store().SetInt(key::kMusicNumber, song);
    ShowSongName(song);
}

void BottomModified::ShowSongName(int song) {
    const std::string name(MenuSongTitle(song).value_or(""));
    if (musicStateText) musicStateText->text = name;
    if (musicTopStateText) musicTopStateText->text = name;
}

}  // namespace qv
