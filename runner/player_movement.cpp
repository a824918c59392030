// PlayerMovement: creation, start-up, the per-frame movement and the swipe
// operations. Contacts, lives and revival are in player_collisions.cpp.
#include "runner/player_movement.h"

#include "common/access/key_bindings.h"
#include "common/animator_names.h"
#include "common/play_score.h"
#include "common/player_model.h"
#include "common/run_hud.h"
#include "common/saved_keys.h"
#include "common/sound_pan.h"
#include "pickups/power_ups_handler.h"
#include "platform/animator_component.h"
#include "platform/required.h"
#include "platform/store.h"
#include "platform/world.h"
#include "runner/data_holder.h"
#include "runner/input_manager.h"
#include "runner/player_sounds.h"
#include "runner/tutorial_ui.h"
#include "track/chunk_info.h"
#include "track/track_turns.h"

namespace qv {

namespace {

constexpr Vec3 kStartPosition{-2.5f, 0, 10};
constexpr float kTiltFactor = 0.7f;
constexpr float kTiltSlack = 0.5f;  // tilt steering may pass the lane by this much

// Tutorial steps the runner's actions complete.
constexpr int kLaneChangeStep = 1;
constexpr int kJumpStep = 2;
constexpr int kSlideStep = 3;
constexpr int kTurnStep = 4;

// The step is compared first, so an action done out of turn or repeated does not complete some
// other step.
void MoveTutorialOnAt(const World& world, int step) {
    TutorialUI* tutorial = TutorialUI::instance(world).get();
    if (tutorial && tutorial->activeStep == step) tutorial->MoveOn();
}

}  // namespace

// True for the headings whose left side is the negative direction of the axis across the road.
// Heading 0 runs along +z with its left at -x, and 270 runs along -x with its left at -z; at 90
// the left is +z, so the sign flips.
bool PlayerMovement::LeftLaneIsNegative(int headingDegrees) {
    return headingDegrees == 0 || headingDegrees == -90 || headingDegrees == 270;
}

// Takes quarter turns in either sign, since rotToFace goes negative on left turns. Another value,
// 360 included, gives a zero vector and the runner would not advance.
Vec3 PlayerMovement::DirectionOf(int headingDegrees) {
    switch (headingDegrees) {
        case 0: return {0, 0, 1};
        case 90: case -270: return {1, 0, 0};
        case 180: case -180: return {0, 0, -1};
        case 270: case -90: return {-1, 0, 0};
        default: return {};
    }
}

Animator* PlayerMovement::animator() const { return anim.get(); }

ChunkInfo* PlayerMovement::turningChunk() const { return turnChunkInfo.get(); }

// Null until OnStart has found an Animator, so callers test the result.
AnimatorController* PlayerMovement::controller() const {
    return anim ? &anim->controller() : nullptr;
}

PlayScore* PlayerMovement::score() const {
    return pScore ? pScore.get() : Required(*this, PlayScore::instance(world()), "PlayScore (the run's score)");
}

bool PlayerMovement::hoverActive() const {
    PowerUpsHandler* powerUps = Required(*this, PowerUpsHandler::instance(world()), "PowerUpsHandler (the power-up timers)");
    return powerUps && powerUps->hoverActive;
}

// Handlers

void PlayerMovement::OnCreate() {
    // Registered at creation because start-up handlers such as those of InputManager and
    // CameraControl look the runner up by instance.
    InstancesOf(world()).Set<PlayerMovement>(this);
    InstancesOf(world()).Set<RunnerView>(this);
    rb = GetComponent<Rigidbody>();
    tut = world().store().GetInt(key::kTutorial);
    move = false;
    transform().SetPosition(kStartPosition);
    Invoke([this] { StartGame(); }, kStartDelay);
}

void PlayerMovement::OnStart() {
    // Lives follow the character shown, so a saved number without a character counts as character 0.
    Store& store = world().store();
    PlayerModel* model = Required(*this, PlayerModel::instance(world()), "PlayerModel (the character models)");
    const int character = model ? model->modelToUse : store.GetInt(key::kPlayerCharacter);
    // Stored before ShowLives, which loads livesLeft back from the store; the other way round the
    // icons would first show the previous number.
    store.SetInt(key::kLives, character == 0 ? kFirstCharacterLives : kLivesPerRun);
    ShowLives();
    triggerredLoseUI = false;
    gamePaused = false;
    anim = gameObject().GetComponentInChildren<Animator>();
    sounds = GetComponent<PlayerSounds>();
    // Content may add the body and the detector after the runner itself.
    if (!rb) rb = GetComponent<Rigidbody>();
    if (!inputManager) inputManager = GetComponent<InputManager>();
    if (model)
        if (GameObject* chosen = model->chosenModel())
            if (DataHolder* data = chosen->GetComponent<DataHolder>()) speedMulti = data->characterData.speedMulti;
}

// The order of the steps matters. RunningHandler sets the speed that scales the jump and slide
// animations, the jump and slide flags must be fresh before the capsule is shaped by them, and
// PlaceOnLane comes after the forward movement and the lane and hover offsets it combines.
void PlayerMovement::OnFrame() {
    float dt = world().time().deltaTime();
    KnockDownGuard();
    if (world().input().GetButtonDown(action_button::kSteeringSwitch)) ToggleMode();
    // The detector sleeps while the runner stands, so swipes made during the countdown or a
    // knock-down are not judged.
    if (inputManager) inputManager->SetEnabled(move);
    // A right turn from 270 gives 360, which DirectionOf and LeftLaneIsNegative do not know, so it
    // is folded before either is used. rotFrom and rotTo hold their own copies, and the turn in
    // progress is not disturbed.
    if (rotToFace == 360 || rotToFace == -360) rotToFace = 0;
    RunningHandler();
    laneCenterOri = runningOnZ ? laneCenter.x : laneCenter.z;
    UpdateLaneOffset(dt);
    UpdateJumpSlideState();
    UpdateCapsule();
    UpdateOrientation(dt);
    UpdateHoverAndFieldOfView(dt);
    PlaceOnLane();
    ShowLives();
}

// Per-frame steps

void PlayerMovement::RunningHandler() {
    float dt = world().time().deltaTime();
    PlayScore* playScore = score();
    if (move) {
        if (playScore) playScore->alive = true;
        if (hoverActive()) {
            // No ramp while hovering; it resumes from the stored speed afterwards.
            runSpeed = runspeedTemp * kHoverSpeedFactor;
        } else {
            // The ramp starts from the stored speed, not from runSpeed, so the hover factor above
            // is not compounded from frame to frame.
            runSpeed = Clamp(runspeedTemp + dt * speedUpRate, minSpeed, maxSpeed);
            runspeedTemp = runSpeed;
        }
    } else {
        // The test keeps the second standing frame from overwriting the stored speed with the 0
        // set by the first. RevivePlayer takes the speed back from there.
        if (runSpeed > 0) runspeedTemp = runSpeed;
        runSpeed = 0;
        if (playScore) playScore->alive = false;
    }
    // The runner stands for the first 0.2 s of a turn (turnTimer up to 1). The
    // frame in which that pause ends runs only the part after it, so the pause
    // lasts 0.2 s at every frame rate instead of a whole number of frames.
    const float runTime = turnTimer > 1 ? dt : Clamp((turnTimer + kTurnRate * dt - 1) / kTurnRate, 0, dt);
    // At the 5 units a second that a 0.2 s pause implies, a turnTimer of 0.95 and a dt of 0.02
    // give (0.95 + 0.1 - 1) / 5 = 0.01 s of running in this frame.
    if (runTime > 0) {
        Vec3 position = transform().position() + DirectionOf(rotToFace) * (runSpeed * speedMulti * runTime);
        transform().SetPosition(position);
    }
}

void PlayerMovement::UpdateLaneOffset(float dt) {
    bool leftNegative = LeftLaneIsNegative(rotToFace);
    float limit = laneSize;
    if (inputMode) {
        if (inputModeText) inputModeText->text = "SWIPE";
        float step = laneSwapSpeed * dt;
        // Left on a heading whose left is negative, and right on one whose left is positive, both
        // move toward the negative side; comparing the two flags covers all four cases.
        bool towardNegative = isLeft == leftNegative;
        // The offset keeps moving toward the chosen side until the clamp below holds it, so a lane
        // change needs no end condition of its own.
        lanePos += towardNegative ? -step : step;
    } else {
        if (inputModeText) inputModeText->text = "TILT";
        // The sign follows the heading, so the same tilt steers to the same side of the runner
        // after a turn.
        float factor = leftNegative ? kTiltFactor : -kTiltFactor;
        lanePos += world().input().acceleration().x * factor * dt;
        limit = laneSize + kTiltSlack;
    }
    lanePos = Clamp(lanePos, -limit, limit);
}

void PlayerMovement::UpdateJumpSlideState() {
    // An action counts as over once its blend back to running starts. From then on the capsule has
    // its running shape again and the same action can be asked for anew.
    if (AnimatorController* animator = controller()) {
        jumping = animator->IsCurrentState(0, anim::state::kJump) && !animator->IsCurrentTransition(0, anim::transition::kJumpToFastRun);
        sliding = animator->IsCurrentState(0, anim::state::kSlide) && !animator->IsCurrentTransition(0, anim::transition::kSlideToFastRun);
    }
    // Jumps and slides play faster as the run speeds up: at twice minSpeed the rate is twice
    // kJumpSlideSpeedPerMinSpeed, up to the cap. A standing runner has runSpeed 0 and so a rate of
    // 0.
    if (minSpeed > 0)
        jumpSlideSpeed = Clamp(runSpeed / minSpeed * kJumpSlideSpeedPerMinSpeed, 0, kMaxJumpSlideSpeed);
    else
        // No start speed to scale by: a speed of 0 would hold a jump in the air for good.
        jumpSlideSpeed = move ? kMaxJumpSlideSpeed : 0;
    if (AnimatorController* animator = controller()) {
        if (jumping) animator->SetFloat(anim::param::kJumpSpeed, jumpSlideSpeed);
        if (sliding) animator->SetFloat(anim::param::kSlideSpeed, jumpSlideSpeed);
    }
}

void PlayerMovement::UpdateCapsule() {
    // Looked up until found, so a capsule added after the runner is still picked up.
    if (!capsule_) capsule_ = GetComponent<CapsuleCollider>();
    CapsuleCollider* capsule = capsule_.get();
    if (!capsule) return;
    if (jumping) {
        capsule->height = kCapsuleHeight;
        capsule->center = {0, kJumpCapsuleCentre, 0};
    } else if (sliding) {
        capsule->height = kSlideCapsuleHeight;
        capsule->center = {0, kSlideCapsuleCentre, 0};
    } else {
        capsule->height = kCapsuleHeight;
        capsule->center = {0, kRunCapsuleCentre, 0};
    }
}

void PlayerMovement::UpdateOrientation(float dt) {
    const float progress = Clamp01(turnTimer);
    Orientation& o = orientation_;
    // Once a turn is complete the clamped progress stays at 1, so the interpolation is not
    // repeated until the next turn changes one of these inputs.
    if (!o.known || !SameBits(o.from, rotFrom) || !SameBits(o.to, rotTo) || !SameBits(o.progress, progress)) {
        o = {rotFrom, rotTo, progress, Slerp(Quat::Euler(rotFrom), Quat::Euler(rotTo), progress), true};
    }
    const Quat rotation = o.rotation;
    // The body takes the runner's rotation as it is; composing it with the
    // body's own rotation would add the heading again every frame.
    transform().SetRotation(rotation);
    if (rb) rb->MoveRotation(rotation);
    // Advanced after use, so RunningHandler and the rotation see the same value within a frame. It
    // goes on growing past 1; CheckTurnZone compares it with kRearmTurnTimer before it arms
    // another turn.
    turnTimer += kTurnRate * dt;
}

void PlayerMovement::UpdateHoverAndFieldOfView(float dt) {
    bool hovering = hoverActive();
    float sign = hovering ? 1.0f : -1.0f;
    // The height eases both ways and the clamp ends it exactly on kRestHeight. OnTriggerEnter
    // relies on that: while yPos is above it, the runner still smashes enemies as if hovering.
    yPos = Clamp(yPos + sign * kHoverRise * dt, kRestHeight, kHoverHeight);
    if (Camera* camera = world().mainCamera())
        camera->fieldOfView = Clamp(camera->fieldOfView + sign * kFovRate * dt, kRestFov, kHoverFov);
}

// Keeps the coordinate along the road and overwrites the other two, so a sideways or vertical
// shift made elsewhere lasts only until this step.
void PlayerMovement::PlaceOnLane() {
    Vec3 position = transform().position();
    if (runningOnZ)
        position = {laneCenterOri + lanePos, yPos, position.z};
    else
        position = {position.x, yPos, laneCenterOri + lanePos};
    transform().SetPosition(position);
}

// Operations

void PlayerMovement::StartGame() {
    // Set while the runner still stands: the next RunningHandler moves it into runspeedTemp and
    // zeroes runSpeed, and the ramp begins from there after the countdown.
    runSpeed = minSpeed;
    StartRoutine(StartMoving());
}

// Shared by the first start and by RevivePlayer. With a HUD the countdown takes three seconds;
// without one the runner sets off at once.
Routine PlayerMovement::StartMoving() {
    // Zero tells RevivePlayer that no hit came before it, so it does not set the runner back.
    // RevivePlayer reads the position before it starts this routine.
    hitPos = {};
    if (RunHud* hud = Required(*this, RunHud::instance(world()), "BasicGameplayUI (the HUD)")) {
        // Held by handles and tested again after the waits, as the scene may change while the
        // routine is suspended.
        Ref<GameObject> countdown = hud->countDownText;
        Ref<Text> text = countdown ? countdown->GetComponent<Text>() : nullptr;
        if (countdown) countdown->SetActive(true);
        for (const char* number : {"3", "2", "1"}) {
            if (text) text->text = number;
            co_await WaitSeconds{1.0f};
        }
        if (countdown) countdown->SetActive(false);
    }
    if (AnimatorController* animator = controller()) animator->SetTrigger(anim::trigger::kStartMoving);
    move = true;
    // A building hit leaves autoTurn set, so the revived runner takes the armed turn without a
    // swipe. With both sides armed the left one wins, because Turn clears both flags before the
    // second test.
    if (autoTurn) {
        if (canLeftTurn) leftInput();
        if (canRightTurn) rightInput();
    }
    co_await WaitSeconds{1.0f};
    if (tut != 1) {
        if (TutorialUI* tutorial = TutorialUI::instance(world()).get()) tutorial->MoveOn();
        world().store().SetInt(key::kTutorial, 1);
    }
}

void PlayerMovement::leftInput() { Swipe(true); }

void PlayerMovement::rightInput() { Swipe(false); }

void PlayerMovement::Swipe(bool left) {
    if (!move || gamePaused) return;
    bool armed = left ? canLeftTurn : canRightTurn;
    // An armed turn takes precedence over a lane change. A turn that cannot be made falls through
    // to the lane change, and in tilt mode a swipe does nothing but turn.
    if (armed && Turn(left)) return;
    if (inputMode) ChangeLane(left);
}

bool PlayerMovement::Turn(bool left) {
    ChunkInfo* chunk = turnChunkInfo.get();
    // Disarmed before the checks, so an attempt uses up the arming even when it fails; a later
    // turn zone has to arm it again.
    canLeftTurn = canRightTurn = false;
    // Without the turning chunk, or a track to go on with, there is no road to turn onto.
    TrackTurns* track = Required(*this, TrackTurns::instance(world()), "TrackTurns (the track generator)");
    if (!chunk || !track) return false;
    // Taken before the track goes on: the pooled track moves the runner with the world.
    const Vec3 startedAt = transform().position();
    // Heading, axis and lane centre change only after this succeeds, so a failed turn leaves the
    // runner on its present road.
    const std::optional<TurnTaken> taken = track->TakeTurn(*chunk, left ? TurnSide::Left : TurnSide::Right);
    // Nor without the exit: the track could not continue from it.
    if (!taken) {
        world().log().Line("Turn Chunk had no exit point", chunk->gameObject().name());
        return false;
    }
    if (AnimatorController* animator = controller()) animator->SetTrigger(left ? anim::trigger::kStepLeft : anim::trigger::kStepRight);
    // Taken before the heading changes: a left turn from 0 turns from 0 to -90, a right turn from
    // 0 to 90.
    rotFrom = {0, static_cast<float>(rotToFace), 0};
    rotToFace += left ? -90 : 90;
    rotTo = {0, static_cast<float>(rotToFace), 0};
    // Restarts the interpolation and, in RunningHandler, the short stand at the start of a turn.
    turnTimer = 0;
    runningOnZ = !runningOnZ;
    // RevivePlayer measures from here, so that its step back does not pass the junction.
    turnedAt = startedAt;
    hasTurned = true;
    laneCenter = taken->laneCenter;
    MoveTutorialOnAt(world(), kTurnStep);
    return true;
}

void PlayerMovement::ChangeLane(bool left) {
    // Asking for the side the runner is already on plays no step and no sound, yet it still
    // completes the tutorial's lane step below.
    if (isLeft != left) {
        isLeft = left;
        if (AnimatorController* animator = controller()) animator->SetTrigger(left ? anim::trigger::kStepLeft : anim::trigger::kStepRight);
        if (PlayerSounds* voices = sounds.get(); voices && voices->audioSource)
            voices->audioSource->PlayOneShotAt(voices->laneChange, left ? -kLaneChangePan : kLaneChangePan);
    }
    MoveTutorialOnAt(world(), kLaneChangeStep);
}

void PlayerMovement::upInput() {
    // Only a jump in progress blocks a jump, so one may be started out of a slide; downInput
    // likewise allows a slide out of a jump.
    if (gamePaused || !move || jumping) return;
    if (AnimatorController* animator = controller()) animator->SetTrigger(anim::trigger::kJump);
    PlayVoice(Voice::Jump);
    MoveTutorialOnAt(world(), kJumpStep);
}

void PlayerMovement::downInput() {
    if (gamePaused || !move || sliding) return;
    if (AnimatorController* animator = controller()) animator->SetTrigger(anim::trigger::kSlide);
    PlayVoice(Voice::Slide);
    MoveTutorialOnAt(world(), kSlideStep);
}

// The voice comes from the group of the model in use. Without a model, sounds, an audio source, a
// group or a clip the action simply stays silent.
void PlayerMovement::PlayVoice(Voice voice) {
    PlayerModel* model = Required(*this, PlayerModel::instance(world()), "PlayerModel (the character models)");
    PlayerSounds* voices = sounds.get();
    if (!model || !voices || !voices->audioSource) return;
    const SoundsGroup* group = voices->GroupFor(model->modelToUse);
    if (!group) return;
    const ClipRef& clip = voice == Voice::Jump ? group->jump : voice == Voice::Slide ? group->slide : group->die;
    if (clip) voices->audioSource->PlayOneShot(clip);
}

}  // namespace qv
