/*
 * Builds the replay view shown after a lost run and wires it to a LossReplayUI. The builder fills
 * that component's references to the strips' texts, marks and playhead, and the buttons call back
 * into it through a Ref. The view starts hidden; the button that opens it is put in the game-over
 * panel's box instead, so that box must be built before this runs.
 */
#include "content/screens/loss_replay_view.h"

#include <string>

#include "common/ui_palette.h"
#include "content/progress/economy_widgets.h"
#include "platform/widgets.h"
#include "platform/world.h"
#include "screens/loss_replay_ui.h"
#include "services/localized_text.h"

namespace qv {

namespace {

using namespace economy_ui;

const Color kStrip{0, 0, 0, 0.5f};
const Color kMark = Color::Hex(0xFFE14D);
constexpr size_t kMarkCount = 24;
// The key names the outlines' colours as the renderer draws them, in the player's language.
std::string OutlineKey(const World& world) {
    // The words are looked up once, while the view is built, and joined into one fixed string,
    // unlike the labels that carry a LocalizedText.
    return "<color=#FF40FF>\u25A0</color> " + WordText(world, "KeyRunnerID", "runner") +
           "   <color=#FFF000>\u25A0</color> " + WordText(world, "KeyHitID", "what it hit") +
           "   <color=#40E8FF>\u25A0</color> " + WordText(world, "KeyHazardsID", "hazards near it");
}

// Works on the child named "Label", which must hold a Text; a button without such a child is left
// as it is.
void Localize(Button& button, const char* wordId, float fontSize) {
    GameObject* label = button.gameObject().Find("Label");
    if (!label) return;
    label->GetComponent<Text>()->fontSize = fontSize;
    label->AddComponent<LocalizedText>().wordId = wordId;
}

GameObject& Strip(GameObject& view, const char* name, float bottom, float top) {
    GameObject& strip = view.world().CreateObject(name, &view);
    auto& rect = strip.AddComponent<UIRect>();
    rect.anchorMin = {0, bottom};
    rect.anchorMax = {1, top};
    // With zero offsets the edges lie right on the anchors: full width, and the given share of the
    // view's height.
    rect.offsetMin = rect.offsetMax = {0, 0};
    strip.AddComponent<Image>().color = kStrip;
    return strip;
}

template <class Operation>
std::function<void()> OnReplay(LossReplayUI& ui, Operation operation) {
    // The lambda keeps its own copy of the operation and checks the reference at each press, so it
    // does nothing once that is empty.
    return [self = Ref<LossReplayUI>(ui), operation] {
        if (LossReplayUI* target = self.get()) operation(*target);
    };
}

void AddTimeline(GameObject& bottom, LossReplayUI& ui) {
    GameObject& bar = bottom.world().CreateObject("Timeline", &bottom);
    auto& rect = bar.AddComponent<UIRect>();
    rect.anchorMin = {0.1f, 0.72f};
    rect.anchorMax = {0.84f, 0.72f};
    rect.offsetMin = {0, -5};
    rect.offsetMax = {0, 5};
    bar.AddComponent<Image>().color = Color{1, 1, 1, 0.55f};
    // A fixed pool of marks, made with alpha 0 at the bar's left end. marks and markLabels are
    // filled in step, so one index names a mark and its arrow in both.
    for (size_t i = 0; i < kMarkCount; ++i) {
        GameObject& mark = bottom.world().CreateObject("Mark" + std::to_string(i), &bar);
        auto& markRect = mark.AddComponent<UIRect>();
        markRect.SetCentered({0, 0.5f}, {8, 44});
        mark.AddComponent<Image>().color = Color{kMark.r, kMark.g, kMark.b, 0};
        ui.marks.emplace_back(markRect);
        ui.markLabels.emplace_back(Label(mark, "Arrow", "", {0.5f, 0.5f}, {60, 50}, 40, TextAlign::Center));
        // Moves the arrow from the mark's middle to 30 above its top edge.
        ui.markLabels.back()->gameObject().GetComponent<UIRect>()->SetCentered({0.5f, 1}, {60, 50}, {0, 30});
        ui.markLabels.back()->color = kMark;
    }
    GameObject& head = bottom.world().CreateObject("Playhead", &bar);
    auto& headRect = head.AddComponent<UIRect>();
    // As a child of the bar the playhead is anchored in shares of the bar's length: 0 is the left
    // end, 1 the right.
    headRect.SetCentered({0, 0.5f}, {10, 64});
    head.AddComponent<Image>().color = Color{1, 1, 1, 1};
    ui.playhead = headRect;
    ui.clock = Label(bottom, "Clock", "", {0.92f, 0.72f}, {220, 60}, 44, TextAlign::Center);
}

}  // namespace

void AddLossReplayView(GameObject& runScreens, GameObject& gameOverBox, GameObject& gameOverPanel, GameObject* hud) {
    World& world = runScreens.world();
    GameObject& view = world.CreateObject("LossReplay", &runScreens);
    view.AddComponent<UIRect>().SetStretched();
    // Presses meant for the game below stop here; the see-through image keeps the button undrawn.
    view.AddComponent<Image>().color = Color{0, 0, 0, 0};
    view.AddComponent<Button>();
    // The component goes on the run screens' root, not on the view, so switching the view off
    // leaves its object active.
    auto& ui = runScreens.AddComponent<LossReplayUI>();
    ui.view = view;
    ui.gameOverPanel = gameOverPanel;
    // The HUD is optional, and ui.hud stays unset without one. A CanvasGroup already on it is
    // reused rather than joined by a second.
    if (hud) ui.hud = hud->GetComponent<CanvasGroup>() ? *hud->GetComponent<CanvasGroup>() : hud->AddComponent<CanvasGroup>();

    GameObject& top = Strip(view, "Top", 0.8f, 1);
    Text& title = Label(top, "Title", "Why did I lose?", {0.5f, 0.7f}, {1400, 90}, 60);
    title.color = palette::kGold;
    title.gameObject().AddComponent<LocalizedText>().wordId = "WhyLostID";
    ui.caption = Label(top, "Caption", "", {0.5f, 0.28f}, {1400, 80}, 52);

    GameObject& bottom = Strip(view, "Bottom", 0, 0.25f);
    AddTimeline(bottom, ui);
    Label(bottom, "Key", OutlineKey(world), {0.3f, 0.25f}, {1000, 50}, 32, TextAlign::Left);
    Button& close = ButtonWithLabel(bottom, "Close", "Close", {0.87f, 0.25f}, {260, 84}, palette::kBlue,
                                    OnReplay(ui, [](LossReplayUI& u) { u.Close(); }));
    Localize(close, "CloseID", 40);
    GameObject& ending = world.CreateObject("Ending", &bottom);
    ending.AddComponent<UIRect>().SetStretched();
    // Replay hangs under this group, so the group's alpha covers it; Close is outside and
    // unaffected.
    ui.ending = ending.AddComponent<CanvasGroup>();
    Button& replay = ButtonWithLabel(ending, "Replay", "Replay", {0.69f, 0.25f}, {260, 84}, palette::kGrey,
                                     OnReplay(ui, [](LossReplayUI& u) { u.Replay(); }));
    Localize(replay, "ReplayID", 40);
    view.SetActive(false);

    // Shares the row with Home in the 900 wide box: Home covers about 130 to 360 and this button
    // 380 to 770, which leaves a gap of 20 and the same 130 margin on both sides.
    Button& why = ButtonWithLabel(gameOverBox, "WhyDidILose", "Why did I lose?", {0.639f, 0.26f}, {390, 100}, palette::kPurple,
                                  OnReplay(ui, [](LossReplayUI& u) { u.Open(); }));
    Localize(why, "WhyLostID", 38);
}

}  // namespace qv
