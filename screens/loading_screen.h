#pragma once
// The run loader on the menu's loading canvas: while the run scene loads in the background a
// story plays, "Loading" shows with a spinner, and once the scene is ready "Tap to Start"
// waits for the player. A tap before then is remembered and enters the run as soon as it is
// ready. Every activation of the canvas starts a new load.

#include <memory>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/widgets.h"

namespace qv {

class AsyncLoad;

class LoadingScreen : public Behaviour {
public:
    // The spinner's object, shown while loading.
    Ref<GameObject> loadSpin;
    Ref<Text> LoadText;
    // The story's object: activated (and so restarted) with the canvas.
    Ref<GameObject> storyAnim;

    // Activation: clears the tap, plays the story and starts loading the run scene.
    void OnEnable() override;
    // The tap-to-start control: the player wants to enter the run.
    void TriggerStart();

    bool tapped() const { return begin; }

private:
    Routine LoadNewScene(int level);

    bool begin = false;
    int lives = 3;
    std::shared_ptr<AsyncLoad> load_;
};

// The start-up loader: a bar that fills for one second, then the menu scene.
class LoadingScreenScript : public Behaviour {
public:
    Ref<Slider> loadingBar;

    // Start-up: loads "Home" one second later.
    void OnStart() override;
    // Per frame: the bar shows the seconds since the game started.
    void OnFrame() override;

private:
    Routine LoadHome();
};

}  // namespace qv
