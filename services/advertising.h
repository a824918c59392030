#pragma once
// The advertising service the game calls: start it, show an interstitial, ask for and show a
// rewarded video. Results come back through the service host (see service_host.h), never
// inside the call that asked.

#include <functional>
#include <string>
#include <vector>

#include "platform/instances.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class Advertising : public Behaviour {
public:
    static const Ref<Advertising>& instance(const World& world) { return InstancesOf(world).Get<Advertising>(); }
    // Whether the video was watched to the end, and who served it.
    using RewardedVideoDone = std::function<void(bool completed, const std::string& advertiser)>;

    // Creation: registers the instance. Forms that override it call this first.
    void OnCreate() override { InstancesOf(world()).Set<Advertising>(this); }

    // Starts the service; asking again is harmless.
    virtual void Initialize() = 0;
    // A full-screen advertisement with no result.
    virtual void ShowInterstitial() = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    // Shows a rewarded video from the named network (empty: any); done runs once, later.
    virtual void ShowRewardedVideo(RewardedVideoDone done, const std::string& network = "") = 0;
    // The advertising networks this service can show, first the preferred one.
    virtual std::vector<std::string> SupportedNetworks() const = 0;
};

}  // namespace qv
