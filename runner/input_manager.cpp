/*
 * Turns input into the five swipe events by two routes. A touch is noted when it begins and judged
 * when it ends, by duration, travel and angle, while named buttons invoke their event directly. At
 * start-up the events are bound to the runner's operations, so both routes reach the runner
 * through the same listeners.
 */
#include "runner/input_manager.h"

#include <cmath>

#include "platform/portable_math.h"
#include "platform/required.h"
#include "platform/world.h"
#include "runner/player_movement.h"

namespace qv {

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
}

void InputManager::OnStart() {
    if (PlayerMovement* runner = Required(*this, PlayerMovement::instance(world()), "PlayerMovement (the runner)")) ConnectInputToRunner(*this, *runner);
}

void InputManager::OnFrame() {
    Input& input = world().input();
    for (const Touch& touch : input.touches()) {
        if (touch.phase == TouchPhase::Began) {
            _fingerDown = touch.position;
            _fingerUp = touch.position;
            _fingerDownTime = world().clock().NowTicks();
        }
        if (touch.phase == TouchPhase::Ended) {
            // Both ends and both times must be set before CheckSwipe, which reads them from the
            // members.
            _fingerUp = touch.position;
            _fingerUpTime = world().clock().NowTicks();
            CheckSwipe();
        }
    }
    // Keyboard, gamepad and the autopilot come in as named buttons.
    if (input.GetButtonDown(button::kLeft)) onSwipeLeft.Invoke();
    if (input.GetButtonDown(button::kRight)) onSwipeRight.Invoke();
    if (input.GetButtonDown(button::kUp)) onSwipeUp.Invoke();
    if (input.GetButtonDown(button::kDown)) onSwipeDown.Invoke();
    if (input.GetButtonDown(button::kTap)) onTap.Invoke();
}

float InputManager::SwipeAngle(const Vec2& delta) {
    // The delta is start minus end, so it points against the finger's travel. A finger moving
    // toward larger y gives a delta like (0, -50): Atan2 reads -90, the wrap makes it 270, and the
    // result is 90, the middle of the Up band.
    float angle = Atan2(delta.y, delta.x) * kDegreesPerRadian;
    if (angle < 0) angle += 360;
    return 360 - angle;
}

InputManager::Swipe InputManager::SwipeFor(const Vec2& delta) {
    if (delta.x == 0 && delta.y == 0) return Swipe::None;
    // A straight leftward travel reads 360; it is the same direction as 0, so
    // it counts as left like its neighbours.
    float angle = std::fmod(SwipeAngle(delta), 360.0f);
    // Bands are 90 degrees wide and include their lower edge, so exactly 45 is Up and exactly 135
    // is Right. Left is what remains on both sides of 0.
    if (angle >= 45 && angle < 135) return Swipe::Up;
    if (angle >= 135 && angle < 225) return Swipe::Right;
    if (angle >= 225 && angle < 315) return Swipe::Down;
    return Swipe::Left;
}

void InputManager::CheckSwipe() {
    // Device clock, not game time: pausing does not stretch a gesture.
    double duration =
        static_cast<double>(static_cast<int64_t>(_fingerUpTime - _fingerDownTime)) / DeviceClock::kTicksPerSecond;
    Vec2 delta{_fingerDown.x - _fingerUp.x, _fingerDown.y - _fingerUp.y};
    // A touch that lasts too long fires neither a tap nor a swipe.
    if (timeThreshold < duration) return;
    if (std::sqrt(delta.x * delta.x + delta.y * delta.y) < swipeThreshold) onTap.Invoke();
    // Also runs after a tap: a short travel fires onTap and then its direction, while a touch that
    // did not move stops at Swipe::None.
    Fire(SwipeFor(delta));
}

void InputManager::Fire(Swipe swipe) {
    switch (swipe) {
        case Swipe::Up: onSwipeUp.Invoke(); break;
        case Swipe::Right: onSwipeRight.Invoke(); break;
        case Swipe::Down: onSwipeDown.Invoke(); break;
        case Swipe::Left: onSwipeLeft.Invoke(); break;
        case Swipe::None: break;
    }
}

void ConnectInputToRunner(InputManager& input, PlayerMovement& runner) {
    Ref<PlayerMovement> target = runner;
    // Builds a listener for one runner operation; the handle is resolved at each call, so a runner
    // that is gone is skipped.
    auto call = [target](void (PlayerMovement::*operation)()) {
        return [target, operation] {
            if (PlayerMovement* r = target.get()) (r->*operation)();
        };
    };
    input.onSwipeLeft.AddListener(call(&PlayerMovement::leftInput));
    input.onSwipeRight.AddListener(call(&PlayerMovement::rightInput));
    input.onSwipeUp.AddListener(call(&PlayerMovement::upInput));
    input.onSwipeDown.AddListener(call(&PlayerMovement::downInput));
    input.onTap.AddListener(call(&PlayerMovement::tapInput));
}

}  // namespace qv
