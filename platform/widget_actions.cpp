/*
 * Collects clicks, flips and slider values and carries them out later in one batch, oldest first.
 * Queueing only appends. RunQueued looks at each widget again, reports direct actions to the tap,
 * and then acts on the widget, which is when its listeners run.
 */
#include "platform/widget_actions.h"

namespace qv {

void WidgetActions::Click(Button& button, Origin origin) {
    queued_.push_back({Action::Kind::Click, Ref<Component>(button), 0, origin});
}

void WidgetActions::Flip(Toggle& toggle, Origin origin) {
    queued_.push_back({Action::Kind::Flip, Ref<Component>(toggle), 0, origin});
}

void WidgetActions::SetValue(Slider& slider, float value, Origin origin) {
    queued_.push_back({Action::Kind::SetValue, Ref<Component>(slider), value, origin});
}

void WidgetActions::RunQueued() {
    std::vector<Action> batch;
    // Listeners may queue more actions while the batch runs. Swapping first keeps those out of the
    // vector being walked.
    batch.swap(queued_);
    for (const Action& action : batch) {
        Component* widget = action.widget.get();
        // The widget may have gone, or been hidden, since the press.
        if (!widget || !widget->gameObject().activeInHierarchy()) continue;
        // Told first, so the path is read before listeners can change the tree. A click that a
        // non-interactable button then ignores is told as well.
        Tell(action, widget->gameObject());
        switch (action.kind) {
            // The casts hold because each queueing method pairs its kind with its own widget type.
            case Action::Kind::Click: static_cast<Button*>(widget)->Click(); break;
            case Action::Kind::Flip: {
                auto* toggle = static_cast<Toggle*>(widget);
                // The state is read now and not when queued, so two flips in one batch cancel out.
                if (toggle->interactable) toggle->SetIsOn(!toggle->isOn());
                break;
            }
            case Action::Kind::SetValue: static_cast<Slider*>(widget)->SetValue(action.value); break;
        }
    }
}

void WidgetActions::Tell(const Action& action, const GameObject& widget) {
    if (!tap_ || action.origin != Origin::Direct) return;
    InputTap::Widget kind = InputTap::Widget::Click;
    if (action.kind == Action::Kind::Flip) kind = InputTap::Widget::Flip;
    if (action.kind == Action::Kind::SetValue) kind = InputTap::Widget::SetValue;
    tap_->OnWidget(kind, ObjectPath(widget), action.value);
}

std::string ObjectPath(const GameObject& object) {
    // Names are gathered from the object up to its root, then joined in reverse.
    std::vector<const std::string*> names;
    for (const GameObject* at = &object; at; at = at->parent()) names.push_back(&at->name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

}  // namespace qv
