#include "content/hud/hud_objects.h"

#include <string>
#include <vector>

#include "common/daily_run.h"
#include "common/object_names.h"
#include "common/play_score.h"
#include "common/ui_palette.h"
#include "platform/widgets.h"
#include "platform/world.h"
#include "runner/tutorial_ui.h"
#include "screens/basic_gameplay_ui.h"
#include "services/text_table.h"

namespace qv {

namespace {

GameObject& AddText(World& world, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 size,
                    float fontSize, TextAlign align = TextAlign::Center) {
    GameObject& object = world.CreateObject(name, &parent);
    object.AddComponent<UIRect>().SetCentered(anchor, size);
    auto& text = object.AddComponent<Text>();
    text.fontSize = fontSize;
    text.align = align;
    text.bold = true;
    object.AddComponent<TextShadow>();
    return object;
}

void AddTutorial(World& world, GameObject& hud) {
    GameObject& tutorial = world.CreateObject("Tutorial", &hud);
    tutorial.AddComponent<UIRect>().SetStretched();
    // Above the runner's head, in a wide window and a tall one.
    AddText(world, tutorial, "TutorialText", {0.5f, 0.7f}, {960, 160}, 64);

    // One arrow per step, pointing the way the player should swipe.
    struct StepContent {
        const char* text;
        const char* wordId;
        const char* arrow;
        Vec2 at;
        std::vector<Action> keys;
    };
    // The arrows sit between the runner and the inventory buttons.
    const StepContent steps[] = {
        {"Swipe left or right to change lanes", "TutorialLanesID", "arrow_sideways", {0.5f, 0.3f}, {Action::LaneLeft, Action::LaneRight}},
        {"Swipe up to jump", "TutorialJumpID", "arrow_up", {0.5f, 0.3f}, {Action::Jump}},
        {"Swipe down to slide", "TutorialSlideID", "arrow_down", {0.5f, 0.3f}, {Action::Slide}},
        {"At a crossing, swipe left or right to turn", "TutorialTurnID", "arrow_turn", {0.5f, 0.3f},
         {Action::LaneLeft, Action::LaneRight}},
    };
    auto& ui = tutorial.AddComponent<TutorialUI>();
    for (const StepContent& step : steps) {
        GameObject& graphic = world.CreateObject(std::string("Graphic_") + step.arrow, &tutorial);
        graphic.AddComponent<UIRect>().SetCentered(step.at, {260, 260});
        auto& image = graphic.AddComponent<Image>();
        image.sprite = step.arrow;
        image.color = Color{1, 1, 1, 0.85f};
        ui.steps.push_back(TutorialStep{step.text, graphic, step.wordId, step.keys});
    }
}

// Life icons in a row at the top left, clear of the score on the right and
// the power-up meters below.
constexpr int kLifeIcons = 4;  // the most lives a character starts with
constexpr Vec2 kFirstLifeAt{0.07f, 0.95f};
constexpr float kLifeIconSize = 84;
constexpr float kLifeIconStep = 96;  // reference pixels from one icon's centre to the next
constexpr Color kLifeColour = RoleColour(ColourRole::Life);

void AddLifeIcons(World& world, GameObject& hud) {
    GameObject& row = world.CreateObject(object_name::kLifeIcons, &hud);
    row.AddComponent<UIRect>().SetStretched();
    for (int i = 0; i < kLifeIcons; ++i) {
        GameObject& icon = world.CreateObject("Life" + std::to_string(i), &row);
        icon.AddComponent<UIRect>().SetCentered(kFirstLifeAt, {kLifeIconSize, kLifeIconSize},
                                                {kLifeIconStep * static_cast<float>(i), 0});
        auto& image = icon.AddComponent<RawImage>();
        image.texture = kLifeTexture;
        image.color = kLifeColour;
    }
}

// Under the lives: which day's track this is, so a player racing the day's best knows it.
void AddDailyLabel(World& world, GameObject& hud) {
    const DailyRun* daily = DailyRun::Current(world);
    if (!daily) return;
    const TextTable* table = TextTable::instance(world).get();
    const std::string caption = table ? table->GetText("DailyRunID") : std::string("Daily run");
    GameObject& label = AddText(world, hud, "DailyLabel", {0.2f, 0.885f}, {560, 70}, 44, TextAlign::Left);
    Text& text = *label.GetComponent<Text>();
    text.text = caption + " " + daily->date;
    text.color = palette::kGold;
}

}  // namespace

std::vector<Ref<RawImage>> HudLifeIcons(World& world) {
    std::vector<Ref<RawImage>> icons;
    GameObject* row = world.FindByPath(std::string(object_name::kHud) + "/" + std::string(object_name::kLifeIcons));
    if (!row) return icons;
    for (const auto& child : row->children())
        if (RawImage* image = child->GetComponent<RawImage>()) icons.push_back(image);
    return icons;
}

GameObject& BuildHud(World& world) {
    GameObject& hud = world.CreateObject(object_name::kHud);
    hud.AddComponent<Canvas>();
    hud.AddComponent<UIRect>().SetStretched();

    auto& gameplayUi = hud.AddComponent<BasicGameplayUI>();
    // Above the runner and the tutorial's hint, below the pause button: after a hit the three
    // show at once and none may cover another.
    GameObject& countDown = AddText(world, hud, "CountDown", {0.5f, 0.79f}, {400, 240}, 170);
    countDown.GetComponent<Text>()->color = palette::kGold;
    gameplayUi.countDownText = countDown;

    auto& score = hud.AddComponent<PlayScore>();
    score.scoreText = *AddText(world, hud, "Score", {0.8f, 0.935f}, {360, 90}, 64, TextAlign::Right).GetComponent<Text>();
    // The coins end left of their coin icon, which closes the score column on the right.
    GameObject& coins = AddText(world, hud, "Coins", {0.8f, 0.88f}, {300, 80}, 52, TextAlign::Right);
    coins.GetComponent<UIRect>()->SetCentered({0.8f, 0.88f}, {300, 80}, {-30, 0});
    score.coinsText = *coins.GetComponent<Text>();

    AddLifeIcons(world, hud);
    AddDailyLabel(world, hud);
    AddTutorial(world, hud);
    // The lose message comes with the run's end screens (content/screens/run_screens.cpp).
    return hud;
}

}  // namespace qv
