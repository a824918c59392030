#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "platform/store.h"

namespace qv {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// $HOME, or the account's home when it is unset (services started without a login shell).
std::filesystem::path HomeDir() {
    const std::string home = Environment("HOME");
    if (!home.empty()) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

}  // namespace

std::filesystem::path ResolveSaveDir(const std::string& cliSaveDir) {
    if (!cliSaveDir.empty()) return cliSaveDir;
    const std::string fromEnvironment = Environment("QUORVANE_SAVE_DIR");
    if (!fromEnvironment.empty()) return fromEnvironment;
    // The XDG rules say a relative value is invalid and must be ignored.
    const std::filesystem::path dataHome = Environment("XDG_DATA_HOME");
    if (dataHome.is_absolute()) return dataHome / "quorvane";
    const std::filesystem::path home = HomeDir();
    // With no home at all, the working directory is the only place left.
    return (home.empty() ? std::filesystem::path(".") : home) / ".local" / "share" / "quorvane";
}

}  // namespace qv
