#pragma once
// Bytes that only grow at their end, as a session's record does for hours: kept in a file while
// one can be written, so that a long session's record costs no memory, and in memory before a
// file is given, or once writing it fails (a full disk), with nothing lost.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/chunked_list.h"
#include "platform/file_calls.h"

namespace qv {

class RecordSpool {
public:
    RecordSpool() = default;
    ~RecordSpool();
    RecordSpool(const RecordSpool&) = delete;
    RecordSpool& operator=(const RecordSpool&) = delete;
    // The file goes with the bytes.
    RecordSpool(RecordSpool&& other) noexcept;
    RecordSpool& operator=(RecordSpool&& other) noexcept;

    // Moves the bytes so far to a new file in folder and keeps what comes in there. The file is
    // private (0600) and has no name once open, so that no crash leaves it behind. False with the
    // reason when it cannot be made: the bytes stay in memory.
    bool MoveToFile(const std::filesystem::path& folder, std::string& error, FileCalls& calls = SystemFileCalls());

    void Append(std::string_view bytes);
    std::size_t size() const { return fileBytes_ + memory_.size(); }
    bool inFile() const { return fd_ >= 0; }
    // Appends every byte kept so far to out.
    void CopyTo(std::string& out) const;

private:
    // Reads the file back into memory and closes it; what it held is kept on from there.
    void FallBackToMemory();
    bool ReadFile(std::string& out) const;

    FileCalls* calls_ = nullptr;
    int fd_ = -1;
    std::size_t fileBytes_ = 0;  // written to the file in full
    ChunkedList<char, 1 << 16> memory_;
};

}  // namespace qv
