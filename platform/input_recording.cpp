/*
 * Turns the input calls of a running session into frame-stamped, encoded events and plays such
 * events back. The callbacks build a RecordedInput and pass it to Add, which stamps it with the
 * current frame and appends its bytes to the spool; BeginFrame advances that frame number and,
 * without a fixed frame length, stores the frame's duration. ApplyRecordedInput goes the other
 * way, sending an event into the pointer router, the input or the widget actions.
 */
#include "platform/input_recording.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/world.h"

namespace qv {

void InputRecorder::BeginFrame(double& realSeconds) {
    ++frames_;
    // With a fixed length the frame count alone gives the timing, so nothing is stored and
    // realSeconds stays as it came.
    if (fixedFrameSeconds_ > 0) return;
    // A stall of over an hour is stored as an hour; the game caps its step far below that anyway.
    const double micros = std::clamp(std::round(realSeconds * 1e6), 0.0, 3600e6);
    // The clamp keeps this cast in range: an hour is 3,600,000,000 microseconds, below the
    // 4,294,967,295 a uint32_t holds. A frame of 0.0166667 s is stored as 16667 and runs as
    // 0.016667 s.
    const auto stored = static_cast<uint32_t>(micros);
    frameMicros_.push_back(stored);
    elapsedMicros_ += stored;
    realSeconds = stored / 1e6;
}

void InputRecorder::Add(RecordedInput event) {
    // Input fed before the first frame belongs to it.
    event.frame = std::max<int64_t>(frames_ - 1, 0);
    encoded_.clear();
    // The encoder also gets the previous event's frame, so lastEventFrame_ may move on only after
    // this call. Event frames never go down, since frames_ only grows.
    PutRecordedInput(encoded_, event, lastEventFrame_);
    lastEventFrame_ = event.frame;
    eventBytes_.Append(encoded_);
    ++eventCount_;
}

void InputRecorder::OnPointer(Pointer kind, int pointer, Vec2 position) {
    RecordedInput event;
    switch (kind) {
        case Pointer::Press: event.kind = RecordedInput::Kind::PointerPress; break;
        case Pointer::Move: event.kind = RecordedInput::Kind::PointerMove; break;
        case Pointer::Release: event.kind = RecordedInput::Kind::PointerRelease; break;
        case Pointer::Cancel: event.kind = RecordedInput::Kind::PointerCancel; break;
        case Pointer::CancelAll: event.kind = RecordedInput::Kind::PointerCancelAll; break;
    }
    event.pointer = pointer;
    // Cancel and CancelAll store a position too, but ApplyRecordedInput does not read it.
    event.value = {position.x, position.y, 0};
    Add(std::move(event));
}

void InputRecorder::OnName(Name kind, std::string_view name) {
    RecordedInput event;
    switch (kind) {
        case Name::ButtonDown: event.kind = RecordedInput::Kind::ButtonDown; break;
        case Name::ButtonUp: event.kind = RecordedInput::Kind::ButtonUp; break;
        case Name::KeyDown: event.kind = RecordedInput::Kind::KeyDown; break;
        case Name::KeyUp: event.kind = RecordedInput::Kind::KeyUp; break;
    }
    // Names come from the game's own tables and SDL's key names; a longer one is not a real key.
    event.name = std::string(name.substr(0, kMaxRecordedName));
    Add(std::move(event));
}

void InputRecorder::OnTilt(Vec3 acceleration) {
    RecordedInput event;
    event.kind = RecordedInput::Kind::Tilt;
    event.value = acceleration;
    Add(std::move(event));
}

void InputRecorder::OnScreenSize(Vec2 size) {
    RecordedInput event;
    event.kind = RecordedInput::Kind::ScreenSize;
    event.value = {size.x, size.y, 0};
    Add(std::move(event));
}

void InputRecorder::OnWidget(Widget kind, std::string_view path, float value) {
    RecordedInput event;
    switch (kind) {
        case Widget::Click: event.kind = RecordedInput::Kind::WidgetClick; break;
        case Widget::Flip: event.kind = RecordedInput::Kind::WidgetFlip; break;
        case Widget::SetValue: event.kind = RecordedInput::Kind::WidgetValue; break;
    }
    // A nameless root has no path to find it by again, so its action cannot be replayed.
    if (path.empty()) return;
    event.name = std::string(path.substr(0, kMaxRecordedPath));
    // A file holds finite numbers only; no slider takes a value that is not one.
    event.value = {std::isfinite(value) ? value : 0.0f, 0, 0};
    Add(std::move(event));
}

namespace {

void ApplyWidgetEvent(const RecordedInput& event, World& world) {
    // The widget is found by path at replay time, because the record holds no pointer into the
    // world it was made in.
    GameObject* object = world.FindByPath(event.name);
    if (!object) return;
    WidgetActions& actions = world.widgetActions();
    switch (event.kind) {
        case RecordedInput::Kind::WidgetClick:
            if (Button* button = object->GetComponent<Button>()) actions.Click(*button);
            break;
        case RecordedInput::Kind::WidgetFlip:
            if (Toggle* toggle = object->GetComponent<Toggle>()) actions.Flip(*toggle);
            break;
        case RecordedInput::Kind::WidgetValue:
            if (Slider* slider = object->GetComponent<Slider>()) actions.SetValue(*slider, event.value.x);
            break;
        // Pointer, name, tilt and screen events do not come here; ApplyRecordedInput passes on
        // only the three widget kinds.
        default: break;
    }
}

}  // namespace

// Button and key events only queue here and reach the game at the next Input::BeginFrame, so a
// frame's events must be applied before that call. Tilt and screen size are set at once. A tap set
// on this input hears the button and key calls just as it would from a device.
void ApplyRecordedInput(const RecordedInput& event, World& world, PointerRouter& pointers) {
    Input& input = world.input();
    const Vec2 at{event.value.x, event.value.y};
    switch (event.kind) {
        case RecordedInput::Kind::PointerPress: pointers.Press(event.pointer, at); break;
        case RecordedInput::Kind::PointerMove: pointers.Move(event.pointer, at); break;
        case RecordedInput::Kind::PointerRelease: pointers.Release(event.pointer, at); break;
        case RecordedInput::Kind::PointerCancel: pointers.Cancel(event.pointer); break;
        case RecordedInput::Kind::PointerCancelAll: pointers.CancelAll(); break;
        case RecordedInput::Kind::ButtonDown: input.PressButton(event.name); break;
        case RecordedInput::Kind::ButtonUp: input.ReleaseButton(event.name); break;
        case RecordedInput::Kind::KeyDown: input.PressKey(event.name); break;
        case RecordedInput::Kind::KeyUp: input.ReleaseKey(event.name); break;
        case RecordedInput::Kind::Tilt: input.SetAcceleration(event.value); break;
        // For this kind x and y hold width and height, as OnScreenSize stored them.
        case RecordedInput::Kind::ScreenSize: input.SetScreenSize(at); break;
        case RecordedInput::Kind::WidgetClick:
        case RecordedInput::Kind::WidgetFlip:
        case RecordedInput::Kind::WidgetValue: ApplyWidgetEvent(event, world); break;
    }
}

}  // namespace qv
