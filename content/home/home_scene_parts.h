#pragma once
// The pieces of the home scene, shared by its builder files.

#include <string>

#include "common/ui_palette.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace qv {

class BottomModified;
class UIManager;
class MenuScreens;
class PauseAndScenes;
class CharacterSelectUI;

namespace home_ui {

inline const Vec2 kBoxSize{1040, 760};

// An empty object filling its parent (a layer of the tree, drawn only through its children).
GameObject& Layer(GameObject& parent, const std::string& name);
// A toggle with its caption to the right of its box.
Toggle& CaptionedToggle(GameObject& parent, const std::string& name, const std::string& caption, Vec2 anchor,
                        Vec2 size);

GameObject& AddHomePanel(GameObject& panels, BottomModified& bar, PauseAndScenes& pauseAndScenes);
GameObject& AddCharacterSelection(GameObject& panels, BottomModified& bar, GameObject& holder);
GameObject& AddTopScorePanel(GameObject& panels, MenuScreens& menuScreens);
GameObject& AddSettingsPanel(GameObject& panels, BottomModified& bar, UIManager& wallet, MenuScreens& menuScreens);

}  // namespace home_ui
}  // namespace qv
