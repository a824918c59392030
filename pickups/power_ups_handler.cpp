/*
 * Runs the runner's three power-ups from one countdown timer each. A Get call only counts a
 * statistic and refills its timer; the flag, effect, meter and button follow in the next OnFrame,
 * which derives them from that timer. OnStart must come before the first refill, because it picks
 * the up-time that a refill uses.
 */
#include "pickups/power_ups_handler.h"

#include "common/animator_names.h"
#include "common/player_model.h"
#include "common/runner_view.h"
#include "common/saved_keys.h"
#include "platform/animator_component.h"
#include "platform/required.h"
#include "platform/store.h"
#include "platform/widgets.h"
#include "platform/world.h"
#include "progress/ui_manager.h"

namespace qv {

namespace {
constexpr float kLongUpTime = 11;
constexpr float kShortUpTime = 7;
constexpr size_t kMeterFillChild = 2;  // the third child of a meter image
// Characters whose ability lengthens one power-up.
constexpr int kHoverCharacter = 1;
constexpr int kMagnetCharacter = 2;
constexpr int kShieldCharacter = 3;

// Null when the meter is missing or has fewer than three children; the callers then skip the fill
// and the timer runs as usual.
GameObject* FillOf(const Ref<GameObject>& meter) {
    if (!meter || meter->childCount() <= kMeterFillChild) return nullptr;
    return &meter->child(kMeterFillChild);
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void CountInto(Store& store, std::string_view key) { store.AddToInt(key, 1); }
}  // namespace

void PowerUpsHandler::OnStart() {
    InstancesOf(world()).Set<PowerUpsHandler>(this);
    for (const auto* meter : {&shieldMeterImage, &hoverMeterImage, &magnetMeterImage})
        if (GameObject* fill = FillOf(*meter)) fill->SetActive(false);
    hoverTimer = -1;
    shieldTimer = -1;
    magnetTimer = -1;
    auto* model = GetComponent<PlayerModel>();
    // Without a PlayerModel the number is 0, which matches none of the three characters, so each
    // up-time is 7.
    int m = model ? model->modelToUse : 0;
    hoverUpTime = m == kHoverCharacter ? kLongUpTime : kShortUpTime;
    magnetUpTime = m == kMagnetCharacter ? kLongUpTime : kShortUpTime;
    shieldUpTime = m == kShieldCharacter ? kLongUpTime : kShortUpTime;
}

namespace {
// The references make the loop's writes land in the handler's own fields; only the up-time is a
// copy.
struct PowerUpView {
    float& timer;
    float upTime;
    bool& active;
    const Ref<GameObject>& effect;
    const Ref<GameObject>& meter;
};
}  // namespace

void PowerUpsHandler::OnFrame() {
    RunnerView* runner = Required(*this, RunnerView::instance(world()), "PlayerMovement (the runner)");
    // With no runner the timers stand still, while flags, effects and buttons are still updated.
    bool running = runner && runner->running();
    float dt = world().time().deltaTime();

    PowerUpView views[] = {
        {shieldTimer, shieldUpTime, shieldActive, shieldEffect, shieldMeterImage},
        {hoverTimer, hoverUpTime, hoverActive, hoverEffect, hoverMeterImage},
        {magnetTimer, magnetUpTime, magnetActive, magnetEffect, magnetMeterImage},
    };
    for (PowerUpView& p : views) {
        // The flag is decided before the timer is lowered, so a power-up stays on
        // for the frame in which its timer crosses zero.
        p.active = p.timer > 0;
        SetShown(p.effect, p.active);
        // The address tells the hover row from the other two. The flag is passed on whether on or
        // off, so the parameter is also cleared when hover ends.
        if (&p.active == &hoverActive && runner)
            if (Animator* animator = runner->animator()) animator->controller().SetBool(anim::param::kSkate, hoverActive);
        GameObject* fill = FillOf(p.meter);
        if (p.active) {
            if (fill) fill->SetActive(true);
            // With 0.01 s left and a 0.016 s frame the timer ends at -0.006; the next frame finds
            // it off and lowers it no further.
            if (running) p.timer -= dt;
            if (fill)
                if (auto* image = fill->GetComponent<Image>())
                    image->fillAmount = p.upTime > 0 ? p.timer / p.upTime : 0;
        } else if (fill) {
            fill->SetActive(false);
        }
    }

    // The buttons show while the wallet holds stock to spend or the power-up runs.
    const UIManager* wallet = Required(*this, UIManager::UIInstance(world()), "UIManager");
    SetShown(hoverButton, (wallet && wallet->intJetPack >= 1) || hoverActive);
    SetShown(shieldButton, (wallet && wallet->intShield >= 1) || shieldActive);
    // Wallet stock does not count here: this button shows only while the magnet runs.
    SetShown(magnetButton, magnetActive);
}

void PowerUpsHandler::GetShield() {
    CountInto(world().store(), key::kStatShieldsGot);
    shieldTimer = shieldUpTime;
}

void PowerUpsHandler::GetHover() {
    CountInto(world().store(), key::kStatHoversGot);
    hoverTimer = hoverUpTime;
}

void PowerUpsHandler::GetMagnet() {
    CountInto(world().store(), key::kStatMagnetsGot);
    magnetTimer = magnetUpTime;
}

}  // namespace qv
