// Writes the store fuzzer's starting corpus into a folder: saves as the game writes them, one
// with rows of the wrong kind, and an empty file. Random bytes alone seldom make an SQLite file.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sqlite3.h>

#include "platform/log.h"
#include "platform/store.h"

namespace fs = std::filesystem;

namespace {

// Makes a save in a scratch folder and copies its main file, log checkpointed in, to target.
template <typename Fill>
bool MakeSeed(const fs::path& target, Fill fill) {
    const fs::path scratch = target.string() + ".scratch";
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const fs::path file = scratch / qv::Store::kFileName;
    {
        qv::Log log;
        qv::Store store(file, log);
        fill(store, file);
    }
    std::error_code error;
    fs::copy_file(file, target, fs::copy_options::overwrite_existing, error);
    fs::remove_all(scratch);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: store_fuzz_seeds FOLDER\n");
        return 2;
    }
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    bool ok = MakeSeed(folder / "played.db", [](qv::Store& store, const fs::path&) {
        store.SetInt("cCoins", 1234);
        store.SetFloat("HighScore", 98.5f);
        store.SetString("CurrentMissions", "123");
        store.SetString("LastTime", "638400000000000000");
        for (int rank = 1; rank <= 10; ++rank) store.SetInt("HighScore" + std::to_string(rank) + "score", 100 - rank);
    });
    ok = MakeSeed(folder / "bad-rows.db", [](qv::Store& store, const fs::path& file) {
        store.SetInt("cCoins", 7);
        store.Flush();
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db,
                     "INSERT INTO kv VALUES('a', 0, 'text'), ('b', 1, 3000000000), ('c', 2, x'00ff'),"
                     "('d', 9, 1.5), ('e', 0, NULL)",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }) && ok;
    std::ofstream(folder / "empty.db", std::ios::binary);
    return ok ? 0 : 1;
}
