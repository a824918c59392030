#pragma once
// A frame-by-frame record of a session's input and frame times, taken at the
// one place every input passes (the loop's input step, through InputTap), and
// fed back the same way: a recorded session re-runs to the same state.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/chunked_list.h"

#include "platform/input.h"
#include "platform/input_tap.h"
#include "platform/pointer_router.h"

namespace qv {

class World;

struct RecordedInput {
    enum class Kind : uint8_t {
        PointerPress, PointerMove, PointerRelease, PointerCancel, PointerCancelAll,
        ButtonDown, ButtonUp, KeyDown, KeyUp, Tilt, ScreenSize,
        WidgetClick, WidgetFlip, WidgetValue,
    };
    Kind kind = Kind::PointerPress;
    int64_t frame = 0;  // the frame (0 = the first) whose input step it was fed in
    int pointer = 0;
    Vec3 value;         // pointer position and screen size in x, y; tilt in x, y, z; slider value in x
    std::string name;   // button or key; the widget's object path
};

// Longest button or key name a record keeps (names are short words such as "Left" or "f3").
inline constexpr size_t kMaxRecordedName = 64;
// Longest widget path a record keeps; a deeper one is not one of the game's widgets.
inline constexpr size_t kMaxRecordedPath = 1024;

class InputRecorder : public InputTap {
public:
    // fixedFrameSeconds > 0: every frame has that length (headless) and none is stored;
    // 0: each frame's length is stored, rounded to whole microseconds (see BeginFrame).
    explicit InputRecorder(double fixedFrameSeconds) : fixedFrameSeconds_(fixedFrameSeconds) {}

    // Starts the next frame: call before its input is gathered. With stored frame times
    // realSeconds is rounded to whole microseconds here, before the game sees it, so the
    // stored value is exactly the one the frame ran with.
    void BeginFrame(double& realSeconds);

    void OnPointer(Pointer kind, int pointer, Vec2 position) override;
    void OnName(Name kind, std::string_view name) override;
    void OnTilt(Vec3 acceleration) override;
    void OnScreenSize(Vec2 size) override;
    void OnWidget(Widget kind, std::string_view path, float value) override;

    // Frames begun so far.
    int64_t frames() const { return frames_; }
    double fixedFrameSeconds() const { return fixedFrameSeconds_; }
    // Microseconds of each frame begun (empty with a fixed frame length).
    const ChunkedList<uint32_t>& frameMicros() const { return frameMicros_; }
    const ChunkedList<RecordedInput, 1024>& events() const { return events_; }
    // Microseconds of every stored frame so far (the clock of a window session).
    uint64_t elapsedMicros() const { return elapsedMicros_; }
    // The same, as a counter a clock can follow while the recorder lives.
    const uint64_t* elapsedMicrosCounter() const { return &elapsedMicros_; }

private:
    void Add(RecordedInput event);

    double fixedFrameSeconds_;
    int64_t frames_ = 0;
    uint64_t elapsedMicros_ = 0;
    // A long session records for hours: its lists grow by chunks.
    ChunkedList<uint32_t> frameMicros_;
    ChunkedList<RecordedInput, 1024> events_;
};

// Feeds a recorded event to the pointer router, the input or the world's widget actions, as
// its source did. A widget event whose path finds no widget of its kind is dropped, as the
// input phase drops an action of a widget that has gone.
void ApplyRecordedInput(const RecordedInput& event, World& world, PointerRouter& pointers);

}  // namespace qv
