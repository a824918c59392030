// Arbitrary bytes as the saved progress file: the store either loads what it can read or sets
// the file aside, and then reads, writes and closes without fault.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/log.h"
#include "platform/store.h"

namespace {

// A folder of its own for the run, removed when the fuzzer exits.
class ScratchFolder {
public:
    ScratchFolder() {
        // In memory when the machine has it: each run syncs the file, and a disk makes that slow.
        std::error_code error;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "store-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

const std::filesystem::path& ScratchDir() {
    static const ScratchFolder folder;
    return folder.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& dir = ScratchDir();
    for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(entry.path());
    const std::filesystem::path file = dir / qv::Store::kFileName;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    qv::Log log;
    {
        qv::Store store(file, log);
        for (const char* key : {"cCoins", "HighScore", "CurrentMissions", "Stat_DistanceRun", "LastTime", ""}) {
            (void)store.GetInt(key);
            (void)store.GetFloat(key);
            (void)store.GetString(key);
        }
        store.AddToInt("Stat_DistanceRun", 1);
        store.SetString("CurrentMissions", "123");
        store.DeleteKey("cCoins");
        (void)store.warnings();
    }
    // What was saved reads back.
    qv::Store again(file, log);
    if (again.IsPersistent() && again.GetString("CurrentMissions") != "123") __builtin_trap();
    return 0;
}
