#pragma once
// One recorded input event, as a replay keeps it, and the bytes a replay file stores it as.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/math.h"

namespace qv {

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

// The bytes a replay file stores: varints, zigzag for signed values, floats as little-endian bits.
void PutVarint(std::string& out, uint64_t value);
uint64_t ZigZag(int64_t value);
int64_t UnZigZag(uint64_t value);
void PutFloat(std::string& out, float value);

// Which fields a kind of event carries besides its kind and frame.
bool HasPosition(RecordedInput::Kind kind);
bool HasName(RecordedInput::Kind kind);
bool HasPath(RecordedInput::Kind kind);

// Appends event as a replay file's event record: kind byte, varint frames since previousFrame
// (the frame of the event before it, 0 for the first), then the kind's fields.
void PutRecordedInput(std::string& out, const RecordedInput& event, int64_t previousFrame);

}  // namespace qv
