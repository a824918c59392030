#pragma once
// "Why did I lose?": a full-screen view opened from the game-over panel that plays the flight
// recorder's last seconds before the final hit at a quarter of their speed, names each gesture
// with its time before the hit, marks them on a timeline, and holds the frame of the hit. The
// front end draws the recorded frame while the view is open (FlightRecorder::Show).
//
// What shows or hides never depends on what was recorded (the recorder is off in headless
// runs): a replayed session must reach the same state as the one played in the window.

#include <string>
#include <vector>

#include "platform/flight_recorder.h"
#include "platform/instances.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/widgets.h"
#include "runner/gesture.h"

namespace qv {

class LossReplayUI : public Behaviour {
public:
    static const Ref<LossReplayUI>& instance(const World& world) { return InstancesOf(world).Get<LossReplayUI>(); }
    static constexpr double kSpeed = 0.25;
    // A caption names a gesture for this long of film time after it.
    static constexpr double kCaptionSeconds = 1.5;

    // The view, the panel it covers and the HUD it hides.
    Ref<GameObject> view;
    Ref<GameObject> gameOverPanel;
    Ref<CanvasGroup> hud;
    Ref<Text> caption;
    Ref<Text> clock;
    // The timeline: its playhead, and marks made by content (unused ones are see-through).
    Ref<UIRect> playhead;
    std::vector<Ref<UIRect>> marks;
    std::vector<Ref<Text>> markLabels;
    // Replay and the hit's caption, shown once the film holds at the hit.
    Ref<CanvasGroup> ending;

    void OnCreate() override;
    // While open: advances the film in real time at kSpeed and updates the captions.
    void OnFrame() override;
    void OnDisable() override;

    // Opens the view over the game-over panel, from the film's start.
    void Open();
    // From the film's start again.
    void Replay();
    // Back to the game-over panel as it was.
    void Close();
    bool isOpen() const { return open_; }
    // Seconds of film time before the hit being shown.
    double secondsBeforeHit() const { return secondsBeforeHit_; }
    bool holding() const { return open_ && secondsBeforeHit_ <= 0; }

    // "Swipe left  -1.8 s", in the player's language.
    std::string CaptionFor(Gesture gesture, double secondsBeforeHit) const;

private:
    void Show();
    void PlaceMarks();

    bool open_ = false;
    bool panelWasShown_ = false;
    float hudAlpha_ = 1;
    double secondsBeforeHit_ = 0;
    double filmSeconds_ = 0;
    std::vector<FilmGesture> gestures_;
};

}  // namespace qv
