/*
 * Keeps a launcher's missile hidden until the runner is closer than distToShoot, then activates it
 * together with a caption and a launch sound. OnStart looks up the runner, and without one OnFrame
 * does nothing. The launch happens once per launcher.
 */
#include "track/missile_enemy.h"

#include "common/access/captions.h"
#include "common/runner_view.h"
#include "common/sound_pan.h"
#include "platform/required.h"
#include "platform/world.h"

namespace qv {

void MissileEnemy::OnStart() {
    if (missile) {
        missile->SetActive(false);
        missile->transform().SetLocalPosition({0, 1.86f, 2});
    }
    if (RunnerView* runner = Required(*this, RunnerView::instance(world()), "PlayerMovement (the runner)")) player = runner->gameObject();
}

void MissileEnemy::OnFrame() {
    if (!player) return;
    distToPlayer = Distance(transform().position(), player->transform().position());
    // released_ is needed besides activeSelf: a missile deactivated after its launch would
    // otherwise be launched again on the next frame within reach.
    if (distToPlayer < distToShoot && missile && !missile->activeSelf() && !released_) {
        missile->SetActive(true);
        released_ = true;
        RaiseCaption(world(), Caption::MissileLaunch, SideOf(world(), transform().position()));
        if (AudioSource* source = player->GetComponent<AudioSource>())
            source->PlayOneShotAt(launchSound, PanToward(world(), transform().position()));
    }
}

}  // namespace qv
