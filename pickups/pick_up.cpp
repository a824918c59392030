#include "pickups/pick_up.h"

#include <algorithm>

#include "common/object_names.h"
#include "common/play_score.h"
#include "common/sound_pan.h"
#include "common/tags.h"
#include "pickups/pickup_handler.h"
#include "pickups/power_ups_handler.h"
#include "platform/required.h"
#include "platform/world.h"

namespace qv {

namespace {
constexpr int kFirstPowerUpDraw = 120;
constexpr int kLastPowerUpDraw = 159;
constexpr float kMagnetPull = 6;          // share of the remaining way per second
constexpr float kMagnetAimAhead = 1.5f;   // coins fly to a point this far ahead of the runner
}  // namespace

void PickUp::OnCreate() {
    if (GameObject* runner = world().FindWithTag(tag::kPlayer)) player = *runner;
}

void PickUp::OnStart() {
    if (mustBeCoin) OnObjectSpawn();
}

void PickUp::OnObjectSpawn() {
    for (auto& item : items)
        if (item.model) item.model->SetActive(false);
    PickupHandler* handler = Required(*this, PickupHandler::instance(world()), "PickupHandler (the power-up chance)");
    float chance = handler ? handler->powerUpChance : 1.0f;
    if (mustBeCoin) {
        // BecomeCoin raises it again: forced coins leave the counter as it was.
        if (handler) handler->powerUpChance -= 1;
        BecomeCoin();
    } else {
        int draw = world().random().IntInclusive(kFirstPowerUpDraw, kLastPowerUpDraw);
        if (chance >= static_cast<float>(draw)) BecomePowerUp();
        else BecomeCoin();
    }
    selfPosition = gameObject();
}

void PickUp::BecomeCoin() {
    if (PickupHandler* found = Required(*this, PickupHandler::instance(world()), "PickupHandler (the power-up chance)")) found->powerUpChance += 1;
    // A pickup laid out again after being a power-up would otherwise show (and
    // give) that power-up while counting as a coin.
    itemNo = 0;
    if (!items.empty() && items[0].model) items[0].model->SetActive(true);
}

void PickUp::BecomePowerUp() {
    if (PickupHandler* found = Required(*this, PickupHandler::instance(world()), "PickupHandler (the power-up chance)")) found->powerUpChance = 1;
    itemNo = world().random().IntInclusive(1, 3);
    if (itemNo < static_cast<int>(items.size()) && items[static_cast<size_t>(itemNo)].model)
        items[static_cast<size_t>(itemNo)].model->SetActive(true);
}

void PickUp::OnPickUp() {
    // A pickup already collected (deactivated) is never collected again, even
    // when a second contact or the magnet reaches it in the same step.
    if (!gameObject().activeInHierarchy()) return;
    if (itemNo < 0 || itemNo >= static_cast<int>(items.size())) return;
    const Item& item = items[static_cast<size_t>(itemNo)];
    PlayScore* score = Required(*this, PlayScore::instance(world()), "PlayScore (the run's score)");
    if (score) score->score += static_cast<float>(item.value);
    if (player && item.sound)
        if (auto* source = player->GetComponent<AudioSource>()) source->PlayOneShotAt(item.sound, PanToward(world(), transform().position()));

    // A power-up needs the timers; a coin does not.
    PowerUpsHandler* powerUps = itemNo == 0 ? PowerUpsHandler::instance(world()).get()
                                            : Required(*this, PowerUpsHandler::instance(world()), "PowerUpsHandler (the power-up timers)");
    PickupHandler* handler = Required(*this, PickupHandler::instance(world()), "PickupHandler (the power-up chance)");
    if (item.powerupName == object_name::kShieldItem) {
        if (powerUps) powerUps->GetShield();
        if (handler) ++handler->shieldsCollected;
    } else if (item.powerupName == object_name::kHoverItem) {
        if (powerUps) powerUps->GetHover();
        if (handler) ++handler->hoversCollected;
    } else if (item.powerupName == object_name::kMagnetItem) {
        if (powerUps) powerUps->GetMagnet();
        if (handler) ++handler->magnetsCollected;
    } else if (score) {
        score->coinsCollected += 1;
    }
    if (handler) ++handler->pickupsCollected;
    gameObject().SetActive(false);
}

bool PickUp::CoinShowing() const {
    if (items.empty()) return false;
    const GameObject* coin = items[0].model.get();
    return coin && coin->activeSelf();
}

void PickUp::OnFrame() {
    // Most frames have no magnet on: then nothing below has anything to do (a missing handler
    // goes the long way, to be named).
    if (const PowerUpsHandler* handler = PowerUpsHandler::instance(world()).get(); handler && !handler->magnetActive)
        return;
    if (!CoinShowing() || !player) return;
    const PowerUpsHandler* powerUps = Required(*this, PowerUpsHandler::instance(world()), "PowerUpsHandler (the power-up timers)");
    if (!powerUps || !powerUps->magnetActive) return;
    Transform& self = transform();
    const Transform& runner = player->transform();
    if (Distance(self.position(), runner.position()) < kMagnetRange) {
        Vec3 aim = runner.position() + runner.forward() * kMagnetAimAhead;
        float weight = std::min(1.0f, kMagnetPull * world().time().deltaTime());
        self.SetPosition(Lerp(self.position(), aim, weight));
    }
    if (Distance(self.position(), runner.position()) < kMagnetCollect) OnPickUp();
}

}  // namespace qv
