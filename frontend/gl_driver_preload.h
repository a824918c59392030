#pragma once
// Loads Mesa's software GL driver, with LLVM (a very large library), on a thread of its own from
// the top of main, while SDL reaches the display and the world is made. Otherwise the window's
// first GLX call loads it on the main thread: some 30 ms of a launch on llvmpipe.
//
// Rules:
// - Only what the window will load, found the way its loaders find it: the GL library SDL opens
//   (SDL_OPENGL_LIBRARY, else libGL.so.1), Mesa's GLX vendor library, and the driver Mesa's
//   loader opens for its software renderer ("swrast", from LIBGL_DRIVERS_PATH or the driver
//   folders Mesa was built with, first found wins). That driver is certain only when Mesa's
//   software renderer is asked for (LIBGL_ALWAYS_SOFTWARE) on X11, and no other GLX vendor,
//   driver or indirect rendering is named: otherwise nothing is loaded. A real GPU's driver is
//   chosen by the X server and is never guessed here.
// - What is not found is skipped: the window then loads as it always did.
// - The dynamic loader takes one lock for a whole dlopen: SDL's video start, which loads libdbus
//   meanwhile, waits while LLVM loads. The window's step is some 30 ms shorter; the launch gains
//   what SDL did before it needed the loader.
// - The libraries stay loaded for the life of the process; the window takes its own references.

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace qv {

// One library to open and how its loader opens it.
struct PreloadLibrary {
    std::vector<std::string> candidates;  // the first of these that opens is kept
    int dlopenFlags = 0;
};

// Reads one environment variable; nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The libraries the window will load, in the order it loads them; empty when that is not
// certain from the environment. driverFolders: Mesa's built-in driver folders, ':'-separated.
// ownEnvironment: the process may trust its environment (not set-user-ID), as Mesa asks.
std::vector<PreloadLibrary> GlDriverLibraries(const EnvironmentLookup& environment, const std::string& driverFolders,
                                              bool ownEnvironment = true);

class GlDriverPreload {
public:
    GlDriverPreload() = default;
    ~GlDriverPreload();
    GlDriverPreload(const GlDriverPreload&) = delete;
    GlDriverPreload& operator=(const GlDriverPreload&) = delete;

    // Starts loading what GlDriverLibraries names for this process; returns at once.
    void Start();
    // Waits for the loading to end. The number of libraries that opened is then valid.
    void Wait();
    int opened() const { return opened_; }

private:
    std::thread loading_;
    int opened_ = 0;
};

}  // namespace qv
