#pragma once
// Files only this user may read: a folder of the game's own under the user's cache folder,
// made 0700 and refused when it is a link or someone else's, and files written into it without
// following links and replaced in one step.

#include <filesystem>
#include <string>
#include <vector>

namespace qv {

// $XDG_CACHE_HOME/quorvane/<name>, else ~/.cache/quorvane/<name>, created 0700 when missing.
// False with a reason in error when it cannot be made safely.
bool PrivateCacheFolder(const std::string& name, std::filesystem::path& folder, std::string& error);
// Writes bytes to folder/fileName (mode 0600) through a temporary file renamed over it.
bool WritePrivateFile(const std::filesystem::path& folder, const std::string& fileName,
                      const std::vector<unsigned char>& bytes, std::string& error);

}  // namespace qv
