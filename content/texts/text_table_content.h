#pragma once
// The localized text table's content: the texts file in the data folder.

#include <filesystem>

namespace qv {

class World;

inline constexpr const char* kTextTableName = "TextTable";

// QUORVANE_TEXTS when set, else texts.json in the content's data folder.
std::filesystem::path TextTableFile();
// Creates the table (surviving scene loads) unless one exists. A file that cannot be read is
// logged as an error; the table then answers every word id with the id itself.
void AddTextTable(World& world);

}  // namespace qv
