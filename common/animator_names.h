#pragma once
// Names of the animator states, transitions and parameters that the content
// builds and the game asks for, named once.

#include <string_view>

namespace qv::anim {

// The runner's character (layer 0 and the lane-step layer).
namespace state {
inline constexpr std::string_view kIdle = "Idle";
inline constexpr std::string_view kFastRun = "Fast Run";
inline constexpr std::string_view kJump = "Jump";
inline constexpr std::string_view kSlide = "Slide";
inline constexpr std::string_view kSkate = "Skate";
inline constexpr std::string_view kFallingBackDeath = "Falling Back Death";
inline constexpr std::string_view kGetUp = "Get Up";
inline constexpr std::string_view kStraight = "Straight";
inline constexpr std::string_view kStepLeft = "Step Left";
inline constexpr std::string_view kStepRight = "Step Right";
// A running enemy.
inline constexpr std::string_view kRun = "Run";
}  // namespace state

namespace layer {
inline constexpr std::string_view kSteps = "Steps";
}  // namespace layer

// Default transition names ("From -> To") the runner tests.
namespace transition {
inline constexpr std::string_view kJumpToFastRun = "Jump -> Fast Run";
inline constexpr std::string_view kSlideToFastRun = "Slide -> Fast Run";
inline constexpr std::string_view kAnyStateToFallingBackDeath = "AnyState -> Falling Back Death";
}  // namespace transition

namespace trigger {
inline constexpr std::string_view kStartMoving = "StartMoving";
inline constexpr std::string_view kStepLeft = "StepLeft";
inline constexpr std::string_view kStepRight = "StepRight";
inline constexpr std::string_view kJump = "Jump";
inline constexpr std::string_view kSlide = "Slide";
inline constexpr std::string_view kKnockDown = "KnockDown";
inline constexpr std::string_view kGetUp = "GetUp";
}  // namespace trigger

// Float and bool parameters.
namespace param {
inline constexpr std::string_view kJumpSpeed = "JumpSpeed";    // playback speed of the jump
inline constexpr std::string_view kSlideSpeed = "SlideSpeed";  // playback speed of the slide
inline constexpr std::string_view kSkate = "Skate";            // true while hovering
inline constexpr std::string_view kRun = "Run";                // a running enemy runs
}  // namespace param

}  // namespace qv::anim
