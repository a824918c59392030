// Which GL libraries the window's driver preload opens: only those the window will load, found
// in the folders Mesa's loader searches, and nothing when the environment leaves it open.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <map>
#include <string>
#include <vector>

#include "frontend/gl_driver_preload.h"

namespace qv {
namespace {

// Two folders, so that the tests can also check the order in which they are searched.
constexpr const char* kBuiltIn = "/mesa/dri:/usr/lib/dri";

struct Environment {
    std::map<std::string, std::string> values;
    // The lookup keeps a pointer to this object and hands out pointers into its map, so it must
    // not outlive the Environment. Software().lookup() written as an argument works because the
    // temporary lives until the whole call has finished.
    EnvironmentLookup lookup() const {
        return [this](const char* name) {
            auto found = values.find(name);
            // Null for an absent name, as getenv answers, so unset stays distinct from set but
            // empty.
            return found == values.end() ? nullptr : found->second.c_str();
        };
    }
};

// A software-rendering X11 session with the given variables added (an empty value unsets one).
Environment Software(std::map<std::string, std::string> extra = {}) {
    Environment environment{{{"DISPLAY", ":1"}, {"LIBGL_ALWAYS_SOFTWARE", "1"}}};
    for (auto& [name, value] : extra) {
        // Erasing is what lets a case take away a default such as DISPLAY; it also means a
        // variable that is set but empty cannot be expressed through this helper.
        if (value.empty()) environment.values.erase(name);
        else environment.values[name] = value;
    }
    return environment;
}

TEST(GlDriverPreload, SoftwareRenderingOnX11LoadsSdlsGlLibraryMesasVendorAndSwrastTheWayTheirLoadersDo) {
    const std::vector<PreloadLibrary> libraries = GlDriverLibraries(Software().lookup(), kBuiltIn);
    // The order matters to the other tests too: SDL's library is read from the front of the list
    // and the driver from the back.
    ASSERT_EQ(libraries.size(), 3u);
    EXPECT_EQ(libraries[0].candidates, std::vector<std::string>{"libGL.so.1"});
    EXPECT_EQ(libraries[0].dlopenFlags, RTLD_NOW | RTLD_LOCAL);
    EXPECT_EQ(libraries[1].candidates, std::vector<std::string>{"libGLX_mesa.so.0"});
    // Each folder's tls subfolder comes before the folder itself, and both come before the next
    // folder in the list.
    EXPECT_EQ(libraries[2].candidates, (std::vector<std::string>{"/mesa/dri/tls/swrast_dri.so", "/mesa/dri/swrast_dri.so",
                                                                 "/usr/lib/dri/tls/swrast_dri.so",
                                                                 "/usr/lib/dri/swrast_dri.so"}));
    // Global, unlike libGL above: the driver's symbols become available to libraries loaded after
    // it.
    EXPECT_EQ(libraries[2].dlopenFlags, RTLD_NOW | RTLD_GLOBAL);
}

TEST(GlDriverPreload, NothingIsLoadedUnlessTheEnvironmentPinsDownMesasSoftwareDriverUnderGlx) {
    struct Case {
        std::map<std::string, std::string> change;
        bool loads;
    };
    // Flags count by their value, not by being present: TRUE and yes turn software rendering on,
    // while 0, false and an unknown word leave it off. In the same way a 0 in the indirect or EGL
    // flag does not stop the preload.
    const Case cases[] = {
        {{}, true},
        {{{"LIBGL_ALWAYS_SOFTWARE", ""}}, false},  // the X server picks the driver: a real GPU's
        {{{"LIBGL_ALWAYS_SOFTWARE", "0"}}, false},
        {{{"LIBGL_ALWAYS_SOFTWARE", "false"}}, false},
        {{{"LIBGL_ALWAYS_SOFTWARE", "maybe"}}, false},
        {{{"LIBGL_ALWAYS_SOFTWARE", "TRUE"}}, true},
        {{{"LIBGL_ALWAYS_SOFTWARE", "yes"}}, true},
        {{{"LIBGL_ALWAYS_INDIRECT", "1"}}, false},  // indirect rendering loads no driver
        {{{"LIBGL_ALWAYS_INDIRECT", "0"}}, true},
        {{{"__GLX_VENDOR_LIBRARY_NAME", "nvidia"}}, false},
        {{{"__GLX_VENDOR_LIBRARY_NAME", "mesa"}}, true},
        {{{"MESA_LOADER_DRIVER_OVERRIDE", "zink"}}, false},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", "wayland-0"}}, false},  // SDL on Wayland goes through EGL
        {{{"SDL_VIDEODRIVER", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}}, false},
        {{{"SDL_VIDEODRIVER", "X11"}}, true},
        {{{"SDL_VIDEO_X11_FORCE_EGL", "1"}}, false},
        {{{"SDL_VIDEO_X11_FORCE_EGL", "0"}}, true},
    };
    for (const Case& c : cases) {
        std::string named;
        for (const auto& [name, value] : c.change) named += name + "=" + value + " ";
        // Only empty or not is compared here; what a non-empty list holds is checked by the test
        // above.
        EXPECT_EQ(!GlDriverLibraries(Software(c.change).lookup(), kBuiltIn).empty(), c.loads) << named;
    }
}

TEST(GlDriverPreload, DriverFoldersComeFromTheEnvironmentOnlyWhenTheProcessMayTrustIt) {
    const auto driver = [](const Environment& environment, const std::string& builtIn, bool own) {
        const std::vector<PreloadLibrary> libraries = GlDriverLibraries(environment.lookup(), builtIn, own);
        // The driver is the last entry. An empty list is answered first because back() on an empty
        // vector is undefined.
        return libraries.empty() ? std::vector<std::string>{} : libraries.back().candidates;
    };
    // Of the four entries only /a and /b are usable: the empty one between the two colons and the
    // relative one must be dropped.
    const Environment path = Software({{"LIBGL_DRIVERS_PATH", "/a::relative/dri:/b"}});
    // The variable replaces the built-in folders rather than going in front of them, so nothing
    // under /mesa/dri is expected.
    EXPECT_EQ(driver(path, kBuiltIn, true), (std::vector<std::string>{"/a/tls/swrast_dri.so", "/a/swrast_dri.so",
                                                                      "/b/tls/swrast_dri.so", "/b/swrast_dri.so"}));
    // With the last argument false the same variable is ignored and only the built-in folder is
    // searched.
    EXPECT_EQ(driver(path, "/mesa/dri", false),
              (std::vector<std::string>{"/mesa/dri/tls/swrast_dri.so", "/mesa/dri/swrast_dri.so"}));
    // The older name counts when the newer is not set.
    EXPECT_EQ(driver(Software({{"LIBGL_DRIVERS_DIR", "/old"}}), kBuiltIn, true),
              (std::vector<std::string>{"/old/tls/swrast_dri.so", "/old/swrast_dri.so"}));
    // No folder to look in: nothing to load, not a guess.
    EXPECT_TRUE(driver(Software(), "", true).empty());
    // Both entries are dropped, one relative and one empty. The variable still counts as set, so
    // the built-in folders do not step in and the whole list comes back empty.
    EXPECT_TRUE(driver(Software({{"LIBGL_DRIVERS_PATH", "relative:"}}), kBuiltIn, true).empty());
}

TEST(GlDriverPreload, SdlsGlLibraryIsTheOneItIsToldToOpen) {
    const std::vector<PreloadLibrary> libraries =
        GlDriverLibraries(Software({{"SDL_OPENGL_LIBRARY", "/opt/gl/libGL.so.1"}}).lookup(), kBuiltIn);
    ASSERT_FALSE(libraries.empty());
    // The given path is the sole candidate: the default libGL.so.1 is not kept behind it as a
    // second try.
    EXPECT_EQ(libraries.front().candidates, std::vector<std::string>{"/opt/gl/libGL.so.1"});
}

}  // namespace
}  // namespace qv
