#pragma once
// The store's files on disk: private folder and file, and setting an unreadable file aside.

#include <filesystem>
#include <string>

namespace qv {

// Makes sure the save folder exists, creating it (0700) and its parents when missing.
std::string PrepareSaveFolder(const std::filesystem::path& folder);

// Makes sure the folder of the database file and the file itself exist; what this call creates
// is readable by the owner only (folder 0700, file 0600). Returns an error text, empty on success.
std::string PrepareStoreFile(const std::filesystem::path& file);

// Renames the file (and its -wal companion) to "<name>.corrupt-YYYYMMDD-HHMMSS" in local time,
// adding "-2", "-3", ... when that name is taken, and removes its -shm index. Returns the new
// path, or an empty path with the reason in `error` when the rename failed.
std::filesystem::path SetAsideUnreadableFile(const std::filesystem::path& file, std::string& error);

}  // namespace qv
