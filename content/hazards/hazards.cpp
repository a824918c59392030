// Wiring of the hazards into the run scene: templates, the scene's hazard
// objects, each chunk's obstacle placer, the runner's power-ups and the HUD.
#include <string>
#include <vector>

#include "common/template_names.h"
#include "common/ui_palette.h"
#include "content/hazards/enemies.h"
#include "content/hazards/hazards.h"
#include "content/hazards/obstacles.h"
#include "content/hazards/shapes.h"
#include "content/hazards/tally.h"
#include "content/pickups/pickups.h"
#include "pickups/pickup_handler.h"
#include "services/localized_text.h"
#include "pickups/power_ups_handler.h"
#include "platform/widgets.h"
#include "platform/world.h"
#include "screens/alert_text.h"
#include "track/chunk_obstacles.h"
#include "track/city_markers.h"
#include "track/obstacle_handler.h"

namespace qv {

namespace {
constexpr Color kCityColour = RoleColour(ColourRole::CityAlert);

// Tries three sources in turn: the caller's canvas, an existing HazardHud found by path, then a
// new one. AddHazardContent and AddRunnerPowerUps both come through here, so when both are given
// null the second call reuses the canvas of the first instead of stacking another.
GameObject& HudRoot(World& world, GameObject* hud) {
    if (hud) return *hud;
    if (GameObject* existing = world.FindByPath("HazardHud")) return *existing;
    GameObject& canvas = world.CreateObject("HazardHud");
    canvas.AddComponent<Canvas>().sortOrder = 5;
    canvas.AddComponent<UIRect>().SetStretched();
    return canvas;
}

GameObject& AddUi(World& world, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 size) {
    GameObject& object = world.CreateObject(name, &parent);
    object.AddComponent<UIRect>().SetCentered(anchor, size);
    return object;
}

void AddAlertBanner(World& world, GameObject& hud) {
    GameObject& banner = AddUi(world, hud, "AlertText", {0.5f, 0.78f}, {1000, 140});
    banner.AddComponent<CanvasGroup>().alpha = 0;
    GameObject& label = AddUi(world, banner, "Text", {0.5f, 0.5f}, {1000, 140});
    auto& text = label.AddComponent<Text>();
    text.fontSize = 72;
    text.bold = true;
    label.AddComponent<TextShadow>().offset = {4, -4};
    auto& alert = banner.AddComponent<AlertText>();
    alert.alertColour = palette::kGold;
    alert.messages.messages = {"Byte rush!", "Keep it up!", "Coin streak!", "Unstoppable!"};  // CoinAlert0ID to CoinAlert3ID in the table
}

// A meter: frame, icon and, as the third child, the fill image, which runs
// round the frame as a ring so the icon stays readable while it drains.
// A power-up's name beside its icon, so neither colour nor icon alone must tell which it is.
// Written once in the run's language (a language is chosen only between runs) and only drawn:
// no part of the run's state.
void AddNameLabel(World& world, GameObject& parent, Vec2 anchor, Vec2 size, TextAlign align, std::string_view english,
                  std::string_view wordId) {
    GameObject& object = AddUi(world, parent, "Name", anchor, size);
    object.SetDrawnOnly();
    auto& label = object.AddComponent<Text>();
    label.text = WordText(world, wordId, english);
    label.fontSize = 28;
    label.bold = true;
    label.align = align;
    object.AddComponent<TextShadow>().offset = {2, -2};
}

GameObject& AddMeter(World& world, GameObject& hud, const std::string& name, float y, ColourRole role,
                     const std::string& icon, std::string_view english, std::string_view wordId) {
    const Color colour = RoleColour(role);
    GameObject& meter = AddUi(world, hud, name, {0.12f, y}, {120, 120});
    auto& backdrop = meter.AddComponent<Image>();
    backdrop.color = Color{0, 0, 0, 0.5f};
    backdrop.sprite = "round";
    auto& frame = AddUi(world, meter, "Frame", {0.5f, 0.5f}, {120, 120}).AddComponent<Image>();
    frame.sprite = "ring";
    frame.color = Color{1, 1, 1, 0.6f};
    auto& iconImage = AddUi(world, meter, "Icon", {0.5f, 0.5f}, {70, 70}).AddComponent<Image>();
    iconImage.color = colour;
    iconImage.sprite = icon;
    auto& fill = AddUi(world, meter, "Fill", {0.5f, 0.5f}, {120, 120}).AddComponent<Image>();
    fill.color = colour;
    fill.sprite = "ring";
    fill.fillMethod = FillMethod::Radial;
    AddNameLabel(world, meter, {1.6f, 0.5f}, {160, 40}, TextAlign::Left, english, wordId);
    return meter;
}

GameObject& AddPowerUpButton(World& world, GameObject& hud, const std::string& name, float x, ColourRole role,
                             const std::string& icon, std::string_view english, std::string_view wordId) {
    GameObject& button = AddUi(world, hud, name, {x, 0.08f}, {150, 150});
    auto& face = button.AddComponent<Image>();
    face.color = RoleColour(role);
    face.sprite = "round";
    button.AddComponent<Button>();
    AddUi(world, button, "Icon", {0.5f, 0.5f}, {90, 90}).AddComponent<Image>().sprite = icon;
    // The count first: the inventory writes the stock into the button's first text.
    AddUi(world, button, "Count", {0.75f, 0.25f}, {70, 60}).AddComponent<Text>().fontSize = 40;
    AddNameLabel(world, button, {0.5f, 1.15f}, {200, 40}, TextAlign::Center, english, wordId);
    return button;
}

void AddEffect(World& world, GameObject& runner, const std::string& name, const Vec3& at, const Vec3& size,
               const Color& colour, MeshShape shape) {
    GameObject& effect = world.CreateObject(name, &runner);
    effect.transform().SetLocalPosition(at);
    // The size goes to the Look child, because AddBlock sets it as a scale. The effect object
    // itself keeps its own scale and carries only the position.
    AddBlock(effect, "Look", {0, 0, 0}, size, colour, shape).GetComponent<MeshRenderer>()->unlit = true;
    effect.SetActive(false);
}
}  // namespace

void AddHazardTemplates(World& world) {
    // This one template stands for the whole set. Once it is found, the obstacle and enemy
    // templates are skipped as well, so nothing else should register it on its own beforehand.
    if (world.templates().Find(template_name::kPickUp)) return;
    AddPickupTemplates(world);
    AddObstacleTemplates(world);
    AddEnemyTemplates(world);
}

std::vector<std::string> HazardCityNames() {
    return {"Harbourlight", "Dune", "Neon Reach", "Glasswater", "Ironvale", "Skyreach", "Copperfield", "Emberfall",
            "Frostgate"};
}

void AddHazardContent(World& world, GameObject* hud, bool withCities) {
    AddHazardTemplates(world);
    // Only the templates are guarded against a second call. The objects from here on are created
    // on each call, so call this once per scene.
    world.CreateObject("ObstacleHandler").AddComponent<ObstacleHandler>().bossRobot = template_name::kBossRobot;
    world.CreateObject("PickupHandler").AddComponent<PickupHandler>();
    // SmashCounter counts nothing until this object exists, because it reports through
    // HazardTally::instance.
    world.CreateObject("HazardTally").AddComponent<HazardTally>();
    if (withCities) {
        auto& cities = world.CreateObject("CityMarkers").AddComponent<CityMarkers>();
        cities.cityNames.messages = HazardCityNames();
        cities.messageColour = kCityColour;
    }
    AddAlertBanner(world, HudRoot(world, hud));
}

void AddChunkHazardSlots(GameObject& chunk) {
    // Made once and shared, so laying a chunk copies no template names.
    static const std::shared_ptr<const ChunkObstacles::Choices> kChoices = [] {
        auto made = std::make_shared<ChunkObstacles::Choices>();
        made->coinGroups = HazardCoinGroups();
        made->pickupTemplate = template_name::kPickUp;
        // Groups and entries keep their order, so an index here means the same group as in
        // HazardObstacleGroups: group 0 yields four names and group 1 six. Only the names are
        // copied; the PassMove of an entry is dropped.
        for (const auto& group : HazardObstacleGroups()) {
            // The reference is taken afresh on each pass, since the next emplace_back may move the
            // groups already stored.
            ChunkObstacles::ObstacleGroup& g = made->obstacleGroups.emplace_back();
            for (const ObstacleEntry& entry : group) g.obstacles.push_back(entry.templateName);
        }
        return made;
    }();
    // Each chunk gets another pointer to the same const object, so the choices cannot be varied
    // for a single chunk through it.
    chunk.AddComponent<ChunkObstacles>().choices = kChoices;
}

void AddRunnerPowerUps(World& world, GameObject& runner, GameObject* hud) {
    auto& powerUps = runner.AddComponent<PowerUpsHandler>();
    AddEffect(world, runner, "ShieldEffect", {0, 1, 0}, {2.2f, 2.6f, 2.2f}, RoleColour(ColourRole::Shield, 0.35f),
              MeshShape::Sphere);
    AddEffect(world, runner, "HoverEffect", {0, 0.05f, 0}, {1.2f, 0.15f, 2.0f}, RoleColour(ColourRole::Hover),
              MeshShape::Box);
    AddEffect(world, runner, "MagnetEffect", {0, 1, 0}, {2.6f, 0.08f, 2.6f}, RoleColour(ColourRole::Magnet, 0.6f),
              MeshShape::Cylinder);
    powerUps.shieldEffect = *runner.Find("ShieldEffect");
    powerUps.hoverEffect = *runner.Find("HoverEffect");
    powerUps.magnetEffect = *runner.Find("MagnetEffect");

    GameObject& root = HudRoot(world, hud);
    // Meters a little more than their height apart, so their discs do not overlap.
    powerUps.shieldMeterImage =
        AddMeter(world, root, "ShieldMeter", 0.68f, ColourRole::Shield, "shield", "Shield", "HudShieldID");
    powerUps.hoverMeterImage =
        AddMeter(world, root, "HoverMeter", 0.55f, ColourRole::Hover, "jetpack", "Hover", "HudHoverID");
    powerUps.magnetMeterImage =
        AddMeter(world, root, "MagnetMeter", 0.42f, ColourRole::Magnet, "magnet", "Magnet", "HudMagnetID");
    // The handler shows a power-up's meter while it runs, and the hover pack's and the shield's
    // also while there is stock to start one. The buttons that spend the stock are the run
    // screens' inventory buttons: on the HUD the whole run, so a stored magnet is there to press.
    powerUps.shieldButton = powerUps.shieldMeterImage;
    powerUps.hoverButton = powerUps.hoverMeterImage;
    powerUps.magnetButton = powerUps.magnetMeterImage;
    AddPowerUpButton(world, root, "HoverButton", 0.2f, ColourRole::Hover, "jetpack", "Hover", "HudHoverID");
    AddPowerUpButton(world, root, "ShieldButton", 0.5f, ColourRole::Shield, "shield", "Shield", "HudShieldID");
    AddPowerUpButton(world, root, "MagnetButton", 0.8f, ColourRole::Magnet, "magnet", "Magnet", "HudMagnetID");
}

}  // namespace qv
