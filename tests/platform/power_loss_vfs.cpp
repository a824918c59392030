/*
 * Installs itself as SQLite's default file layer, on top of the one that was default before, and
 * carries out every write on the real file while noting how to undo it and redo it. Write and
 * Truncate add to a list kept per path, and Sync and Delete drop that list, so it holds just what
 * a power cut could still take. PowerOn counts writes, truncations and syncs, and fails them from
 * the chosen call on. PowerCut then rewrites the real files by path. Open files point into this
 * object's method table, so it must outlive every connection opened through it.
 */
#include "tests/platform/power_loss_vfs.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace qv::test {

// The layer's file: ours first (SQLite sees it as a sqlite3_file), then the system's.
struct PowerLossVfs::File {
    // Has to stay the first member: SQLite hands back a sqlite3_file pointer, and Ours casts it
    // straight to this struct.
    sqlite3_file base;
    PowerLossVfs* owner;
    std::string path;  // empty for a file SQLite names none (temporary)
    sqlite3_file* real;
};

namespace {

PowerLossVfs::File* Ours(sqlite3_file* file) { return reinterpret_cast<PowerLossVfs::File*>(file); }
// The unit in which a write tears; a 4096-byte page makes eight pieces, each kept or lost on its
// own.
constexpr int kSector = 512;

// Reads up to amount bytes at offset with the system's layer; short reads come back short.
std::string ReadReal(sqlite3_file* real, int64_t offset, int64_t amount, int64_t size) {
    // Clamped to the file's size: 200 bytes asked at 4000 of a 4096-byte file give 96, and a range
    // wholly past the end gives none.
    const int64_t end = std::min(offset + amount, size);
    if (end <= offset) return {};
    std::string bytes(static_cast<size_t>(end - offset), '\0');
    real->pMethods->xRead(real, bytes.data(), static_cast<int>(bytes.size()), offset);
    return bytes;
}

void WriteAt(int fd, const std::string& bytes, int64_t offset) {
    if (bytes.empty()) return;
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
}

}  // namespace

PowerLossVfs::PowerLossVfs() {
    // Looked up before registering, or the layer would find itself and call itself without end.
    real_ = sqlite3_vfs_find(nullptr);
    // The copy keeps the system's functions for whatever is not replaced below, such as path
    // handling and time.
    vfs_ = *real_;
    vfs_.iVersion = 1;  // no xSetSystemCall and the like: the calls above are all it needs
    // SQLite allocates this many bytes per open file: our struct, with the system's own file right
    // behind it.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.zName = "power-loss";
    vfs_.pAppData = this;
    vfs_.xOpen = Open;
    vfs_.xDelete = Delete;
    methods_.iVersion = 2;  // shared memory for the log, no memory-mapped reads
    methods_.xClose = Close;
    methods_.xRead = Read;
    methods_.xWrite = Write;
    methods_.xTruncate = Truncate;
    methods_.xSync = Sync;
    methods_.xFileSize = FileSize;
    methods_.xLock = Lock;
    methods_.xUnlock = Unlock;
    methods_.xCheckReservedLock = CheckReservedLock;
    methods_.xFileControl = FileControl;
    methods_.xSectorSize = SectorSize;
    methods_.xDeviceCharacteristics = DeviceCharacteristics;
    methods_.xShmMap = ShmMap;
    methods_.xShmLock = ShmLock;
    methods_.xShmBarrier = ShmBarrier;
    methods_.xShmUnmap = ShmUnmap;
    // The 1 makes this the default, so a database opened without naming a layer goes through it.
    sqlite3_vfs_register(&vfs_, 1);
}

PowerLossVfs::~PowerLossVfs() { sqlite3_vfs_unregister(&vfs_); }

bool PowerLossVfs::cut() const {
    std::lock_guard lock(mutex_);
    return cut_;
}

uint64_t PowerLossVfs::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

// The call that reaches cutAt_ fails itself: with 3, two calls succeed and the third finds the
// power gone. With 0 the calls are only counted.
bool PowerLossVfs::PowerOn() {
    std::lock_guard lock(mutex_);
    if (!cut_ && cutAt_ > 0 && ++calls_ >= cutAt_) cut_ = true;
    else if (!cut_ && cutAt_ == 0) ++calls_;
    return !cut_;
}

