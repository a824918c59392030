#include "runner/tutorial_ui.h"

#include "platform/store.h"
#include "platform/world.h"
#include "services/localized_text.h"

namespace qv {

namespace {

// "\n(keys: Up / W)", or nothing when the step names no action or none is bound to a key.
std::string KeysHintFor(const KeyBindings& bindings, const std::vector<Action>& actions) {
    std::string keys;
    for (Action action : actions) {
        const std::string bound = bindings.Describe(action);
        if (bound.empty()) continue;
        if (!keys.empty()) keys += ", ";
        keys += bound;
    }
    return keys.empty() ? std::string() : "\n(keys: " + keys + ")";
}

}  // namespace

std::string TutorialUI::KeysHint(const std::vector<Action>& actions) const {
    return KeysHintFor(KeyBindings::Load(world().store()), actions);
}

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
        if (tutText_) tutText_->text = WordText(world(), step.wordId, step.currentStepText) + KeysHint(step.keys);
        if (step.currentStepGraphic) step.currentStepGraphic->SetActive(true);
    } else {
        world().log().Line("Tutorial Complete", gameObject().name());
        gameObject().SetActive(false);
    }
    activeStep += 1;
}

void TutorialUI::HideGraphics() {
    for (auto& step : steps)
        if (step.currentStepGraphic) step.currentStepGraphic->SetActive(false);
}

}  // namespace qv
