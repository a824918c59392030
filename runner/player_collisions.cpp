// PlayerMovement: trigger contacts, knock-down, lives, revival and the hand-over
// to the lose panel.

#include "common/animator_names.h"
#include "common/object_names.h"
#include "common/play_score.h"
#include "common/run_hud.h"
#include "common/saved_keys.h"
#include "common/scene_names.h"
#include "common/tags.h"
#include "pickups/pick_up.h"
#include "pickups/power_ups_handler.h"
#include "platform/animator_component.h"
#include "platform/drawables.h"
#include "platform/required.h"
#include "platform/store.h"
#include "platform/world.h"
#include "runner/player_movement.h"
#include "runner/tutorial_ui.h"
#include "track/chunk_info.h"
#include "track/chunk_spawn_test.h"

namespace qv {

namespace {

constexpr int kSmashedEnemyCoins = 10;
constexpr int kAutoTurnLevel = 2;  // the level on which every turn zone turns by itself

// Enemies made of road pieces are scenery: a shield or hover leaves them alone.
// The engine names no meshes, so the object's name stands for its mesh's.
bool IsRoadPiece(const GameObject& object) {
    return object.GetComponent<MeshRenderer>() && object.name() == object_name::kRoadPiece;
}

}  // namespace

void PlayerMovement::OnTriggerEnter(Collider& other) {
    if (!move) return;
    GameObject& object = other.gameObject();
    if (object.CompareTag(tag::kEnemy)) {
        PowerUpsHandler* powerUps = Required(*this, PowerUpsHandler::instance(world()), "PowerUpsHandler (the power-up timers)");
        // Sinking back from an ended hover no move clears a barrier across the
        // road, so the hover covers the runner until it is down again.
        const bool comingDown = yPos > kRestHeight;
        if (powerUps && (powerUps->shieldActive || powerUps->hoverActive || comingDown)) {
            if (!IsRoadPiece(object)) {
                object.SetActive(false);
                if (const Template* blast = world().templates().Find(explosion))
                    world().Create(*blast, transform().position(), transform().rotation());
                if (PlayScore* playScore = Required(*this, PlayScore::instance(world()), "PlayScore (the run's score)")) playScore->coinsCollected += kSmashedEnemyCoins;
            }
        } else {
            HitEnemy(&other);
        }
    }
    if (object.CompareTag(tag::kBuilding)) {
        HitEnemy(&other);
        autoTurn = true;
    }
    if (object.CompareTag(tag::kTurnZone) || object.CompareTag(tag::kLTurn) || object.CompareTag(tag::kRTurn))
        CheckTurnZone(object);
    if (object.CompareTag(tag::kPickUp))
        if (PickUp* pickUp = object.GetComponentInParent<PickUp>()) pickUp->OnPickUp();
    if (object.CompareTag(tag::kStat)) {
        if (jumping) AddToStat(key::kStatObsJumped);
        if (sliding) AddToStat(key::kStatObsSlide);
    }
}

void PlayerMovement::CheckTurnZone(GameObject& zone) {
    if (turnTimer > kRearmTurnTimer) {
        if (zone.CompareTag(tag::kLTurn)) {
            canLeftTurn = true;
            canRightTurn = false;
        } else if (zone.CompareTag(tag::kRTurn)) {
            canLeftTurn = false;
            canRightTurn = true;
        } else {
            canLeftTurn = canRightTurn = true;
        }
    }
    turnChunkInfo = zone.GetComponentInParent<ChunkInfo>();
    ChunkSpawnTest* track = ChunkSpawnTest::instance(world()).get();
    if (hoverActive() || autoTurn || (track && track->level == kAutoTurnLevel)) AutoTurn();
}

void PlayerMovement::AutoTurn() {
    ChunkInfo* chunk = turnChunkInfo.get();
    if (!chunk) {
        world().log().Line("Turn Chunk had no exit point", gameObject().name());
    } else if (!chunk->chunkEnd) {
        if (world().random().Value01() < 0.5f)
            leftInput();
        else
            rightInput();
    } else if (chunk->chunkEnd == chunk->leftChunkEnd) {
        leftInput();
    } else if (chunk->chunkEnd == chunk->rightChunkEnd) {
        rightInput();
    } else {
        world().log().Line("Turn Chunk had no exit point", chunk->gameObject().name());
    }
    autoTurn = false;
}

void PlayerMovement::AddToStat(std::string_view key) {
    world().store().AddToInt(key, 1);
}

void PlayerMovement::KnockDownGuard() {
    if (!knockedDown) return;
    AnimatorController* animator = controller();
    if (!animator) return;
    if (!animator->IsCurrentState(0, anim::state::kFallingBackDeath) &&
        !animator->IsCurrentTransition(0, anim::transition::kAnyStateToFallingBackDeath))
        animator->SetTrigger(anim::trigger::kKnockDown);
}

void PlayerMovement::ShowLives() {
    livesLeft = world().store().GetInt(key::kLives);
    // Written only when it differs: every frame asks, and the icons seldom change.
    const auto show = [](RawImage& icon, const std::string& texture) {
        if (icon.texture != texture) icon.texture = texture;
    };
    for (size_t i = 0; i < lives.size(); ++i) {
        RawImage* icon = lives[i].get();
        if (!icon) continue;
        if (static_cast<int>(i) >= livesLeft)
            show(*icon, deathImage);
        else if (!liveImage.empty())
            // A revive restores lives; its icons come back with them.
            show(*icon, liveImage);
    }
}

void PlayerMovement::HitEnemy(const Collider* by) {
    // Kept as it stands at the moment of contact, before the knock-back moves the runner.
    if (by && livesLeft <= 1) world().flightRecorder().MarkFinalHit(world(), *by);
    knockedDown = true;
    move = false;
    hitPos = transform().position();
    PlayVoice(Voice::Die);
    transform().SetPosition(transform().position() - transform().forward() * kKnockBack);
    if (AnimatorController* animator = controller()) animator->SetTrigger(anim::trigger::kKnockDown);
    livesLeft -= 1;
    world().store().SetInt(key::kLives, livesLeft);
    if (livesLeft >= 1) {
        Invoke([this] { ReloadGame(); }, kHitRecovery);
    } else {
        if (!lives.empty() && lives[0]) lives[0]->texture = deathImage;
        Invoke([this] { TriggerLoseUI(); }, kHitRecovery);
        triggerredLoseUI = true;
    }
}

void PlayerMovement::ReloadGame() { RevivePlayer(); }

void PlayerMovement::RevivePlayer() {
    knockedDown = false;
    world().flightRecorder().Resume();
    runSpeed = runspeedTemp;
    if (AnimatorController* animator = controller()) animator->SetTrigger(anim::trigger::kGetUp);
    // Back along the way the runner came. A countdown without a hit left
    // hitPos at zero: the runner then stays where it is.
    float hitAlongAxis = runningOnZ ? hitPos.z : hitPos.x;
    if (hitAlongAxis != 0) {
        int headingIn0To360 = ((rotToFace % 360) + 360) % 360;
        const Vec3 forward = DirectionOf(headingIn0To360);
        // Behind the point of the last turn lies the junction's far side and no road:
        // set down there, the runner would run into the junction again and turn a
        // second time, back along the road it came by and off the track.
        float back = kReviveBack;
        if (hasTurned) back = Clamp(Dot(transform().position() - turnedAt, forward), 0.0f, kReviveBack);
        transform().SetPosition(transform().position() - forward * back);
    }
    if (PowerUpsHandler* powerUps = Required(*this, PowerUpsHandler::instance(world()), "PowerUpsHandler (the power-up timers)"))
        powerUps->GetShield();
    StartRoutine(StartMoving());
}

void PlayerMovement::TriggerLoseUI() {
    if (RunHud* hud = Required(*this, RunHud::instance(world()), "BasicGameplayUI (the HUD)")) hud->Lose();
    if (TutorialUI* tutorial = Required(*this, TutorialUI::instance(world()), "TutorialUI (the tutorial)")) {
        tutorial->activeStep = TutorialUI::kEndStep;
        tutorial->MoveOn();
    }
}

void PlayerMovement::OnReplayClicked() {
    if (world().time().timeScale() == 0) world().time().SetTimeScale(1);
    world().LoadScene(scene_name::kGamePlay);
    world().store().SetInt(key::kLives, kLivesPerRun);
}

}  // namespace qv
