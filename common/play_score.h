#pragma once
// Score and coin count of the current run, shown on the HUD; keeps the best
// score in the saved progress store.

#include "platform/instances.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace qv {

class PlayScore : public Behaviour {
public:
    static const Ref<PlayScore>& instance(const World& world) { return InstancesOf(world).Get<PlayScore>(); }  // set at start-up, not at creation

    float score = 0;
    int coinsCollected = 0;
    Ref<Text> scoreText;
    Ref<Text> coinsText;
    bool alive = false;  // the score grows; driven by the runner

    static constexpr float kPointsPerSecond = 10;

    // Start-up: registers as the class-wide instance.
    void OnStart() override;
    // Physics step: while alive, grows the score and refreshes the HUD texts.
    void OnFixedStep() override;

    // Rounds the score to 2 decimals and saves it as "HighScore" when it beats the best.
    void SubmitScore();
};

}  // namespace qv
