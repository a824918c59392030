/*
 * Gives gestures their display words and carries them through the flight recorder: a gesture is
 * noted as its enum number and recognised later by comparing a mark's kind with those numbers.
 */
#include "runner/gesture.h"

namespace qv {

const char* GestureName(Gesture gesture) {
    switch (gesture) {
        case Gesture::Left: return "Swipe left";
        case Gesture::Right: return "Swipe right";
        case Gesture::Up: return "Jump";
        case Gesture::Down: return "Slide";
        case Gesture::Tap: return "Tap";
    }
    // Reached by a value outside the enum; the caller gets an empty string, not null.
    return "";
}

const char* GestureWordId(Gesture gesture) {
    switch (gesture) {
        case Gesture::Left: return "GestureLeftID";
        case Gesture::Right: return "GestureRightID";
        case Gesture::Up: return "GestureUpID";
        case Gesture::Down: return "GestureDownID";
        case Gesture::Tap: return "GestureTapID";
    }
    return "";
}

void NoteGesture(FlightRecorder& recorder, Gesture gesture) { recorder.NoteMark(static_cast<int>(gesture)); }

std::vector<FilmGesture> FilmGestures(const FlightRecorder& recorder) {
    std::vector<FilmGesture> gestures;
    // The enum numbers differ, so a mark yields at most one gesture, and the result keeps the
    // order of Marks().
    for (const FilmMark& mark : recorder.Marks())
        for (Gesture g : kGestures)
            if (mark.kind == static_cast<int>(g)) gestures.push_back({g, mark.secondsBeforeHit});
    return gestures;
}

}  // namespace qv
