/*
 * Plays the recorded film as a countdown from filmSeconds_ to 0, the moment of the hit. Open saves
 * and hides what lies around the view, takes the film's length and gestures, and starts the film.
 * OnFrame then lowers secondsBeforeHit_, and Show derives the clock, caption, playhead and ending
 * from that one value. Close puts back what Open saved.
 */
#include "screens/loss_replay_ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/world.h"
#include "services/localized_text.h"

namespace qv {

namespace {

const char* ArrowFor(Gesture gesture) {
    switch (gesture) {
        case Gesture::Left: return "\u2190";
        case Gesture::Right: return "\u2192";
        case Gesture::Up: return "\u2191";
        case Gesture::Down: return "\u2193";
        case Gesture::Tap: return "\u2022";
    }
    return "";
}

// Shows the time as negative: 1.84 gives "-1.8 s". Input below 0 counts as 0, and adding 0.0 turns
// negative zero into plain zero, so the hit itself reads "0.0 s".
std::string Seconds(double secondsBeforeHit) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", -std::max(secondsBeforeHit, 0.0) + 0.0);
    return text;
}

}  // namespace

void LossReplayUI::OnCreate() { InstancesOf(world()).Set<LossReplayUI>(this); }

// At kSpeed, 0.1 s of real time takes 0.025 s off the count. The floor at 0 makes the film stop on
// the hit, where the tests for <= 0 take over.
void LossReplayUI::OnFrame() {
    if (!open_) return;
    // Real time: the panel's game may be paused, and slow motion is for the eye.
    if (secondsBeforeHit_ > 0)
        secondsBeforeHit_ = std::max(0.0, secondsBeforeHit_ - world().time().unscaledDeltaTime() * kSpeed);
    Show();
}

void LossReplayUI::OnDisable() {
    if (open_) world().flightRecorder().StopShowing();
}

void LossReplayUI::Open() {
    // A second Open would save the already hidden panel and the zero alpha as the state to
    // restore, and Close would then leave both hidden.
    if (open_) return;
    open_ = true;
    panelWasShown_ = gameOverPanel && gameOverPanel->activeSelf();
    if (gameOverPanel) gameOverPanel->SetActive(false);
    if (CanvasGroup* group = hud.get()) {
        hudAlpha_ = group->alpha;
        group->alpha = 0;
    }
    if (view) view->SetActive(true);
    const FlightRecorder& recorder = world().flightRecorder();
    filmSeconds_ = recorder.filmSeconds();
    gestures_ = FilmGestures(recorder);
    // Reads gestures_ and filmSeconds_, so both must be set before this.
    PlaceMarks();
    Replay();
}

void LossReplayUI::Replay() {
    if (!open_) return;
    secondsBeforeHit_ = filmSeconds_;
    Show();
}

void LossReplayUI::Close() {
    if (!open_) return;
    open_ = false;
    world().flightRecorder().StopShowing();
    if (view) view->SetActive(false);
    if (CanvasGroup* group = hud.get()) group->alpha = hudAlpha_;
    // Restores the saved state and does not simply show the panel, which may have been hidden when
    // the view opened.
    if (gameOverPanel) gameOverPanel->SetActive(panelWasShown_);
}

std::string LossReplayUI::CaptionFor(Gesture gesture, double secondsBeforeHit) const {
    return WordText(world(), GestureWordId(gesture), GestureName(gesture)) + "  " + Seconds(secondsBeforeHit);
}

void LossReplayUI::Show() {
    FlightRecorder& recorder = world().flightRecorder();
    recorder.Show(secondsBeforeHit_);
    const bool film = recorder.hasFilm();
    if (Text* text = clock.get()) text->text = film ? Seconds(secondsBeforeHit_) : "";
    if (Text* text = caption.get()) {
        if (!film) {
            text->text = WordText(world(), "NothingRecordedID", "Nothing was recorded of this run");
        } else if (secondsBeforeHit_ <= 0) {
            text->text = WordText(world(), "TheHitID", "The hit") + "  " + Seconds(0);
        } else {
            // The latest gesture already played, while it is recent.
            text->text.clear();
            // A later match overwrites an earlier one. With 2.0 s left, a gesture at 3.0 is named,
            // one at 4.0 is too old, and one at 1.5 has not been played yet.
            for (const FilmGesture& g : gestures_)
                if (g.secondsBeforeHit >= secondsBeforeHit_ && g.secondsBeforeHit - secondsBeforeHit_ <= kCaptionSeconds)
                    text->text = CaptionFor(g.gesture, g.secondsBeforeHit);
            if (text->text.empty()) text->text = WordText(world(), "NoInputID", "No input");
        }
    }
    if (UIRect* head = playhead.get()) {
        // Runs from 0 at the film's start to 1 at the hit: 1.5 s left of 6 s gives 0.75. A film of
        // no length counts as finished, which also avoids dividing by zero.
        const float along = filmSeconds_ > 0 ? static_cast<float>(1 - secondsBeforeHit_ / filmSeconds_) : 1.0f;
        head->anchorMin.x = head->anchorMax.x = along;
    }
    if (CanvasGroup* group = ending.get()) {
        const bool held = secondsBeforeHit_ <= 0;
        group->alpha = held ? 1.0f : 0.0f;
        group->interactable = held;
    }
}

void LossReplayUI::PlaceMarks() {
    for (size_t i = 0; i < marks.size(); ++i) {
        UIRect* mark = marks[i].get();
        Text* label = i < markLabels.size() ? markLabels[i].get() : nullptr;
        // Marks without a gesture are made see-through and lose their label; gestures beyond the
        // last mark get none.
        const bool used = i < gestures_.size() && filmSeconds_ > 0;
        if (mark) {
            const float along = used ? static_cast<float>(1 - gestures_[i].secondsBeforeHit / filmSeconds_) : 0.0f;
            mark->anchorMin.x = mark->anchorMax.x = std::clamp(along, 0.0f, 1.0f);
            if (Image* image = mark->GetComponent<Image>()) image->color.a = used ? 1.0f : 0.0f;
        }
        if (label) label->text = used ? ArrowFor(gestures_[i].gesture) : "";
    }
}

}  // namespace qv
