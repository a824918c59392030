#pragma once
// The coin shop's price list: what each of the four purchases adds and costs in Bytes.

#include <array>
#include <string_view>

namespace qv {

struct ShopItem {
    std::string_view name;  // the part of the purchase operation's name after "Purchase"
    int amount;
    int price;
};

inline constexpr std::array kShopItems = {
    ShopItem{"Magnet", 5, 1000},
    ShopItem{"Shield", 5, 5000},
    ShopItem{"JetPack", 5, 2500},
    ShopItem{"Revive", 1, 10000},
};

// The item of that name, or nullptr.
inline const ShopItem* FindShopItem(std::string_view name) {
    for (const ShopItem& item : kShopItems)
        if (item.name == name) return &item;
    return nullptr;
}

}  // namespace qv
