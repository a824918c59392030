/*
 * Answers a video request from the script: Skip counts as shown but reports not completed, while
 * None is not counted.
 */
#include "services/scripted_advertising.h"

#include "services/service_host.h"

namespace qv {

void ScriptedAdvertising::ShowRewardedVideo(RewardedVideoDone done, const std::string&) {
    if (!done) return;
    const bool completed = script == AdScript::Complete;
    if (script != AdScript::None) ++rewardedVideosShown;
    DeliverServiceResult(world(), [done = std::move(done), completed] { done(completed, kAdvertiser); });
}

}  // namespace qv
