// PlayerMovement: trigger contacts, knock-down, lives, revival and the hand-over
// to the lose panel.

#include "platform/animator_component.h"
#include "platform/drawables.h"
#include "platform/store.h"
#include "platform/world.h"
#include "pickups/pick_up.h"
#include "pickups/power_ups_handler.h"
#include "runner/play_score.h"
#include "runner/player_movement.h"
#include "runner/tutorial_ui.h"
#include "screens/basic_gameplay_ui.h"
#include "track/chunk_info.h"
#include "track/chunk_spawn_test.h"

namespace qv {

namespace {

constexpr int kSmashedEnemyCoins = 10;
constexpr int kAutoTurnLevel = 2;  // the level on which every turn zone turns by itself

// Enemies made of road pieces are scenery: a shield or hover leaves them alone.
// The engine names no meshes, so the object's name stands for its mesh's.
bool IsRoadPiece(const GameObject& object) {
    return object.GetComponent<MeshRenderer>() && object.name() == "Road_";
}

}  // namespace

void PlayerMovement::OnTriggerEnter(Collider& other) {
    if (!move) return;
    GameObject& object = other.gameObject();
    if (object.CompareTag("Enemy")) {
        PowerUpsHandler* powerUps = PowerUpsHandler::instance.get();
        if (powerUps && (powerUps->shieldActive || powerUps->hoverActive)) {
            if (!IsRoadPiece(object)) {
                object.SetActive(false);
                if (const Template* blast = world().templates().Find(explosion))
                    world().Create(*blast, transform().position(), transform().rotation());
                if (PlayScore* playScore = PlayScore::instance.get()) playScore->coinsCollected += kSmashedEnemyCoins;
            }
        } else {
            HitEnemy();
        }
    }
    if (object.CompareTag("Building")) {
        HitEnemy();
        autoTurn = true;
    }
    if (object.CompareTag("TurnZone") || object.CompareTag("LTurn") || object.CompareTag("RTurn"))
        CheckTurnZone(object);
    if (object.CompareTag("PickUp"))
        if (PickUp* pickUp = object.GetComponentInParent<PickUp>()) pickUp->OnPickUp();
    if (object.CompareTag("Stat")) {
        if (jumping) AddToStat("Stat_ObsJumped");
        if (sliding) AddToStat("Stat_ObsSlide");
    }
}

void PlayerMovement::CheckTurnZone(GameObject& zone) {
    if (turnTimer > kRearmTurnTimer) {
        if (zone.CompareTag("LTurn")) {
            canLeftTurn = true;
            canRightTurn = false;
        } else if (zone.CompareTag("RTurn")) {
            canLeftTurn = false;
            canRightTurn = true;
        } else {
            canLeftTurn = canRightTurn = true;
        }
    }
    turnChunkInfo = zone.GetComponentInParent<ChunkInfo>();
    ChunkSpawnTest* track = ChunkSpawnTest::instance.get();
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

void PlayerMovement::AddToStat(const char* key) {
    Store& store = world().store();
    store.SetInt(key, store.GetInt(key) + 1);
}

void PlayerMovement::KnockDownGuard() {
    if (!knockedDown) return;
    AnimatorController* animator = controller();
    if (!animator) return;
    if (!animator->IsCurrentState(0, "Falling Back Death") &&
        !animator->IsCurrentTransition(0, "AnyState -> Falling Back Death"))
        animator->SetTrigger("KnockDown");
}

void PlayerMovement::ShowLives() {
    livesLeft = world().store().GetInt("lives");
    for (size_t i = 0; i < lives.size(); ++i) {
        RawImage* icon = lives[i].get();
        if (!icon) continue;
        if (static_cast<int>(i) >= livesLeft)
            icon->texture = deathImage;
        else if (!liveImage.empty())
            // A revive restores lives; its icons come back with them.
            icon->texture = liveImage;
    }
}

void PlayerMovement::HitEnemy() {
    knockedDown = true;
    move = false;
    hitPos = transform().position();
    PlayVoice(Voice::Die);
    transform().SetPosition(transform().position() - transform().forward() * kKnockBack);
    if (AnimatorController* animator = controller()) animator->SetTrigger("KnockDown");
    livesLeft -= 1;
    world().store().SetInt("lives", livesLeft);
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
    runSpeed = runspeedTemp;
    if (AnimatorController* animator = controller()) animator->SetTrigger("GetUp");
    // Back along the way the runner came. A countdown without a hit left
    // hitPos at zero: the runner then stays where it is.
    float hitAlongAxis = runningOnZ ? hitPos.z : hitPos.x;
    if (hitAlongAxis != 0) {
        int headingIn0To360 = ((rotToFace % 360) + 360) % 360;
        transform().SetPosition(transform().position() - DirectionOf(headingIn0To360) * kReviveBack);
    }
    if (PowerUpsHandler* powerUps = PowerUpsHandler::instance.get()) powerUps->GetShield();
    StartRoutine(StartMoving());
}

void PlayerMovement::TriggerLoseUI() {
    if (BasicGameplayUI* hud = BasicGameplayUI::instance.get())
        hud->Lose();
    else
        world().log().Error("No HUD to show that the run is lost");
    if (TutorialUI* tutorial = TutorialUI::instance.get()) {
        tutorial->activeStep = TutorialUI::kEndStep;
        tutorial->MoveOn();
    }
}

void PlayerMovement::OnReplayClicked() {
    if (world().time().timeScale() == 0) world().time().SetTimeScale(1);
    world().LoadScene("GamePlay");
    world().store().SetInt("lives", 3);
}

}  // namespace qv
