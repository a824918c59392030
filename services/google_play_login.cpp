/*
 * Keeps one sign-in object alive across scene loads. OnCreate settles which copy survives and asks
 * for the sign-in if the saved preference is not yet 1; OnStart then starts advertising, for the
 * survivor only.
 */
#include "services/google_play_login.h"

#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/world.h"
#include "services/advertising.h"
#include "services/game_service.h"

namespace qv {

void GooglePlayLogin::OnCreate() {
    Store& store = world().store();
    const int loginPref = store.GetInt(key::kGoogleLoginPref);
    if (!googlePlayLoginInstance(world())) {
        InstancesOf(world()).Set<GooglePlayLogin>(this);
    } else if (googlePlayLoginInstance(world()).get() != this) {
        // Another object is already registered, so this copy goes before it can touch the
        // preference or ask again.
        world().Destroy(gameObject());
        return;  // the surviving object has signed in already
    }
    world().KeepAcrossLoads(gameObject());
    if (loginPref == 1) return;
    GameService* service = GameService::instance(world()).get();
    if (!service) {
        world().log().Error("No game service to sign in to");
        return;
    }
    // The answer comes later, perhaps after this object is gone; the Ref then yields null and the
    // answer is dropped.
    Ref<GooglePlayLogin> self(this);
    service->SignIn([self](bool success) {
        if (GooglePlayLogin* login = self.get()) login->OnLoginSucceed(success);
    });
    // Saved at once: the sign-in is asked for once whatever its answer.
    store.SetInt(key::kGoogleLoginPref, 1);
}

void GooglePlayLogin::OnStart() {
    if (googlePlayLoginInstance(world()).get() != this) return;  // a copy on its way out
    if (Advertising* ads = Advertising::instance(world()).get()) ads->Initialize();
    else world().log().Error("No advertising service to initialise");
}

void GooglePlayLogin::OnLoginSucceed(bool success) {
    world().log().Line(success ? "Login Is Successful" : "Not successfully Logged In");
}

}  // namespace qv
