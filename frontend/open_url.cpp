#include "frontend/open_url.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

extern char** environ;

namespace qv {

bool IsWebAddress(const std::string& url) {
    auto startsWith = [&](const char* prefix) { return url.rfind(prefix, 0) == 0; };
    size_t scheme = startsWith("https://") ? 8 : startsWith("http://") ? 7 : 0;
    if (scheme == 0 || url.size() == scheme) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

#ifdef __EMSCRIPTEN__
// In a browser a web page opens in a new tab, which knows nothing of the game's page.
EM_JS(int, OpenInNewTab, (const char* url), {
    return window.open(UTF8ToString(url), '_blank', 'noopener') ? 1 : 0;
});
#endif

bool OpenUrl(const std::string& url) {
    if (!IsWebAddress(url)) return false;
#ifdef __EMSCRIPTEN__
    // noopener makes window.open return null even when the tab opened.
    OpenInNewTab(url.c_str());
    return true;
#else
    std::string program = "xdg-open";
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    // Reaped off the frame loop so the game never waits for the browser.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
#endif
}

}  // namespace qv
