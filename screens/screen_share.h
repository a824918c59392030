#pragma once
// Sharing the game-over screen: at the end of the frame the finished picture is saved as PNG in
// the game's private share folder (never a shared temporary folder, where another user could
// plant a link under the fixed name), then the two share requests go out.

#include <string>

#include "platform/routine.h"

namespace qv {

class World;

inline constexpr const char* kSharedImageName = "sharedImage.png";

// The routine of the share button; storePage is the game's store page address.
Routine TakeScreenShotAndShare(World& world, std::string storePage);

}  // namespace qv
