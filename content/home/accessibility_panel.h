#pragma once
// The settings' "Accessibility" pop-up: one row per option (a stepped choice with "-" and "+",
// or a toggle) and the "Controls" pop-up of the key bindings. Every control is a button or a
// toggle, so the keyboard's and the gamepad's focus reach each one as the mouse and touch do.
// A change is saved in the store at once and applied at once.

#include <functional>
#include <string>
#include <vector>

#include "common/access/access_settings.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/widgets.h"

namespace qv {

// One option of the pop-up.
struct AccessRow {
    std::string name;     // object name of the row's widgets ("Speed")
    std::string caption;  // English caption
    std::string wordId;   // its word in the text table
    // A stepped choice: the value shown, and a step by +-1 (toggles leave these empty).
    std::function<std::string(const AccessSettings&, const World&)> shown;
    std::function<void(AccessSettings&, int)> step;
    // A toggle: its state, and setting it.
    std::function<bool(const AccessSettings&)> isOn;
    std::function<void(AccessSettings&, bool)> setOn;
    // A level's bar (0..1), for the rows that read as sliders.
    std::function<float(const AccessSettings&)> level;
};

// The rows, top to bottom.
std::vector<AccessRow> AccessRows();

class AccessibilityPanel : public Behaviour {
public:
    struct RowWidgets {
        Ref<Text> value;
        Ref<Image> bar;
        Ref<Toggle> toggle;
    };
    std::vector<AccessRow> rows;
    std::vector<RowWidgets> widgets;

    // Each time it opens: the controls as saved.
    void OnEnable() override;

    // The controls' work: each reads the saved options, changes one, saves, applies and shows them.
    void Step(size_t row, int step);
    void SetOn(size_t row, bool on);

private:
    void Changed(const AccessSettings& settings);
    void Refresh();
};

namespace home_ui {
// Builds the pop-up (hidden) over the settings panel and the button on it that opens it.
GameObject& AddAccessibilityPanel(GameObject& settings);
}  // namespace home_ui

}  // namespace qv
