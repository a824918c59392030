#pragma once
// The stock on the shop's item page: beside each item, how many the player holds ("in stock: 5"),
// in the player's language, kept current while the page is shown.

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/widgets.h"

namespace qv {

class ShopStock : public Behaviour {
public:
    Ref<Text> magnets;
    Ref<Text> shields;
    Ref<Text> jetPacks;
    Ref<Text> revives;

    void OnEnable() override { Refresh(); }
    // Every frame, so a purchase or a language change shows at once.
    void OnFrame() override { Refresh(); }

    // Writes the wallet's counts; without a wallet the texts stay as they are.
    void Refresh();
};

}  // namespace qv
