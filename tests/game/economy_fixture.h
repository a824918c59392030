/*
 * Gives a test a small world with the two managers joined to each other and to plain text objects
 * that it can read directly. A test fills store(), calls Build once, then moves time on with Frame
 * or Seconds and looks at the widgets through the public pointers. Those pointers are null until
 * Build sets them, and the world owns what they point to. The service accessors also need Build to
 * have run, because it installs the services.
 */
#pragma once
// A small scene for the economy's tests: scripted services, the wallet's manager pair with its
// texts, and (when a test asks) the shop's confirmation dialog. The scene counts as the menu
// scene (build index 0) or the run scene (index 1).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/widgets.h"
#include "platform/world.h"
#include "progress/game_manager.h"
#include "progress/store_confirmation.h"
#include "progress/ui_manager.h"
#include "services/install_services.h"
#include "services/scripted_advertising.h"
#include "services/scripted_game_service.h"
#include "services/scripted_purchasing.h"

namespace qv::testing {

// The product list the shipped content gives the purchase service.
inline std::vector<StoreProduct> ShippedProducts() {
    // The third value repeats the amount in the product's id, as in revive5 with 5, so the two
    // must be changed together.
    return {{"coins1000", ProductType::Consumable, 1000, true},   {"coins10000", ProductType::Consumable, 10000, true},
            {"coins50000", ProductType::Consumable, 50000, true}, {"coins100000", ProductType::Consumable, 100000, true},
            {"revive1", ProductType::Consumable, 1, true},        {"revive3", ProductType::Consumable, 3, true},
            {"revive5", ProductType::Consumable, 5, true},        {"revive10", ProductType::Consumable, 10, true}};
}

// The defaults give the menu scene, no dialog and the shipped products. A test changes only the
// fields it cares about.
struct EconomyOptions {
    bool home = true;
    bool dialog = false;
    // The lambda fills in the product list for options that do not set services themselves. A test
    // that assigns a whole new ServiceSetup must supply its own products.
    ServiceSetup services = [] {
        ServiceSetup s;
        s.products = ShippedProducts();
        return s;
    }();
};

class EconomyScene {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    // The fixed seed keeps the world's random choices the same from run to run.
    World world{1};
    UIManager* ui = nullptr;
    GameManager* gm = nullptr;
    StoreConfirmation* dialog = nullptr;
    Text* bytes = nullptr;
    Text* revives = nullptr;
    Text* shields = nullptr;
    Text* magnets = nullptr;
    Text* jetpacks = nullptr;
    GameObject* lowCoins = nullptr;
    GameObject* itemPage = nullptr;
    GameObject* coinPage = nullptr;

    Store& store() { return world.store(); }
    // The three service accessors cast to the scripted class and dereference the result at once,
    // so they are valid only after Build and only while the scripted kind is installed.
    ScriptedAdvertising& ads() { return *dynamic_cast<ScriptedAdvertising*>(Advertising::instance(world).get()); }
    ScriptedPurchasing& purchases() { return *dynamic_cast<ScriptedPurchasing*>(Purchasing::instance(world).get()); }
    ScriptedGameService& gameService() { return *dynamic_cast<ScriptedGameService*>(GameService::instance(world).get()); }

    // Builds the scene (the store must hold what the wallet loads before this) and runs the
    // first frame, which starts the managers and delivers the purchase service's answer.
    void Build(const EconomyOptions& options = {}) {
        // The scenes have no set-up function, as only their build index matters here. "Other" at
        // index 2 is neither the menu nor the run.
        world.SetBuildList({{"Home", nullptr}, {"GamePlay", nullptr}, {"Other", nullptr}});
        // The scene is loaded before the managers are created, so they start with the right build
        // index already active.
        world.LoadSceneNow(options.home ? 0 : 1);
        InstallServices(world, options.services);
        // All the wiring is done inside the template, before the first frame starts the managers,
        // so neither of them starts with a missing partner or text.
        world.Create(Template{"Managers", [&](GameObject& root) {
                         ui = &root.AddComponent<UIManager>();
                         gm = &root.AddComponent<GameManager>();
                         ui->GMInstance = gm;
                         gm->UIInstance = ui;
                         bytes = AddText(root, "Bytes");
                         revives = AddText(root, "Revives");
                         shields = AddText(root, "Shields");
                         magnets = AddText(root, "Magnets");
                         jetpacks = AddText(root, "Jetpacks");
                         ui->txtCCoins = bytes;
                         ui->txtRevives = revives;
                         ui->txtShield = shields;
                         ui->txtMagnet = magnets;
                         ui->txtJetpack = jetpacks;
                         lowCoins = &root.world().CreateObject("LowCoins", &root);
                         ui->lowCoinsWarning = lowCoins;
                         // The dialog is added here, under the same root, so that it too is
                         // complete before the first frame.
                         if (options.dialog) AddDialog(root);
                     }},
                     {}, Quat::Identity());
        Frame();
    }

    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(kFrame);
    }
    // Adding 0.5 rounds to the nearest frame. Without it, a quotient that came out as 29.999 for
    // half a second would be cut to 29 frames instead of 30. A time shorter than half a frame runs
    // none.
    void Seconds(double seconds) { Frame(static_cast<int>(seconds / kFrame + 0.5)); }

    // These are set only when the options ask for the dialog, as are dialog, itemPage and coinPage
    // above; otherwise they stay null.
    GameObject* box = nullptr;
    GameObject* cover = nullptr;
    Text* message = nullptr;
    Button* yes = nullptr;
    Button* no = nullptr;
    Text* swapCaption = nullptr;

    // A button without a text gives the same empty string as one whose label is empty.
    static std::string Caption(const Button* button) {
        const Text* text = button->gameObject().GetComponentInChildren<Text>(true);
        return text ? text->text : "";
    }

private:
    static Text* AddText(GameObject& parent, const std::string& name) {
        return &parent.world().CreateObject(name, &parent).AddComponent<Text>();
    }
    // The label is a child object of the button, which is where Caption looks for it.
    static Button* AddButton(GameObject& parent, const std::string& name) {
        GameObject& object = parent.world().CreateObject(name, &parent);
        auto& button = object.AddComponent<Button>();
        AddText(object, "Label");
        return &button;
    }

    // Builds the shop with the item page open: the coin page and the cover start inactive, while
    // the confirmation box is left active. Each part is kept both in the fixture, for the test to
    // read, and in the StoreConfirmation, for it to work on.
    void AddDialog(GameObject& root) {
        World& w = root.world();
        GameObject& shop = w.CreateObject("Shop", &root);
        dialog = &shop.AddComponent<StoreConfirmation>();
        box = &w.CreateObject("ConfirmationBox", &shop);
        cover = &w.CreateObject("StoreDisable", &shop);
        cover->SetActive(false);
        message = AddText(*box, "Dialogue");
        yes = AddButton(*box, "Button1");
        no = AddButton(*box, "Button2");
        itemPage = &w.CreateObject("ItemStore", &shop);
        coinPage = &w.CreateObject("CoinStore", &shop);
        coinPage->SetActive(false);
        swapCaption = AddText(shop, "SwapCaption");
        // A widget added to the dialog has to be assigned here as well as created above, or the
        // component will not know of it.
        dialog->ConfirmationBox = box;
        dialog->storeDisable = cover;
        dialog->dialogue = message;
        dialog->button1 = yes;
        dialog->button2 = no;
        dialog->itemStore = itemPage;
        dialog->coinStore = coinPage;
        dialog->swapStoresText = swapCaption;
    }
};

}  // namespace qv::testing
