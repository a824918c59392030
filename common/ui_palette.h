#pragma once
// The colours of the game's screens, panels and dialogs, in one place: every
// menu, overlay and stand-in service draws from here.

#include "platform/math.h"

namespace qv::palette {

inline constexpr Color kPanelColour = Color::Hex(0x1B2A41);  // a panel's backing
inline constexpr Color kRowColour = Color::Hex(0x24324A);    // rows and dialog boxes on a panel
inline constexpr Color kGreen = Color::Hex(0x2E9E5B);        // go on, yes, buy
inline constexpr Color kBlue = Color::Hex(0x2F6FD0);         // move between screens
inline constexpr Color kGold = Color::Hex(0xFFC729);         // Bytes, titles, what the player gains
inline constexpr Color kRed = Color::Hex(0xB03A3A);          // no, cancel
inline constexpr Color kPurple = Color::Hex(0x6A3FD0);       // adverts and videos
inline constexpr Color kGrey = Color::Hex(0x5A6270);         // leave without choosing
// Texts name the gold in their own colour tags ("<color=#FFC729>500</color>"): it is kGold.

}  // namespace qv::palette