// Order matters, as PowerCut undoes the list backwards and replays it forwards. Files without a
// name are left out, since PowerCut finds files by path.
void PowerLossVfs::Record(const std::string& path, Change change) {
    if (path.empty()) return;
    std::lock_guard lock(mutex_);
    unsynced_[path].push_back(std::move(change));
}

void PowerLossVfs::Synced(const std::string& path) {
    std::lock_guard lock(mutex_);
    unsynced_.erase(path);
}

// Without this, a new file under the same name would have the deleted file's changes undone and
// replayed on it.
void PowerLossVfs::Forget(const std::string& path) { Synced(path); }

void PowerLossVfs::PowerCut(std::mt19937_64& random) {
    std::lock_guard lock(mutex_);
    cut_ = true;
    for (auto& [path, changes] : unsynced_) {
        // No O_CREAT, so a file that no longer exists is skipped and not made anew.
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) continue;
        // Back to what was synced: every change undone, the last first.
        for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
            if (change->truncate) {
                // The file regains its length first, then the tail that was cut off.
                [[maybe_unused]] const int grown = ::ftruncate(fd, change->sizeBefore);
                WriteAt(fd, change->before, change->offset);
            } else {
                // Old bytes first, then the old length: 1024 bytes written at 3584 of a 4096-byte
                // file put back 512 and trim the file from 4608 to 4096.
                WriteAt(fd, change->before, change->offset);
                [[maybe_unused]] const int shrunk = ::ftruncate(fd, change->sizeBefore);
            }
        }
        // Then what the disk got of each, in order: all of it, none of it, or some sectors.
        for (const Change& change : changes) {
            // 0 keeps the change, 1 drops it, 2 tears it; a truncation cannot tear, so 2 keeps it
            // too.
            const int fate = static_cast<int>(random() % 3);
            if (fate == 1) continue;
            if (change.truncate) {
                [[maybe_unused]] const int cutBack = ::ftruncate(fd, change.offset);
                continue;
            }
            // Pieces count from the start of the write, so 1200 bytes split into 512, 512 and 176.
            for (size_t at = 0; at < change.after.size(); at += kSector) {
                if (fate == 2 && random() % 2 == 0) continue;
                WriteAt(fd, change.after.substr(at, kSector), change.offset + static_cast<int64_t>(at));
            }
        }
        ::close(fd);
    }
    unsynced_.clear();
}

int PowerLossVfs::Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<PowerLossVfs*>(vfs->pAppData);
    File* ours = Ours(file);
    // SQLite calls xClose after a failed open if this is set, so it stays null until the system's
    // open has succeeded.
    ours->base.pMethods = nullptr;
    ours->owner = self;
    // SQLite's memory is raw, so the string is constructed here and destroyed by hand in Close, or
    // below when the open fails.
    new (&ours->path) std::string(name ? name : "");
    ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
    const int rc = self->real_->xOpen(self->real_, name, ours->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        ours->path.~basic_string();
        return rc;
    }
    ours->base.pMethods = &self->methods_;
    return SQLITE_OK;
}

int PowerLossVfs::Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    auto* self = static_cast<PowerLossVfs*>(vfs->pAppData);
    // Gone with the power: the file stays as it is for PowerCut to judge.
    if (self->cut()) return SQLITE_IOERR_DELETE;
    self->Forget(name);
    return self->real_->xDelete(self->real_, name, syncDir);
}

// Works with the power gone as well, so that the real descriptor and the path are still released.
int PowerLossVfs::Close(sqlite3_file* file) {
    File* ours = Ours(file);
    const int rc = ours->real->pMethods ? ours->real->pMethods->xClose(ours->real) : SQLITE_OK;
    ours->path.~basic_string();
    return rc;
}

int PowerLossVfs::Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* real = Ours(file)->real;
    return real->pMethods->xRead(real, buffer, amount, offset);
}

int PowerLossVfs::Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    File* ours = Ours(file);
    // Asked before PowerOn, so a refused write is neither counted nor recorded.
    if (ours->owner->full_) return SQLITE_FULL;
    if (!ours->owner->PowerOn()) return SQLITE_IOERR_WRITE;
    sqlite3_int64 size = 0;
    // Size and old bytes must be taken before the real write replaces them.
    ours->real->pMethods->xFileSize(ours->real, &size);
    Change change;
    change.offset = offset;
    change.sizeBefore = size;
    change.before = ReadReal(ours->real, offset, amount, size);
    change.after.assign(static_cast<const char*>(buffer), static_cast<size_t>(amount));
    ours->owner->Record(ours->path, std::move(change));
    return ours->real->pMethods->xWrite(ours->real, buffer, amount, offset);
}

