#pragma once
// The pieces of the home scene, shared by its builder files.

#include <string>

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

inline const Color kPanelColour = Color::Hex(0x1B2A41);
inline const Color kRowColour = Color::Hex(0x24324A);
inline const Color kGreen = Color::Hex(0x2E9E5B);
inline const Color kBlue = Color::Hex(0x2F6FD0);
inline const Color kGold = Color::Hex(0xFFC729);
inline const Color kRed = Color::Hex(0xB03A3A);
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
