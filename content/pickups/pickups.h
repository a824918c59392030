#pragma once
// Private to the hazard content: the pickup builders.

namespace qv {

class World;
class GameObject;

// Makes root a pickup: trigger tagged "PickUp", the four item models, values and sounds.
void BuildPickup(GameObject& root, bool mustBeCoin);
// Registers the pickup template and the air coin groups.
void AddPickupTemplates(World& world);

}  // namespace qv
