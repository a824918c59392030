#pragma once
// The localized text table's content: the texts file in the data folder.

#include <filesystem>
#include <vector>

namespace qv {

class World;

inline constexpr const char* kTextTableName = "TextTable";

// QUORVANE_TEXTS when set, else texts.json in the content's data folder.
std::filesystem::path TextTableFile();
// Files beside the table whose words join it (texts_access.json: the accessibility options').
std::vector<std::filesystem::path> TextSupplementFiles();
// Creates the table (surviving scene loads) unless one exists, with the supplements' words. A file that cannot be read is
// logged as an error; the table then answers every word id with the id itself.
void AddTextTable(World& world);

}  // namespace qv
