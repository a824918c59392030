/*
 * Copies the wallet's four item counts into the shop page's labels, looking the wallet up anew at
 * each refresh and skipping a label that is not set.
 */
#include "progress/shop_stock.h"

#include <string>

#include "platform/world.h"
#include "progress/ui_manager.h"
#include "services/localized_text.h"

namespace qv {

void ShopStock::Refresh() {
    const UIManager* wallet = UIManager::UIInstance(world()).get();
    if (!wallet) return;
    const std::string inStock = WordText(world(), "InStockID", "in stock") + ": ";
    // Holds inStock by reference, so it must not be kept beyond this call.
    const auto show = [&inStock](const Ref<Text>& label, int count) {
        if (Text* text = label.get()) text->text = inStock + std::to_string(count);
    };
    show(magnets, wallet->intMagnet);
    show(shields, wallet->intShield);
    show(jetPacks, wallet->intJetPack);
    show(revives, wallet->intrevives);
}

}  // namespace qv
