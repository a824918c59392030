#pragma once
// The runner: the one behaviour on the player character's object that moves
// it along the track. Start countdown, speed ramp, two lanes or tilt
// steering, jump and slide through the animator, 90-degree turns, hover
// height and field of view; then collisions, lives and revival.

#include <string>
#include <vector>

#include "common/runner_view.h"
#include "platform/instances.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/widgets.h"

namespace qv {

class Animator;
class AnimatorController;
class ChunkInfo;
class InputManager;
class PlayScore;
class PlayerSounds;

class PlayerMovement : public RunnerView {
public:
    static const Ref<PlayerMovement>& instance(const World& world) { return InstancesOf(world).Get<PlayerMovement>(); }

    // Movement
    Ref<Animator> anim;          // found among the runner's children at start-up
    bool move = true;            // running: input on, speed applied, score growing (false from creation)
    bool inputMode = false;      // true: swipe lanes ("SWIPE"); false: tilt steering ("TILT")
    Ref<Text> inputModeText;
    bool isLeft = true;          // the lane the runner heads for is the left one
    float laneSize = 1.7f;       // distance of each lane from the centre line
    float laneSwapSpeed = 0.25f; // sideways units per second
    Vec3 laneCenter;             // set by the track at its start-up; at a turn, the lane centre it gives back
    float laneCenterOri = 0;     // centre line on the sideways axis
    bool canLeftTurn = false;
    bool canRightTurn = false;
    float turnTimer = 0;         // 0 at a turn's start, +5 per second
    float runSpeed = 0;
    float minSpeed = 0.2f;
    float maxSpeed = 1.5f;
    float speedUpRate = 120;     // speed gained per second

    // Collisions and lives
    std::string explosion;       // template created where an enemy is smashed
    Vec3 hitPos;                 // position at the last hit; zero at every countdown
    std::string liveImage;       // texture of a remaining life
    std::string deathImage;      // texture of a lost life
    std::vector<Ref<RawImage>> lives;  // HUD life icons, index 0 first
    bool triggerredLoseUI = false;

    bool gamePaused = false;
    Ref<InputManager> inputManager;  // enabled only while move; the own object's when not set
    Ref<PlayScore> pScore;           // PlayScore::instance(world()) when not set
    Ref<PlayerSounds> sounds;        // found on the own object at start-up
    Ref<Rigidbody> rb;               // found at creation

    // Rules of the run, named once.
    static constexpr float kTurnRate = 5;            // turnTimer per second: a turn takes 0.2 s
    static constexpr float kRearmTurnTimer = 3;      // turn zones arm again after 0.6 s
    static constexpr float kHoverRise = 6;           // height units per second
    static constexpr float kRestHeight = 0.55f;
    static constexpr float kHoverHeight = 3;
    static constexpr float kFovRate = 20;            // degrees per second
    static constexpr float kRestFov = 60;
    static constexpr float kHoverFov = 80;
    static constexpr float kHoverSpeedFactor = 1.35f;
    static constexpr float kKnockBack = 0.6f;        // units pushed back at a hit
    static constexpr float kReviveBack = 12;         // units moved back at a revival
    static constexpr float kHitRecovery = 1.5f;      // seconds from a hit to revival or lose panel
    static constexpr float kStartDelay = 0.2f;       // seconds from creation to StartGame
    static constexpr int kFirstCharacterLives = 4;   // character 0 starts a run with four lives
    static constexpr int kLivesPerRun = 3;           // every other character with three
    // Jump and slide play at 0.8 x runSpeed / minSpeed, at most 1.4 x.
    static constexpr float kJumpSlideSpeedPerMinSpeed = 0.8f;
    static constexpr float kMaxJumpSlideSpeed = 1.4f;
    // The trigger capsule: height and centre height running, jumping and sliding.
    static constexpr float kCapsuleHeight = 2;
    static constexpr float kRunCapsuleCentre = 1;
    static constexpr float kJumpCapsuleCentre = 3;
    static constexpr float kSlideCapsuleHeight = 0.8f;
    static constexpr float kSlideCapsuleCentre = 0.4f;

    // Handlers
    // Creation: registers (also as RunnerView), reads the tutorial flag, places the runner, schedules StartGame.
    void OnCreate() override;
    // Start-up: lives from the character, animator, sounds, speed multiplier.
    void OnStart() override;
    // Per frame: speed, lanes, jump and slide state, capsule, turn, hover, placement, lives.
    void OnFrame() override;
    // Trigger contact (only while move): enemies, buildings, turn zones, pickups, stats.
    void OnTriggerEnter(Collider& other) override;

