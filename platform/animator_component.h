#pragma once
// The animator on an object: a state machine built by content and advanced by
// the frame loop after the per-frame handlers.

#include <memory>

#include "platform/animator.h"
#include "platform/object.h"

namespace qv {

class Animator : public Component {
public:
    Animator();
    ~Animator() override;
    bool enabled = true;

    AnimatorController& controller() { return *controller_; }
    const AnimatorController& controller() const { return *controller_; }
    // Takes a copy of a controller built by content (each animator keeps its own playback).
    void SetController(const AnimatorController& controller) { *controller_ = controller; }

    // Forwards of the calls the game makes most.
    void SetTrigger(const std::string& name) { controller_->SetTrigger(name); }
    void ResetTrigger(const std::string& name) { controller_->ResetTrigger(name); }
    void SetBool(const std::string& name, bool value) { controller_->SetBool(name, value); }
    void SetFloat(const std::string& name, float value) { controller_->SetFloat(name, value); }
    const std::string& CurrentStateName(int layer = 0) const { return controller_->CurrentStateName(layer); }
    const std::string& CurrentTransitionName(int layer = 0) const { return controller_->CurrentTransitionName(layer); }

private:
    std::unique_ptr<AnimatorController> controller_;
};

}  // namespace qv
