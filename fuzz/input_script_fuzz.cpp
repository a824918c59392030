// Arbitrary bytes as an input script: parsing either succeeds or names a line, and feeding the
// parsed events to the input never misbehaves.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/input.h"
#include "platform/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::InputScript script;
    std::string error;
    if (!script.Parse(std::string(reinterpret_cast<const char*>(data), size), error)) {
        if (error.empty()) __builtin_trap();  // a refusal must say why
        return 0;
    }
    qv::Input input;
    for (double t = 0; t <= 64 && !script.finished(); t += 0.25) script.FeedDue(t, input);
    script.FeedDue(1e300, input);
    return 0;
}
