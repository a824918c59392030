// Sign-in at start-up: asked for once per installation, whatever its answer; a second load of
// the start-up scene leaves one sign-in object; the advertising service is started.

#include "services/google_play_login.h"
#include "services/install_services.h"
#include "services/scripted_advertising.h"
#include "services/scripted_game_service.h"
#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/world.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// One start of the game: a fresh world with scripted services, scene 0 loaded and one frame run,
// all in the constructor. A negative loginPref leaves the saved mark unwritten, so the default
// arguments give a first launch.
struct Launch {
    World world;
    explicit Launch(bool signInSucceeds = true, int loginPref = -1) {
        // The mark and the services go in before the scene loads, so the sign-in object meets them
        // from its first frame.
        if (loginPref >= 0) world.store().SetInt(key::kGoogleLoginPref, loginPref);
        ServiceSetup setup;
        setup.signInSucceeds = signInSucceeds;
        InstallServices(world, setup);
        world.SetBuildList({{"StartUp", [](World& w) {
                                 w.CreateObject("GooglePlayLogin").AddComponent<GooglePlayLogin>();
                             }},
                            {"Home", nullptr}});
        world.LoadSceneNow(0);
        world.Frame(1.0 / 60);
    }
    // The cast holds because InstallServices put the scripted service in; with another kind behind
    // the interface it would yield null and must not be dereferenced.
    ScriptedGameService& service() { return *dynamic_cast<ScriptedGameService*>(GameService::instance(world).get()); }
    ScriptedAdvertising& ads() { return *dynamic_cast<ScriptedAdvertising*>(Advertising::instance(world).get()); }
};

TEST(SignIn, FirstLaunchAsksOnceAndMarksItEvenWhenTheSignInFails) {
    // Each pass builds its own Launch, so the counts start at zero and the failed sign-in must set
    // the mark by itself.
    for (bool succeeds : {true, false}) {
        Launch launch(succeeds);
        EXPECT_EQ(launch.service().signInRequests, 1);
        EXPECT_EQ(launch.world.store().GetInt(key::kGoogleLoginPref), 1);
        EXPECT_TRUE(launch.world.log().Contains(succeeds ? "Login Is Successful" : "Not successfully Logged In"));
        EXPECT_EQ(launch.ads().initializeRequests, 1);
    }
}

TEST(SignIn, LaterLaunchesDoNotAsk) {
    Launch launch(true, 1);
    EXPECT_EQ(launch.service().signInRequests, 0);
    EXPECT_EQ(launch.ads().initializeRequests, 1) << "the advertising service starts at every launch";
}

TEST(SignIn, LoadingTheStartUpSceneAgainKeepsOneSignInObjectAndDoesNotAskAgain) {
    Launch launch;
    GooglePlayLogin* first = GooglePlayLogin::googlePlayLoginInstance(launch.world).get();
    ASSERT_NE(first, nullptr);
    // Without the mark, only the surviving object can hold back a second request, so the count of
    // 1 below does not rest on the store.
    launch.world.store().DeleteKey(key::kGoogleLoginPref);  // even with the mark gone
    launch.world.LoadSceneNow(1);
    launch.world.LoadSceneNow(0);
    // A few frames let a second copy start and go away before objects are counted.
    for (int i = 0; i < 3; ++i) launch.world.Frame(1.0 / 60);
    EXPECT_EQ(GooglePlayLogin::googlePlayLoginInstance(launch.world).get(), first);
    int objects = 0;
    launch.world.VisitObjects([&](GameObject& o) {
        if (o.GetComponent<GooglePlayLogin>()) ++objects;
    });
    EXPECT_EQ(objects, 1);
    EXPECT_EQ(launch.service().signInRequests, 1);
    EXPECT_EQ(launch.ads().initializeRequests, 1);
}

}  // namespace
}  // namespace qv
