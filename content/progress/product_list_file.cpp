/*
 * Picks the product list's path; an empty environment variable counts as unset.
 */
#include "content/progress/product_list_file.h"

#include <cstdlib>

namespace qv {

std::filesystem::path ProductListFile() {
    if (const char* file = std::getenv("QUORVANE_PRODUCT_LIST"); file && *file) return file;
    return std::filesystem::path(QV_CONTENT_DATA_DIR) / "products.json";
}

}  // namespace qv
