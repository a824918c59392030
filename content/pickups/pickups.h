#pragma once
// Private to the hazard content: the pickup builders.

#include <array>

#include "pickups/pick_up.h"
#include "platform/audio.h"

namespace qv {

class World;
class GameObject;

// The items' sounds of one world's pickups, looked up when the first pickup is built rather
// than for each of the four on every chunk; a clip not found yet is looked up again.
struct PickupSounds {
    std::array<ClipRef, PickUp::kItemCount> clips{};
};

// Makes root a pickup: trigger tagged "PickUp", the four item models, values and sounds.
void BuildPickup(GameObject& root, bool mustBeCoin, PickupSounds& sounds);
// Registers the pickup template and the air coin groups.
void AddPickupTemplates(World& world);

}  // namespace qv
