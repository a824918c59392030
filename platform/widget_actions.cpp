#include "platform/widget_actions.h"

namespace qv {

void WidgetActions::Click(Button& button) { queued_.push_back({Action::Kind::Click, Ref<Component>(button)}); }

void WidgetActions::Flip(Toggle& toggle) { queued_.push_back({Action::Kind::Flip, Ref<Component>(toggle)}); }

void WidgetActions::SetValue(Slider& slider, float value) {
    queued_.push_back({Action::Kind::SetValue, Ref<Component>(slider), value});
}

void WidgetActions::RunQueued() {
    std::vector<Action> batch;
    batch.swap(queued_);
    for (const Action& action : batch) {
        Component* widget = action.widget.get();
        // The widget may have gone, or been hidden, since the press.
        if (!widget || !widget->gameObject().activeInHierarchy()) continue;
        switch (action.kind) {
            case Action::Kind::Click: static_cast<Button*>(widget)->Click(); break;
            case Action::Kind::Flip: {
                auto* toggle = static_cast<Toggle*>(widget);
                if (toggle->interactable) toggle->SetIsOn(!toggle->isOn());
                break;
            }
            case Action::Kind::SetValue: static_cast<Slider*>(widget)->SetValue(action.value); break;
        }
    }
}

}  // namespace qv
