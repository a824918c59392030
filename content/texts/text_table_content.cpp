#include "content/texts/text_table_content.h"

#include <cstdlib>
#include <string>

#include "platform/world.h"
#include "services/text_table.h"

namespace qv {

std::filesystem::path TextTableFile() {
    if (const char* file = std::getenv("QUORVANE_TEXTS"); file && *file) return file;
    return std::filesystem::path(QV_CONTENT_DATA_DIR) / "texts.json";
}

void AddTextTable(World& world) {
    if (TextTable::instance(world)) return;
    world.Create(Template{kTextTableName, [&world](GameObject& root) {
                     std::string error;
                     if (!root.AddComponent<TextTable>().LoadFile(TextTableFile(), error)) world.log().Error(error);
                 }},
                 {}, Quat::Identity());
}

}  // namespace qv
