// Arbitrary bytes as an input script: parsing either succeeds or names a line, and replaying the
// parsed events through the pointer path into a world's input never misbehaves.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/input_script.h"
#include "platform/pointer_router.h"
#include "platform/script_replay.h"
#include "platform/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::InputScript script;
    std::string error;
    if (!script.Parse(std::string(reinterpret_cast<const char*>(data), size), error)) {
        if (error.empty()) __builtin_trap();  // a refusal must say why
        return 0;
    }
    qv::World world;
    qv::PointerRouter pointers(world);
    qv::ScriptReplay replay(script);
    for (double t = 0; t <= 64 && !replay.finished(); t += 0.25) {
        replay.ApplyDue(t, pointers, world.input());
        pointers.FeedFrame(world.input());
        world.Frame(0.25);
    }
    replay.ApplyDue(1e300, pointers, world.input());
    return 0;
}
