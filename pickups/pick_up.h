#pragma once
// A pickup on the track: holds the models of all its possible items and shows
// one. When laid out it decides whether it is a coin or a power-up; when
// collected it scores, plays its sound and counts a coin or starts the power-up.
// While the magnet is on, a coin near the runner flies to it and is collected.

#include <array>
#include <string>
#include <vector>

#include "common/pooled_object.h"
#include "platform/audio.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class PickUp : public Behaviour, public IPooledObject {
public:
    struct Item {
        // "Shield", "Hover" or "Magnet" for the power-ups; any other text is a coin.
        std::string powerupName;
        // The child object that shows this item.
        Ref<GameObject> model;
        // Added to the run score when collected.
        int value = 0;
        // Played once on the runner's audio source when collected.
        ClipRef sound;
    };

    static constexpr size_t kItemCount = 4;
    // Index 0 the coin, 1 to 3 the power-ups; held in place, so laying a pickup allocates no list.
    std::array<Item, kItemCount> items;
    // Index of the item this pickup is now.
    int itemNo = 0;
    // The runner (tagged "Player"), found at creation.
    Ref<GameObject> player;
    // Own placement, recorded when laid out.
    Ref<GameObject> selfPosition;
    // Always a coin, laid out at start-up (for pickups no row lays out).
    bool mustBeCoin = false;

    // Creation: finds the runner.
    void OnCreate() override;
    // Start-up: a pickup that must be a coin lays itself out.
    void OnStart() override;
    // Per frame: the coin magnet.
    void OnFrame() override;

    // Decides coin or power-up from the shared chance counter and shows that item.
    // Called after the pickup was placed and activated (by its row, or by the object pool).
    void OnObjectSpawn() override;
    // Collects the pickup: score, sound, coin count or power-up; then deactivates it.
    void OnPickUp();

    // The coin magnet's reach and the distance at which it collects (world units).
    static constexpr float kMagnetRange = 8.0f;
    static constexpr float kMagnetCollect = 2.5f;

private:
    void BecomeCoin();
    void BecomePowerUp();
    bool CoinShowing() const;
};

}  // namespace qv
