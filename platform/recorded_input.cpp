/*
 * Turns input events into the compact bytes of a replay. PutRecordedInput writes the fields in a
 * fixed order, asking HasPosition, HasName and HasPath which ones a kind carries. Fields have no
 * tags, so a reader has to apply the same tests in the same order.
 */
#include "platform/recorded_input.h"

#include <cstring>

namespace qv {

// Seven bits a byte, lowest first, with the top bit set on all but the last: 300 becomes 0xAC
// 0x02.
void PutVarint(std::string& out, uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

// Folds the sign into the lowest bit so that small negatives stay short: 0, -1, 1, -2 become 0, 1,
// 2, 3.
uint64_t ZigZag(int64_t value) {
    return (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63);
}

int64_t UnZigZag(uint64_t value) { return static_cast<int64_t>(value >> 1) ^ -static_cast<int64_t>(value & 1); }

void PutFloat(std::string& out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
}

bool HasPosition(RecordedInput::Kind kind) {
    return kind == RecordedInput::Kind::PointerPress || kind == RecordedInput::Kind::PointerMove ||
           kind == RecordedInput::Kind::PointerRelease;
}

bool HasName(RecordedInput::Kind kind) {
    return kind == RecordedInput::Kind::ButtonDown || kind == RecordedInput::Kind::ButtonUp ||
           kind == RecordedInput::Kind::KeyDown || kind == RecordedInput::Kind::KeyUp;
}

bool HasPath(RecordedInput::Kind kind) {
    return kind == RecordedInput::Kind::WidgetClick || kind == RecordedInput::Kind::WidgetFlip ||
           kind == RecordedInput::Kind::WidgetValue;
}

void PutRecordedInput(std::string& out, const RecordedInput& event, int64_t previousFrame) {
    out.push_back(static_cast<char>(event.kind));
    // Frames must not go backwards: 12 after 10 stores 2, but a negative difference would wrap to
    // a huge unsigned value.
    PutVarint(out, static_cast<uint64_t>(event.frame - previousFrame));
    const auto k = event.kind;
    if (HasPosition(k) || k == RecordedInput::Kind::PointerCancel) PutVarint(out, ZigZag(event.pointer));
    if (HasPosition(k) || k == RecordedInput::Kind::ScreenSize || k == RecordedInput::Kind::Tilt) {
        PutFloat(out, event.value.x);
        PutFloat(out, event.value.y);
    }
    if (k == RecordedInput::Kind::Tilt) PutFloat(out, event.value.z);
    if (HasName(k)) {
        // One length byte is enough for a name within kMaxRecordedName; paths may be longer, so
        // theirs is a varint.
        out.push_back(static_cast<char>(event.name.size()));
        out += event.name;
    }
    if (HasPath(k)) {
        PutVarint(out, event.name.size());
        out += event.name;
    }
    if (k == RecordedInput::Kind::WidgetValue) PutFloat(out, event.value.x);
}

}  // namespace qv