    // Operations
    // Sets runSpeed to minSpeed and starts the countdown.
    void StartGame();
    // The countdown "3", "2", "1" on the HUD (none without one), then running.
    Routine StartMoving();
    // A left / right swipe: turns when armed (and the turning chunk has that exit), else changes lane (swipe mode).
    void leftInput();
    void rightInput();
    // Jump / slide, through the animator.
    void upInput();
    void downInput();
    // The tap event's target; a tap does nothing.
    void tapInput() {}
    // Flips between swipe and tilt steering.
    void ToggleMode() { inputMode = !inputMode; }
    // Knocks the runner down, costs a life, schedules the revival or the lose panel. by: what
    // the runner met, marked in the flight recorder when this hit takes the last life.
    void HitEnemy(const Collider* by = nullptr);
    // Gets up 12 units back with a shield and counts down again; never further
    // back than where the runner turned onto its current road.
    void RevivePlayer();
    // Restarts the run scene (time scale back to 1, saved lives = 3).
    void OnReplayClicked();

    // Read-outs for other classes and tests.
    // RunnerView: what the road and the power-ups read.
    bool running() const override { return move; }
    bool headingForLeftLane() const override { return isLeft; }
    Animator* animator() const override;
    Vec3 LaneCenter() const override { return laneCenter; }
    void SetLaneCenter(const Vec3& center) override { laneCenter = center; }
    // Heading in degrees, a multiple of 90 in (-360, 360) from the next frame of a turn on.
    int heading() const { return rotToFace; }
    bool isRunningOnZ() const { return runningOnZ; }
    // Sideways offset from the lane centre line, along a world axis.
    float laneOffset() const { return lanePos; }
    bool isJumping() const { return jumping; }
    bool isSliding() const { return sliding; }
    bool isKnockedDown() const { return knockedDown; }
    int livesRemaining() const { return livesLeft; }
    bool willAutoTurn() const { return autoTurn; }
    float height() const { return yPos; }
    float speedMultiplier() const { return speedMulti; }
    // The turning chunk whose zone was entered last, or nullptr.
    ChunkInfo* turningChunk() const;

    // For headings 0, -90 and 270 the left lane is at negative lanePos; for the others at positive.
    static bool LeftLaneIsNegative(int headingDegrees);
    // Unit direction of travel for a heading; zero for any value but 0, ±90, ±180, ±270.
    static Vec3 DirectionOf(int headingDegrees);

private:
    void RunningHandler();
    void UpdateLaneOffset(float dt);
    void UpdateJumpSlideState();
    void UpdateCapsule();
    void UpdateOrientation(float dt);
    void UpdateHoverAndFieldOfView(float dt);
    void PlaceOnLane();
    void ShowLives();
    void KnockDownGuard();
    // False (and no turn) without a turning chunk, a track or the exit to turn onto.
    bool Turn(bool left);
    void ChangeLane(bool left);
    void CheckTurnZone(GameObject& zone);
    void AutoTurn();
    enum class Voice { Jump, Slide, Die };
    void PlayVoice(Voice voice);
    void Swipe(bool left);
    void AddToStat(std::string_view key);
    void ReloadGame();
    void TriggerLoseUI();
    AnimatorController* controller() const;
    PlayScore* score() const;
    bool hoverActive() const;

    float lanePos = -2.5f;
    bool runningOnZ = true;
    Ref<ChunkInfo> turnChunkInfo;
    int rotToFace = 0;
    // Where the last turn began: the current road starts there, the junction lies behind it.
    Vec3 turnedAt;
    bool hasTurned = false;
    Vec3 rotFrom;
    Vec3 rotTo;
    bool autoTurn = false;
    float jumpSlideSpeed = 1;
    bool jumping = false;
    bool sliding = false;
    float runspeedTemp = 0;
    float speedMulti = 1;
    float yPos = 0;
    int livesLeft = 0;
    bool knockedDown = false;
    int tut = 0;
    // The runner's trigger capsule, found once: it is reshaped every frame.
    Ref<CapsuleCollider> capsule_;
    // The rotation between two headings at a turn's progress, kept while those three stay as
    // they were to the bit (between turns every frame asks for the same one).
    struct Orientation {
        Vec3 from, to;
        float progress = 0;
        Quat rotation;
        bool known = false;
    };
    Orientation orientation_;
};

}  // namespace qv
