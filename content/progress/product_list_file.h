#pragma once
// Where the purchase service's product list lives in the content.

#include <filesystem>

namespace qv {

// QUORVANE_PRODUCT_LIST when set, else the list in the content's data folder.
std::filesystem::path ProductListFile();

}  // namespace qv
