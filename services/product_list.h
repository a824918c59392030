#pragma once
// The purchase service's product list, a JSON file in the content:
//   {"products": [{"name": "coins1000", "type": "consumable", "value": 1000, "active": true}, ...]}
// type is "consumable", "non_consumable" or "subscription"; active defaults to true.

#include <filesystem>
#include <string>
#include <vector>

#include "services/purchasing.h"

namespace qv {

// Parses a list; false with a message naming the fault (bad JSON, a missing or mistyped field,
// a value below 0, a name given twice). products is left empty on failure.
bool ParseProductList(const std::string& json, std::vector<StoreProduct>& products, std::string& error);
bool LoadProductList(const std::filesystem::path& file, std::vector<StoreProduct>& products, std::string& error);

}  // namespace qv
