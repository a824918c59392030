// Arbitrary bytes as a replay file: reading either refuses with a reason or gives a replay that
// writes back to bytes reading as the same replay, whose events all fall within its frames.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/input.h"
#include "platform/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::ReplayData replay;
    std::string error;
    if (!qv::DecodeReplay(std::string_view(reinterpret_cast<const char*>(data), size), replay, error)) {
        if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();  // one line saying why
        return 0;
    }
    qv::Input input;
    for (const qv::RecordedInput& event : replay.events) {
        if (event.frame < 0 || event.frame >= replay.frames) __builtin_trap();
        if (event.kind == qv::RecordedInput::Kind::ButtonDown) input.PressButton(event.name);
        if (event.kind == qv::RecordedInput::Kind::Tilt) input.SetAcceleration(event.value);
    }
    for (int64_t frame = 0; frame < replay.frames && frame < 4096; ++frame) (void)replay.FrameSeconds(frame);
    qv::ReplayData again;
    if (!qv::DecodeReplay(qv::EncodeReplay(replay), again, error)) __builtin_trap();
    if (again.frames != replay.frames || again.events.size() != replay.events.size() ||
        again.frameMicros != replay.frameMicros)
        __builtin_trap();
    return 0;
}
