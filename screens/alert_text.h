#pragma once
// The in-run alert banner: fades a short message in, holds it, fades it out.
// Raises a coin alert at every 50 coins of the run; City progression
// announces cities through it.

#include <string>

#include "common/alert_banner.h"
#include "common/alert_text_messages.h"
#include "platform/instances.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/widgets.h"

namespace qv {

class AlertText : public AlertBanner {
public:
    static const Ref<AlertText>& instance(const World& world) { return InstancesOf(world).Get<AlertText>(); }

    // Texts of the coin alerts (at least one; an empty list raises none).
    AlertTextMessages messages;
    // Shadow colour of the coin alerts.
    Color alertColour{1, 0.78f, 0.16f, 1};
    // Seconds an alert stays, counted from the request (the fade-in is part of it).
    float timeToDisplay = 2;

    // Creation: registers the class-wide instance (also as AlertBanner).
    void OnCreate() override;
    // Start-up: finds the banner's opacity, text and shadow; hides the banner.
    void OnStart() override;
    // Per frame: coin alerts, the development key M, the fade.
    void OnFrame() override;

    // Shows message with colour as the shadow colour, unless an alert is
    // fading in or holding (then the request is dropped).
    void NewAlert(const std::string& message, const Color& colour) override;
    std::string Worded(const std::string& wordId, const std::string& english) const override;

    // Whether an alert is fading in or holding (new alerts are dropped then).
    bool showing() const { return show; }
    // The banner's text as last written; empty when the banner has no text.
    const std::string& currentText() const;

private:
    void CoinAlert();

    Ref<CanvasGroup> canvas;
    Ref<Text> text;
    Ref<TextShadow> alertShadow;
    bool show = false;
    float lerpTime = 99;  // fade parameter 0..1; 99: no fade under way
    float showingTime = 0;
    int lastAlertCount = 0;
};

}  // namespace qv
