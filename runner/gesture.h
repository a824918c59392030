#pragma once
// The runner's gestures as the game names them, and as they are marked on the flight recorder's
// film: each gesture is the recorder's mark of its own kind.

#include <vector>

#include "platform/flight_recorder.h"

namespace qv {

enum class Gesture { Left, Right, Up, Down, Tap };
inline constexpr Gesture kGestures[] = {Gesture::Left, Gesture::Right, Gesture::Up, Gesture::Down, Gesture::Tap};
static_assert(static_cast<int>(Gesture::Tap) < FlightRecorder::kMarkKinds);

// "Swipe left", "Jump", ...: how the loss replay names a gesture.
const char* GestureName(Gesture gesture);
// The text table's word for that name ("GestureLeftID").
const char* GestureWordId(Gesture gesture);

// Puts the gesture on the frame being recorded.
void NoteGesture(FlightRecorder& recorder, Gesture gesture);

// A gesture of the film, as the timeline marks it.
struct FilmGesture {
    Gesture gesture;
    double secondsBeforeHit;  // >= 0
};
// The film's gestures, oldest first (marks of other kinds left out).
std::vector<FilmGesture> FilmGestures(const FlightRecorder& recorder);

}  // namespace qv
