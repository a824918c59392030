#include "frontend/gl_driver_preload.h"

#include <dlfcn.h>
#include <strings.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

namespace qv {

namespace {

// Mesa's reading of a yes/no variable: 1, true, y, yes or 0, false, n, no in any case;
// anything else (or unset) is the default.
bool MesaBoolean(const char* value, bool byDefault) {
    if (!value) return byDefault;
    for (const char* yes : {"1", "true", "y", "yes"})
        if (strcasecmp(value, yes) == 0) return true;
    for (const char* no : {"0", "false", "n", "no"})
        if (strcasecmp(value, no) == 0) return false;
    return byDefault;
}

constexpr int kLowestPriority = 19;  // nice value, set for the loading thread alone

bool IsSet(const char* value) { return value && *value; }

// SDL takes X11 when it is asked for or, asked for nothing, when a display is named (it comes
// first in SDL's list), and opens GL through GLX unless it is told to use EGL.
bool SdlUsesGlx(const EnvironmentLookup& environment) {
    const char* driver = environment("SDL_VIDEODRIVER");
    if (IsSet(driver) && strcasecmp(driver, "x11") != 0) return false;
    if (!IsSet(environment("DISPLAY"))) return false;
    const char* forceEgl = environment("SDL_VIDEO_X11_FORCE_EGL");
    return !(IsSet(forceEgl) && std::atoi(forceEgl) != 0);
}

// Mesa loads "swrast" for its software renderer only: a named driver or indirect rendering
// (no driver at all) says otherwise, and without LIBGL_ALWAYS_SOFTWARE the X server picks.
bool MesaLoadsSwrast(const EnvironmentLookup& environment) {
    const char* vendor = environment("__GLX_VENDOR_LIBRARY_NAME");
    if (IsSet(vendor) && std::string(vendor) != "mesa") return false;
    if (IsSet(environment("MESA_LOADER_DRIVER_OVERRIDE"))) return false;
    if (MesaBoolean(environment("LIBGL_ALWAYS_INDIRECT"), false)) return false;
    return MesaBoolean(environment("LIBGL_ALWAYS_SOFTWARE"), false);
}

// Mesa's loader: each folder of LIBGL_DRIVERS_PATH (or the older LIBGL_DRIVERS_DIR) when the
// process may trust its environment, else its built-in folders; in each, tls/ first.
std::vector<std::string> SwrastCandidates(const EnvironmentLookup& environment, const std::string& driverFolders,
                                          bool ownEnvironment) {
    std::string folders = driverFolders;
    if (ownEnvironment) {
        for (const char* name : {"LIBGL_DRIVERS_PATH", "LIBGL_DRIVERS_DIR"}) {
            if (const char* value = environment(name)) {
                folders = value;
                break;
            }
        }
    }
    std::vector<std::string> candidates;
    size_t begin = 0;
    while (begin <= folders.size()) {
        size_t end = folders.find(':', begin);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(begin, end - begin);
        // An empty entry names no folder; a relative one would depend on where the game was started.
        if (!folder.empty() && folder.front() == '/') {
            candidates.push_back(folder + "/tls/swrast_dri.so");
            candidates.push_back(folder + "/swrast_dri.so");
        }
        begin = end + 1;
    }
    return candidates;
}

}  // namespace

std::vector<PreloadLibrary> GlDriverLibraries(const EnvironmentLookup& environment, const std::string& driverFolders,
                                              bool ownEnvironment) {
    if (!SdlUsesGlx(environment) || !MesaLoadsSwrast(environment)) return {};
    std::vector<std::string> driver = SwrastCandidates(environment, driverFolders, ownEnvironment);
    if (driver.empty()) return {};
    const char* sdlLibrary = environment("SDL_OPENGL_LIBRARY");
    return {
        {{IsSet(sdlLibrary) ? sdlLibrary : "libGL.so.1"}, RTLD_NOW | RTLD_LOCAL},  // as SDL opens it
        {{"libGLX_mesa.so.0"}, RTLD_LAZY},                                           // as libglvnd does
        {std::move(driver), RTLD_NOW | RTLD_GLOBAL},                                 // as Mesa's loader does
    };
}

GlDriverPreload::~GlDriverPreload() { Wait(); }

void GlDriverPreload::Start() {
    if (loading_.joinable()) return;
    std::vector<PreloadLibrary> libraries =
        GlDriverLibraries([](const char* name) { return std::getenv(name); }, QV_MESA_DRIVER_FOLDERS,
                          geteuid() == getuid() && getegid() == getgid());
    if (libraries.empty()) return;
    loading_ = std::thread([this, libraries = std::move(libraries)] {
        // Behind every other thread of the launch: it takes what SDL's start and the world's
        // making leave of the cores (a best effort: refused, it loads at the usual priority).
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kLowestPriority);
        for (const PreloadLibrary& library : libraries) {
            for (const std::string& candidate : library.candidates) {
                // Kept open on purpose: the window's loaders find it loaded and take their own reference.
                if (dlopen(candidate.c_str(), library.dlopenFlags)) {
                    ++opened_;
                    break;
                }
            }
        }
    });
}

void GlDriverPreload::Wait() {
    if (loading_.joinable()) loading_.join();
}

}  // namespace qv
