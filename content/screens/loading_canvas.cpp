/*
 * Builds the menu's loading canvas and the start-up loader's bar. The canvas carries a
 * LoadingScreen, which is handed the story, the spinner and the status text, and a tap on it calls
 * TriggerStart. Once built, the canvas is switched off and given to PauseAndScenes, so the
 * managers object has to be in the scene first; without it the canvas stays hidden and unlinked.
 */
#include "content/screens/loading_canvas.h"

#include "content/progress/economy_home.h"
#include "content/progress/economy_widgets.h"
#include "content/screens/loading_story.h"
#include "platform/widgets.h"
#include "platform/world.h"
#include "screens/pause_and_scenes.h"
#include "screens/loading_screen.h"

namespace qv {

namespace {

using namespace economy_ui;

// The loading canvas covers the menu and its economy panels.
constexpr int kLoadingOrder = 50;

// Turns the spinner's ring at a steady pace in real time.
class Spinner : public Behaviour {
public:
    void OnFrame() override {
        if (Image* ring = GetComponent<Image>()) {
            // Unscaled time is independent of the game's time scale. The arc grows from 0.25 to
            // 0.75 of the circle in 1 / 1.2, about 0.83 seconds, then drops back to 0.25.
            turn_ = turn_ + world().time().unscaledDeltaTime() * 1.2f;
            if (turn_ > 1) turn_ -= 1;
            ring->fillAmount = 0.25f + 0.5f * turn_;
        }
    }

private:
    float turn_ = 0;
};

}  // namespace

void AddLoadingCanvas(World& world) {
    GameObject& canvas = world.CreateObject(kLoadingCanvasName);
    canvas.AddComponent<Canvas>().sortOrder = kLoadingOrder;
    canvas.AddComponent<UIRect>().SetStretched();
    canvas.AddComponent<Image>().color = Color::Hex(0x0E1626);
    auto& screen = canvas.AddComponent<LoadingScreen>();
    screen.storyAnim = BuildLoadingStory(canvas);
    GameObject& spin = world.CreateObject("Spinner", &canvas);
    spin.AddComponent<UIRect>().SetCentered({0.5f, 0.16f}, {90, 90}, {-180, 0});
    auto& ring = spin.AddComponent<Image>();
    ring.sprite = "ring";
    ring.color = Color::Hex(0x29C5F6);
    ring.fillMethod = FillMethod::Radial;
    spin.AddComponent<Spinner>();
    screen.loadSpin = spin;
    screen.LoadText = Label(canvas, "Status", "Loading", {0.5f, 0.16f}, {600, 100}, 60);
    // The whole canvas is the tap-to-start control, drawn as nothing over the story.
    GameObject& tap = world.CreateObject("TapToStart", &canvas);
    tap.AddComponent<UIRect>().SetStretched();
    tap.AddComponent<Image>().color = Color{0, 0, 0, 0};
    // The loader is looked up at each tap, and the tap does nothing when the reference is empty.
    tap.AddComponent<Button>().AddListener([s = Ref<LoadingScreen>(screen)] {
        if (LoadingScreen* loader = s.get()) loader->TriggerStart();
    });
    canvas.SetActive(false);
    if (GameObject* managers = world.FindByPath(kManagersName))
        if (PauseAndScenes* scenes = managers->GetComponent<PauseAndScenes>()) scenes->cnvLoading = canvas;
}

void AddStartUpLoader(World& world, GameObject& canvas) {
    GameObject& bar = world.CreateObject("LoadingBar", &canvas);
    bar.AddComponent<UIRect>().SetCentered({0.5f, 0.3f}, {700, 40});
    auto& slider = bar.AddComponent<Slider>();
    slider.minValue = 0;
    slider.maxValue = 1;  // full at the one second the loader waits
    // The script sits on a root object of its own; only the bar hangs under canvas.
    world.CreateObject("StartUp").AddComponent<LoadingScreenScript>().loadingBar = slider;
}

}  // namespace qv
