/*
 * Walks through the tutorial: start-up rewinds and hides the graphics, then each MoveOn call swaps
 * in the next step's text and graphic until none is left.
 */
#include "runner/tutorial_ui.h"

#include "platform/world.h"
#include "services/localized_text.h"

namespace qv {

void TutorialUI::OnCreate() {
    InstancesOf(world()).Set<TutorialUI>(this);
    tutText_ = gameObject().GetComponentInChildren<Text>(true);
}

void TutorialUI::OnStart() {
    activeStep = 0;
    if (tutText_) tutText_->text.clear();
    HideGraphics();
}

void TutorialUI::MoveOn() {
    HideGraphics();
    if (activeStep >= 0 && activeStep < static_cast<int>(steps.size())) {
        const TutorialStep& step = steps[static_cast<size_t>(activeStep)];
        if (tutText_) tutText_->text = WordText(world(), step.wordId, step.currentStepText);
        if (step.currentStepGraphic) step.currentStepGraphic->SetActive(true);
    } else {
        world().log().Line("Tutorial Complete", gameObject().name());
        gameObject().SetActive(false);
    }
    // The index runs one ahead of the step on display: with two steps, the first two calls show
    // steps 0 and 1, and the third finds 2 and ends.
    activeStep += 1;
}

void TutorialUI::HideGraphics() {
    for (auto& step : steps)
        if (step.currentStepGraphic) step.currentStepGraphic->SetActive(false);
}

}  // namespace qv
