/*
 * Builds the one object that carries the service host and all the services the game calls.
 * ServiceSetup chooses between the desktop and the scripted forms, and both register under the
 * same base types, so callers do not see which one runs. The existence of a ServiceHost is the
 * sign that installation has happened.
 */
#include "services/install_services.h"

#include "platform/world.h"
#include "services/desktop_advertising.h"
#include "services/desktop_game_service.h"
#include "services/desktop_purchasing.h"
#include "services/desktop_rate_prompt.h"
#include "services/desktop_share_sheet.h"
#include "services/scripted_game_service.h"
#include "services/service_host.h"
#include "services/share_sheet.h"

namespace qv {

GameObject& InstallServices(World& world, const ServiceSetup& setup) {
    // With a host present the setup is ignored: the first installation decides the form, and later
    // calls just return its object.
    if (ServiceHost* host = ServiceHost::instance(world).get()) return host->gameObject();
    // setup is captured by reference, so this template must not be kept beyond the call.
    GameObject& services = world.Create(Template{kServicesObjectName, [&setup](GameObject& root) {
                                            // The host is added in both forms, since the desktop
                                            // services post their results through it.
                                            root.AddComponent<ServiceHost>();
                                            // Each branch below sets this pointer, so the product
                                            // list can be filled in one place for either form.
                                            Purchasing* purchasing = nullptr;
                                            if (setup.form == ServiceForm::Desktop) {
                                                root.AddComponent<DesktopAdvertising>();
                                                purchasing = &root.AddComponent<DesktopPurchasing>();
                                                root.AddComponent<DesktopGameService>();
                                                root.AddComponent<DesktopRatePrompt>();
                                                root.AddComponent<DesktopShareSheet>();
                                            } else {
                                                // Scripted services take their prepared answers from
                                                // the setup instead of asking the player.
                                                root.AddComponent<ScriptedAdvertising>().script = setup.ads;
                                                auto& scripted = root.AddComponent<ScriptedPurchasing>();
                                                scripted.script = setup.purchases;
                                                purchasing = &scripted;
                                                root.AddComponent<ScriptedGameService>().signInSucceeds =
                                                    setup.signInSucceeds;
                                                root.AddComponent<ScriptedRatePrompt>();
                                                root.AddComponent<ScriptedShareSheet>();
                                            }
                                            purchasing->products = setup.products;
                                            purchasing->productListError = setup.productListError;
                                        }},
                                        {}, Quat::Identity());
    // Services must outlast scene changes: a result may still be pending, and the check at the top
    // relies on the host still being there.
    world.KeepAcrossLoads(services);
    return services;
}

void EnsureServices(World& world) {
    // Falls back to a default setup. Code that wants another one must call InstallServices
    // earlier, because this call never replaces existing services.
    if (!ServiceHost::instance(world)) InstallServices(world, ServiceSetup{});
}

}  // namespace qv
