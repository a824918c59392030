#pragma once
// Reading the finished frame: the front end that draws offers a capture of what it drew, as a
// PNG of the screen's width x height in 24-bit RGB. Valid at the end of a frame (an end-of-frame
// routine), after drawing and before the picture is shown. Headless runs offer none.

#include <string>
#include <vector>

#include "platform/instances.h"
#include "platform/ref.h"

namespace qv {

class ScreenCapture : public Object {
public:
    // The front end's capture while it runs; empty otherwise.
    static const Ref<ScreenCapture>& instance(const World& world) { return InstancesOf(world).Get<ScreenCapture>(); }

    // The frame as PNG bytes; false with a reason in error.
    virtual bool CapturePng(std::vector<unsigned char>& png, std::string& error) = 0;
};

}  // namespace qv
