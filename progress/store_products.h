#pragma once
// The eight in-app products by name, numbered 0 (coins1000) to 7 (revive10), and what each
// one credits.

#include <array>
#include <string_view>

namespace qv {

enum class ProductCredit { Bytes, Revives };

struct ProductName {
    std::string_view name;
    ProductCredit credit;
};

inline constexpr std::array kProducts = {
    ProductName{"coins1000", ProductCredit::Bytes},  ProductName{"coins10000", ProductCredit::Bytes},
    ProductName{"coins50000", ProductCredit::Bytes}, ProductName{"coins100000", ProductCredit::Bytes},
    ProductName{"revive1", ProductCredit::Revives},  ProductName{"revive3", ProductCredit::Revives},
    ProductName{"revive5", ProductCredit::Revives},  ProductName{"revive10", ProductCredit::Revives},
};

// The product's number, or -1 for a name that is none of the eight.
inline int ProductNumber(std::string_view name) {
    for (size_t i = 0; i < kProducts.size(); ++i)
        if (kProducts[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace qv
