/*
 * Finds the user's cache folder, makes the game's own folders in it, and writes files there by
 * filling a temporary file and renaming it. Each folder level is checked after creation, whether
 * or not it was there before. Failures come back as false with a message, without exceptions for
 * the checked system calls.
 */
#include "services/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace qv {

namespace {

// One level: made 0700 when missing; must then be a real directory of ours.
bool MakeOwnDirectory(const std::filesystem::path& dir, bool privateMode, std::string& error) {
    // An existing entry is not an error here, because the checks below decide whether it is
    // acceptable.
    if (mkdir(dir.c_str(), privateMode ? 0700 : 0755) != 0 && errno != EEXIST) {
        error = "cannot create " + dir.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    // lstat looks at the entry itself, so a symbolic link fails the directory test even when it
    // points to a directory.
    if (lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) {
        error = dir.string() + " is not a folder of this user";
        return false;
    }
    // A folder left at 0755 has 0755 & 077 = 055, so it is tightened to 0700.
    if (privateMode && (info.st_mode & 077) != 0 && chmod(dir.c_str(), 0700) != 0) {
        error = "cannot make " + dir.string() + " private: " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

bool PrivateCacheFolder(const std::string& name, std::filesystem::path& folder, std::string& error) {
    std::filesystem::path base;
    // Only absolute paths count; a relative XDG_CACHE_HOME falls through to HOME.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/') {
        base = cache;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        base = std::filesystem::path(home) / ".cache";
    } else {
        error = "neither XDG_CACHE_HOME nor HOME names a folder";
        return false;
    }
    std::error_code ignored;
    // The error can be ignored: if base is still missing, mkdir below fails and reports why.
    std::filesystem::create_directories(base, ignored);
    const std::filesystem::path game = base / "quorvane";
    if (!MakeOwnDirectory(game, true, error)) return false;
    // folder is assigned before its check, so callers may use it only when the result is true.
    folder = game / name;
    return MakeOwnDirectory(folder, true, error);
}

bool WritePrivateFile(const std::filesystem::path& folder, const std::string& fileName,
                      const std::vector<unsigned char>& bytes, std::string& error) {
    const std::filesystem::path target = folder / fileName;
    std::string temporary = (folder / (fileName + ".XXXXXX")).string();
    // mkstemp replaces the X's in the string and creates a new file with mode 0600. It sits beside
    // the target because rename cannot cross file systems.
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        error = "cannot write in " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    size_t written = 0;
    // write may take fewer bytes than asked, so the loop continues from the first unwritten byte.
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    // The data is flushed before the rename, so the final name is not given to contents still
    // waiting to be written.
    const bool ok = written == bytes.size() && fsync(fd) == 0;
    close(fd);
    if (!ok || rename(temporary.c_str(), target.c_str()) != 0) {
        error = "cannot write " + target.string() + ": " + std::strerror(errno);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace qv
