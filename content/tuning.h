#pragma once
// Tuning of the run scene, named once. Rule numbers (0.2 s turns, 50 units of
// removal distance, ...) live with their rules; these are the feel of the run.

namespace qv::tuning {

// Road geometry
inline constexpr float kChunkLength = 10;     // straight chunk, start to end marker
inline constexpr float kRoadHalfWidth = 5;    // lanes at +-2.5 leave 2.5 of kerb each side
inline constexpr float kRoadSurface = 0.55f;  // top of the road: the runner's rest height

// Runner
inline constexpr float kLaneSize = 2.5f;      // lanes on the chunks' offsets -2.5 and +2.5
// One lane change crosses 2 x kLaneSize = 5 units; at 25 units/s that is 0.2 s.
inline constexpr float kLaneSwapSpeed = 25;
// A run starts at 14 units/s and gains 0.08 units/s each second, so it
// reaches the top speed of 30 after 200 s (a little over three minutes).
inline constexpr float kMinSpeed = 14;
inline constexpr float kMaxSpeed = 30;
inline constexpr float kSpeedUpRate = 0.08f;
inline constexpr bool kSwipeLanes = true;
// Longest gesture that still swipes (seconds): a mouse drag at a normal pace takes up to 0.6 s,
// a finger's flick less than 0.3 s.
inline constexpr float kSwipeTimeThreshold = 0.6f;     // start in swipe mode; tilt is a development toggle

// Character clips, seconds at playback speed 1. The runner plays them at 0.8
// at the start speed and at up to 1.4 later, so a jump lasts 0.875 s (12.3
// units) at 14 units/s and 0.5 s (15 units) at 30 units/s; a slide 1.0 s and
// 0.57 s.
inline constexpr float kJumpClip = 0.7f;
inline constexpr float kSlideClip = 0.8f;
inline constexpr float kBackToRunBlend = 0.1f;  // "Jump -> Fast Run", "Slide -> Fast Run"
inline constexpr float kRunCycle = 0.6f;
inline constexpr float kKnockDownClip = 1.2f;
inline constexpr float kGetUpClip = 0.8f;
inline constexpr float kStepClip = 0.2f;        // lean of a lane change: as long as the change

// Runner's trigger capsule (its shape changes with jump and slide by rule)
inline constexpr float kCapsuleRadius = 0.45f;
// A pickup's trigger sphere.
inline constexpr float kPickupRadius = 0.7f;

// Camera: the follow point sits behind and above the runner; the rig glides after it.
inline constexpr float kCameraBehind = 7.5f;
inline constexpr float kCameraAbove = 4.2f;
// The follow smoothing time is this factor x the frame time (about 0.07 s at 60 frames/s).
inline constexpr float kCameraSmoothTime = 4;

}  // namespace qv::tuning
