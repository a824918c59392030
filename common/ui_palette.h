#pragma once
// The colours of the game's screens, panels and dialogs, in one place: every
// menu, overlay and stand-in service draws from here. They are the game's own
// column of the palette table, so a colour-blind palette redraws them all.

#include "common/access/colour_palette.h"
#include "platform/math.h"

namespace qv::palette {

inline constexpr Color kPanelColour = RoleColour(ColourRole::Panel);  // a panel's backing
inline constexpr Color kRowColour = RoleColour(ColourRole::Row);      // rows and dialog boxes on a panel
inline constexpr Color kGreen = RoleColour(ColourRole::Go);           // go on, yes, buy
inline constexpr Color kBlue = RoleColour(ColourRole::Move);          // move between screens
inline constexpr Color kGold = RoleColour(ColourRole::Gold);          // Bytes, titles, what the player gains
inline constexpr Color kRed = RoleColour(ColourRole::Cancel);         // no, cancel
inline constexpr Color kPurple = RoleColour(ColourRole::Advert);      // adverts and videos
inline constexpr Color kGrey = RoleColour(ColourRole::Neutral);       // leave without choosing
// Texts name the gold in their own colour tags ("<color=#FFC729>500</color>"): it is kGold.

}  // namespace qv::palette
