// The wallet and the coin shop: loading (with garbage in the store), the six-step refresh, the
// four purchases at their boundaries, the confirmation dialog with the item's real price, and
// saturation instead of wrap-around.

#include <climits>

#include "tests/game/economy_fixture.h"

namespace qv::testing {
namespace {

// When storeCoins is false the key is never written, so storedCoins is ignored and the case stands
// for a first start. The what text also becomes part of the test's name through CaseName, so two
// cases must not share it.
struct LoadCase {
    const char* what;
    int storedCoins;
    bool storeCoins;
    int loaded;
};

std::string CaseName(const ::testing::TestParamInfo<LoadCase>& c) {
    // GoogleTest doesn't accept spaces in parameter names, so "in range" becomes "in_range". Other
    // punctuation in what is passed on unchanged and has to be avoided in new cases.
    std::string name = c.param.what;
    for (char& ch : name)
        if (ch == ' ') ch = '_';
    return name;
}

class WalletLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(WalletLoad, ClampsSavedBytesIntoRangeOnLoadOnly) {
    EconomyScene scene;
    // The store is filled before Build because the expectations below describe what the build
    // loads from it. A value written afterwards would not be seen as a saved wallet.
    if (GetParam().storeCoins) scene.store().SetInt(key::kCoins, GetParam().storedCoins);
    // The second counter gets a value of its own, so that a mix-up of the two keys or a clamp
    // applied to the wrong one shows up as something other than 77.
    scene.store().SetInt(key::kPCoins, 77);
    scene.Build();
    EXPECT_EQ(scene.ui->intcCoins, GetParam().loaded);
    EXPECT_EQ(scene.bytes->text, std::to_string(GetParam().loaded));
    EXPECT_EQ(scene.store().GetInt(key::kCoins), GetParam().loaded) << "the refresh writes the loaded wallet back";
    EXPECT_EQ(scene.gm->cCoins, GetParam().loaded);
    EXPECT_EQ(scene.ui->intpCoins, 77);
}

// The accepted range is 0 to 999999. The cases sit on its upper edge and one past it (1000000
// loads as 999999), and the two int extremes check that the clamp itself doesn't overflow.
INSTANTIATE_TEST_SUITE_P(Saved, WalletLoad,
                         ::testing::Values(LoadCase{"fresh", 0, false, 0}, LoadCase{"in range", 4321, true, 4321},
                                           LoadCase{"top", 999999, true, 999999},
                                           LoadCase{"above", 1000000, true, 999999},
                                           LoadCase{"far above", INT_MAX, true, 999999},
                                           LoadCase{"negative", -5, true, 0}, LoadCase{"lowest", INT_MIN, true, 0}),
                         CaseName);

// "lots" starts with no digits and loads as 0, while "3 shields" loads as 3. Reading the key back
// as a string shows that the refresh replaced the text itself, which GetInt could not tell apart,
// since it would give 0 either way.
TEST(Wallet, GarbageTextInTheWalletKeysReadsAsItsLeadingNumber) {
    EconomyScene scene;
    scene.store().SetString(key::kCoins, "lots");
    scene.store().SetString(key::kShield, "3 shields");
    scene.Build();
    EXPECT_EQ(scene.ui->intcCoins, 0);
    EXPECT_EQ(scene.ui->intShield, 3);
    EXPECT_EQ(scene.store().GetString(key::kCoins), "0") << "written back as a number";
}

TEST(Wallet, RefreshShowsCountsHidesEmptyStockAndAlwaysHidesTheMagnetCount) {
    EconomyScene scene;
    // Only magnets and revives are stocked. Shields and jetpacks stay absent from the store, count
    // as zero and are therefore hidden after the build.
    scene.store().SetInt(key::kMagnet, 4);
    scene.store().SetInt(key::kRevives, 2);
    scene.Build();
    EXPECT_FALSE(scene.shields->gameObject().activeSelf());
    EXPECT_FALSE(scene.jetpacks->gameObject().activeSelf());
    EXPECT_FALSE(scene.magnets->gameObject().activeSelf()) << "hidden even with magnets in stock";
    // The hidden label still receives its count, so hiding concerns the object's active state and
    // not the text.
    EXPECT_EQ(scene.magnets->text, "4");
    EXPECT_EQ(scene.revives->text, "2");
    // Each Modify call refreshes the display and saves by itself: no UpdateUI call stands between
    // these lines and the checks.
    scene.ui->ModifyShield(1);
    scene.ui->ModifyJetPack(2);
    EXPECT_TRUE(scene.shields->gameObject().activeSelf());
    EXPECT_EQ(scene.jetpacks->text, "2");
    EXPECT_EQ(scene.store().GetInt(key::kJetPack), 2);
}

TEST(Wallet, RunSceneRefreshLeavesBytesAndRevivesTextsButStillSaves) {
    EconomyScene scene;
    scene.store().SetInt(key::kCoins, 50);
    EconomyOptions options;
    options.home = false;
    scene.Build(options);
    // The marker goes in after Build, so that only the refresh inside ModifyCCoin could overwrite
    // it. The sum 50 + 25 = 75 in the store proves that this refresh did run.
    scene.bytes->text = "as set up";
    scene.ui->ModifyCCoin(25);
    EXPECT_EQ(scene.bytes->text, "as set up");
    EXPECT_EQ(scene.store().GetInt(key::kCoins), 75);
}

TEST(Wallet, SavesMixerLevelsTruncatedTowardZero) {
    EconomyScene scene;
    scene.Build();
    // Setting the mixer alone saves nothing here, hence the explicit UpdateUI. Rounding down would
    // turn -14.7 into -15 and -0.5 into -1; truncation gives -14 and 0.
    scene.world.audio().mixer().SetFloat("musicVolume", -14.7f);
    scene.world.audio().mixer().SetFloat("sfxVolume", -0.5f);
    scene.ui->UpdateUI();
    EXPECT_EQ(scene.store().GetInt(key::kMusicVolume), -14);
    EXPECT_EQ(scene.store().GetInt(key::kSfxVolume), 0);
}

TEST(Wallet, PCoinOperationChangesBytesAndTheSecondCounterKeepsItsValue) {
    EconomyScene scene;
    scene.store().SetInt(key::kPCoins, 9);
    scene.Build();
    // The amount is added to intcCoins, from 0 to 100. The 9 in the store guards against the same
    // call also touching the second counter.
    scene.ui->ModifyPCoin(100);
    EXPECT_EQ(scene.ui->intcCoins, 100);
    EXPECT_EQ(scene.store().GetInt(key::kPCoins), 9);
}

TEST(Wallet, SumsPastThe32BitLimitSaturateInsteadOfWrapping) {
    EconomyScene scene;
    scene.Build();
    // The fields are set directly after Build, because a saved value this large would be clamped
    // to 999999 on load. That limit does not apply to later sums: the plain result here would be
    // 490 past INT_MAX, and the wallet stops at INT_MAX.
    scene.ui->intcCoins = INT_MAX - 10;
    scene.ui->ModifyCCoin(500);
    EXPECT_EQ(scene.ui->intcCoins, INT_MAX);
    scene.ui->intrevives = INT_MIN + 1;
    scene.ui->ModifyRevives(-5);
    EXPECT_EQ(scene.ui->intrevives, INT_MIN);
    scene.ui->intShield = INT_MAX;
    // The wallet must cover the price. Otherwise the purchase would be turned down and the shield
    // count would stay at INT_MAX without any addition being tried.
    scene.ui->intcCoins = INT_MAX;
    scene.ui->PurchaseShield();
    EXPECT_EQ(scene.ui->intShield, INT_MAX);
    EXPECT_EQ(scene.store().GetInt(key::kShield), INT_MAX);
}

struct PurchaseCase {
    // The item is the part after "Purchase" in the operation's name and also picks the store key,
    // so it must match the spelling of both. stockAfter counts from an empty stock.
    const char* item;
    int bytes;
    int bytesAfter;
    int stockAfter;
    bool warned;
};

class CoinShop : public ::testing::TestWithParam<PurchaseCase> {};

TEST_P(CoinShop, BuysAtTheListedPriceOrWarnsAndChangesNothing) {
    const PurchaseCase& c = GetParam();
    EconomyScene scene;
    scene.store().SetInt(key::kCoins, c.bytes);
    scene.Build();
    // This makes the last check meaningful: if the warning is showing afterwards, the purchase
    // brought it up.
    ASSERT_FALSE(scene.lowCoins->activeSelf()) << "hidden at creation";
    // The purchase is started by name, and the assertion stops the test if no such operation
    // exists.
    ASSERT_TRUE(scene.ui->CallOperation(std::string("Purchase") + c.item));
    // Anything other than the three names falls through to the revives key. A new item in the
    // price list needs its own branch, or its stock is looked up under revives.
    const std::string_view stockKey = std::string_view(c.item) == "Magnet"   ? key::kMagnet
                                      : std::string_view(c.item) == "Shield" ? key::kShield
                                      : std::string_view(c.item) == "JetPack" ? key::kJetPack
                                                                              : key::kRevives;
    EXPECT_EQ(scene.ui->intcCoins, c.bytesAfter);
    EXPECT_EQ(scene.store().GetInt(key::kCoins), c.bytesAfter);
    EXPECT_EQ(scene.store().GetInt(stockKey), c.stockAfter);
    EXPECT_EQ(scene.lowCoins->activeSelf(), c.warned);
}

// The prices follow from the differences: 12000 - 2000 = 10000 for a revive and 12000 - 9500 =
// 2500 for jetpacks. A magnet purchase at exactly 1000 succeeds and leaves 0, while 999 is
// refused. The shield case at 1001 could pay for magnets but not for shields at 5000, so it
// catches a check against the wrong price.
INSTANTIATE_TEST_SUITE_P(PriceList, CoinShop,
                         ::testing::Values(PurchaseCase{"Revive", 12000, 2000, 1, false},
                                           PurchaseCase{"JetPack", 12000, 9500, 5, false},
                                           PurchaseCase{"Magnet", 1000, 0, 5, false},
                                           PurchaseCase{"Magnet", 999, 999, 0, true},
                                           PurchaseCase{"Shield", 1001, 1001, 0, true},
                                           PurchaseCase{"Shield", 5000, 0, 5, false},
                                           PurchaseCase{"Revive", 9999, 9999, 0, true}));

struct DialogCase {
    const char* item;
    int bytes;
    const char* message;  // empty: the cannot-afford message
};

class ConfirmationDialog : public ::testing::TestWithParam<DialogCase> {};

TEST_P(ConfirmationDialog, OffersTheItemsRealAmountAndPriceOrShowsTheLowCoinsWarning) {
    const DialogCase& c = GetParam();
    EconomyScene scene;
    scene.store().SetInt(key::kCoins, c.bytes);
    EconomyOptions options;
    options.dialog = true;
    scene.Build(options);
    ASSERT_FALSE(scene.box->activeSelf()) << "the box is hidden at creation";
    scene.dialog->CheckPurchase(c.item);
    // A first character of zero means an empty message, which selects the branch for a wallet that
    // is too small.
    if (*c.message) {
        EXPECT_TRUE(scene.box->activeSelf());
        EXPECT_TRUE(scene.cover->activeSelf());
        EXPECT_EQ(scene.message->text, c.message);
        EXPECT_TRUE(scene.yes->gameObject().activeSelf());
        EXPECT_EQ(EconomyScene::Caption(scene.yes), "Yes");
        EXPECT_EQ(EconomyScene::Caption(scene.no), "No");
        // The dialog remembers the item between CheckPurchase and the answer; Yes takes no
        // argument and relies on it.
        EXPECT_EQ(scene.dialog->itemOffered(), std::optional<std::string>(c.item));
        EXPECT_FALSE(scene.lowCoins->activeSelf());
    } else {
        // Short of the price: the warning with its way to the packs, not a dead-end "Ok".
        EXPECT_TRUE(scene.lowCoins->activeSelf());
        EXPECT_FALSE(scene.box->activeSelf());
        EXPECT_FALSE(scene.dialog->itemOffered());
        // Asking about an item costs nothing.
        EXPECT_EQ(scene.store().GetInt(key::kCoins), c.bytes);
    }
}

TEST(Wallet, AShopWithoutALowCoinsWarningSaysTheItemCannotBeAfforded) {
    EconomyScene scene;
    scene.store().SetInt(key::kCoins, 999);
    EconomyOptions options;
    options.dialog = true;
    scene.Build(options);
    // The reference is cleared after Build, so the shop is complete except for the warning.
    // CheckPurchase then falls back to its own box, with Yes hidden and the other button
    // relabelled "Ok".
    scene.ui->lowCoinsWarning = Ref<GameObject>();
    scene.dialog->CheckPurchase("Magnet");
    EXPECT_TRUE(scene.box->activeSelf());
    EXPECT_EQ(scene.message->text, "Sorry. \n You dont have enough Bytes for this purchase.");
    EXPECT_FALSE(scene.yes->gameObject().activeSelf());
    EXPECT_EQ(EconomyScene::Caption(scene.no), "Ok");
}

// The messages are compared character by character, including the colour tags and the plural after
// a single revive. Amounts and prices repeat those in PriceList, so a price change has to be made
// in both tables.
INSTANTIATE_TEST_SUITE_P(
    Wallets, ConfirmationDialog,
    ::testing::Values(
        DialogCase{"Magnet", 1000,
                   "Are you sure you want to buy <color=#FFC729>5 Magnets</color> for <color=#FFC729>1000</color> Bytes?"},
        DialogCase{"Magnet", 999, ""},
        DialogCase{"Shield", 1001, ""},
        DialogCase{"Shield", 5000,
                   "Are you sure you want to buy <color=#FFC729>5 Shields</color> for <color=#FFC729>5000</color> Bytes?"},
        DialogCase{"JetPack", 12000,
                   "Are you sure you want to buy <color=#FFC729>5 JetPacks</color> for <color=#FFC729>2500</color> Bytes?"},
        DialogCase{"Revive", 12000,
                   "Are you sure you want to buy <color=#FFC729>1 Revives</color> for <color=#FFC729>10000</color> Bytes?"}));

TEST(ConfirmationDialogFlow, YesClosesTheDialogFirstAndThePurchaseRunsInTheTimedCallStep) {
    EconomyScene scene;
    scene.store().SetInt(key::kCoins, 12000);
    EconomyOptions options;
    options.dialog = true;
    scene.Build(options);
    scene.dialog->CheckPurchase("JetPack");
    scene.dialog->Yes();
    EXPECT_FALSE(scene.box->activeSelf());
    EXPECT_FALSE(scene.cover->activeSelf());
    EXPECT_FALSE(scene.dialog->itemOffered());
    EXPECT_EQ(scene.ui->intcCoins, 12000) << "not bought inside Yes";
    // Yes only schedules the purchase. One frame is enough to run it, taking 2500 from 12000 and
    // adding five jetpacks.
    scene.Frame();
    EXPECT_EQ(scene.ui->intcCoins, 9500);
    EXPECT_EQ(scene.ui->intJetPack, 5);
}

TEST(ConfirmationDialogFlow, YesWithoutAnItemLogsAndBuysNothing) {
    EconomyScene scene;
    scene.store().SetInt(key::kCoins, 500);
    EconomyOptions options;
    options.dialog = true;
    scene.Build(options);
    // With 500 bytes the shield at 5000 isn't offered, so the dialog holds no item when Yes is
    // called.
    scene.dialog->CheckPurchase("Shield");
    scene.dialog->Yes();
    // The frame gives a wrongly scheduled purchase the chance to run before the wallet is checked.
    scene.Frame();
    EXPECT_TRUE(scene.world.log().Contains("failed to purchace. Item name failed."));
    EXPECT_EQ(scene.ui->intcCoins, 500);
    EXPECT_FALSE(scene.box->activeSelf());
}

TEST(ConfirmationDialogFlow, UnknownItemOpensNoDialog) {
    EconomyScene scene;
    // The wallet covers each price in the list, so the closed box can only be due to the name.
    scene.store().SetInt(key::kCoins, 50000);
    EconomyOptions options;
    options.dialog = true;
    scene.Build(options);
    scene.dialog->CheckPurchase("Rocket");
    EXPECT_FALSE(scene.box->activeSelf());
    EXPECT_TRUE(scene.world.log().Contains("No shop item named Rocket"));
}

TEST(ConfirmationDialogFlow, SwapStoreTwiceBringsBackTheItemPage) {
    EconomyScene scene;
    EconomyOptions options;
    options.dialog = true;
    scene.Build(options);
    scene.dialog->SwapStore();
    EXPECT_FALSE(scene.itemPage->activeSelf());
    EXPECT_TRUE(scene.coinPage->activeSelf());
    // The caption tells where the next press leads, not which page is open.
    EXPECT_EQ(scene.swapCaption->text, "Back");
    scene.dialog->SwapStore();
    EXPECT_TRUE(scene.itemPage->activeSelf());
    EXPECT_FALSE(scene.coinPage->activeSelf());
    EXPECT_EQ(scene.swapCaption->text, "Buy More Bytes");
}

TEST(WalletReset, DeletesEverySavedEntryAndTheNextRefreshWritesTheWalletBack) {
    EconomyScene scene;
    scene.store().SetInt(key::kCoins, 300);
    // The keys stand for three kinds of saved data: the wallet, a statistic and a setting.
    scene.store().SetInt(key::kStatObsJumped, 12);
    scene.store().SetInt(key::kLanguage, 3);
    scene.Build();
    scene.ui->OnResetButtonClicked();
    EXPECT_FALSE(scene.store().HasKey(key::kCoins));
    EXPECT_FALSE(scene.store().HasKey(key::kStatObsJumped));
    EXPECT_FALSE(scene.store().HasKey(key::kLanguage));
    EXPECT_EQ(scene.ui->intcCoins, 300) << "memory is untouched";
    // The refresh writes from the fields in memory, so the 300 coins return to the store after a
    // reset. The statistic is not among the values it writes and stays deleted.
    scene.ui->UpdateUI();
    EXPECT_EQ(scene.store().GetInt(key::kCoins), 300);
    EXPECT_FALSE(scene.store().HasKey(key::kStatObsJumped));
}

}  // namespace
}  // namespace qv::testing
