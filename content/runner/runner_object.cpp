#include "content/runner/runner_object.h"

#include "common/access/access_settings.h"
#include "common/object_names.h"
#include "common/player_model.h"
#include "common/tags.h"
#include "common/template_names.h"
#include "content/hazards/explosion_burst.h"
#include "content/hud/hud_objects.h"
#include "content/runner/character_models.h"
#include "content/primitives.h"
#include "content/runner/character_models.h"
#include "content/tuning.h"
#include "platform/world.h"
#include "runner/follow_root_bone.h"
#include "runner/gesture.h"
#include "runner/input_manager.h"
#include "runner/player_movement.h"
#include "runner/player_sounds.h"

namespace qv {

namespace {

// Voice group 0 is the lower voice (characters 0 and 3), group 1 the higher (1 and 2).
std::vector<SoundsGroup> VoiceGroups(World& world) {
    std::vector<SoundsGroup> groups;
    for (int group = 0; group < 2; ++group) {
        // The group number is also the clip suffix, so group 1 looks up "jump1", "slide1" and
        // "die1", and a group's position in the returned list equals that number.
        const std::string suffix = std::to_string(group);
        SoundsGroup voice;
        voice.groupName = group == 0 ? "Low" : "High";
        voice.jump = world.audio().FindClip("jump" + suffix);
        voice.slide = world.audio().FindClip("slide" + suffix);
        voice.die = world.audio().FindClip("die" + suffix);
        groups.push_back(voice);
    }
    return groups;
}

void SetUpMovement(World& world, PlayerMovement& movement) {
    movement.inputMode = tuning::kSwipeLanes;
    movement.laneSize = tuning::kLaneSize;
    movement.laneSwapSpeed = tuning::kLaneSwapSpeed;
    movement.minSpeed = tuning::kMinSpeed;
    movement.maxSpeed = tuning::kMaxSpeed;
    movement.speedUpRate = tuning::kSpeedUpRate;
    // The speed assist slows the whole ramp, start to top, so the run is the same track, slower;
    // the frame time stays as it is. Without the assist the factor is 1 and nothing changes.
    const float assist = AccessSettings::Load(world.store()).SpeedFactor();
    if (assist != 1.0f) {
        movement.minSpeed *= assist;
        movement.maxSpeed *= assist;
        movement.speedUpRate *= assist;
    }
    movement.explosion = template_name::kExplosion;
    movement.liveImage = kLifeTexture;
    movement.deathImage = kLostLifeTexture;
    movement.lives = HudLifeIcons(world);
}

// The flight recorder follows this runner: its hit volume, the enemies and buildings that cost
// a life, and the gestures the player made.
void RecordRunForLossReplay(World& world, CapsuleCollider& runnerVolume, InputManager& input) {
    FlightRecorder& recorder = world.flightRecorder();
    recorder.Follow(runnerVolume, {std::string(tag::kEnemy), std::string(tag::kBuilding)});
    const std::pair<InputEvent InputManager::*, Gesture> kGestureEvents[] = {
        {&InputManager::onSwipeLeft, Gesture::Left}, {&InputManager::onSwipeRight, Gesture::Right},
        {&InputManager::onSwipeUp, Gesture::Up},     {&InputManager::onSwipeDown, Gesture::Down},
        {&InputManager::onTap, Gesture::Tap}};
    for (const auto& [event, gesture] : kGestureEvents)
        (input.*event).AddListener([&recorder, gesture = gesture] { NoteGesture(recorder, gesture); });
}

}  // namespace

GameObject& BuildRunner(World& world) {
    AddExplosionTemplate(world);
    GameObject& runner = world.CreateObject("Runner");
    runner.SetTag(tag::kPlayer);
    runner.AddComponent<Rigidbody>().isKinematic = true;
    // Height and centre follow jump and slide by rule; these are the running shape.
    auto& capsule = runner.AddComponent<CapsuleCollider>();
    capsule.isTrigger = true;
    capsule.radius = tuning::kCapsuleRadius;
    capsule.height = 2;
    capsule.center = {0, 1, 0};

    runner.AddComponent<AudioSource>();
    auto& voices = runner.AddComponent<PlayerSounds>();
    voices.sounds = VoiceGroups(world);
    voices.laneChange = world.audio().FindClip("swish");
    runner.AddComponent<PlayerModel>().models = AddCharacterModels(world, runner);
    SetUpMovement(world, runner.AddComponent<PlayerMovement>());
    auto& input = runner.AddComponent<InputManager>();
    input.timeThreshold = tuning::kSwipeTimeThreshold;
    // The player's swipe sensitivity and tap mode; their defaults leave the detector as tuned.
    static_assert(tuning::kSwipeTimeThreshold * 1000 == AccessSettings{}.swipeTime, "the setting's default is the tuning");
    const AccessSettings access = AccessSettings::Load(world.store());
    if (access.swipeTime != AccessSettings{}.swipeTime) input.timeThreshold = static_cast<float>(access.swipeTime) / 1000;
    input.minSwipeTravel = static_cast<float>(access.swipeDistance);
    input.tapMode = access.tapMode;
    RecordRunForLossReplay(world, capsule, input);

    AddMarker(world, runner, std::string(object_name::kCameraTarget), {0, tuning::kCameraAbove, -tuning::kCameraBehind}, 0);

    // A shadow that stays under the hips of the chosen model, in the air too.
    GameObject& shadow = world.CreateObject("RunnerShadow");
    shadow.AddComponent<FollowRootBone>();
    shadow.AddComponent<BlobShadow>().groundHeight = tuning::kRoadSurface;
    return runner;
}

}  // namespace qv
