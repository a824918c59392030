#pragma once
// The in-run alert banner as the road sees it: the city progression announces
// cities through it. Declared here so the track needs no screen header;
// AlertText (screens/) implements it and registers at creation.

#include <string>

#include "platform/instances.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class AlertBanner : public Behaviour {
public:
    static const Ref<AlertBanner>& instance(const World& world) { return InstancesOf(world).Get<AlertBanner>(); }

    // Shows message with colour as the shadow colour, unless an alert is
    // fading in or holding (then the request is dropped).
    virtual void NewAlert(const std::string& message, const Color& colour) = 0;
    // The text of wordId in the player's language, or english when the table has none.
    virtual std::string Worded(const std::string& wordId, const std::string& english) const = 0;
};

}  // namespace qv
