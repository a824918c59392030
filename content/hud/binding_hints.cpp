/*
 * Labels HUD buttons with the keys bound to the same actions. The buttons are looked up by name
 * and the bindings loaded once per call, so the buttons must already exist under hud, and a later
 * rebinding leaves these labels unchanged.
 */
#include "content/hud/binding_hints.h"

#include <string>

#include "common/access/key_bindings.h"
#include "content/progress/economy_widgets.h"
#include "platform/world.h"

namespace qv {

void AddBindingHints(GameObject& hud) {
    struct Hint {
        const char* button;
        Action action;
    };
    const Hint kHints[] = {{"HoverButton", Action::SpendHover},
                           {"ShieldButton", Action::SpendShield},
                           {"MagnetButton", Action::SpendMagnet},
                           {"PauseButton", Action::Pause}};
    const KeyBindings bindings = KeyBindings::Load(hud.world().store());
    for (const Hint& hint : kHints) {
        GameObject* button = hud.Find(hint.button);
        const std::string keys = bindings.Describe(hint.action);
        // An action with no key to describe gets no label, rather than an empty pair of brackets.
        if (!button || keys.empty()) continue;
        Text& label = economy_ui::Label(*button, "KeyHint", "[" + keys + "]", {0.5f, -0.12f}, {220, 40}, 28);
        label.gameObject().SetDrawnOnly();
    }
}

}  // namespace qv
