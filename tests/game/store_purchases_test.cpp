// In-app packs: initialisation starts no purchase, a pack's active flag only enables its button,
// a bought pack credits its counter once, and a failed or cancelled purchase changes nothing.

#include "progress/store_products.h"
#include "services/product_list.h"
#include "tests/game/economy_fixture.h"

namespace qv::testing {
namespace {

// Build already asks the service to initialise once, before any pack button exists, so the
// explicit OnStart makes the second request. Its answer finds the buttons wired and sets their
// state, and the empty buyRequests list shows that neither round turned into a purchase.
TEST(StorePurchases, InitialisationStartsNoPurchaseAndTheActiveFlagOnlyEnablesTheButton) {
    EconomyScene scene;
    EconomyOptions options;
    // Position 2 has to mean the same pack here, in packButtons and in kProducts, because the last
    // check expects just button 2 disabled.
    options.services.products[2].active = false;  // coins50000
    std::vector<Button*> buttons;
    scene.Build(options);
    // Pack buttons wired after start-up: a second initialisation answers for them.
    for (size_t i = 0; i < kProducts.size(); ++i) {
        buttons.push_back(&scene.world.CreateObject("Pack" + std::to_string(i)).AddComponent<Button>());
        scene.ui->packButtons[i] = buttons.back();
    }
    scene.gm->OnStart();
    scene.Frame();
    EXPECT_EQ(scene.purchases().initializeRequests, 2);
    EXPECT_TRUE(scene.purchases().buyRequests.empty()) << "no pack bought without the player asking";
    EXPECT_EQ(scene.ui->intcCoins, 0);
    for (size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->interactable, i != 2) << kProducts[i].name;
}

// No frame runs between Buy5Revive and the check, so the request must reach the service inside the
// call itself, even though the product list could not be read.
TEST(StorePurchases, FailedInitialisationIsLoggedAndBuyingStillWorks) {
    EconomyScene scene;
    EconomyOptions options;
    options.services.productListError = "cannot read the product list";
    scene.Build(options);
    EXPECT_TRUE(scene.world.log().Contains("Error Occured:cannot read the product list"));
    scene.ui->Buy5Revive(true);
    EXPECT_EQ(scene.purchases().buyRequests, std::vector<std::string>{"revive5"});
}

// bytes and revives are the totals expected in the store afterwards, not the size of the pack:
// coins1000 starts from 999000 and so expects 1000000. buy is a member pointer, which lets one
// test body drive each handler.
struct PackCase {
    const char* product;
    void (UIManager::*buy)(bool);
    int bytes;
    int revives;
};

class PackPurchase : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackPurchase, CreditsTheProductsValueOnceWhenTheServiceAnswers) {
    const PackCase& c = GetParam();
    EconomyScene scene;
    // Stored before Build, where the UI picks the balance up. From 999000 each coin pack reaches a
    // million or more, so a cap below that would show as a wrong total.
    scene.store().SetInt(key::kCoins, 999000);
    scene.Build();
    (scene.ui->*c.buy)(true);
    EXPECT_EQ(scene.ui->intcCoins, 999000) << "credited only when the answer arrives";
    scene.Frame();
    EXPECT_EQ(scene.purchases().buyRequests, std::vector<std::string>{c.product});
    EXPECT_EQ(scene.store().GetInt(key::kCoins), c.bytes) << "written unclamped";
    EXPECT_EQ(scene.store().GetInt(key::kRevives), c.revives);
    // Ten more frames give a repeated answer the chance to arrive; crediting coins1000 twice would
    // leave 1001000.
    scene.Frame(10);
    EXPECT_EQ(scene.store().GetInt(key::kCoins), c.bytes) << "credited once";
}

// Coin rows expect no revives and revive rows expect the untouched 999000, so a pack that credits
// the wrong counter fails.
INSTANTIATE_TEST_SUITE_P(Products, PackPurchase,
                         ::testing::Values(PackCase{"coins1000", &UIManager::Buy1000Coins, 1000000, 0},
                                           PackCase{"coins10000", &UIManager::Buy10000Coins, 1009000, 0},
                                           PackCase{"coins50000", &UIManager::Buy50000Coins, 1049000, 0},
                                           PackCase{"coins100000", &UIManager::Buy100000Coins, 1099000, 0},
                                           PackCase{"revive1", &UIManager::Buy1Revive, 999000, 1},
                                           PackCase{"revive3", &UIManager::Buy3Revive, 999000, 3},
                                           PackCase{"revive5", &UIManager::Buy5Revive, 999000, 5},
                                           PackCase{"revive10", &UIManager::Buy10Revive, 999000, 10}));

TEST(StorePurchases, PurchaseThatFailsOrIsCancelledChangesNothing) {
    for (PurchaseScript script : {PurchaseScript::Fail, PurchaseScript::Cancel}) {
        EconomyScene scene;
        scene.store().SetInt(key::kCoins, 40);
        EconomyOptions options;
        options.services.purchases = script;
        scene.Build(options);
        // Cleared after Build so that the message found below can only come from the two
        // purchases.
        scene.world.log().Clear();
        scene.ui->Buy100000Coins(true);
        scene.ui->Buy10Revive(true);
        scene.Frame();
        EXPECT_EQ(scene.ui->intcCoins, 40);
        EXPECT_EQ(scene.ui->intrevives, 0);
        EXPECT_EQ(scene.store().GetInt(key::kCoins), 40);
        EXPECT_TRUE(scene.world.log().Contains("Buy Product Failed:"));
    }
}

// A false argument must stop the call before it reaches the service. BuyComplete is then called
// directly with two successful answers, an unknown name and a known name of the wrong type: name
// and type must both match before anything is credited.
TEST(StorePurchases, BuyWithFalseAndForeignProductsDoNothing) {
    EconomyScene scene;
    scene.Build();
    scene.ui->Buy1000Coins(false);
    scene.Frame();
    EXPECT_TRUE(scene.purchases().buyRequests.empty());
    scene.ui->BuyComplete(true, "", {"coins9999", ProductType::Consumable, 9999, true});
    scene.ui->BuyComplete(true, "", {"coins1000", ProductType::NonConsumable, 1000, true});
    EXPECT_EQ(scene.ui->intcCoins, 0);
}

TEST(StorePurchases, AnswerAfterTheSceneChangedIsCreditedToTheSavedWallet) {
    EconomyScene scene;
    scene.store().SetInt(key::kRevives, 2);
    scene.Build();
    scene.ui->Buy3Revive(true);
    // The load has to fall between the request and the frame that delivers its answer. The result
    // is read from the store, not from scene.ui: 2 saved revives plus 3 bought make 5.
    scene.world.LoadSceneNow(2);  // the wallet's scene is gone before the answer
    scene.Frame();
    EXPECT_EQ(scene.store().GetInt(key::kRevives), 5);
}

TEST(ProductList, ShippedListNamesTheEightProductsWithTheirValues) {
    std::vector<StoreProduct> products;
    std::string error;
    ASSERT_TRUE(LoadProductList(QV_SOURCE_DIR "/content/data/products.json", products, error)) << error;
    ASSERT_EQ(products.size(), kProducts.size());
    for (const StoreProduct& p : products) {
        EXPECT_GE(ProductNumber(p.name), 0) << p.name;
        EXPECT_EQ(p.type, ProductType::Consumable);
        EXPECT_TRUE(p.active);
    }
    // ProductNumber serves as an index into the loaded list here, so these checks also need the
    // file to keep both products at the positions their numbers give.
    EXPECT_EQ(products[ProductNumber("coins50000")].value, 50000);
    EXPECT_EQ(products[ProductNumber("revive5")].value, 5);
}

TEST(ProductList, RejectsBrokenListsWithAReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"{", "not valid JSON"},
        {R"({"items": []})", "no \"products\" array"},
        {R"({"products": [{"name": "coins1000"}]})", "whole-number \"value\""},
        {R"({"products": [{"name": "coins1000", "value": -1}]})", "outside 0"},
        {R"({"products": [{"name": "coins1000", "value": 1, "type": "gift"}]})", "unknown type"},
        {R"({"products": [{"name": "coins1000", "value": 1, "active": "yes"}]})", "not true or false"},
        {R"({"products": [{"name": "a", "value": 1}, {"name": "a", "value": 2}]})", "listed twice"},
    };
    for (const auto& [json, reason] : cases) {
        // Starts with an entry so that the emptiness check proves a refused list clears the output
        // instead of leaving old products in it.
        std::vector<StoreProduct> products{{"left over"}};
        std::string error;
        EXPECT_FALSE(ParseProductList(json, products, error)) << json;
        EXPECT_NE(error.find(reason), std::string::npos) << json << " gave: " << error;
        EXPECT_TRUE(products.empty());
    }
    std::vector<StoreProduct> products;
    std::string error;
    EXPECT_FALSE(LoadProductList("/nonexistent/products.json", products, error));
}

}  // namespace
}  // namespace qv::testing
