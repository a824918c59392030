/*
 * Counts each sign-in request, then queues the answer fixed at that moment, if anyone is
 * listening.
 */
#include "services/scripted_game_service.h"

#include "services/service_host.h"

namespace qv {

void ScriptedGameService::SignIn(SignInDone done) {
    ++signInRequests;
    if (done) DeliverServiceResult(world(), [done = std::move(done), ok = signInSucceeds] { done(ok); });
}

}  // namespace qv
