/*
 * Builds the four runner bodies from simple meshes and animates them by calculation instead of by
 * recorded clips. The controller holds the states, their lengths and their transitions, and the
 * poser reads it after each frame. Layer 0 becomes a body pose of a hip height and a few angles,
 * layer 1 becomes a sideways lean, and both are written to the hips and limb pivots. The same
 * filling code serves the runner's children and the menu's templates, so both get the same body.
 * The state names in the controller and in the pose function must agree, since an unknown name is
 * posed as idle.
 */
#include "content/runner/character_models.h"

#include <cmath>
#include <string>

#include "common/animator_names.h"
#include "common/object_names.h"
#include "common/player_model.h"
#include "content/primitives.h"
#include "content/tuning.h"
#include "platform/animator_component.h"
#include "platform/drawables.h"
#include "platform/portable_math.h"
#include "platform/world.h"
#include "runner/data_holder.h"

namespace qv {

namespace {

// Hip joint above the runner's origin (which sits on the road surface).
constexpr float kHipHeight = 1.0f;
// With the hip joint at 1.0, a leg of 0.95 hanging straight ends 0.05 above the runner's origin.
constexpr float kLegLength = 0.95f;
constexpr float kArmLength = 0.7f;
// How high the jump arc lifts the hips; the trigger capsule is raised by 2 for the whole jump.
constexpr float kJumpLift = 2.3f;

// The rows below fill these fields by position, and four of them are colours, so swapping two
// would still compile.
struct CharacterLook {
    Color torso, legs, skin, accessory;
    enum class Accessory { Cap, Ponytail, Backpack, Headband } extra;
};

// Indexed by character number, in the same order as the records further down; a character's look
// and record must be moved together.
const CharacterLook kLooks[kCharacterCount] = {
    {Color::Hex(0xE8322E), Color::Hex(0x2B2F3A), Color::Hex(0xF1C27D), Color::Hex(0x1F1F1F),
     CharacterLook::Accessory::Cap},
    {Color::Hex(0x1F8FFF), Color::Hex(0x3A3340), Color::Hex(0xC68642), Color::Hex(0x4A2B1A),
     CharacterLook::Accessory::Ponytail},
    {Color::Hex(0x2DBE5A), Color::Hex(0x23324A), Color::Hex(0xE0AC69), Color::Hex(0xB0582B),
     CharacterLook::Accessory::Backpack},
    {Color::Hex(0xF5E642), Color::Hex(0x4A2C2C), Color::Hex(0x8D5524), Color::Hex(0xE8322E),
     CharacterLook::Accessory::Headband},
};

// The name and index are parts of lookup keys, not only display values: index 2 gives
// "character2_small", "character2_big" and "Character_2". Renaming a character therefore also
// changes the word ids it needs in the text table.
CharacterData MakeRecord(const char* name, const char* ability, float speedMulti, int index) {
    CharacterData data;
    data.characterName = name;
    data.abilityText = ability;
    // The table's words: "CharacterRookID" and "AbilityRookID" for Rook.
    data.nameWordId = std::string("Character") + name + "ID";
    data.abilityWordId = std::string("Ability") + name + "ID";
    data.characterSelectSmall = "character" + std::to_string(index) + "_small";
    data.characterSelectBig = "character" + std::to_string(index) + "_big";
    // This name is used twice: for the model object under the runner and as the key of the menu's
    // template.
    data.characterModel = "Character_" + std::to_string(index);
    data.speedMulti = speedMulti;
    return data;
}

// The gifts match the lives (character 0: four) and the longer power-up of each character.
const CharacterData kRecords[kCharacterCount] = {
    MakeRecord("Rook", "Starts every run with four lives.", 1.0f, 0),
    MakeRecord("Vela", "Her hover pack lasts 11 seconds.", 1.05f, 1),
    MakeRecord("Juno", "His coin magnet lasts 11 seconds.", 1.0f, 2),
    MakeRecord("Taro", "Her shield lasts 11 seconds. Runs a little faster.", 1.1f, 3),
};

// One pose of the body, blended between animator states.
struct BodyPose {
    // The defaults describe standing upright, so a state needs to set only what differs. Mix fills
    // the fields by position, so a new or moved field must be changed there too.
    float hipsY = kHipHeight;
    float pitch = 0;     // degrees, forward lean
    float legSwing = 0;  // degrees, left leg forward; the right leg mirrors it
    float legTuck = 0;   // degrees, both legs forward
    float armSwing = 0;  // degrees, left arm forward; the right arm mirrors it
    float armRaise = 0;  // degrees, both arms out
};

// Blends each field on its own: t = 0 gives a, t = 1 gives b. Halfway from a pitch of 0 to the
// run's 12 is 6 degrees.
BodyPose Mix(const BodyPose& a, const BodyPose& b, float t) {
    return {LerpFloat(a.hipsY, b.hipsY, t),       LerpFloat(a.pitch, b.pitch, t),
            LerpFloat(a.legSwing, b.legSwing, t), LerpFloat(a.legTuck, b.legTuck, t),
            LerpFloat(a.armSwing, b.armSwing, t), LerpFloat(a.armRaise, b.armRaise, t)};
}

// Computes the pose from the state's name and its progress n, which is clamped to 0..1, so a clip
// that has run past its end keeps its last pose. A length of zero counts as progress 0 and avoids
// the division.
BodyPose PoseOf(const std::string& state, float clipTime, float length) {
    const float n = length > 0 ? Clamp01(clipTime / length) : 0;
    // One full sine wave per clip: it is 0 at both ends, so a repeating state joins up without a
    // jump.
    const float cycle = Sin(2 * kPi * n);
    BodyPose pose;
    if (state == anim::state::kFastRun) {
        pose.pitch = 12;
        // A quarter into the clip the cycle is 1: the legs swing by 40, the arms by 35 the other
        // way, and the hips stand at 1.06.
        pose.legSwing = 40 * cycle;
        pose.armSwing = -35 * cycle;
        // The absolute value lifts the hips twice per cycle, once for each step.
        pose.hipsY = kHipHeight + 0.06f * std::fabs(cycle);
    } else if (state == anim::state::kJump) {
        // Half a sine wave: the hips leave 1.0, peak at 3.3 in the middle of the clip and are back
        // at 1.0 at its end.
        pose.hipsY = kHipHeight + kJumpLift * Sin(kPi * n);
        pose.legTuck = 55 * Sin(kPi * n);
        pose.armRaise = 70;
    } else if (state == anim::state::kSlide) {
        pose.hipsY = 0.45f;
        pose.pitch = -65;
        pose.legTuck = 80;
        pose.armRaise = 30;
    } else if (state == anim::state::kFallingBackDeath) {
        pose.hipsY = kHipHeight - 0.65f * n;
        pose.pitch = -85 * n;
        pose.legTuck = 30 * n;
        pose.armRaise = 60 * n;
    } else if (state == anim::state::kGetUp) {
        // Runs the fall backwards: hips, pitch and legs begin at 0.35, -85 and 30, where a
        // finished fall ends, and return to standing. The transition between the two states has no
        // blend, so these numbers must stay matched.
        pose.hipsY = kHipHeight - 0.65f * (1 - n);
        pose.pitch = -85 * (1 - n);
        pose.legTuck = 30 * (1 - n);
    } else if (state == anim::state::kSkate) {
        pose.hipsY = kHipHeight - 0.15f;
        pose.pitch = 8;
        pose.legSwing = 12;
        pose.armRaise = 45;
    } else {  // idle
        // Also reached by any state name not handled above.
        pose.hipsY = kHipHeight + 0.02f * cycle;
        pose.armSwing = 4 * cycle;
    }
    return pose;
}

// An empty next state means that no transition is running. Otherwise both states are posed at
// their own clip times and mixed by the blend weight.
BodyPose LayerPose(const AnimatorController& controller, int layer) {
    const AnimatorLayerPose p = controller.Pose(layer);
    BodyPose pose = PoseOf(p.state, p.clipTime, p.stateLength);
    if (!p.nextState.empty()) pose = Mix(pose, PoseOf(p.nextState, p.nextClipTime, p.nextLength), p.blendWeight);
    return pose;
}

// Lean of a lane change, in degrees of roll: positive leans to the left.
float StepLean(const AnimatorController& controller) {
    // The layer number is fixed, so the caller must first check that the controller has a second
    // layer.
    const AnimatorLayerPose p = controller.Pose(1);
    auto lean = [](const std::string& state, float time, float length) {
        // The lean grows from 0 to its peak at half the clip and returns to 0, so a finished step
        // meets the straight state without a jerk. At a quarter of a left step it is about 9.9
        // degrees.
        const float bump = Sin(kPi * (length > 0 ? Clamp01(time / length) : 0));
        if (state == anim::state::kStepLeft) return 14 * bump;
        if (state == anim::state::kStepRight) return -14 * bump;
        return 0.0f;
    };
    const float now = lean(p.state, p.clipTime, p.stateLength);
    if (p.nextState.empty()) return now;
    return LerpFloat(now, lean(p.nextState, p.nextClipTime, p.nextLength), p.blendWeight);
}

// Replaces the limb's whole local rotation, so nothing else may keep a turn on it. A limb that was
// never set is skipped.
void SetPitch(const Ref<GameObject>& limb, float degrees) {
    if (limb) limb->transform().SetLocalRotation(Quat::Euler(-degrees, 0, 0));
}

void SetPitchRoll(const Ref<GameObject>& limb, float pitch, float roll) {
    if (limb) limb->transform().SetLocalRotation(Quat::Euler(-pitch, 0, roll));
}

// A limb: a pivot at its joint and a mesh hanging below it.
GameObject& AddLimb(World& world, GameObject& parent, const std::string& name, const Vec3& joint, float length,
                    float thickness, const Color& color) {
    // The pivot sits at the joint and the mesh hangs half its length below, so turning the pivot
    // swings the limb from its end. Turning the mesh itself would spin it about its middle.
    GameObject& pivot = AddMarker(world, parent, name, joint, 0);
    AddMesh(world, pivot, name + "Mesh", MeshShape::Capsule, {0, -length / 2, 0}, {thickness, length, thickness},
            color);
    return pivot;
}

void AddAccessory(World& world, GameObject& head, const CharacterLook& look) {
    switch (look.extra) {
        case CharacterLook::Accessory::Cap:
            AddMesh(world, head, "Cap", MeshShape::Box, {0, 0.17f, 0.06f}, {0.42f, 0.1f, 0.5f}, look.accessory);
            break;
        case CharacterLook::Accessory::Ponytail:
            AddMesh(world, head, "Ponytail", MeshShape::Sphere, {0, 0.05f, -0.24f}, {0.18f, 0.3f, 0.18f},
                    look.accessory);
            break;
        case CharacterLook::Accessory::Backpack:
            break;  // worn on the torso, see below
        case CharacterLook::Accessory::Headband:
            AddMesh(world, head, "Headband", MeshShape::Cylinder, {0, 0.08f, 0}, {0.42f, 0.07f, 0.42f},
                    look.accessory);
            break;
    }
}

// The index must be within 0..3: the record lookup falls back to character 0, but the look is read
// straight from its array.
void FillModel(World& world, GameObject& model, int index, const AnimatorController& controller) {
    const CharacterLook& look = kLooks[index];
    model.AddComponent<DataHolder>().characterData = CharacterRecord(index);
    model.AddComponent<Animator>().SetController(controller);
    auto& poser = model.AddComponent<CharacterPoser>();

    GameObject& hips = AddMarker(world, model, std::string(object_name::kRootBone), {0, kHipHeight, 0}, 0);
    hips.AddComponent<SkinnedMesh>();
    // Everything else hangs under the hips, so moving or tilting them carries the whole body.
    // Torso and head get no pose of their own.
    poser.hips = hips;
    poser.torso = AddMesh(world, hips, "Torso", MeshShape::Box, {0, 0.4f, 0}, {0.55f, 0.75f, 0.32f}, look.torso);
    poser.head = AddMesh(world, hips, "Head", MeshShape::Sphere, {0, 1.05f, 0}, {0.38f, 0.4f, 0.38f}, look.skin);
    // The head must exist by now, because the accessory is attached to it.
    AddAccessory(world, *poser.head, look);
    if (look.extra == CharacterLook::Accessory::Backpack)
        AddMesh(world, hips, "Backpack", MeshShape::Box, {0, 0.45f, -0.25f}, {0.42f, 0.5f, 0.2f}, look.accessory);
    poser.leftArm = AddLimb(world, hips, "LeftArm", {-0.36f, 0.72f, 0}, kArmLength, 0.16f, look.torso);
    poser.rightArm = AddLimb(world, hips, "RightArm", {0.36f, 0.72f, 0}, kArmLength, 0.16f, look.torso);
    poser.leftLeg = AddLimb(world, hips, "LeftLeg", {-0.15f, 0, 0}, kLegLength, 0.2f, look.legs);
    poser.rightLeg = AddLimb(world, hips, "RightLeg", {0.15f, 0, 0}, kLegLength, 0.2f, look.legs);
}

GameObject& BuildModel(World& world, GameObject& runner, int index, const AnimatorController& controller) {
    GameObject& model = world.CreateObject(CharacterRecord(index).characterModel, &runner);
    FillModel(world, model, index, controller);
    return model;
}

}  // namespace

// The reference points into a constant table with static lifetime, so callers may hold on to it.
const CharacterData& CharacterRecord(int character) {
    return kRecords[character >= 0 && character < kCharacterCount ? character : 0];
}

// Layer 0 decides what the body does and layer 1 only how it leans, so a lane change can play
// during a run, jump or slide without interrupting it.
AnimatorController BuildRunnerController() {
    using namespace tuning;
    AnimatorController c;
    for (std::string_view trigger : {anim::trigger::kStartMoving, anim::trigger::kStepLeft, anim::trigger::kStepRight,
                                     anim::trigger::kJump, anim::trigger::kSlide, anim::trigger::kKnockDown,
                                     anim::trigger::kGetUp})
        c.AddTrigger(trigger);
    c.AddFloat(anim::param::kJumpSpeed, 1);
    c.AddFloat(anim::param::kSlideSpeed, 1);
    c.AddBool(anim::param::kSkate, false);

    // Layer 0: the body.
    c.AddState(0, AnimatorState(anim::state::kIdle, 2.0f));
    c.AddState(0, AnimatorState(anim::state::kFastRun, kRunCycle));
    c.AddState(0, AnimatorState(anim::state::kJump, kJumpClip).WithSpeedParameter(anim::param::kJumpSpeed).PlayedOnce());
    c.AddState(0, AnimatorState(anim::state::kSlide, kSlideClip).WithSpeedParameter(anim::param::kSlideSpeed).PlayedOnce());
    c.AddState(0, AnimatorState(anim::state::kSkate, 1.0f));
    c.AddState(0, AnimatorState(anim::state::kFallingBackDeath, kKnockDownClip).PlayedOnce());
    c.AddState(0, AnimatorState(anim::state::kGetUp, kGetUpClip).PlayedOnce());

    using T = AnimatorTransition;
    using C = AnimatorCondition;
    // Jump and slide start at once (no blend) so the runner sees the state in the same frame.
    c.AddTransition(0, T(anim::state::kIdle, anim::state::kFastRun).When(C::Trigger(anim::trigger::kStartMoving)).WithDuration(0.15f));
    // Running and skating share the same ways into a jump and a slide.
    for (std::string_view from : {anim::state::kFastRun, anim::state::kSkate}) {
        c.AddTransition(0, T(from, anim::state::kJump).When(C::Trigger(anim::trigger::kJump)));
        c.AddTransition(0, T(from, anim::state::kSlide).When(C::Trigger(anim::trigger::kSlide)));
    }
    // A jump and a slide can cut each other short; neither has to finish first.
    c.AddTransition(0, T(anim::state::kJump, anim::state::kSlide).When(C::Trigger(anim::trigger::kSlide)));
    c.AddTransition(0, T(anim::state::kSlide, anim::state::kJump).When(C::Trigger(anim::trigger::kJump)));
    // Jumps and slides end in the run even when they began on the skate. If the skate bool is
    // still set, the transition below then leads back to skating.
    c.AddTransition(0, T(anim::state::kJump, anim::state::kFastRun).AfterExitTime(1.0f).WithDuration(kBackToRunBlend));
    c.AddTransition(0, T(anim::state::kSlide, anim::state::kFastRun).AfterExitTime(1.0f).WithDuration(kBackToRunBlend));
    c.AddTransition(0, T(anim::state::kFastRun, anim::state::kSkate).When(C::BoolIs(anim::param::kSkate, true)).WithDuration(0.15f));
    c.AddTransition(0, T(anim::state::kSkate, anim::state::kFastRun).When(C::BoolIs(anim::param::kSkate, false)).WithDuration(0.15f));
    // Leaves from any state, so a hit also takes effect in the middle of a jump or slide.
    c.AddTransition(0, T::FromAnyState(anim::state::kFallingBackDeath).When(C::Trigger(anim::trigger::kKnockDown)).WithDuration(0.05f));
    c.AddTransition(0, T(anim::state::kFallingBackDeath, anim::state::kGetUp).When(C::Trigger(anim::trigger::kGetUp)));
    // Without a countdown the run restarts before the runner is fully up.
    c.AddTransition(0, T(anim::state::kGetUp, anim::state::kFastRun).When(C::Trigger(anim::trigger::kStartMoving)).WithDuration(0.1f));
    // If no start trigger comes while getting up, the runner ends in idle, where the same trigger
    // starts the run later.
    c.AddTransition(0, T(anim::state::kGetUp, anim::state::kIdle).AfterExitTime(1.0f).WithDuration(0.1f));

    // Layer 1: the lean of a lane change.
    const int steps = c.AddLayer(anim::layer::kSteps);
    c.AddState(steps, AnimatorState(anim::state::kStraight, 1.0f));
    c.AddState(steps, AnimatorState(anim::state::kStepLeft, kStepClip).PlayedOnce());
    c.AddState(steps, AnimatorState(anim::state::kStepRight, kStepClip).PlayedOnce());
    // Allowing self lets a second step to the same side restart the lean while the first is still
    // playing.
    c.AddTransition(steps, T::FromAnyState(anim::state::kStepLeft).When(C::Trigger(anim::trigger::kStepLeft)).AllowingSelf());
    c.AddTransition(steps, T::FromAnyState(anim::state::kStepRight).When(C::Trigger(anim::trigger::kStepRight)).AllowingSelf());
    c.AddTransition(steps, T(anim::state::kStepLeft, anim::state::kStraight).AfterExitTime(1.0f).WithDuration(0.05f));
    c.AddTransition(steps, T(anim::state::kStepRight, anim::state::kStraight).AfterExitTime(1.0f).WithDuration(0.05f));
    return c;
}

std::vector<Ref<GameObject>> AddCharacterModels(World& world, GameObject& runner) {
    const AnimatorController controller = BuildRunnerController();
    std::vector<Ref<GameObject>> models;
    // Models are added in index order, so the position in the result is the character number.
    for (int index = 0; index < kCharacterCount; ++index) models.emplace_back(BuildModel(world, runner, index, controller));
    return models;
}

void AddCharacterModelTemplates(World& world) {
    // All four templates are added together, so finding the first means that the others are there
    // and a repeated call adds nothing.
    if (world.templates().Find(CharacterRecord(0).characterModel)) return;
    const AnimatorController controller = BuildRunnerController();
    for (int index = 0; index < kCharacterCount; ++index)
        world.templates().Add({CharacterRecord(index).characterModel, [index, controller](GameObject& root) {
                                   // Runs after this function has returned, so the index and
                                   // controller are captured by value and the world is taken from
                                   // the root.
                                   FillModel(root.world(), root, index, controller);
                               }});
}

std::vector<CharacterData> CharacterRecords() {
    return std::vector<CharacterData>(std::begin(kRecords), std::end(kRecords));
}

// Each value is set outright from the current animator state, never added to the last frame's, so
// errors cannot build up.
void CharacterPoser::OnAfterFrame() {
    if (!animator_) animator_ = GetComponent<Animator>();
    const Animator* animator = animator_.get();
    // Without an animator or hips the model keeps the pose it has.
    if (!animator || !hips) return;
    const AnimatorController& controller = animator->controller();
    const BodyPose pose = LayerPose(controller, 0);
    // A controller with only the body layer is posed without a lean.
    const float lean = controller.LayerCount() > 1 ? StepLean(controller) : 0.0f;

    hips->transform().SetLocalPosition({0, pose.hipsY, 0});
    SetPitchRoll(hips, pose.pitch, lean);
    // Swing is mirrored between the legs while tuck is shared: a swing of 40 gives 40 and -40, a
    // tuck of 55 gives 55 on both.
    SetPitch(leftLeg, pose.legSwing + pose.legTuck);
    SetPitch(rightLeg, -pose.legSwing + pose.legTuck);
    // The raise has opposite signs because the arms sit on opposite sides of the body, so both
    // move outwards. The swing is mirrored as it is for the legs.
    if (leftArm) leftArm->transform().SetLocalRotation(Quat::Euler(-pose.armSwing, 0, -pose.armRaise));
    if (rightArm) rightArm->transform().SetLocalRotation(Quat::Euler(pose.armSwing, 0, pose.armRaise));
}

}  // namespace qv
