// The home scene's own panels: home, character selection, top scores and settings with its
// pop-ups. The economy's panels (missions, store) come from economy_home.

#include <string>
#include <type_traits>

#include "audio/menu_songs.h"
#include "common/daily_run.h"
#include "common/daily_seed.h"
#include "content/home/accessibility_panel.h"
#include "content/home/home_scene_parts.h"
#include "content/home/home_settings_audio.h"
#include "content/home/menu_slides.h"
#include "content/progress/economy_home.h"
#include "content/progress/economy_widgets.h"
#include "content/runner/character_models.h"
#include "platform/world.h"
#include "progress/ui_manager.h"
#include "screens/bottom_modified.h"
#include "screens/character_select_ui.h"
#include "screens/home_ui.h"
#include "screens/localization_manager.h"
#include "screens/menu_option_toggle.h"
#include "screens/menu_screens.h"
#include "screens/pause_and_scenes.h"
#include "services/localized_text.h"

namespace qv::home_ui {

using namespace economy_ui;

namespace {

// Passed to MenuToggle by the home panel's store shortcut. Counting from zero, 4 is also the place
// of storePanel in the menus list that BuildHomeScene fills.
constexpr int kStoreMenu = 4;

// Turns a method of the bar into a button handler. The bar is held by Ref, so a press after it has
// gone does nothing.
template <class Handler>
std::function<void()> On(BottomModified& bar, Handler handler) {
    return [b = Ref<BottomModified>(bar), handler] {
        if (BottomModified* target = b.get()) (target->*handler)();
    };
}

// A button's call on one of the menu manager's parts, skipped once the part has gone.
template <class Part>
std::function<void()> OnUi(Part& part, std::type_identity_t<std::function<void(Part&)>> call) {
    // type_identity_t keeps the second argument out of template deduction. A lambda is not a
    // std::function, so deducing from it would fail; this way Part comes from the first argument
    // and the lambda is converted.
    return [p = Ref<Part>(part), call] {
        if (Part* target = p.get()) call(*target);
    };
}

// Slides its content up each time the panel opens.
class SlideInOnOpen : public Behaviour {
public:
    Ref<Animator> content;
    void OnEnable() override {
        MenuScreens* screens = MenuScreens::instance(world()).get();
        // content is assigned after the component has been added, so it can still be empty in an
        // early call. Without it, or without MenuScreens, the panel opens with no slide.
        if (!content || !screens) return;
        // The controller is set anew at each opening, before CanvasSwapTo gets the animator.
        content->SetController(BuildOpenCloseController());
        screens->CanvasSwapTo(*content);
    }
};

// The default size is shared by the settings box and its pop-ups, so a centred pop-up covers the
// box under it.
GameObject& Box(GameObject& parent, const std::string& name, Vec2 size = kBoxSize) {
    return Panel(parent, name, {0.5f, 0.5f}, size, palette::kPanelColour);
}

// Returns the text so that a caller can keep it, as the settings panel does for its
// LocalizationManager.
Text& Title(GameObject& box, const std::string& text, std::string_view wordId) {
    Text& title = Localize(Label(box, "Title", text, {0.5f, 0.93f}, {900, 80}, 56), wordId);
    title.color = palette::kGold;
    return title;
}

// A pop-up of the settings panel: a question, a button that opens the page, and Close.
struct PageTexts {
    // Each English text is followed by its word id. The pointers are read while AddPagePopup runs
    // and are not kept in this form.
    const char* title;
    const char* titleId;
    const char* question;
    const char* questionId;
};

// Both handlers are moved into the buttons. Despite its name, the Stay button is the one that gets
// open; Close gets close.
GameObject& AddPagePopup(GameObject& settings, const std::string& name, const PageTexts& texts,
                         std::function<void()> open, std::function<void()> close) {
    // As large as the settings box, so that it covers every widget of it and the focus stays inside.
    GameObject& popup = Box(settings, name);
    popup.GetComponent<Image>()->color = palette::kRowColour;
    // Takes the presses that miss the pop-up's own buttons, so they don't reach the settings
    // underneath.
    popup.AddComponent<Button>().cover = true;
    Title(popup, texts.title, texts.titleId);
    Localize(Label(popup, "Question", texts.question, {0.5f, 0.58f}, {820, 200}, 40), texts.questionId);
    Localize(ButtonWithLabel(popup, "Stay", "Open page", {0.3f, 0.16f}, {340, 100}, palette::kGreen, std::move(open)), "OpenPageID");
    Localize(ButtonWithLabel(popup, "Close", "Close", {0.7f, 0.16f}, {340, 100}, palette::kRed, std::move(close)), "CloseID");
    popup.AddComponent<MirroredRows>();
    return popup;
}

// Serves two choices through two objects: the column of titles calls the bar's song handlers,
// while the numbered row and Random call MenuScreens for the run's music.
GameObject& AddMusicPopup(GameObject& settings, BottomModified& bar, MenuScreens& menuScreens) {
    GameObject& popup = Box(settings, "MusicSelectionPanel");
    popup.GetComponent<Image>()->color = palette::kRowColour;
    popup.AddComponent<Button>().cover = true;
    Title(popup, "Menu music", "MenuMusicID");
    // Indexed by song number, so kMenuSongCount may not exceed the five handlers listed here. A
    // further song needs its own handler in this table.
    void (BottomModified::*songs[])() = {&BottomModified::OnSong0Clicked, &BottomModified::OnSong1Clicked,
                                         &BottomModified::OnSong2Clicked, &BottomModified::OnSong3Clicked,
                                         &BottomModified::OnSong4Clicked};
    for (int k = 0; k < kMenuSongCount; ++k) {
        // A fifth song ends up at 0.8 - 0.115 * 4 = 0.34, which leaves room for the run music row
        // at 0.2.
        const float y = 0.8f - 0.115f * static_cast<float>(k);
        // The result of MenuSongTitle is dereferenced without a test, so a title has to exist for
        // each k below kMenuSongCount.
        ButtonWithLabel(popup, "Song" + std::to_string(k), std::string(*MenuSongTitle(k)), {0.5f, y},
                        {560, 76}, palette::kBlue, On(bar, songs[k]));
    }
    Localize(Label(popup, "RunCaption", "Run music", {0.16f, 0.2f}, {220, 60}, 32), "RunMusicID");
    // The buttons read 1 to 5 while SongSelect gets 0 to 4. Their centres run from 0.36 to 0.36 +
    // 0.085 * 4 = 0.7, between the caption at 0.16 and Random at 0.86.
    for (int k = 0; k < 5; ++k)
        ButtonWithLabel(popup, "RunSong" + std::to_string(k), std::to_string(k + 1),
                        {0.36f + 0.085f * static_cast<float>(k), 0.2f}, {70, 70}, palette::kBlue,
                        OnUi(menuScreens, [k](MenuScreens& u) { u.SongSelect(k); }));
    Localize(ButtonWithLabel(popup, "RandomSong", "Random", {0.86f, 0.2f}, {150, 70}, palette::kBlue,
                             OnUi(menuScreens, [](MenuScreens& u) { u.RandomSong(); })),
             "RandomID");
    Localize(ButtonWithLabel(popup, "Close", "Close", {0.5f, 0.07f}, {300, 70}, palette::kRed,
                             On(bar, &BottomModified::OnMusicPopupCloseButtonClicked)),
             "CloseID");
    popup.AddComponent<MirroredRows>();
    return popup;
}

}  // namespace

// Creates the widgets of the start page and stores the ones that change later in HomeUI and in the
// bar. The returned layer becomes bar.homePanel.
GameObject& AddHomePanel(GameObject& panels, BottomModified& bar, PauseAndScenes& pauseAndScenes) {
    GameObject& home = Layer(panels, "HomePanel");
    auto& homeUi = home.AddComponent<HomeUI>();
    // AddCharacterSelection takes its list from the same call, so the page and the selection work
    // from the same records.
    homeUi.characterDatas = CharacterRecords();

    // cnvLoading is tested when the button is pressed, not now, so it may still be set after the
    // panel has been built.
    Button& play = ButtonWithLabel(home, "Play", "Play", {0.5f, 0.09f}, {440, 130}, palette::kGreen, OnUi(pauseAndScenes, [](PauseAndScenes& u) {
        // Through the loading canvas when the scene has one; otherwise straight into the run.
        if (u.cnvLoading) u.LoadLevel();
        else u.OnSceneLoad();
    }));
    Text* playLabel = play.gameObject().GetComponentInChildren<Text>(true);
    playLabel->fontSize = 68;
    playLabel->bold = true;
    // One text in every state: the table's, also before the language arrows are first used.
    Localize(*playLabel, "PlayID");

    // The day's track, the same for every player; the day is read off the device clock, which
    // a replay reproduces, so a recorded session plays the same day on any other.
    // Right of the character and above the stage, clear of both in a narrow window too.
    Button& daily = ButtonWithLabel(home, "DailyRun", "Daily run", {0.86f, 0.37f}, {260, 84}, palette::kGold,
                                    OnUi(pauseAndScenes, [](PauseAndScenes& s) {
                                        // Daily mode has to be entered before the scene change
                                        // starts, so that the run being loaded can find it.
                                        // BuildHomeScene leaves the mode again when the menu comes
                                        // back.
                                        DailyRun::Enter(s.world(), TodayUtc(s.world().clock()));
                                        if (s.cnvLoading) s.LoadLevel();
                                        else s.OnSceneLoad();
                                    }));
    Text* dailyLabel = daily.gameObject().GetComponentInChildren<Text>(true);
    dailyLabel->fontSize = 36;
    dailyLabel->color = palette::kPanelColour;
    dailyLabel->gameObject().AddComponent<LocalizedText>().wordId = "DailyRunID";

    // The name, then the song's tag under it: each clear of the other and of the character's head.
    GameObject& character = Panel(home, "CharacterPanel_S", {0.5f, 0.93f}, {640, 96}, Color{0.1f, 0.14f, 0.26f, 0.85f});
    // The name plate is itself a button and has the same handler as the bar's Characters button.
    character.AddComponent<Button>().AddListener(On(bar, &BottomModified::OnCharacterSelectionButtonClicked));
    homeUi.currentCharacterName = Label(character, "Name", "", {0.5f, 0.5f}, {600, 84}, 52);
    homeUi.currentCharacterName->bold = true;
    bar.CharacterPanel_S = character;

    // The menu song's name, on a tag with a note so it reads as the song, not as a subtitle.
    GameObject& songTag = Panel(home, "SongTag", {0.5f, 0.829f}, {480, 40}, Color{0.06f, 0.09f, 0.18f, 0.7f});
    // The tag's centre is 0.93 - 0.829 = 0.101 of the height below the name plate's. Their half
    // heights add up to 48 + 20 = 68, so the two stay apart while the panel is more than about 673
    // high.
    Label(songTag, "Note", "\u266A", {0.07f, 0.5f}, {40, 40}, 30).color = palette::kGold;
    bar.musicTopStateText = Label(songTag, "Song", "", {0.55f, 0.5f}, {400, 40}, 27);
    bar.musicTopStateText->color = Color{1, 1, 1, 0.85f};

    Button& missions = Localize(ButtonWithLabel(home, "MissionBtn_HomeS", "Missions", {0.86f, 0.1f}, {240, 110}, palette::kBlue,
                                                On(bar, &BottomModified::OnMissionsPanelClicked)),
                                "MissionsID");
    bar.MissionBtn_HomeS = missions.gameObject();

    // A shortcut to the shop's item page through the menu toggles; it springs back once used.
    GameObject& shop = Panel(home, "ShopToggle", {0.14f, 0.1f}, {240, 110}, palette::kBlue);
    shop.GetComponent<Image>()->sprite = "button";
    auto& toggle = shop.AddComponent<Toggle>();
    toggle.SetIsOnWithoutNotify(false);
    // Drawn without its box, the toggle looks like the ordinary buttons beside it.
    toggle.showsCheckBox = false;
    Localize(Label(shop, "Label", "Store", {0.5f, 0.5f}, {220, 100}, 44), "StoreID");
    auto& menuToggle = shop.AddComponent<MenuOptionToggle>();
    toggle.AddListener([t = Ref<Toggle>(toggle), m = Ref<MenuOptionToggle>(menuToggle)](bool on) {
        // Switching off is no request to open the store, so just the change to on goes further.
        if (!on || !m || !t) return;
        m->MenuToggle(kStoreMenu);
        // Without this the next press would switch the toggle off and be ignored above. It is done
        // without notifying, so the listener isn't entered a second time.
        t->SetIsOnWithoutNotify(false);
    });
    return home;
}

// holder is the object on the 3D stage that AddCharacterStage returned; it is passed on as
// charHolder3d, so the stage has to be built before this panel.
GameObject& AddCharacterSelection(GameObject& panels, BottomModified& bar, GameObject& holder) {
    GameObject& panel = Layer(panels, "CharacterSelectionPanel");
    GameObject& content = Layer(panel, "Content");
    // The slide moves the inner content layer, while the outer panel is the one switched on and
    // off. That switch is what makes OnEnable start the slide.
    panel.AddComponent<SlideInOnOpen>().content = AddOpenClose(content, 240);

    // Added to the parent of the panels and not to this panel, so hiding the selection panel
    // doesn't switch the component off with it.
    auto& select = panels.AddComponent<CharacterSelectUI>();
    select.characterDatas = CharacterRecords();
    select.charHolder3d = holder;

    // The helper may capture by reference because it is used just within this function. The press
    // handler runs later, so it holds its own Ref and its own copy of step.
    auto arrow = [&](const char* name, const char* caption, float x, void (CharacterSelectUI::*step)()) {
        Button& button = ButtonWithLabel(content, name, caption, {x, 0.55f}, {150, 150}, palette::kBlue,
                                         [s = Ref<CharacterSelectUI>(select), step] {
                                             if (CharacterSelectUI* target = s.get()) (target->*step)();
                                         });
        button.gameObject().GetComponent<Image>()->sprite = "round";
        button.gameObject().GetComponentInChildren<Text>(true)->fontSize = 72;
    };
    arrow("Previous", "<", 0.13f, &CharacterSelectUI::OnPreviousSelected);
    arrow("Next", ">", 0.87f, &CharacterSelectUI::OnNextSelected);

    // The gift's caption between the character's feet and the PLAY row, covering neither.
    GameObject& ability = Panel(content, "Ability", {0.5f, 0.225f}, {900, 70}, Color{0.1f, 0.14f, 0.26f, 0.85f});
    select.charAbility = Label(ability, "Text", "", {0.5f, 0.5f}, {860, 66}, 30);
    // Ok has no handler of its own: it goes back as the bar's Home button does. There is nothing
    // to confirm in this panel's code.
    Localize(ButtonWithLabel(content, "Done", "Ok", {0.86f, 0.1f}, {240, 110}, palette::kGreen,
                             On(bar, &BottomModified::OnHomePanelClicked)),
             "OkID");
    return panel;
}

// Builds three tabs numbered by region: 0 local, 1 achievements, 2 world. A tab's press moves the
// indicator and then calls SwapScoreRegion, and the three layers belonging to the regions are
// stored in MenuScreens.
GameObject& AddTopScorePanel(GameObject& panels, MenuScreens& menuScreens) {
    GameObject& box = Box(panels, "TopScorePanel");
    Title(box, "Top Scores", "TopScoreID");

    GameObject& tabs = Layer(box, "ScoreTabs");
    menuScreens.scoresButtons = tabs;
    GameObject& indicator = Panel(tabs, "Indicator", {0.5f, 0.775f}, {300, 10}, palette::kGold);
    // The tabs lie at 0.2, 0.5 and 0.8 of the box, so the distance from one to the next is 0.3 of
    // its width. Moving the tabs means changing this factor as well.
    const Ref<Animator> slide(AddSideSlide(indicator, 0.3f * kBoxSize.x));
    // A tab's texts, its place across the box and the MenuScreens method that moves the indicator
    // to it.
    struct Tab {
        const char* name;
        const char* caption;
        const char* wordId;
        float x;
        void (MenuScreens::*move)(Animator&);
    };
    const Tab kTabs[] = {{"Local", "Local", "LocalID", 0.2f, &MenuScreens::MoveLeft},
                         {"Achievements", "Achievements", "AchievementsID", 0.5f, &MenuScreens::MoveCenter},
                         {"World", "World", "WorldID", 0.8f, &MenuScreens::MoveRight}};
    // The position in kTabs is the region number, and the serviceTab calls below repeat 1 and 2.
    // Reordering the table alone would pair a tab with another tab's region.
    for (int region = 0; region < 3; ++region) {
        const Tab& tab = kTabs[region];
        Localize(ButtonWithLabel(tabs, tab.name, tab.caption, {tab.x, 0.82f}, {300, 76}, palette::kBlue,
                                 OnUi(menuScreens, [slide, region, move = tab.move](MenuScreens& u) {
                                     // If the animator has gone, the region is still swapped.
                                     if (slide) (u.*move)(*slide.get());
                                     u.SwapScoreRegion(region);
                                 })),
                 tab.wordId);
    }
    // The indicator starts under the local tab.
    slide->SetTrigger("Left");

    // The return type is spelled out because a lambda without one would return by value here, not
    // a reference to the object in the world.
    auto content = [&](const std::string& name) -> GameObject& {
        GameObject& layer = box.world().CreateObject(name, &box);
        auto& rect = layer.AddComponent<UIRect>();
        rect.anchorMin = {0, 0};
        // Stops at 0.76, below the indicator at 0.775, so a layer doesn't reach over the tabs.
        rect.anchorMax = {1, 0.76f};
        rect.offsetMin = rect.offsetMax = {0, 0};
        return layer;
    };
    GameObject& local = content("LocalScores");
    AddTopScoreList(local);
    menuScreens.scoresLocal = local;
    // A layer with one line of text and a button that asks for its own region again. The button
    // does what the tab does apart from moving the indicator, which is already in place.
    auto serviceTab = [&](const std::string& name, const std::string& line, const char* lineId, int region) -> GameObject& {
        GameObject& layer = content(name);
        Localize(Label(layer, "Line", line, {0.5f, 0.62f}, {900, 160}, 40), lineId);
        Localize(ButtonWithLabel(layer, "Open", "Show again", {0.5f, 0.3f}, {380, 90}, palette::kBlue,
                                 OnUi(menuScreens, [region](MenuScreens& u) { u.SwapScoreRegion(region); })),
                 "ShowAgainID");
        return layer;
    };
    // In this scene scoresFriends holds the achievements layer, region 1.
    menuScreens.scoresFriends = serviceTab("AchievementsTab", "Your achievements open in the game service.", "AchievementsLineID", 1);
    menuScreens.scoresWorld = serviceTab("WorldTab", "The world's best runs open in the game service.", "WorldLineID", 2);
    return box;
}

// Creates the widgets first and binds them at the end, since the sound and language bindings need
// the finished toggles, arrows and texts.
GameObject& AddSettingsPanel(GameObject& panels, BottomModified& bar, UIManager& wallet, MenuScreens& menuScreens) {
    GameObject& box = Box(panels, "SettingsPanel");
    Text& title = Title(box, "Settings", "SettingsID");

    Toggle& music = CaptionedToggle(box, "MusicButton", "Music", {0.3f, 0.79f}, {440, 90});
    Text& musicState = Label(box, "MusicState", "On", {0.72f, 0.79f}, {260, 80}, 40);
    Toggle& effects = CaptionedToggle(box, "SfxButton", "Sound", {0.3f, 0.66f}, {440, 90});
    Text& effectsState = Label(box, "SfxState", "On", {0.72f, 0.66f}, {260, 80}, 40);
    // This state text is reached through the wallet, whereas the music state text is passed to
    // BindSoundToggles directly.
    wallet.sfxStateText = effectsState;

    Text& languageTitle = Label(box, "LanguageTitle", "Language", {0.2f, 0.52f}, {300, 80}, 40);
    Text& language = Label(box, "Language", "English", {0.66f, 0.52f}, {300, 80}, 40);
    // Both arrows start with an empty handler and are handed to BindLanguage further down.
    Button& previous = ButtonWithLabel(box, "PrevLanguage", "<", {0.43f, 0.52f}, {90, 90}, palette::kBlue, [] {});
    Button& next = ButtonWithLabel(box, "NextLanguage", ">", {0.89f, 0.52f}, {90, 90}, palette::kBlue, [] {});

    Button& song = ButtonWithLabel(box, "MusicSelection", "", {0.5f, 0.37f}, {640, 90}, palette::kBlue,
                                   On(bar, &BottomModified::OnMusicSelectionClicked));
    // The button was created without a caption: its text is the song title, which the bar keeps a
    // reference to. Song 0 is shown to begin with.
    bar.musicStateText = *song.gameObject().GetComponentInChildren<Text>(true);
    bar.musicStateText->text = std::string(*MenuSongTitle(0));

    Button& support = ButtonWithLabel(box, "Support", "Support", {0.27f, 0.22f}, {440, 90}, palette::kBlue,
                                      On(bar, &BottomModified::OnSupportButtonClicked));
    Button& privacy = ButtonWithLabel(box, "PrivacyPolicy", "Privacy Policy", {0.73f, 0.22f}, {440, 90}, palette::kBlue,
                                      On(bar, &BottomModified::OnPrivacyPolicyButtonClicked));
    Localize(ButtonWithLabel(box, "Quit", "Quit", {0.27f, 0.08f}, {300, 80}, palette::kRed, OnUi(menuScreens, [](MenuScreens& u) { u.Quit(); })),
             "QuitID");
    // Read from the right, the caption and state columns and the arrows swap sides.
    box.AddComponent<MirroredRows>();

    // Its button before the pop-ups below, which draw over it.
    AddAccessibilityPanel(box);
    // The support and privacy pop-ups differ just in their texts and handlers. The page addresses
    // aren't needed here, as BuildHomeScene sets them on the bar.
    bar.supportPanel = AddPagePopup(box, "SupportPanel",
                                    {"Support", "SupportID", "Open our support page in your browser?", "SupportQuestionID"},
                                    On(bar, &BottomModified::OnSupportStayButtonClicked),
                                    On(bar, &BottomModified::OnSupportPopupCloseClicked));
    bar.privacyPolicyPanel = AddPagePopup(box, "PrivacyPolicyPanel",
                                          {"Privacy Policy", "PrivacyPolicyID", "Read our privacy policy in your browser?",
                                           "PrivacyQuestionID"},
                                          On(bar, &BottomModified::OnPrivacyPolicyStayButtonClicked),
                                          On(bar, &BottomModified::OnPrivacyPolicyPopupCloseClicked));
    bar.musicSelectionPanel = AddMusicPopup(box, bar, menuScreens);

    BindSoundToggles(wallet, music, musicState, effects);
    // BuildHomeScene later asks this box for its LocalizationManager, to add the captions of the
    // bottom bar and of the play button to the ones stored here.
    LocalizationManager& labels = BindLanguage(box, previous, next);
    labels.settingsText = title;
    // The caption of a toggle or a button is a child object, so it is searched for among the
    // children.
    labels.musicText = *music.gameObject().GetComponentInChildren<Text>(true);
    labels.soundText = *effects.gameObject().GetComponentInChildren<Text>(true);
    labels.languageTitleText = languageTitle;
    labels.languageText = language;
    labels.supportText = *support.gameObject().GetComponentInChildren<Text>(true);
    labels.privacyPolicyText = *privacy.gameObject().GetComponentInChildren<Text>(true);
    return box;
}

}  // namespace qv::home_ui
