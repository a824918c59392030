/*
 * Runs a one-at-a-time message banner. Coin alerts and outside callers both go through NewAlert,
 * which sets the text and restarts the timers; OnFrame then turns those timers into the banner's
 * opacity. The show flag picks the direction of the fade, and lerpTime is its progress either way.
 */
#include "screens/alert_text.h"

#include "common/access/captions.h"
#include "common/dev_keys.h"
#include "common/play_score.h"
#include "platform/world.h"
#include "services/text_table.h"

namespace qv {

namespace {
constexpr int kCoinsPerAlert = 50;
constexpr float kFadeRate = 4;  // a fade lasts a quarter of a second
}  // namespace

void AlertText::OnCreate() {
    InstancesOf(world()).Set<AlertText>(this);
    InstancesOf(world()).Set<AlertBanner>(this);
}

void AlertText::OnStart() {
    canvas = GetComponent<CanvasGroup>();
    text = gameObject().GetComponentInChildren<Text>(true);
    alertShadow = gameObject().GetComponentInChildren<TextShadow>(true);
    if (canvas) canvas->alpha = 0;
}

void AlertText::OnFrame() {
    float dt = world().time().deltaTime();
    if (PlayScore::instance(world())) {
        int coins = PlayScore::instance(world())->coinsCollected;
        // The total stays at 50 for many frames, so the remembered count limits it to one alert;
        // starting at 0, it also keeps a new run silent.
        if (coins % kCoinsPerAlert == 0 && coins != lastAlertCount) {
            CoinAlert();
            lastAlertCount = coins;
        }
    }
    if (world().input().GetKeyDown(dev_key::kCoinAlert)) CoinAlert();

    if (lerpTime <= 1) lerpTime += dt * kFadeRate;
    float opacity;
    if (show) {
        opacity = LerpFloat(0, 1, lerpTime);
        showingTime += dt;
        // With the default 2 seconds, the banner fades in for about 0.25, holds for 1.75, then
        // takes another 0.25 to fade out.
        if (showingTime >= timeToDisplay) {
            lerpTime = 0;
            show = false;
        }
    } else {
        opacity = LerpFloat(1, 0, lerpTime);
    }
    if (canvas) canvas->alpha = opacity;
}

void AlertText::NewAlert(const std::string& message, const Color& colour) {
    // A banner already fading out no longer counts as shown, so a new message may replace it and
    // fades in from zero.
    if (show) return;
    if (alertShadow) alertShadow->color = colour;
    showingTime = 0;
    lerpTime = 0;
    if (text) text->text = message;
    show = true;
}

const std::string& AlertText::currentText() const {
    static const std::string kNoText;
    return text ? text->text : kNoText;
}

std::string AlertText::Worded(const std::string& wordId, const std::string& english) const {
    const TextTable* table = TextTable::instance(world()).get();
    if (!table || !table->HasWord(wordId)) return english;
    return table->GetText(wordId);
}

void AlertText::CoinAlert() {
    // An empty list has nothing to show; indexing it would read past the end.
    if (messages.messages.empty()) return;
    // The draw includes its upper bound, so three messages need 0 to 2.
    int last = static_cast<int>(messages.messages.size()) - 1;
    const size_t drawn = static_cast<size_t>(world().cosmeticRandom().IntInclusive(0, last));
    const std::string& english = messages.messages[drawn];
    // The lines' words follow their order: "CoinAlert0ID", "CoinAlert1ID", ...
    NewAlert(Worded("CoinAlert" + std::to_string(drawn) + "ID", english), alertColour);
    RaiseCaption(world(), Caption::CoinStreak);
}

}  // namespace qv
