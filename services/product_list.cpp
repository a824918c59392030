/*
 * Turns JSON text into store products, checking each entry before accepting it. The file loader
 * reads the whole text and passes it to the parser, then puts the file name before a parse error.
 * The caller's list is emptied first and filled only once the last entry has passed, so it never
 * holds half a list.
 */
#include "services/product_list.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace qv {

namespace {

// Leaves type unchanged when the text matches none of the three spellings, which are
// case-sensitive.
bool ReadType(const std::string& text, ProductType& type) {
    if (text == "consumable") type = ProductType::Consumable;
    else if (text == "non_consumable") type = ProductType::NonConsumable;
    else if (text == "subscription") type = ProductType::Subscription;
    else return false;
    return true;
}

}  // namespace

bool ParseProductList(const std::string& json, std::vector<StoreProduct>& products, std::string& error) {
    products.clear();
    // With exceptions turned off, bad JSON yields a discarded value to test instead of a throw.
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded()) {
        error = "product list is not valid JSON";
        return false;
    }
    if (!root.is_object() || !root.contains("products") || !root["products"].is_array()) {
        error = "product list has no \"products\" array";
        return false;
    }
    std::vector<StoreProduct> read;
    std::set<std::string> names;
    size_t index = 0;
    for (const auto& entry : root["products"]) {
        // Positions in messages count from zero: the first entry is "product 0".
        const std::string where = "product " + std::to_string(index++);
        // The presence tests come first because reading a missing key through a const JSON object
        // is not allowed. A number such as 10.0 is not an integer here and is refused.
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || !entry.contains("value") ||
            !entry["value"].is_number_integer()) {
            error = where + " needs a text \"name\" and a whole-number \"value\"";
            return false;
        }
        StoreProduct product;
        product.name = entry["name"].get<std::string>();
        // Read wide and range-checked before narrowing: 2147483647 passes, while 2147483648 is
        // refused instead of wrapping to a negative int.
        const auto value = entry["value"].get<long long>();
        if (product.name.empty() || value < 0 || value > INT32_MAX) {
            error = where + " has an empty name or a value outside 0 to 2147483647";
            return false;
        }
        product.value = static_cast<int>(value);
        // ReadType stores the type as part of this test; with no "type" field the product stays
        // Consumable.
        if (entry.contains("type") && (!entry["type"].is_string() || !ReadType(entry["type"].get<std::string>(), product.type))) {
            error = where + " (" + product.name + ") has an unknown type";
            return false;
        }
        if (entry.contains("active")) {
            if (!entry["active"].is_boolean()) {
                error = where + " (" + product.name + ") has an \"active\" that is not true or false";
                return false;
            }
            product.active = entry["active"].get<bool>();
        }
        // insert reports false for a name already present. Names must be unique because purchases
        // look products up by name.
        if (!names.insert(product.name).second) {
            error = "product " + product.name + " is listed twice";
            return false;
        }
        read.push_back(product);
    }
    products = std::move(read);
    return true;
}

bool LoadProductList(const std::filesystem::path& file, std::vector<StoreProduct>& products, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        products.clear();
        error = "cannot read the product list " + file.string();
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!ParseProductList(text.str(), products, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

}  // namespace qv
