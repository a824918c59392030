#pragma once
// A file layer under SQLite that plays a power cut, as SQLite's own crash tests do. It passes
// every call to the system's layer and remembers each write and truncation a file has had since
// its last sync (with the bytes it replaced). At the chosen moment the power goes: that call and
// every later one that would change a file fails. PowerCut() then rewrites each file as a disk
// might have left it: what was synced stays; of what was not, each write is kept, dropped or
// torn (some of its 512-byte sectors written, the rest not), at random. It can also answer "no
// space" to every write for as long as a test says.
//
// It is SQLite's default layer from its construction to its destruction; one at a time.

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace qv::test {

class PowerLossVfs {
public:
    PowerLossVfs();
    ~PowerLossVfs();
    PowerLossVfs(const PowerLossVfs&) = delete;
    PowerLossVfs& operator=(const PowerLossVfs&) = delete;

    // The power goes at the n-th call that changes or syncs a file (1 = the first); 0: never.
    void CutAtCall(uint64_t n) { cutAt_ = n; }
    // Every write answers "disk full" (and changes nothing) while set.
    void SetDiskFull(bool full) { full_ = full; }
    // Called after each successful sync of a log ("-wal") file: what was committed is durable.
    void OnLogSync(std::function<void()> onSync) { onLogSync_ = std::move(onSync); }

    bool cut() const;
    uint64_t calls() const;
    // Rewrites the files as the power cut left them; call once no connection is open.
    void PowerCut(std::mt19937_64& random);

    struct File;  // the layer's open file

private:
    struct Change {
        bool truncate = false;
        int64_t offset = 0;       // write: where; truncate: the new size
        std::string before;       // the bytes it replaced (a truncate: the bytes it cut off)
        std::string after;        // the bytes it wrote
        int64_t sizeBefore = 0;   // the file's size before it
    };

    // The next call that changes a file: false when the power has gone (at this call or before).
    bool PowerOn();
    void Record(const std::string& path, Change change);
    void Synced(const std::string& path);
    void Forget(const std::string& path);

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags);
    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir);
    static int Close(sqlite3_file* file);
    static int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset);
    static int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset);
    static int Truncate(sqlite3_file* file, sqlite3_int64 size);
    static int Sync(sqlite3_file* file, int flags);
    static int FileSize(sqlite3_file* file, sqlite3_int64* size);
    static int Lock(sqlite3_file* file, int level);
    static int Unlock(sqlite3_file* file, int level);
    static int CheckReservedLock(sqlite3_file* file, int* out);
    static int FileControl(sqlite3_file* file, int op, void* arg);
    static int SectorSize(sqlite3_file* file);
    static int DeviceCharacteristics(sqlite3_file* file);
    static int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out);
    static int ShmLock(sqlite3_file* file, int offset, int n, int flags);
    static void ShmBarrier(sqlite3_file* file);
    static int ShmUnmap(sqlite3_file* file, int deleteFlag);

    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    sqlite3_io_methods methods_{};
    mutable std::mutex mutex_;  // the store's writer and checkpoint threads both call in
    uint64_t cutAt_ = 0;
    uint64_t calls_ = 0;
    bool cut_ = false;
    std::atomic<bool> full_{false};
    std::function<void()> onLogSync_;
    std::map<std::string, std::vector<Change>> unsynced_;  // by path
};

}  // namespace qv::test