int PowerLossVfs::Truncate(sqlite3_file* file, sqlite3_int64 size) {
    File* ours = Ours(file);
    if (!ours->owner->PowerOn()) return SQLITE_IOERR_TRUNCATE;
    sqlite3_int64 before = 0;
    ours->real->pMethods->xFileSize(ours->real, &before);
    Change change;
    change.truncate = true;
    change.offset = size;
    change.sizeBefore = before;
    // From 8192 down to 4096 this saves the last 4096 bytes; when the file grows, the amount is
    // negative and nothing is read.
    change.before = ReadReal(ours->real, size, before - size, before);
    ours->owner->Record(ours->path, std::move(change));
    return ours->real->pMethods->xTruncate(ours->real, size);
}

int PowerLossVfs::Sync(sqlite3_file* file, int flags) {
    File* ours = Ours(file);
    if (!ours->owner->PowerOn()) return SQLITE_IOERR_FSYNC;
    const int rc = ours->real->pMethods->xSync(ours->real, flags);
    if (rc != SQLITE_OK) return rc;
    // Reached only when the real sync succeeded; after a failure the changes can still be lost.
    ours->owner->Synced(ours->path);
    // Runs with the mutex released, so the callback may call cut() or calls().
    if (ours->path.ends_with("-wal") && ours->owner->onLogSync_) ours->owner->onLogSync_();
    return SQLITE_OK;
}

int PowerLossVfs::FileSize(sqlite3_file* file, sqlite3_int64* size) {
    sqlite3_file* real = Ours(file)->real;
    return real->pMethods->xFileSize(real, size);
}

// Locks are not counted and still work after the cut, so SQLite can close its files in order.
int PowerLossVfs::Lock(sqlite3_file* file, int level) {
    sqlite3_file* real = Ours(file)->real;
    return real->pMethods->xLock(real, level);
}

int PowerLossVfs::Unlock(sqlite3_file* file, int level) {
    sqlite3_file* real = Ours(file)->real;
    return real->pMethods->xUnlock(real, level);
}

int PowerLossVfs::CheckReservedLock(sqlite3_file* file, int* out) {
    sqlite3_file* real = Ours(file)->real;
    return real->pMethods->xCheckReservedLock(real, out);
}

int PowerLossVfs::FileControl(sqlite3_file* file, int op, void* arg) {
    sqlite3_file* real = Ours(file)->real;
    // Growing a file ahead of its writes would change it behind this layer's back.
    if (op == SQLITE_FCNTL_SIZE_HINT || op == SQLITE_FCNTL_CHUNK_SIZE) return SQLITE_OK;
    return real->pMethods->xFileControl(real, op, arg);
}

int PowerLossVfs::SectorSize(sqlite3_file* file) {
    sqlite3_file* real = Ours(file)->real;
    return real->pMethods->xSectorSize(real);
}

int PowerLossVfs::DeviceCharacteristics(sqlite3_file* file) {
    sqlite3_file* real = Ours(file)->real;
    // A write may tear anywhere within its own bytes, never beyond them.
    return real->pMethods->xDeviceCharacteristics(real) & ~(SQLITE_IOCAP_ATOMIC | SQLITE_IOCAP_SAFE_APPEND |
                                                          SQLITE_IOCAP_SEQUENTIAL);
}

// Shared memory goes straight through, unrecorded: SQLite rebuilds this index from the log when it
// recovers.
int PowerLossVfs::ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    sqlite3_file* real = Ours(file)->real;
    return real->pMethods->xShmMap(real, region, size, extend, out);
}

int PowerLossVfs::ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    sqlite3_file* real = Ours(file)->real;
    return real->pMethods->xShmLock(real, offset, n, flags);
}

void PowerLossVfs::ShmBarrier(sqlite3_file* file) {
    sqlite3_file* real = Ours(file)->real;
    real->pMethods->xShmBarrier(real);
}

int PowerLossVfs::ShmUnmap(sqlite3_file* file, int deleteFlag) {
    sqlite3_file* real = Ours(file)->real;
    return real->pMethods->xShmUnmap(real, deleteFlag);
}

}  // namespace qv::test
