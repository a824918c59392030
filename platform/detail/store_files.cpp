#include "platform/detail/store_files.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace fs = std::filesystem;

namespace {

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

std::string LocalTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool Exists(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

// A free name for the set-aside copy: neither it nor its -wal companion may exist yet.
fs::path FreeAsideName(const fs::path& file) {
    const std::string stem = ".corrupt-" + LocalTimestamp();
    for (int counter = 1;; ++counter) {
        const std::string suffix = counter == 1 ? stem : stem + "-" + std::to_string(counter);
        const fs::path candidate = WithSuffix(file, suffix);
        if (!Exists(candidate) && !Exists(WithSuffix(candidate, "-wal"))) return candidate;
    }
}

}  // namespace

std::string PrepareSaveFolder(const fs::path& folder) {
    if (!folder.empty() && !Exists(folder)) {
        std::error_code error;
        if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), error);
        if (error) return "cannot create " + folder.parent_path().string() + ": " + error.message();
        // Saved progress is the player's own business: nobody else may list or read it.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return "cannot create " + folder.string() + ": " + std::strerror(errno);
    }
    return {};
}

std::string PrepareStoreFile(const fs::path& file) {
    if (std::string error = PrepareSaveFolder(file.parent_path()); !error.empty()) return error;
    // Creating the file here, not in SQLite, fixes its mode; SQLite gives -wal and -shm the same.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot open " + file.string() + ": " + std::strerror(errno);
    ::close(fd);
    return {};
}

fs::path SetAsideUnreadableFile(const fs::path& file, std::string& error) {
    const fs::path aside = FreeAsideName(file);
    std::error_code renameError;
    fs::rename(file, aside, renameError);
    if (renameError) {
        error = renameError.message();
        return {};
    }
    // An old log replayed onto the fresh file would bring the broken pages back, so it goes too.
    const fs::path wal = WithSuffix(file, "-wal");
    if (Exists(wal)) fs::rename(wal, WithSuffix(aside, "-wal"), renameError);
    std::error_code ignored;
    fs::remove(WithSuffix(file, "-shm"), ignored);  // only an index of the -wal file, rebuilt on open
    return aside;
}

}  // namespace qv
