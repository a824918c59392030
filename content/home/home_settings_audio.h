#pragma once
// The settings panel's bindings to the sound switches and the language arrows.

#include "platform/object.h"
#include "platform/widgets.h"

namespace qv {

class UIManager;
class LocalizationManager;

// The toggles start from the saved levels (on means silenced) and call ToggleMusic / ToggleSfx;
// musicState shows "On" or "Off" as the effects' state text does.
void BindSoundToggles(UIManager& ui, Toggle& music, Text& musicState, Toggle& effects);
// The label refresh on the settings panel, with the arrows bound to it.
LocalizationManager& BindLanguage(GameObject& settings, Button& previous, Button& next);

}  // namespace qv
