// The pickup template (coin, shield, hover, magnet) and the air coin groups.
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/access/colour_palette.h"
#include "common/object_names.h"
#include "common/tags.h"
#include "common/template_names.h"
#include "content/hazards/hazards.h"
#include "content/hazards/shapes.h"
#include "content/pickups/pickups.h"
#include "content/tuning.h"
#include "pickups/pick_up.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace qv {

namespace {
// Pickups float this high above the chunk's origin, a little over the road top.
constexpr float kFloat = 1.2f;
constexpr int kCoinValue = 5;
constexpr int kPowerUpValue = 50;

// One row of the item table. The two names are views that own nothing, so they must point at text
// that outlives the table, as the name constants do.
struct ItemLook {
    std::string_view powerupName;
    std::string_view model;
    MeshShape shape;
    Vec3 size;
    Color color;
    int value;
    const char* sound;
};

// Row order matters: row i fills pickup.items[i] and sounds.clips[i]. The assert in BuildPickup
// checks the number of rows but not their order.
const ItemLook kItems[] = {
    {object_name::kCoinItem, object_name::kCoinItem, MeshShape::Cylinder, {0.8f, 0.12f, 0.8f}, RoleColour(ColourRole::Gold), kCoinValue, "coin"},
    {object_name::kShieldItem, object_name::kShieldItem, MeshShape::Sphere, {0.9f, 0.9f, 0.9f}, RoleColour(ColourRole::Shield), kPowerUpValue, "shield"},
    {object_name::kHoverItem, object_name::kHoverItem, MeshShape::Box, {1.0f, 0.25f, 0.6f}, RoleColour(ColourRole::Hover), kPowerUpValue, "hover"},
    {object_name::kMagnetItem, object_name::kMagnetItem, MeshShape::Capsule, {0.5f, 0.9f, 0.5f}, RoleColour(ColourRole::Magnet), kPowerUpValue, "magnet"},
};

struct CoinGroupShape {
    std::string_view name;
    std::vector<Vec3> coins;  // local positions in the group
};

// Built on the first call and shared afterwards. Registration and HazardCoinGroups both read this
// list, so a group added here is registered and listed under the same name.
const std::vector<CoinGroupShape>& CoinGroupShapes() {
    static const std::vector<CoinGroupShape> kGroups = {
        {template_name::kCoinGroupLine, {{0, 0, 0}, {0, 0, 2}, {0, 0, 4}, {0, 0, 6}, {0, 0, 8}}},
        {template_name::kCoinGroupArc, {{0, 0, 0}, {0, 0.5f, 2}, {0, 0.8f, 4}, {0, 0.5f, 6}, {0, 0, 8}}},
    };
    return kGroups;
}
}  // namespace

// Builds all four models even when mustBeCoin is set. The flag is only handed on to PickUp, and no
// item is chosen here.
void BuildPickup(GameObject& root, bool mustBeCoin, PickupSounds& sounds) {
    root.SetTag(tag::kPickUp);
    auto& trigger = root.AddComponent<SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = tuning::kPickupRadius;
    // Raised by the same height as the models, so the sphere surrounds them while the root stays
    // at its own origin.
    trigger.center = {0, kFloat, 0};
    auto& pickup = root.AddComponent<PickUp>();
    pickup.mustBeCoin = mustBeCoin;
    static_assert(std::size(kItems) == PickUp::kItemCount, "one look per item");
    for (size_t i = 0; i < std::size(kItems); ++i) {
        const ItemLook& look = kItems[i];
        GameObject& model = AddBlock(root, std::string(look.model), {0, kFloat, 0}, look.size, look.color, look.shape);
        // A coin faces the runner; the turn is worked out once, not for each of the pickups laid.
        static const Quat kFacingTheRunner = Quat::Euler(90, 0, 0);
        // The shape test picks out the coin, the one cylinder in the table; another cylinder item
        // would be turned too. The quarter turn about x brings the thin 0.12 side from y to z.
        if (look.shape == MeshShape::Cylinder) model.transform().SetLocalRotation(kFacingTheRunner);
        model.SetActive(false);
        PickUp::Item& item = pickup.items[i];
        item.powerupName = look.powerupName;
        item.model = model;
        item.value = look.value;
        // A reference, so a clip found below lands in the shared cache and the next pickup skips
        // the search.
        ClipRef& sound = sounds.clips[i];
        if (!sound) sound = root.world().audio().FindClip(look.sound);
        item.sound = sound;
    }
}

void AddPickupTemplates(World& world) {
    // Four on every chunk laid: kept whole (the builder makes the same pickup every time).
    auto sounds = std::make_shared<PickupSounds>();
    // Each builder holds the shared pointer by value, so the clip cache outlives this function and
    // serves plain pickups and air coins alike.
    world.templates().Add({std::string(template_name::kPickUp),
                           [sounds](GameObject& root) { BuildPickup(root, false, *sounds); }, "PickUp"});
    for (const CoinGroupShape& shape : CoinGroupShapes()) {
        std::vector<Vec3> coins = shape.coins;
        world.templates().Add({std::string(shape.name), [coins, sounds](GameObject& root) {
                                   for (size_t i = 0; i < coins.size(); ++i) {
                                       // The group's root gets no tag or trigger of its own; each
                                       // coin is a separate pickup. The middle coin of the arc
                                       // floats at 0.8 + 1.2 = 2.0 above the root.
                                       GameObject& coin = root.world().CreateObject("AirCoin" + std::to_string(i), &root);
                                       coin.transform().SetLocalPosition(coins[i]);
                                       BuildPickup(coin, true, *sounds);
                                   }
                               }});
    }
}

std::vector<std::string> HazardCoinGroups() {
    std::vector<std::string> names;
    for (const CoinGroupShape& shape : CoinGroupShapes()) names.emplace_back(shape.name);
    return names;
}

}  // namespace qv
