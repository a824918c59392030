#pragma once
// The first-run tutorial: one text and one graphic per step, advanced by the
// runner when the player has done what the step asks.

#include <string>
#include <vector>

#include "platform/instances.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace qv {

struct TutorialStep {
    std::string currentStepText;  // English, where there is no text table
    Ref<GameObject> currentStepGraphic;
    std::string wordId;  // the step's text in the player's language
};

class TutorialUI : public Behaviour {
public:
    static const Ref<TutorialUI>& instance(const World& world) { return InstancesOf(world).Get<TutorialUI>(); }

    std::vector<TutorialStep> steps;
    int activeStep = 0;  // index of the next step to show

    // The step the lose panel sets so that the next MoveOn ends the tutorial.
    static constexpr int kEndStep = 999;

    // Creation: registers and finds the tutorial text among the object's children.
    void OnCreate() override;
    // Start-up: back to step 0 with nothing shown.
    void OnStart() override;

    // Shows step activeStep and advances; past the last step ends the tutorial
    // ("Tutorial Complete") and deactivates the object.
    void MoveOn();

    // The text widget the steps are written to, or nullptr.
    Text* tutText() const { return tutText_.get(); }

private:
    void HideGraphics();
    Ref<Text> tutText_;
};

}  // namespace qv
